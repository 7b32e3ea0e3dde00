#pragma once
// The headless model of two copies of the program: one object is both the
// running copy's side (its mailbox, the replies it posts) and a new
// process's side (its reply windows, the waiting), so that a test can hand a
// request from one to the other. Its waits in vain move the headless clock
// on by the time they waited.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/system.h"
#include "platform/services.h"

namespace pk::headless {

class HeadlessCopies : public platform::Copies {
public:
    explicit HeadlessCopies(HeadlessClock& clock) : clock_(clock) {}
    std::wstring GetCommandLineW() override { return commandLine; }
    std::uint32_t GetCurrentProcessId() override { return processId; }

    platform::Handle FindMailbox() override;
    std::uint32_t ProcessOfWindow(platform::Handle window) override;
    // The running copy's process (mailboxProcessId), until it has ended.
    platform::Handle OpenProcess(std::uint32_t processId) override;
    // The running copy's loop runs first (Pump); a wait in vain moves the
    // clock on by its time.
    bool WaitForProcessEnd(platform::Handle process, unsigned milliseconds) override;
    bool CloseProcessHandle(platform::Handle process) override;
    bool AllowSetForegroundWindow(std::uint32_t processId) override;
    platform::Handle CreateReplyWindow() override;
    bool DestroyWindow(platform::Handle window) override;
    platform::CopyDataAnswer SendCopyData(platform::Handle to, platform::Handle from, std::uint32_t tag,
                                          const std::string& bytes, unsigned milliseconds) override;
    // The running copy's loop runs first (Pump): what it replies meanwhile
    // is there to be found.
    std::optional<std::uint32_t> WaitForReply(platform::Handle replyWindow, std::uint32_t token,
                                              unsigned milliseconds) override;
    bool PostReply(platform::Handle replyWindow, std::uint32_t token, std::uint32_t code) override;
    bool IsWindow(platform::Handle window) override { return windows.count(window) != 0; }
    bool CreateMailbox(MailboxHandlers handlers) override;
    bool WakeMailbox() override;
    void DestroyMailbox() override;

    // Runs the wake-ups posted to the mailbox, as the running copy's message
    // loop does, until none is left. The running copy ending there ends its
    // own process only: the sender goes on (copyEnded).
    void Pump();
    bool copyEnded = false;
    // The running copy's process does not go when the copy ends: a thread
    // of it is stuck in a call that the system cannot cancel.
    bool copyProcessStays = false;
    // OpenProcess is refused (as the system may refuse a process of
    // another integrity level).
    bool processRefused = false;
    // The process handles open now.
    std::set<platform::Handle> processHandles;

    std::wstring commandLine = L"\"C:\\Program Files\\Pathkite\\pathkite.exe\"";
    std::uint32_t processId = 0x1234;
    std::uint32_t mailboxProcessId = 0x5678;
    // Searches for the mailbox that find none after it was made: a copy
    // that holds the instance mutex but has not made its mailbox yet.
    int searchesBeforeMailbox = 0;
    // The running copy does not answer a sent message: the send times out.
    bool mailboxHangs = false;
    // The running copy answers the next sends busy, without looking at them.
    int busyAnswers = 0;
    // The mailbox cannot be made.
    bool mailboxRefused = false;
    // A new process's reply window cannot be made.
    bool replyWindowRefused = false;

    platform::Handle mailbox = 0;
    int pendingWakes = 0;
    std::set<platform::Handle> windows;
    // The windows CreateReplyWindow made: the only ones a reply is posted to.
    std::set<platform::Handle> replyWindows;
    std::vector<std::uint32_t> foregroundAllowed;
    struct CopyData {
        platform::Handle to, from;
        std::uint32_t tag;
        std::string bytes;
        platform::CopyDataAnswer answer;
    };
    std::vector<CopyData> sent;
    struct Reply {
        platform::Handle window;
        std::uint32_t token, code;
    };
    // Each reply posted to a window that existed, not yet taken by a wait.
    std::vector<Reply> replies;
    int mailboxSearches = 0;

private:
    HeadlessClock& clock_;
    MailboxHandlers handlers_;
    platform::Handle nextWindow_ = 0x7000;
};

}  // namespace pk::headless
