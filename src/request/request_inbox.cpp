#include "request/request_inbox.h"

#include <memory>
#include <utility>

#include "request/request_wire.h"

namespace pk {

RequestInbox::RequestInbox(platform::Copies& copies, CommandSyntaxes syntaxes, std::function<bool()> busy,
                           std::function<void(const Request&, const Reply&)> perform)
    : copies_(copies), syntaxes_(syntaxes), busy_(std::move(busy)), perform_(std::move(perform)) {}

bool RequestInbox::Open() {
    if (open_) return true;
    open_ = copies_.CreateMailbox({[this](std::uint32_t tag, const std::string& bytes) { return Receive(tag, bytes); },
                                   [this] { RunHeld(); }});
    return open_;
}

void RequestInbox::Submit(const Request& request) {
    held_.push_back({request, 0, 0});
    // Without a mailbox there is no loop to wait for: done now.
    if (!open_ || !copies_.WakeMailbox()) RunHeld();
}

void RequestInbox::Wake() {
    if (open_ && !held_.empty()) copies_.WakeMailbox();
}

platform::CopyDataAnswer RequestInbox::Receive(std::uint32_t tag, const std::string& bytes) {
    // Anything but a request of ours is ignored here, on purpose.
    const auto wire = DecodeRequest(syntaxes_, tag, bytes);
    if (!wire) return platform::CopyDataAnswer::Refused;
    // Full: the sender asks again while its time lasts. Many sent at once
    // fill it even while nothing holds them back, as sent messages come in
    // before the posted wake-ups that do them.
    if (held_.size() >= kMaxHeld) return platform::CopyDataAnswer::Busy;
    held_.push_back({wire->request, wire->replyWindow, wire->token});
    copies_.WakeMailbox();
    return platform::CopyDataAnswer::Taken;
}

void RequestInbox::RunHeld() {
    while (!held_.empty() && !busy_()) {
        const Waiting next = std::move(held_.front());
        held_.pop_front();
        // A sender that gave up waiting has destroyed its reply window: what
        // it asked for is no longer wanted.
        if (next.replyWindow && !copies_.IsWindow(next.replyWindow)) continue;
        auto replied = std::make_shared<bool>(false);
        const platform::Handle window = next.replyWindow;
        const Reply reply(
            [this, replied, window, token = next.token](int code) {
                if (*replied || !window) return;
                *replied = true;
                copies_.PostReply(window, token, static_cast<std::uint32_t>(code));
            },
            [this, window] { return !window || copies_.IsWindow(window); });
        perform_(next.request, reply);
    }
}

}  // namespace pk
