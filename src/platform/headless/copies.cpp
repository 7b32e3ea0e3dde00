/*
 * Plays both ends of a hand-off between two copies of the program in one object, with no real
 * windows and no real waiting. Data sent to the mailbox goes straight to the received handler,
 * while a wake-up is only counted until Pump runs the woken handler. WaitForReply pumps first and
 * then looks for its window and token among the posted replies. Handles come from one counter, and
 * one is alive as long as it is in the windows set. CreateMailbox has to succeed before a send can
 * arrive, as it stores the handlers.
 */
#include "platform/headless/copies.h"

#include <algorithm>

namespace pk::headless {

wchar_t SimpleUpper(wchar_t wc) {
    const unsigned c = static_cast<unsigned>(wc);
    const auto to = [](unsigned u) { return static_cast<wchar_t>(u); };
    // A block of pairs, upper case first (at an even or an odd unit).
    const auto pairs = [&](unsigned first, unsigned last, bool upperEven) {
        // Picks the lower-case half of a block by parity. With upper case at even units, 0x101 is
        // odd and matches, while 0x100 does not and stays as it is.
        return c >= first && c <= last && ((c % 2 == 1) == upperEven);
    };
    if (c >= 'a' && c <= 'z') return to(c - 32);
    if (c == 0xB5) return to(0x39C);  // micro sign: Greek capital mu
    // 0xF7 is the division sign, which sits among the letters but has no case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return to(c - 32);
    if (c == 0xFF) return to(0x178);
    if (pairs(0x100, 0x12F, true) || pairs(0x132, 0x137, true) || pairs(0x14A, 0x177, true)) return to(c - 1);
    if (pairs(0x139, 0x148, false) || pairs(0x179, 0x17E, false)) return to(c - 1);
    if (c == 0x131) return to('I');  // dotless i
    if (c == 0x17F) return to('S');  // long s
    // Greek.
    if (c == 0x3AC) return to(0x386);
    if (c >= 0x3AD && c <= 0x3AF) return to(c - 37);
    // Final sigma is left out since 32 below it lies no letter; it shares the capital of the
    // ordinary sigma.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return to(c - 32);
    if (c == 0x3C2) return to(0x3A3);  // final sigma
    if (c == 0x3CC) return to(0x38C);
    if (c == 0x3CD || c == 0x3CE) return to(c - 63);
    if (pairs(0x3D8, 0x3EF, true)) return to(c - 1);
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return to(c - 32);
    if (c >= 0x450 && c <= 0x45F) return to(c - 80);
    if (pairs(0x460, 0x481, true) || pairs(0x48A, 0x4BF, true) || pairs(0x4D0, 0x52F, true)) return to(c - 1);
    if (pairs(0x4C1, 0x4CE, false)) return to(c - 1);
    if (c == 0x4CF) return to(0x4C0);
    // Armenian.
    if (c >= 0x561 && c <= 0x586) return to(c - 48);
    // Latin Extended Additional.
    if (pairs(0x1E00, 0x1E95, true) || pairs(0x1EA0, 0x1EFF, true)) return to(c - 1);
    // Full-width Latin.
    if (c >= 0xFF41 && c <= 0xFF5A) return to(c - 32);
    return wc;
}

int HeadlessCopies::CompareStringOrdinal(const std::wstring& a, const std::wstring& b, bool ignoreCase) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t x = ignoreCase ? SimpleUpper(a[i]) : a[i];
        const wchar_t y = ignoreCase ? SimpleUpper(b[i]) : b[i];
        // 1 and 3 are the system function's answers for less and greater, not a sign around zero.
        if (x != y) return x < y ? 1 : 3;
    }
    return a.size() == b.size() ? platform::kCstrEqual : a.size() < b.size() ? 1 : 3;
}

// The countdown starts once a mailbox exists: with searchesBeforeMailbox at 2, the third search
// from then on finds it.
platform::Handle HeadlessCopies::FindMailbox() {
    ++mailboxSearches;
    if (!mailbox) return 0;
    if (searchesBeforeMailbox > 0) {
        --searchesBeforeMailbox;
        return 0;
    }
    return mailbox;
}

std::uint32_t HeadlessCopies::ProcessOfWindow(platform::Handle window) {
    if (!IsWindow(window)) return 0;
    return window == mailbox ? mailboxProcessId : processId;
}

bool HeadlessCopies::AllowSetForegroundWindow(std::uint32_t process) {
    foregroundAllowed.push_back(process);
    return true;
}

platform::Handle HeadlessCopies::CreateReplyWindow() {
    const platform::Handle window = nextWindow_++;
    windows.insert(window);
    replyWindows.insert(window);
    return window;
}

bool HeadlessCopies::DestroyWindow(platform::Handle window) { return windows.erase(window) != 0; }

bool HeadlessCopies::SendCopyData(platform::Handle to, platform::Handle from, std::uint32_t tag,
                                  const std::string& bytes, unsigned milliseconds) {
    if (!IsWindow(to) || to != mailbox) return false;
    if (mailboxHangs) {
        now += milliseconds;
        sent.push_back({to, from, tag, bytes, false});
        return false;
    }
    // Data over the limit is refused before the handler can see it, yet is still recorded as sent
    // and not taken.
    const bool taken = bytes.size() <= platform::kMaxCopyDataBytes && handlers_.received(tag, bytes);
    sent.push_back({to, from, tag, bytes, taken});
    return taken;
}

std::optional<std::uint32_t> HeadlessCopies::WaitForReply(platform::Handle replyWindow, std::uint32_t token,
                                                         unsigned milliseconds) {
    Pump();
    for (auto it = replies.begin(); it != replies.end(); ++it) {
        if (it->window != replyWindow || it->token != token) continue;
        // Copied out first, as erasing the reply ends the life of what the iterator points to.
        const std::uint32_t code = it->code;
        replies.erase(it);
        return code;
    }
    now += milliseconds;
    return std::nullopt;
}

bool HeadlessCopies::PostReply(platform::Handle replyWindow, std::uint32_t token, std::uint32_t code) {
    // Both tests count: a destroyed window stays in replyWindows, and the living mailbox was never
    // in it.
    if (!IsWindow(replyWindow) || !replyWindows.count(replyWindow)) return false;
    replies.push_back({replyWindow, token, code});
    return true;
}

bool HeadlessCopies::CreateMailbox(MailboxHandlers handlers) {
    if (mailboxRefused) return false;
    handlers_ = std::move(handlers);
    mailbox = nextWindow_++;
    windows.insert(mailbox);
    return true;
}

bool HeadlessCopies::WakeMailbox() {
    if (!IsWindow(mailbox)) return false;
    ++pendingWakes;
    return true;
}

void HeadlessCopies::Pump() {
    // A handler that wakes the mailbox again is served in this same loop. Once the copy has ended,
    // wake-ups still pending are left unrun.
    while (pendingWakes > 0 && !copyEnded) {
        --pendingWakes;
        copyEnded = EndsProgram([this] { handlers_.woken(); });
    }
    // An ended copy's windows are gone with it.
    if (copyEnded) windows.erase(mailbox);
}

}  // namespace pk::headless
