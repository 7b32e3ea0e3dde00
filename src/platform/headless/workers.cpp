#include "platform/headless/workers.h"

#include "platform/headless/letter_case.h"

namespace pk::headless {

void HeadlessWorkers::Ask(const std::wstring& about, std::function<void()> work, std::function<void()> answered) {
    asked.push_back(about);
    if (holdEvery || disk_.Unanswering(about)) {
        held_.push_back({about, std::move(work), std::move(answered)});
        return;
    }
    Work(work);
    answered();
}

void HeadlessWorkers::Work(const std::function<void()>& work) {
    disk_.onAWorker = true;
    work();
    disk_.onAWorker = false;
}

void HeadlessWorkers::Answer(std::size_t n) {
    if (n >= held_.size()) return;
    Question question = std::move(held_[n]);
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(n));
    Work(question.work);
    question.answered();
}

void HeadlessWorkers::AnswerAll() {
    while (!held_.empty()) Answer(0);
}

}  // namespace pk::headless
