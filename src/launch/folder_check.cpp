#include "launch/folder_check.h"

#include <memory>


namespace pk {

namespace {

// What a failed look at a folder means for the user.
Failure::What WhatOf(const platform::SystemError& error) {
    switch (error.code) {
        case 2:    // ERROR_FILE_NOT_FOUND
        case 3:    // ERROR_PATH_NOT_FOUND
        case 15:   // ERROR_INVALID_DRIVE
        case 123:  // ERROR_INVALID_NAME
        case 161:  // ERROR_BAD_PATHNAME
            return Failure::What::FolderMissing;
        case 21:  // ERROR_NOT_READY
            return Failure::What::DriveNotReady;
        case 51:    // ERROR_REM_NOT_LIST
        case 53:    // ERROR_BAD_NETPATH
        case 59:    // ERROR_UNEXP_NET_ERR
        case 64:    // ERROR_NETNAME_DELETED
        case 67:    // ERROR_BAD_NET_NAME
        case 1222:  // ERROR_NO_NETWORK
        case 1231:  // ERROR_NETWORK_UNREACHABLE
            return Failure::What::ShareUnreachable;
        default:
            return Failure::What::FolderUnreadable;
    }
}

}  // namespace

FolderCheck CheckFolder(platform::FolderProbe& probe, const std::wstring& folder) {
    FolderCheck check;
    check.folder = folder;
    platform::SystemError error;
    std::uint32_t attributes = 0;
    if (!probe.GetFileAttributesW(folder, attributes, error)) {
        check.why = Failure(WhatOf(error), folder);
        check.why.code = error.code;
        check.why.reason = error.reason;
        return check;
    }
    if (!(attributes & platform::Files::kDirectory)) {
        check.why = Failure(Failure::What::NotAFolder, folder);
        return check;
    }
    if (folder.size() > kExplorerLongestFolder) {
        // Explorer takes the short form, which names the same folder.
        std::wstring shortForm;
        if (!probe.GetShortPathNameW(folder, shortForm, error) || shortForm.empty() ||
            shortForm.size() > kExplorerLongestFolder) {
            check.why = Failure(Failure::What::PathTooLong, folder);
            check.why.limit = static_cast<unsigned>(kExplorerLongestFolder);
            return check;
        }
        check.folder = shortForm;
    }
    check.ok = true;
    return check;
}

std::optional<FolderInLine> FolderOfCommandLine(const std::wstring& commandLine) {
    static const std::wstring kRoot = L"/root,";
    const std::size_t at = commandLine.find(kRoot);
    if (at == std::wstring::npos) return std::nullopt;
    FolderInLine found;
    found.begin = at + kRoot.size();
    std::wstring folder = commandLine.substr(found.begin);
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') folder = folder.substr(1, folder.size() - 2);
    found.folder = folder;
    return found;
}

namespace {

// The check of a launch's target: on the shell-verb route the folder, on
// the command-line route the command line.
std::optional<StartFailure> CheckLaunchFolder(platform::FolderProbe& probe, Route route, std::wstring& target) {
    if (route == Route::ShellVerb) {
        const FolderCheck check = CheckFolder(probe, target);
        if (!check.ok) return StartFailure{route, target, check.why, target};
        target = check.folder;
        return std::nullopt;
    }
    const auto inLine = FolderOfCommandLine(target);
    if (!inLine) return std::nullopt;
    const FolderCheck check = CheckFolder(probe, inLine->folder);
    if (!check.ok) return StartFailure{route, target, check.why, inLine->folder};
    if (check.folder != inLine->folder) target = target.substr(0, inLine->begin) + ExplorerField(check.folder);
    return std::nullopt;
}

}  // namespace

std::optional<StartFailure> CheckPlanFolder(platform::FolderProbe& probe, LaunchPlan& plan) {
    if (plan.route == Route::ShellVerb) {
        auto failure = CheckLaunchFolder(probe, plan.route, plan.Folder);
        plan.CommandLine = plan.Folder;
        return failure;
    }
    return CheckLaunchFolder(probe, plan.route, plan.CommandLine);
}

std::optional<std::wstring> PlanFolder(const LaunchPlan& plan) {
    if (plan.route == Route::ShellVerb) return plan.Folder;
    const auto inLine = FolderOfCommandLine(plan.CommandLine);
    if (!inLine) return std::nullopt;
    return inLine->folder;
}

void AskPlanFolder(platform::Workers& workers, platform::FolderProbe& probe, const LaunchPlan& plan,
                   std::function<void(const std::optional<StartFailure>& failure, const LaunchPlan& checked)> answered) {
    struct Answer {
        LaunchPlan plan;
        std::optional<StartFailure> failure;
    };
    auto answer = std::make_shared<Answer>();
    answer->plan = plan;
    const std::wstring folder = PlanFolder(plan).value_or(std::wstring());
    // The worker is a thread of its own: it waits for the answer as long as
    // it takes, and the window decides how long it listens.
    workers.Ask(
        folder, [answer, &probe] { answer->failure = CheckPlanFolder(probe, answer->plan); },
        [answer, answered = std::move(answered)] { answered(answer->failure, answer->plan); });
}

}  // namespace pk
