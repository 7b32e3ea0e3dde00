#pragma once
// Starting with Windows: the value "Pathkite" of the user's Run key, which
// Windows starts at sign-in, and the switch Task Manager's Startup page
// (and the Settings app's Startup page) keeps for it, the value of the
// same name under Explorer\StartupApproved\Run.

#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/services.h"

namespace pk {

inline const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline const std::wstring kStartupApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
inline const std::wstring kStartupValue = L"Pathkite";

// The program a Run value's command line starts: the quoted head, or the
// head up to the first ".exe" that a blank or the end follows (any letter
// case), or the whole line up to its first blank; blanks before it skipped.
std::wstring ProgramOfRunCommand(const std::wstring& command);

// Whether the program starts with Windows for this user: the Run value is a
// REG_SZ that names this program (its full path, as GetModuleFileNameW
// gives it, compared as Windows compares names, quotes and arguments
// aside), and the Startup page has not switched it off (a REG_BINARY whose
// first byte is 3; 2 and 6 are on, and a missing value is on too).
bool StartsWithWindows(platform::Registry& registry, platform::SystemInfo& system);

// Makes the program start with Windows: the Run value written as the
// program's quoted full path, and a switch that is off put on again as
// Task Manager puts it (2 and eleven zero bytes). The first refused write,
// naming its key (`where`) and the system's error.
std::optional<Failure> StartWithWindows(platform::Registry& registry, platform::SystemInfo& system);

// Makes it start no more: the Run value removed (one already gone is no
// failure). The Startup page's switch is left as it is: without a Run
// value it starts nothing.
std::optional<Failure> StopStartingWithWindows(platform::Registry& registry);

}  // namespace pk
