#pragma once
// A launch's folder, looked at before Explorer is handed it. Explorer does
// not fail on a folder that is not there: it opens another one without a
// word. So a launch checks its folder first and, when it cannot be opened,
// starts nothing and says why.

#include <functional>
#include <optional>
#include <string>

#include "launch/launch_plan.h"
#include "launch/launcher.h"
#include "platform/services.h"

namespace pk {

// The longest folder Explorer takes on its command line; a longer one opens
// This PC.
constexpr std::size_t kExplorerLongestFolder = 259;

struct FolderCheck {
    bool ok = false;
    std::wstring folder;  // what to hand Explorer: the folder, or its short form
    Failure why;          // why it cannot be opened, when it cannot
};

// Looks at the folder, for as long as its drive or share takes to answer:
// on a worker's thread (AskPlanFolder), never on the window's.
FolderCheck CheckFolder(platform::FolderProbe& probe, const std::wstring& folder);

// Where a command line names its folder: after "/root,", in quotes or not,
// to the end of the line. None for a line that names no folder
// ("/select,c:\").
struct FolderInLine {
    std::size_t begin = 0;  // the folder's text, quotes included
    std::wstring folder;
};
std::optional<FolderInLine> FolderOfCommandLine(const std::wstring& commandLine);

// Checks the folder a plan names before it starts: on the shell-verb route
// its folder, on the command-line route the folder its command line names
// after "/root," (a line that names none checks nothing). Gives the failure
// when the folder cannot be opened; otherwise the plan holds the folder in
// the form Explorer takes.
std::optional<StartFailure> CheckPlanFolder(platform::FolderProbe& probe, LaunchPlan& plan);

// The folder a plan's launch looks at; none for a plan that names none.
std::optional<std::wstring> PlanFolder(const LaunchPlan& plan);

// CheckPlanFolder off the window's thread: `answered` runs on the window's
// thread with the failure, or none and the plan in the form Explorer takes.
// How long to listen is the caller's to decide (app/LaunchWaiting), and
// RunLaunchPlan then starts what was checked.
void AskPlanFolder(platform::Workers& workers, platform::FolderProbe& probe, const LaunchPlan& plan,
                   std::function<void(const std::optional<StartFailure>& failure, const LaunchPlan& checked)> answered);

}  // namespace pk
