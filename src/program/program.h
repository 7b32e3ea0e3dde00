#pragma once
// The program-wide state, passed by reference to the windows.

#include <optional>
#include <string>

#include "platform/platform.h"

namespace pk {

struct Program {
    explicit Program(platform::Platform& os) : os(os) {}
    platform::Platform& os;
    // The Windows directory as the system reports it: the head of every
    // command line.
    std::wstring WinDir;
    // The defaults file while it is open: the one file the program opens at a
    // time, closed by the end of the start-up whatever step failed.
    std::optional<platform::FileHandle> defaultsFile;
    // The tray icon's record: it outlives the options window, and every load
    // of the window fills it anew.
    platform::NotifyIconData trayIconData;
};

}  // namespace pk
