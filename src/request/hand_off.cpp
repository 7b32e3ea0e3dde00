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

}  // namespace

int HandOff(platform::Copies& copies, platform::Clock& clock, ui::Backend& ui, CommandSyntaxes syntaxes,
            const Request& request) {
    bool busy = false;
    const std::optional<int> code = SendToRunningCopy(copies, clock, syntaxes, request, &busy);
    if (!code) return NoAnswer(ui, busy);
    return *code;
}

std::optional<int> SendToRunningCopy(platform::Copies& copies, platform::Clock& clock, CommandSyntaxes syntaxes,
                                     const Request& request, bool* busy) {
    const std::uint32_t start = clock.GetTickCount();
    // The time left of the whole bound (the tick count wraps, the difference does not).
    const auto left = [&]() -> unsigned {
        const std::uint32_t spent = clock.GetTickCount() - start;
        return spent >= kHandOffMilliseconds ? 0 : kHandOffMilliseconds - spent;
    };
    platform::Handle mailbox = copies.FindMailbox();
    while (!mailbox) {
        const unsigned remaining = left();
        if (remaining == 0) return std::nullopt;
        clock.Sleep(remaining < kMailboxRetryMilliseconds ? remaining : kMailboxRetryMilliseconds);
        mailbox = copies.FindMailbox();
    }
    // /options brings the window to the front, which the system allows the
    // running copy only when the process in front allows it.
    copies.AllowSetForegroundWindow(copies.ProcessOfWindow(mailbox));
    const platform::Handle replyWindow = copies.CreateReplyWindow();
    if (!replyWindow) return std::nullopt;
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
    if (busy) *busy = answer == CopyDataAnswer::Busy;
    std::optional<std::uint32_t> code;
    if (answer == CopyDataAnswer::Taken) code = copies.WaitForReply(replyWindow, token, left());
    // Gone first: a copy that still holds the request drops it.
    copies.DestroyWindow(replyWindow);
    if (!code) return std::nullopt;
    return static_cast<int>(*code);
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
