#include "launch/launcher.h"

#include <cwctype>

#include "text/number_text.h"

namespace pk {

namespace {

Failure NotANumber(const std::wstring& windowStateCode) {
    Failure failure(Failure::What::NotANumber);
    failure.found = windowStateCode;
    return failure;
}

Failure Refused(Failure::What what, const std::wstring& where, std::uint32_t code, const std::wstring& reason) {
    Failure failure(what, where);
    failure.code = code;
    failure.reason = reason;
    return failure;
}

}  // namespace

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
        return StartFailure{Route::CommandLine, commandLine, NotANumber(windowStateCode), {}};
    const auto parts = SplitCommandLine(commandLine);
    if (!parts)
        return StartFailure{Route::CommandLine, commandLine, Failure(Failure::What::NoProgram, commandLine), {}};
    platform::SystemError error;
    if (!processes.CreateProcessW(parts->program, L"\"" + parts->program + L"\"" + parts->arguments,
                                  *showWindow, error))
        return StartFailure{Route::CommandLine, commandLine,
                            Refused(Failure::What::StartProcess, parts->program, error.code, error.reason), {}};
    return std::nullopt;
}

std::optional<std::wstring> ShellFailureReason(std::intptr_t result) {
    if (result > 32) return std::nullopt;
    // The numbers ShellExecute documents for its failures.
    switch (result) {
        case 0: return L"The system is out of memory or resources.";
        case 2: return L"The system cannot find the file specified.";
        case 3: return L"The system cannot find the path specified.";
        case 5: return L"Access is denied.";
        case 8: return L"There is not enough memory to complete the operation.";
        case 11: return L"The program is not a valid Windows program.";
        case 26: return L"A sharing violation occurred.";
        case 27: return L"The association for this kind of item is incomplete or invalid.";
        case 28: case 29: case 30: return L"The request to the program that opens it failed or timed out.";
        case 31: return L"No program is associated with this kind of item for this action.";
        case 32: return L"A library the program needs was not found.";
        default: return L"The shell refused the request (error " + WholeNumberText(static_cast<int>(result)) + L").";
    }
}

std::optional<StartFailure> OpenExplorer(platform::Shell& shell, const std::wstring& verb,
                                         const std::wstring& windowStateCode, const std::wstring& folder) {
    const auto showCommand = ParseWholeNumber(windowStateCode);
    if (!showCommand)
        return StartFailure{Route::ShellVerb, folder, NotANumber(windowStateCode), {}};
    const std::intptr_t result = shell.ShellExecuteW(0, verb, folder, std::nullopt, std::nullopt, *showCommand);
    if (auto reason = ShellFailureReason(result))
        return StartFailure{Route::ShellVerb, folder,
                            Refused(Failure::What::ShellRefused, folder, static_cast<std::uint32_t>(result), *reason),
                            {}};
    return std::nullopt;
}

std::optional<StartFailure> RunLaunchPlan(platform::Processes& processes, platform::Shell& shell,
                                          const LaunchPlan& plan) {
    if (plan.route == Route::CommandLine) return StartCommandLine(processes, plan.CommandLine, plan.WindowStateCode);
    return OpenExplorer(shell, plan.Verb, plan.WindowStateCode, plan.Folder);
}

}  // namespace pk
