#pragma once
// The program-wide state, passed by reference to the windows.

#include <string>

#include "platform/platform.h"

namespace pk {

struct Program {
    explicit Program(platform::Platform& os) : os(os) {}
    platform::Platform& os;
    // The Windows directory as the system reports it: the head of every
    // command line.
    std::wstring WinDir;
};

}  // namespace pk
