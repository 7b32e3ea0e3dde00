#pragma once
// What the user can ask the program for: one table of commands. A row names
// the command, its tray menu item, its switch and wire verb, its line in
// /?, where it runs and its handler; the tray menu, the hotkey, the
// command line, the requests from other processes and /? are all read
// from it. A new command is one row and one handler.

#include <functional>
#include <optional>
#include <span>

#include "platform/platform.h"
#include "request/command_line.h"
#include "request/request_inbox.h"

namespace pk {

class App;

struct Command {
    CommandSyntax syntax;
    // Its tray menu item, named and captioned; none: not in the menu. The
    // menu shows them in the table's order.
    const wchar_t* menuName = nullptr;
    const wchar_t* menuCaption = nullptr;
    // Whether the global hotkey does it.
    bool onHotkey = false;
    // For a command of the running copy: does it, and replies once it is
    // done (a launch may wait for its folder). From the menu or the hotkey
    // nobody waits for the reply.
    void (App::*perform)(const Request& request, const RequestInbox::Reply& reply) = nullptr;
    // For a command of the new process: does it and gives the exit code.
    int (*run)(platform::Platform& os, const Request& request) = nullptr;
};

// The table, in the order of the menu and of /?.
std::span<const Command> Commands();
// The rows' switches and verbs, for the command line and the wire.
CommandSyntaxes Syntaxes();
// The row of a kind; none for a kind of no row (None, Unknown).
const Command* CommandOf(RequestKind kind);

// What a new process does first with its command line's request, before
// anything of the window is loaded or made: a request of the running copy,
// with a copy running, is handed to it, and /exit with none running has
// nothing to end. The exit code, or none when the process goes on
// (DoneBeforeTheStart). `teller` gives the toolkit for a message about the
// hand-off, and is asked only when there is one to show: a request the copy
// answered needs nothing of the window at all.
std::optional<int> HandedToTheRunningCopy(platform::Instance& instance, platform::Copies& copies,
                                          platform::Clock& clock, const std::function<ui::Backend&()>& teller,
                                          const Request& request);
inline std::optional<int> HandedToTheRunningCopy(platform::Platform& os, const Request& request) {
    return HandedToTheRunningCopy(os.instance, os.copies, os.clock, [&os]() -> ui::Backend& { return os.ui; },
                                  request);
}

// What a new process does next, with the toolkit there: a request it does
// not know is told; a command of the new process is done. The exit code, or
// none when the program is to start (and do the request after its
// start-up).
std::optional<int> DoneBeforeTheStart(platform::Platform& os, const Request& request);

}  // namespace pk
