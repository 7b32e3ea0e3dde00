#pragma once
// The headless workers: questions off the window's thread, answered as a
// test tells them.

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/disk.h"
#include "platform/services.h"

namespace pk::headless {

// A question about a folder or drive at or below one of the disk's
// `unanswering` paths (or any question, while `holdEvery` is set) is held:
// its answer comes only when a test gives it (Answer, AnswerAll), or never.
// Any other question is answered at once, within the call that asks it, as
// a disk that answers within a frame. What the work reads when it runs is
// the disk as it is then: a test that lets a share answer takes it out of
// `unanswering` first.
class HeadlessWorkers : public platform::Workers {
public:
    explicit HeadlessWorkers(HeadlessDisk& disk) : disk_(disk) {}
    void Ask(const std::wstring& about, std::function<void()> work, std::function<void()> answered) override;

    // For the tests.
    bool holdEvery = false;
    // What each question was about, in the order they were asked.
    std::vector<std::wstring> asked;
    // The questions held, oldest first.
    std::size_t HeldCount() const { return held_.size(); }
    // The work of the n-th held question runs, then its answer comes.
    void Answer(std::size_t n = 0);
    void AnswerAll();

private:
    struct Question {
        std::wstring about;
        std::function<void()> work, answered;
    };
    void Work(const std::function<void()>& work);
    HeadlessDisk& disk_;
    std::vector<Question> held_;
};

}  // namespace pk::headless
