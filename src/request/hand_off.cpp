#include "request/hand_off.h"

#include "request/request_wire.h"
#include "platform/ui/warning.h"

namespace pk {

namespace {

constexpr unsigned kIconInformation = 0x40;

int NoAnswer(ui::Backend& ui, bool busy) {
    ui::Warn(ui, busy ? L"The running Pathkite is busy with too many requests: it could not take this one within "
                        L"10 seconds, so the request was not done. It may be waiting for an answer in one of its "
                        L"windows."
                      : L"The running Pathkite did not answer within 10 seconds, so the request was not done. "
                        L"It may be waiting for an answer in one of its windows.");
    return kExitNoAnswer;
}

int NotEnded(ui::Backend& ui) {
    ui::Warn(ui,
             L"The running Pathkite was told to end, but it had not ended within 10 seconds. "
             L"It may be waiting for a drive or share that does not answer; it ends when that answers.");
    return kExitNoAnswer;
}

}  // namespace

HandOffOutcome SendRequest(platform::Copies& copies, platform::Clock& clock, CommandSyntaxes syntaxes,
                           const Request& request) {
    const std::uint32_t start = clock.GetTickCount();
    // The time left of the whole bound (the tick count wraps, the difference does not).
    const auto left = [&]() -> unsigned {
        const std::uint32_t spent = clock.GetTickCount() - start;
        return spent >= kHandOffMilliseconds ? 0 : kHandOffMilliseconds - spent;
    };
    platform::Handle mailbox = copies.FindMailbox();
    while (!mailbox) {
        const unsigned remaining = left();
        if (remaining == 0) return {};
        clock.Sleep(remaining < kMailboxRetryMilliseconds ? remaining : kMailboxRetryMilliseconds);
        mailbox = copies.FindMailbox();
    }
    // /options brings the window to the front, and a message about the
    // request comes up in front (MB_SETFOREGROUND), which the system allows
    // the running copy only when the process in front allows it.
    const std::uint32_t copyProcess = copies.ProcessOfWindow(mailbox);
    copies.AllowSetForegroundWindow(copyProcess);
    const platform::Handle replyWindow = copies.CreateReplyWindow();
    if (!replyWindow) return {};
    // /exit comes back once the copy has ended: its process, opened before
    // it is asked, so that its id cannot have gone to another process.
    const bool ends = request.kind == RequestKind::Exit;
    const platform::Handle process = ends ? copies.OpenProcess(copyProcess) : 0;
    // A token that this process's reply window has seen no other request
    // answered with: its process id and the time.
    const std::uint32_t token = copies.GetCurrentProcessId() * 0x9E3779B1u ^ start;
    const std::string bytes = EncodeRequest(syntaxes, {request, replyWindow, token});
    using platform::CopyDataAnswer;
    CopyDataAnswer answer = copies.SendCopyData(mailbox, replyWindow, kRequestTag, bytes, left());
    // A full inbox takes requests again as it does the ones it holds.
    while (answer == CopyDataAnswer::Busy && left() > 0) {
        clock.Sleep(left() < kBusyRetryMilliseconds ? left() : kBusyRetryMilliseconds);
        if (left() == 0) break;
        answer = copies.SendCopyData(mailbox, replyWindow, kRequestTag, bytes, left());
    }
    HandOffOutcome outcome;
    outcome.busy = answer == CopyDataAnswer::Busy;
    std::optional<std::uint32_t> code;
    if (answer == CopyDataAnswer::Taken) code = copies.WaitForReply(replyWindow, token, left());
    // Gone first: a copy that still holds the request drops it.
    copies.DestroyWindow(replyWindow);
    if (code) outcome.code = static_cast<int>(*code);
    if (ends && outcome.code == kExitDone) {
        if (process) {
            outcome.ended = copies.WaitForProcessEnd(process, left());
        } else {
            // A process the system would not open: its mailbox, which goes
            // as it ends, tells.
            while (copies.IsWindow(mailbox) && left() > 0)
                clock.Sleep(left() < kMailboxRetryMilliseconds ? left() : kMailboxRetryMilliseconds);
            outcome.ended = !copies.IsWindow(mailbox);
        }
    }
    if (process) copies.CloseProcessHandle(process);
    return outcome;
}

int TellOutcome(ui::Backend& ui, const HandOffOutcome& outcome) {
    if (!outcome.code) return NoAnswer(ui, outcome.busy);
    if (!outcome.ended) return NotEnded(ui);
    return *outcome.code;
}

std::optional<int> SendToRunningCopy(platform::Copies& copies, platform::Clock& clock, CommandSyntaxes syntaxes,
                                     const Request& request, bool* busy) {
    const HandOffOutcome outcome = SendRequest(copies, clock, syntaxes, request);
    if (busy) *busy = outcome.busy;
    if (!outcome.ended) return std::nullopt;
    return outcome.code;
}

int TellUsage(ui::Backend& ui, CommandSyntaxes syntaxes, const Request& request) {
    if (request.kind == RequestKind::Help) {
        ui.MessageBox(nullptr, UsageText(syntaxes), ui::kMessageCaption, kIconInformation);
        return kExitDone;
    }
    ui::Warn(ui, L"Pathkite does not know this request:\n\n" + request.text + L"\n\n" + UsageText(syntaxes));
    return kExitUnknownRequest;
}

}  // namespace pk
