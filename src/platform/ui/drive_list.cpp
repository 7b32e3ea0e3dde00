#include "platform/ui/drive_list.h"

#include <algorithm>
#include <memory>

#include "platform/ui/path_text.h"

namespace pk::ui {

using path_text::DriveOf;

void DriveList::Reset() {
    items_.clear();
    drives_.clear();
    std::vector<std::wstring> roots;
    for (const std::wstring& root : fileSystem_.LogicalDrives()) {
        auto drive = DriveOf(root);
        if (!drive) continue;
        drives_.push_back(*drive);
        items_.push_back(*drive);
        roots.push_back(root);
    }
    drive_ = fileSystem_.CurrentDrive();
    ++listing_;
    Mirror(Property::Items);
    // The labels as they come: a drive that does not answer holds up none.
    for (std::size_t i = 0; i < roots.size(); ++i) AskLabel(i, roots[i]);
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
