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

// Hands the request (of a command with a verb) to the running copy:
// finds its mailbox, lets it take the foreground, sends the request with a
// reply window of this process and waits for the reply; a copy that answers
// busy is sent it again until the bound. Gives the code the copy replied;
// with no reply in time the reply window goes first (so that the copy drops
// the request, should it still hold it), then a message says so (that the
// copy was busy with too many requests to take it, or did not answer), and
// the code is kExitNoAnswer. /exit, once the copy has replied, waits for its
// process to end, within the same bound: a copy that has not ended by then
// is told in a message, and the code is kExitNoAnswer. The bound is kept by
// `clock`.
int HandOff(platform::Copies& copies, platform::Clock& clock, ui::Backend& ui, CommandSyntaxes syntaxes,
            const Request& request);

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
