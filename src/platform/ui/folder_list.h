#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/ui/control.h"

namespace pk::ui {

// The open folder's ancestors and its subfolders, read from the file system
// it is given.
class FolderList : public Control {
public:
    FolderList(Window& parent, const LayoutRow& row, platform::FileSystem& fileSystem)
        : Control(parent, Kind::FolderList, row), fileSystem_(fileSystem) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    struct Entry {
        std::wstring name;      // shown text: "C:\" for a root, else the folder's name
        std::wstring fullPath;  // the folder it stands for
        int level = 0;          // depth below the root
        bool open = false;      // the open folder or one of its ancestors
    };
    // The open folder.
    const std::wstring& Path() const { return path_; }
    // Opens a folder: a full path, a path relative to the open folder, or a
    // bare drive ("d:"), which stands for that drive's current folder. Fails,
    // with the system's reason and nothing changed, when the folder cannot be
    // read. Raises Change when the open folder changes.
    bool SetPath(const std::wstring& path, platform::SystemError* error = nullptr);
    // The same in its three steps, so that the read can be made off the
    // window's thread: the folder a text names (none, with the reason, for
    // a text that names none; the disk is not read), its subfolders read
    // (the slow step, which touches nothing of the control), and the list
    // shown on it.
    std::optional<std::wstring> TargetOf(const std::wstring& path, platform::SystemError* error = nullptr) const;
    static bool ReadSubfolders(platform::FileSystem& fileSystem, const std::wstring& target,
                               std::vector<std::wstring>& subfolders, platform::SystemError& error);
    void ShowFolder(const std::wstring& target, std::vector<std::wstring> subfolders);
    // While a folder is being read, its row says so: its text followed by
    // `note`, on a row of its own at the end when the list has none for it.
    // The list goes back to its rows when the wait ends.
    void ShowWaiting(const std::wstring& target, const std::wstring& note);
    void EndWaiting();
    const std::vector<Entry>& Entries() const { return entries_; }
    // The highlighted row; it is not the path until it is opened.
    int ListIndex() const { return listIndex_; }
    void UserHighlight(int index);
    // The user opened a row (double click, or Enter on it). A folder that
    // cannot be read raises OpenFailed, with the system's reason, and the
    // list stays on the open folder.
    // With OnOpen set, the window opens the row's folder itself (off its
    // thread), and nothing else happens here.
    void UserOpen(int index);
    // Enter on the focused list opens the highlighted row.
    bool TakeEnter() override {
        UserOpen(listIndex_);
        return true;
    }
    void Reset() override;
    std::function<void()> OnChange;
    std::function<void(const std::wstring& folder, const platform::SystemError& error)> OnOpenFailed;
    std::function<void(const std::wstring& folder)> OnOpen;

private:
    platform::FileSystem& fileSystem_;
    std::wstring path_;
    std::vector<Entry> entries_;
    int listIndex_ = -1;
    // The rows as they were before a wait's row was shown.
    std::optional<std::vector<Entry>> beforeWaiting_;
};

}  // namespace pk::ui
