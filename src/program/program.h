#pragma once
// The program-wide state, passed by reference to the windows.

#include <optional>
#include <string>

#include "platform/platform.h"
#include "tray/tray_icon.h"

namespace pk {

struct Program {
    explicit Program(platform::Platform& os) : os(os) {}
    platform::Platform& os;
    // The Windows directory as the system reports it: the head of every
    // command line.
    std::wstring WinDir;
    // File number 1, the one file the program opens at a time, while it is open.
    std::optional<platform::FileHandle> fileNumber1;
    // The tray icon's record: it outlives the options window, and every load
    // of the window fills it anew.
    TrayIconData trayIconData;
};

}  // namespace pk
