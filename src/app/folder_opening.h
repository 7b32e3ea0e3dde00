#pragma once
// Opening a folder in the folder list without waiting for its drive: the
// listing is read off the window's thread, the folder's row says that it
// waits and the pointer shows the program at work, and a drive that has
// not answered within two seconds is given up, the list left on the folder
// it showed before. A late answer, or one for a folder no longer wanted,
// is dropped.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/ui/toolkit.h"

namespace pk {

class FolderOpening {
public:
    // Opened: the list shows the folder. Failed: the folder cannot be read,
    // or did not answer in time (kErrorTimeout). Dropped: another opening
    // took its place before the answer came.
    enum class Outcome { Opened, Failed, Dropped };
    using Done = std::function<void(Outcome outcome, const platform::SystemError& error)>;

    FolderOpening(ui::Window& window, ui::FolderList& list, platform::FileSystem& fileSystem,
                  platform::FolderProbe& probe, platform::Workers& workers, unsigned timerId);

    // Opens a folder as FolderList::SetPath names it. `done` is told once;
    // a folder whose drive answers within the frame is told at once.
    void Open(const std::wstring& path, Done done);
    // Opens the first of the items handed over that is a folder, else the
    // folder of the first that is a file (FirstFolderOf), each named by a
    // full path; both looked at and read within the same bound. None of
    // them there fails with the system's reason for the first.
    void OpenFirstFolderOf(const std::vector<std::wstring>& items, Done done);
    // The window's timer fired.
    void Tick(unsigned id);
    bool Waiting() const { return current_.has_value(); }

private:
    struct Current {
        unsigned ticket = 0;
        Done done;
    };
    // The wait is over: no timer, the arrow again; what was waiting.
    Current End();
    // Opens the folder of `targets`, its row waiting meanwhile: the first
    // target itself, or with `findFolder` the one FirstFolderOf finds.
    void Begin(const std::vector<std::wstring>& targets, bool findFolder, Done done);

    ui::Window& window_;
    ui::FolderList& list_;
    platform::FileSystem& fileSystem_;
    platform::FolderProbe& probe_;
    platform::Workers& workers_;
    unsigned timerId_;
    unsigned tickets_ = 0;
    std::optional<Current> current_;
};

}  // namespace pk
