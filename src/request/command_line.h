#pragma once
// The program's command line: its arguments split as Windows splits them,
// and the request they make.

#include <span>
#include <string>
#include <vector>

namespace pk {

// What the user can ask the program for, from its command line, its tray
// menu, its hotkey or another process: the commands of the table in
// app/commands.cpp, and the two that are no command.
enum class RequestKind {
    None,      // no arguments: the program starts as it always does
    Open,      // /open NAME: a favourite by its name, or "1" to "10" by its place
    Launch,    // /launch: as the tray icon's left click
    Options,   // /options: the options window, in front
    ExplorerFolder,  // the folder of the Explorer window in front saved as a favourite (the tray menu's)
    About,     // the About window (the tray menu's)
    Shortcut,  // the Keyboard Shortcut window (the tray menu's)
    Startup,   // starting with Windows, switched on or off (the tray menu's)
    Menu,      // the tray menu, where the pointer is (the hotkey's)
    Exit,      // /exit: the running copy ends
    Help,      // /? or /help: what the program accepts, in a message
    Export,    // /export FILE: the ten favourites written to a registry file
    Import,    // /import FILE: the ten favourites replaced by a registry file's
    Reload,    // from an import to the running copy: the favourites changed (no switch)
    Unknown,   // anything else
};

// Where a command runs: in the process its command line started, needing
// no copy of the program, or in the running copy (handed to it, or in a
// new copy once its start-up has ended).
enum class RunsIn { NewProcess, RunningCopy };

// What the command line and the wire know of a command: its switch, the
// argument it takes, its verb between processes and its line in /?.
struct CommandSyntax {
    RequestKind kind;
    const wchar_t* switchName;  // lower case, without "/" or "-"; none: no switch
    const wchar_t* alias;       // a second switch, or none
    const wchar_t* argument;    // "NAME", "FILE": the rest of the line, not empty; none: nothing after it
    const wchar_t* verb;        // its verb on the wire; none: never handed to the running copy
    const wchar_t* help;        // its line in /?, after the switch and the argument
    RunsIn runsIn;
};
using CommandSyntaxes = std::span<const CommandSyntax>;

// The row of a request's kind; none for a kind of no row.
const CommandSyntax* SyntaxOf(CommandSyntaxes syntaxes, RequestKind kind);

struct Request {
    RequestKind kind = RequestKind::None;
    // For Open the favourite's name; for Export and Import the file; for
    // Unknown the arguments as given.
    std::wstring text;
    bool operator==(const Request&) const = default;
};

// The exit codes of a process that was given a request.
enum ExitCode : int {
    kExitDone = 0,            // done: Explorer started, window shown, copy ended; also /? shown
    kExitNotDone = 1,         // the favourite does not exist or could not start (the running copy tells why)
    kExitUnknownRequest = 2,  // a request the program does not know
    kExitNoAnswer = 3,        // the running copy did not answer in time
};

// The arguments of a whole command line, as GetCommandLineW gives it: the
// program's name first, up to the next quote when it begins with one and up
// to a blank otherwise; then arguments split at blanks (spaces and tabs)
// outside quotes, by the rules of CommandLineToArgvW and the C runtime:
// 2n backslashes before a quote are n backslashes and the quote opens or
// closes a quoted part, 2n + 1 are n backslashes and a quote; other
// backslashes are themselves; two quotes in a quoted part are one quote,
// which closes it.
std::vector<std::wstring> CommandLineArguments(const std::wstring& commandLine);

// The request of a list of arguments, by the switches of `syntaxes`.
// Switches begin with "/" or "-" and are taken in any letter case. One that
// takes an argument takes it as one argument, or several joined by single
// blanks ("/open My Docs" names "My Docs"); without one, or with an empty
// one, the request is unknown, and so is any argument after a switch that
// takes none.
Request RequestOfArguments(CommandSyntaxes syntaxes, const std::vector<std::wstring>& arguments);

inline Request RequestOfCommandLine(CommandSyntaxes syntaxes, const std::wstring& commandLine) {
    return RequestOfArguments(syntaxes, CommandLineArguments(commandLine));
}

// What the program accepts, for the message of /? and of an unknown
// request: a line for each switch of `syntaxes`, in their order.
std::wstring UsageText(CommandSyntaxes syntaxes);

}  // namespace pk
