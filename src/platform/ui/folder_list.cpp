#include "platform/ui/folder_list.h"

#include <algorithm>

#include "platform/ui/path_text.h"

namespace pk::ui {

using path_text::DriveOf;
using path_text::IsBareDrive;
using path_text::Lower;
using path_text::WithoutTrailingSeparator;

void FolderList::Reset() {
    path_.clear();
    entries_.clear();
    listIndex_ = -1;
    Mirror(Property::Items);
}

std::optional<std::wstring> FolderList::TargetOf(const std::wstring& path, platform::SystemError* error) const {
    if (path.empty()) {
        if (error) *error = {3, L"No folder is named."};
        return std::nullopt;
    }
    // The system would read such a path only up to the NUL, another folder.
    if (path.find(L'\0') != std::wstring::npos) {
        if (error) *error = {123, L"The folder's name holds a NUL character."};
        return std::nullopt;
    }
    std::wstring target;
    if (IsBareDrive(path)) {
        target = fileSystem_.DriveCurrentFolder(*DriveOf(path));
    } else if (DriveOf(path) || (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\')) {
        target = path;
    } else if (!path_.empty()) {
        // Relative to the open folder.
        target = path_ + (path_.back() == L'\\' ? L"" : L"\\") + path;
    } else {
        target = path;
    }
    return WithoutTrailingSeparator(fileSystem_.FullPath(target));
}

bool FolderList::ReadSubfolders(platform::FileSystem& fileSystem, const std::wstring& target,
                                std::vector<std::wstring>& subfolders, platform::SystemError& error) {
    return fileSystem.ListSubfolders(target, subfolders, error);
}

bool FolderList::SetPath(const std::wstring& path, platform::SystemError* error) {
    const auto target = TargetOf(path, error);
    if (!target) return false;
    std::vector<std::wstring> subfolders;
    platform::SystemError failure;
    if (!ReadSubfolders(fileSystem_, *target, subfolders, failure)) {
        if (error) *error = failure;
        return false;
    }
    ShowFolder(*target, std::move(subfolders));
    return true;
}

void FolderList::ShowFolder(const std::wstring& target, std::vector<std::wstring> subfolders) {
    beforeWaiting_.reset();
    std::sort(subfolders.begin(), subfolders.end(), [](const std::wstring& a, const std::wstring& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](wchar_t x, wchar_t y) { return Lower(x) < Lower(y); });
    });

    // The ancestors from the root down, then the subfolders one level deeper.
    std::vector<Entry> entries;
    std::size_t rootEnd;
    if (target.size() >= 2 && target[0] == L'\\' && target[1] == L'\\') {
        // \\server\share is the root of a network path.
        std::size_t server = target.find(L'\\', 2);
        std::size_t share = server == std::wstring::npos ? server : target.find(L'\\', server + 1);
        rootEnd = share == std::wstring::npos ? target.size() : share;
    } else {
        rootEnd = std::min<std::size_t>(3, target.size());
    }
    std::wstring root = target.substr(0, rootEnd);
    entries.push_back({root, root, 0, true});
    std::size_t at = rootEnd;
    int level = 0;
    while (at < target.size()) {
        if (target[at] == L'\\') ++at;
        std::size_t next = target.find(L'\\', at);
        if (next == std::wstring::npos) next = target.size();
        if (next > at) entries.push_back({target.substr(at, next - at), target.substr(0, next), ++level, true});
        at = next;
    }
    const std::wstring prefix = target.back() == L'\\' ? target : target + L'\\';
    for (const std::wstring& name : subfolders) entries.push_back({name, prefix + name, level + 1, false});

    const bool changed = target != path_;
    path_ = target;
    entries_ = std::move(entries);
    listIndex_ = level;  // the open folder is highlighted
    Mirror(Property::Items);
    if (changed && OnChange) OnChange();
}

void FolderList::ShowWaiting(const std::wstring& target, const std::wstring& note) {
    EndWaiting();
    beforeWaiting_ = entries_;
    const std::wstring key = WithoutTrailingSeparator(target);
    auto row = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return std::equal(entry.fullPath.begin(), entry.fullPath.end(), key.begin(), key.end(),
                          [](wchar_t x, wchar_t y) { return Lower(x) == Lower(y); });
    });
    if (row != entries_.end()) {
        row->name += note;
    } else {
        entries_.push_back({key + note, key, 0, false});
    }
    Mirror(Property::Items);
}

void FolderList::EndWaiting() {
    if (!beforeWaiting_) return;
    entries_ = std::move(*beforeWaiting_);
    beforeWaiting_.reset();
    Mirror(Property::Items);
}

void FolderList::UserHighlight(int index) {
    if (index < -1 || index >= static_cast<int>(entries_.size())) return;
    listIndex_ = index;
}

void FolderList::UserOpen(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    const std::wstring folder = entries_[index].fullPath;
    if (OnOpen) {
        OnOpen(folder);
        return;
    }
    platform::SystemError error;
    if (!SetPath(folder, &error)) {
        if (OnOpenFailed) OnOpenFailed(folder, error);
        // Show the open folder as it is now.
        SetPath(path_);
    }
}

}  // namespace pk::ui
