#pragma once
// The new process's side of a request: handing it to the running copy and
// waiting for its answer, within a bound.

#include "platform/services.h"
#include "platform/ui/toolkit.h"
#include "request/command_line.h"

namespace pk {

// The whole time a new process gives the running copy, from the start of
// its search for the mailbox to the reply.
constexpr unsigned kHandOffMilliseconds = 10000;
// How often it looks again for a mailbox that is not there yet: the running
// copy holds the instance mutex before its mailbox exists.
constexpr unsigned kMailboxRetryMilliseconds = 50;
// How often it sends again to a copy that answered busy: one that holds as
// many requests as it takes, which it does one at a time.
constexpr unsigned kBusyRetryMilliseconds = 100;

// What became of a request handed to the running copy: the code the copy
// replied, none when it did not reply in time (`busy`: it was still too busy
// to take the request when the time ran out); and for /exit, whether the
// copy had ended within the time.
struct HandOffOutcome {
    std::optional<int> code;
    bool busy = false;
    bool ended = true;
    // Whether the new process has something to tell of it in a message.
    bool ToBeTold() const { return !code || !ended; }
};

// Hands the request (of a command with a verb) to the running copy:
// finds its mailbox, lets it take the foreground, sends the request with a
// reply window of this process and waits for the reply; a copy that answers
// busy is sent it again until the bound. With no reply in time the reply
// window goes first (so that the copy drops the request, should it still
// hold it). /exit, once the copy has replied, waits for its process to end,
// within the same bound. The bound is kept by `clock`. Nothing here needs
// the window's machinery: a new process does this before it loads any.
HandOffOutcome SendRequest(platform::Copies& copies, platform::Clock& clock, CommandSyntaxes syntaxes,
                           const Request& request);

// The exit code of a hand-off, telling in a message what went wrong: that
// the copy was busy with too many requests to take it, or did not answer,
// or had not ended (kExitNoAnswer); otherwise the code the copy replied.
int TellOutcome(ui::Backend& ui, const HandOffOutcome& outcome);

// SendRequest, then TellOutcome.
inline int HandOff(platform::Copies& copies, platform::Clock& clock, ui::Backend& ui, CommandSyntaxes syntaxes,
                   const Request& request) {
    return TellOutcome(ui, SendRequest(copies, clock, syntaxes, request));
}

// The same hand-off, telling nobody: the code the copy replied, none when
// it did not reply (or, for /exit, did not end) in time; `busy`, when
// given, then says whether the copy was still too busy to take the request
// when the time ran out.
std::optional<int> SendToRunningCopy(platform::Copies& copies, platform::Clock& clock, CommandSyntaxes syntaxes,
                                     const Request& request, bool* busy = nullptr);

// The message a process shows for /? and /help, and for a request it does
// not know, and the code it ends with; nothing is started or asked.
int TellUsage(ui::Backend& ui, CommandSyntaxes syntaxes, const Request& request);

}  // namespace pk
