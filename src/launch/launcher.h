#pragma once
// Starting Explorer: by command line, or by asking the shell to apply a verb.

#include <optional>
#include <string>

#include "launch/launch_plan.h"
#include "platform/failure.h"
#include "platform/services.h"

namespace pk {

// A launch that did not happen, and why: a command line that could not be
// started, or a folder that the shell would not open. The words for it are
// written above (dialogs/launch_messages).
struct StartFailure {
    Route route = Route::CommandLine;
    // What was to be started: the command line, or on the shell-verb route
    // the folder.
    std::wstring target;
    // What stood in the way, and the system's reason.
    Failure why;
    // The folder the launch names, when it is the folder that cannot be
    // opened: then nothing was started at all.
    std::optional<std::wstring> folder;
};

// The program at the head of a command line: everything up to and including
// the first ".exe" (any letter case) that the end of the line or a blank
// follows. The rest, from that blank on, is handed to the program unchanged.
struct CommandLineParts {
    std::wstring program;
    std::wstring arguments;
};
std::optional<CommandLineParts> SplitCommandLine(const std::wstring& commandLine);

// Starts a process from a command line with the window-state code's number as
// the show command of its first window, without waiting for it. The program is
// named explicitly and quoted at the head of the line it receives, so no path
// search and no blank in its folder can start another program.
std::optional<StartFailure> StartCommandLine(platform::Processes& processes,
                                             const std::wstring& commandLine,
                                             const std::wstring& windowStateCode);

// The system's words for what ShellExecute's result says, when it says
// that the call failed (32 or less); none for success.
std::optional<std::wstring> ShellFailureReason(std::intptr_t result);

// Asks the shell to apply a verb to a folder, with the code's number as show
// command. Gives the failure when the shell refused (a folder that is gone,
// a verb it does not know for it), and when the code is not a number, in
// which case nothing is asked.
std::optional<StartFailure> OpenExplorer(platform::Shell& shell, const std::wstring& verb,
                                         const std::wstring& windowStateCode, const std::wstring& folder);

// Starts Explorer by the plan's route, as it stands: its folder is not looked
// at here (AskPlanFolder does that first, off the window's thread).
std::optional<StartFailure> RunLaunchPlan(platform::Processes& processes, platform::Shell& shell,
                                          const LaunchPlan& plan);

}  // namespace pk
