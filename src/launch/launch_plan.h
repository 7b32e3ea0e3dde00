#pragma once
// The launch options as the options window holds them, and the plan that
// starts Explorer from them.

#include <optional>
#include <string>

#include "platform/ui/check_state.h"

namespace pk {

struct LaunchSettings {
    std::wstring Folder;
    bool SinglePane = false;
    bool DoublePane = false;
    int OnlyThisFolder = kUnchecked;
    int CollapseAllDrives = kUnchecked;
    std::wstring WindowStateText;

    bool operator==(const LaunchSettings&) const = default;
};

// "1" normal, "2" minimized, "3" maximized.
std::wstring WindowStateCodeFromText(const std::wstring& text);
// The drop-down text of a stored code: "Maximized" for 3, "Minimized" for 2,
// "Normal" for any other number, however large; no value when the code is
// not a number.
std::optional<std::wstring> WindowStateTextFromCode(const std::wstring& code);

// How Explorer is started: by a command line of its own, or by asking the
// shell to apply a verb ("Open" or "Explore") to the folder.
enum class Route { CommandLine, ShellVerb };

// A favourite keeps its route as text: "True" (exactly) for the shell verb,
// anything else for the command line.
std::wstring RouteText(Route route);
Route RouteFromText(const std::wstring& text);

struct LaunchPlan {
    Route route = Route::CommandLine;
    std::wstring PaneSwitch;
    std::wstring Verb;
    std::wstring ExtraSwitch;
    std::wstring Folder;
    std::wstring WindowStateCode;
    std::wstring CommandLine;

    bool operator==(const LaunchPlan&) const = default;
};

// A folder as one field of Explorer's switches. Explorer splits its command
// line into fields at commas and equals signs and trims blanks from each
// field's ends; a folder holding any of them is given in double quotes, which
// Explorer takes away. Every other folder stays as it is.
std::wstring ExplorerField(const std::wstring& folder);

LaunchPlan BuildLaunchPlan(const LaunchSettings& settings, const std::wstring& winDir);

}  // namespace pk
