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
                  platform::Workers& workers, unsigned timerId);

    // Opens a folder as FolderList::SetPath names it. `done` is told once;
    // a folder whose drive answers within the frame is told at once.
    void Open(const std::wstring& path, Done done);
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

    ui::Window& window_;
    ui::FolderList& list_;
    platform::FileSystem& fileSystem_;
    platform::Workers& workers_;
    unsigned timerId_;
    unsigned tickets_ = 0;
    std::optional<Current> current_;
};

}  // namespace pk
