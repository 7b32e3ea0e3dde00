#include "platform/headless/workers.h"

#include "platform/headless/letter_case.h"

namespace pk::headless {

namespace {

std::wstring Trimmed(std::wstring path) {
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return Lowered(path);
}

}  // namespace

bool HeadlessWorkers::Unanswering(const std::wstring& about) const {
    const std::wstring key = Trimmed(about);
    for (const std::wstring& share : disk_.unanswering) {
        const std::wstring prefix = Trimmed(share);
        const std::wstring below = prefix.back() == L'\\' ? prefix : prefix + L'\\';
        if (key == prefix || key.rfind(below, 0) == 0) return true;
    }
    return false;
}

void HeadlessWorkers::Ask(const std::wstring& about, std::function<void()> work, std::function<void()> answered) {
    asked.push_back(about);
    if (holdEvery || Unanswering(about)) {
        held_.push_back({about, std::move(work), std::move(answered)});
        return;
    }
    work();
    answered();
}

void HeadlessWorkers::Answer(std::size_t n) {
    if (n >= held_.size()) return;
    Question question = std::move(held_[n]);
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(n));
    question.work();
    question.answered();
}

void HeadlessWorkers::AnswerAll() {
    while (!held_.empty()) Answer(0);
}

}  // namespace pk::headless
