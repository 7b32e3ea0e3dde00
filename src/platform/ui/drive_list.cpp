#include "platform/ui/drive_list.h"

#include <algorithm>
#include <memory>

#include "platform/ui/path_text.h"

namespace pk::ui {

using path_text::DriveOf;

void DriveList::Reset() {
    items_.clear();
    drives_.clear();
    // A fixed drive of this machine is asked its label at once, as a local
    // disk answers within a frame; any other (removable, optical, a share)
    // is asked off the window's thread, its label shown as it comes, so
    // that one that does not answer holds up nothing.
    std::vector<std::pair<std::size_t, std::wstring>> later;
    for (const std::wstring& root : fileSystem_.LogicalDrives()) {
        auto drive = DriveOf(root);
        if (!drive) continue;
        std::wstring item = *drive, label;
        if (fileSystem_.GetDriveTypeW(root) != platform::FileSystem::kDriveFixed)
            later.emplace_back(drives_.size(), root);
        else if (fileSystem_.VolumeLabel(root, label) && !label.empty())
            item += L" [" + label + L"]";
        drives_.push_back(*drive);
        items_.push_back(item);
    }
    drive_ = fileSystem_.CurrentDrive();
    ++listing_;
    Mirror(Property::Items);
    for (const auto& [index, root] : later) AskLabel(index, root);
}

void DriveList::AskLabel(std::size_t index, const std::wstring& root) {
    struct Answer {
        bool ok = false;
        std::wstring label;
    };
    auto answer = std::make_shared<Answer>();
    platform::FileSystem& fileSystem = fileSystem_;
    workers_.Ask(
        root, [answer, root, &fileSystem] { answer->ok = fileSystem.VolumeLabel(root, answer->label); },
        [this, answer, index, listing = listing_] {
            if (listing != listing_ || index >= items_.size() || !answer->ok || answer->label.empty()) return;
            items_[index] = drives_[index] + L" [" + answer->label + L"]";
            Mirror(Property::Items);
        });
}

int DriveList::ListIndex() const {
    auto it = std::find(drives_.begin(), drives_.end(), drive_);
    return it == drives_.end() ? -1 : static_cast<int>(it - drives_.begin());
}

bool DriveList::SetDrive(const std::wstring& text) {
    auto drive = DriveOf(text);
    if (!drive || std::find(drives_.begin(), drives_.end(), *drive) == drives_.end()) return false;
    if (*drive == drive_) return true;
    drive_ = *drive;
    Mirror(Property::ListIndex);
    if (OnChange) OnChange();
    return true;
}

void DriveList::UserSelect(int index) {
    if (index < 0 || index >= static_cast<int>(drives_.size())) return;
    SetDrive(drives_[index]);
}

}  // namespace pk::ui
