#include "app/commands.h"

#include <vector>

#include "app/app.h"
#include "app/transfer.h"
#include "request/hand_off.h"

namespace pk {

namespace {

int ShowUsage(platform::Platform& os, const Request& request) { return TellUsage(os.ui, Syntaxes(), request); }

}  // namespace

std::span<const Command> Commands() {
    using enum RequestKind;
    constexpr RunsIn kCopy = RunsIn::RunningCopy;
    constexpr RunsIn kHere = RunsIn::NewProcess;
    // clang-format off
    static const Command kCommands[] = {
        // kind      switch      alias    argument  verb          /? line
        {{Open,      L"open",    nullptr, L"NAME",  L"open",      L"starts the favorite named NAME (or, by its place, 1 to 10)", kCopy},
         nullptr, nullptr, false, &App::OpenCommand},
        {{Launch,    L"launch",  nullptr, nullptr,  L"launch",    L"launches Explorer with the options the window holds", kCopy},
         L"mnuLaunch", L"&LAUNCH!!!", false, &App::LaunchCommand},
        {{Options,   L"options", nullptr, nullptr,  L"options",   L"brings the options window up", kCopy},
         L"mPopOptions", L"&Options", false, &App::OptionsCommand},
        {{ExplorerFolder, nullptr, nullptr, nullptr, nullptr,     nullptr, kCopy},
         L"mnuExplorerFav", L"Save &Explorer's Folder as Favorite...", false, &App::ExplorerFolderCommand},
        {{About,     nullptr,    nullptr, nullptr,  nullptr,      nullptr, kCopy},
         L"mnuAbout", L"&About", false, &App::AboutCommand},
        {{Shortcut,  nullptr,    nullptr, nullptr,  nullptr,      nullptr, kCopy},
         L"mnuHotkey", L"&Keyboard shortcut...", false, &App::ShortcutCommand},
        {{Startup,   nullptr,    nullptr, nullptr,  nullptr,      nullptr, kCopy},
         L"mnuStartup", L"Start with &Windows", false, &App::StartupCommand},
        {{Exit,      L"exit",    nullptr, nullptr,  L"exit",      L"ends the running Pathkite", kCopy},
         L"mPopExit", L"E&xit", false, &App::ExitCommand},
        {{Menu,      nullptr,    nullptr, nullptr,  nullptr,      nullptr, kCopy},
         nullptr, nullptr, true, &App::MenuCommand},
        {{Reload,    nullptr,    nullptr, nullptr,  L"favorites", nullptr, kCopy},
         nullptr, nullptr, false, &App::ReloadCommand},
        {{Export,    L"export",  nullptr, L"FILE",  nullptr,      L"writes the ten favorites to a registry file (.reg)", kHere},
         nullptr, nullptr, false, nullptr, &RunExport},
        {{Import,    L"import",  nullptr, L"FILE",  nullptr,      L"replaces the ten favorites with those of a registry file, asking nothing", kHere},
         nullptr, nullptr, false, nullptr, &RunImport},
        {{Help,      L"?",       L"help", nullptr,  nullptr,      L"shows this message", kHere},
         nullptr, nullptr, false, nullptr, &ShowUsage},
    };
    // clang-format on
    return kCommands;
}

CommandSyntaxes Syntaxes() {
    static const std::vector<CommandSyntax> syntaxes = [] {
        std::vector<CommandSyntax> all;
        for (const Command& command : Commands()) all.push_back(command.syntax);
        return all;
    }();
    return syntaxes;
}

const Command* CommandOf(RequestKind kind) {
    for (const Command& command : Commands())
        if (command.syntax.kind == kind) return &command;
    return nullptr;
}

std::optional<int> HandedToTheRunningCopy(platform::Instance& instance, platform::Copies& copies,
                                          platform::Clock& clock, const std::function<ui::Backend&()>& teller,
                                          const Request& request) {
    const Command* command = CommandOf(request.kind);
    if (!command || command->syntax.runsIn != RunsIn::RunningCopy) return std::nullopt;
    if (platform::PreviousInstanceRunning(instance)) {
        const HandOffOutcome outcome = SendRequest(copies, clock, Syntaxes(), request);
        return outcome.ToBeTold() ? TellOutcome(teller(), outcome) : *outcome.code;
    }
    if (request.kind == RequestKind::Exit) return kExitDone;
    return std::nullopt;
}

std::optional<int> DoneBeforeTheStart(platform::Platform& os, const Request& request) {
    if (request.kind == RequestKind::Unknown) return TellUsage(os.ui, Syntaxes(), request);
    if (const Command* command = CommandOf(request.kind); command && command->syntax.runsIn == RunsIn::NewProcess)
        return command->run(os, request);
    return std::nullopt;
}

}  // namespace pk
