#include "platform/headless/copies.h"

namespace pk::headless {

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

platform::Handle HeadlessCopies::OpenProcess(std::uint32_t process) {
    const bool gone = copyEnded && !copyProcessStays;
    if (processRefused || process != mailboxProcessId || gone) return 0;
    const platform::Handle handle = nextWindow_++;
    processHandles.insert(handle);
    return handle;
}

bool HeadlessCopies::WaitForProcessEnd(platform::Handle process, unsigned milliseconds) {
    if (!processHandles.count(process)) return false;
    Pump();
    if (copyEnded && !copyProcessStays) return true;
    clock_.now += milliseconds;
    return false;
}

bool HeadlessCopies::CloseProcessHandle(platform::Handle process) { return processHandles.erase(process) != 0; }

bool HeadlessCopies::AllowSetForegroundWindow(std::uint32_t process) {
    foregroundAllowed.push_back(process);
    return true;
}

platform::Handle HeadlessCopies::CreateReplyWindow() {
    if (replyWindowRefused) return 0;
    const platform::Handle window = nextWindow_++;
    windows.insert(window);
    replyWindows.insert(window);
    return window;
}

bool HeadlessCopies::DestroyWindow(platform::Handle window) { return windows.erase(window) != 0; }

platform::CopyDataAnswer HeadlessCopies::SendCopyData(platform::Handle to, platform::Handle from, std::uint32_t tag,
                                                      const std::string& bytes, unsigned milliseconds) {
    using Answer = platform::CopyDataAnswer;
    if (!IsWindow(to) || to != mailbox) return Answer::NoAnswer;
    Answer answer = Answer::Refused;
    if (mailboxHangs) {
        clock_.now += milliseconds;
        answer = Answer::NoAnswer;
    } else if (busyAnswers > 0) {
        --busyAnswers;
        answer = Answer::Busy;
    } else if (bytes.size() <= platform::kMaxCopyDataBytes) {
        answer = handlers_.received(tag, bytes);
    }
    sent.push_back({to, from, tag, bytes, answer});
    return answer;
}

std::optional<std::uint32_t> HeadlessCopies::WaitForReply(platform::Handle replyWindow, std::uint32_t token,
                                                         unsigned milliseconds) {
    Pump();
    for (auto it = replies.begin(); it != replies.end(); ++it) {
        if (it->window != replyWindow || it->token != token) continue;
        const std::uint32_t code = it->code;
        replies.erase(it);
        return code;
    }
    clock_.now += milliseconds;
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

void HeadlessCopies::DestroyMailbox() {
    windows.erase(mailbox);
    mailbox = 0;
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
