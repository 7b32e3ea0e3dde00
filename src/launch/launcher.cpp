#include "launch/launcher.h"

#include <cwctype>

#include "launch/number_text.h"

namespace pk {

std::optional<CommandLineParts> SplitCommandLine(const std::wstring& commandLine) {
    static const std::wstring kExe = L".exe";
    for (std::size_t at = 0; at + kExe.size() <= commandLine.size(); ++at) {
        bool match = true;
        for (std::size_t k = 0; k < kExe.size() && match; ++k)
            match = static_cast<wchar_t>(std::towlower(commandLine[at + k])) == kExe[k];
        if (!match) continue;
        const std::size_t end = at + kExe.size();
        if (end < commandLine.size() && commandLine[end] != L' ') continue;
        CommandLineParts parts{commandLine.substr(0, end), commandLine.substr(end)};
        // A quote in the program's name could not be quoted again.
        if (parts.program.find(L'"') != std::wstring::npos) return std::nullopt;
        return parts;
    }
    return std::nullopt;
}

std::optional<StartFailure> StartCommandLine(platform::Processes& processes,
                                             const std::wstring& commandLine,
                                             const std::wstring& windowStateCode) {
    const auto showWindow = ParseWholeNumber(windowStateCode);
    if (!showWindow)
        return StartFailure{commandLine, L"The window state \"" + windowStateCode + L"\" is not a number."};
    const auto parts = SplitCommandLine(commandLine);
    if (!parts)
        return StartFailure{commandLine, L"The command line does not begin with a program (a file ending in .exe)."};
    platform::SystemError error;
    if (!processes.CreateProcessA(parts->program, L"\"" + parts->program + L"\"" + parts->arguments,
                                  *showWindow, error))
        return StartFailure{commandLine, error.reason};
    return std::nullopt;
}

bool OpenExplorer(platform::Shell& shell, const std::wstring& winStyle, const std::wstring& winState,
                  const std::wstring& InitialDirectory) {
    const auto showCommand = ParseWholeNumber(winState);
    if (!showCommand) return false;
    // The shell's answer is ignored on purpose: a folder that is gone simply opens nothing.
    shell.ShellExecuteA(0, winStyle, InitialDirectory, std::nullopt, std::nullopt, *showCommand);
    return true;
}

std::optional<StartFailure> RunLaunchPlan(platform::Processes& processes, platform::Shell& shell,
                                          const LaunchPlan& plan) {
    if (plan.UseCommandLine) return StartCommandLine(processes, plan.CommandLine, plan.WindowStateCode);
    OpenExplorer(shell, plan.Verb, plan.WindowStateCode, plan.Folder);
    return std::nullopt;
}

}  // namespace pk
