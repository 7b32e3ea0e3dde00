#pragma once
// Starting Explorer: by command line, or by asking the shell to apply a verb.

#include <optional>
#include <string>

#include "launch/launch_plan.h"
#include "platform/services.h"

namespace pk {

// A command line that could not be started, and why.
struct StartFailure {
    std::wstring commandLine;
    std::wstring reason;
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

// Asks the shell to apply a verb to a folder, with the code's number as show
// command. The shell's answer is not looked at; false only when the code is
// not a number, and then nothing is asked.
bool OpenExplorer(platform::Shell& shell, const std::wstring& winStyle, const std::wstring& winState,
                  const std::wstring& InitialDirectory);

// Starts Explorer by the plan's route.
std::optional<StartFailure> RunLaunchPlan(platform::Processes& processes, platform::Shell& shell,
                                          const LaunchPlan& plan);

}  // namespace pk
