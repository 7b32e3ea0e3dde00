#pragma once
// The program's command line: its arguments split as Windows splits them,
// and the request they make.

#include <string>
#include <vector>

namespace pk {

enum class RequestKind {
    None,     // no arguments: the program starts as it always does
    Open,     // /open NAME: a favourite by its name, or "1" to "10" by its place
    Launch,   // /launch: as the tray icon's left click
    Options,  // /options: the options window, in front
    Exit,     // /exit: the running copy ends
    Help,     // /? or /help: what the program accepts, in a message
    Export,   // /export FILE: the ten favourites written to a registry file
    Import,   // /import FILE: the ten favourites replaced by a registry file's
    Reload,   // from an import to the running copy: the favourites changed (no switch)
    Unknown,  // anything else
};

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

// The request of a list of arguments. Switches begin with "/" or "-" and
// are taken in any letter case. /open takes the name as one argument, or
// several joined by single blanks ("/open My Docs" names "My Docs"); /open
// without a name, or with an empty one, is unknown, and so is any argument
// after another switch. /export and /import take the file as /open takes
// a name.
Request RequestOfArguments(const std::vector<std::wstring>& arguments);

inline Request RequestOfCommandLine(const std::wstring& commandLine) {
    return RequestOfArguments(CommandLineArguments(commandLine));
}

// What the program accepts, for the message of /? and of an unknown request.
std::wstring UsageText();

}  // namespace pk
