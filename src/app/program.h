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
    // File number 1, the one file the program opens at a time, while it is open.
    std::optional<platform::FileHandle> fileNumber1;
};

}  // namespace pk
