#pragma once
// The running copy's side of requests: the mailbox that takes them in, and
// the requests held back while the program cannot do them.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/services.h"
#include "request/command_line.h"

namespace pk {

class RequestInbox {
public:
    // The program's answer to a request, its exit code: posted to the
    // sender, once, whenever the outcome is known (a launch may wait for
    // its folder). Copies share the once.
    class Reply {
    public:
        Reply() = default;
        Reply(std::function<void(int code)> post, std::function<bool()> senderWaits)
            : post_(std::move(post)), senderWaits_(std::move(senderWaits)) {}
        void operator()(int code) const {
            if (post_) post_(code);
        }
        // Whether the sender still waits for the answer: one that gave up
        // has destroyed its reply window, and what it asked for is no
        // longer wanted. A request with nobody to reply to is wanted.
        bool SenderWaits() const { return !senderWaits_ || senderWaits_(); }

    private:
        std::function<void(int code)> post_;
        std::function<bool()> senderWaits_;
    };
    // `busy`: whether the program cannot do a request now (a modal prompt is
    // open, a failure is being told); `perform` does one and replies.
    RequestInbox(platform::Copies& copies, CommandSyntaxes syntaxes, std::function<bool()> busy,
                 std::function<void(const Request&, const Reply&)> perform);

    // Makes the mailbox, once the program can do what it is asked.
    bool Open();
    // A request of this process's own command line: done as a handed one
    // is, from the message loop, with nobody to reply to.
    void Submit(const Request& request);
    // What held the requests back may have ended: the held ones are done
    // from the message loop, in the order they came.
    void Wake();

    // The most requests held at a time; one more is answered busy, and its
    // sender asks again.
    static constexpr std::size_t kMaxHeld = 16;
    std::size_t HeldCount() const { return held_.size(); }

private:
    struct Waiting {
        Request request;
        platform::Handle replyWindow = 0;  // 0: nobody to reply to
        std::uint32_t token = 0;
    };
    // A WM_COPYDATA: copied, queued and answered at once; the work waits for
    // the message loop.
    platform::CopyDataAnswer Receive(std::uint32_t tag, const std::string& bytes);
    void RunHeld();

    platform::Copies& copies_;
    CommandSyntaxes syntaxes_;
    std::function<bool()> busy_;
    std::function<void(const Request&, const Reply&)> perform_;
    std::deque<Waiting> held_;
    bool open_ = false;
};

}  // namespace pk
