#include "platform/headless/faults.h"

#include <algorithm>
#include <stdexcept>

#include "platform/headless/headless.h"

namespace pk::headless {

namespace {

// A name that no call goes by would arm nothing, and the test that armed it
// would pass for the wrong reason.
void CheckKnown(const std::string& call) {
    const auto& calls = HeadlessPlatform::FaultableCalls();
    if (std::find(calls.begin(), calls.end(), call) == calls.end())
        throw std::invalid_argument("no call can fail by the name \"" + call + "\"");
}

}  // namespace

void Faults::FailOnce(const std::string& call, platform::SystemError error, int nth) {
    CheckKnown(call);
    rules_[call] = Rule{Calls(call) + nth, true, std::move(error)};
}

void Faults::FailFrom(const std::string& call, platform::SystemError error, int nth) {
    CheckKnown(call);
    rules_[call] = Rule{Calls(call) + nth, false, std::move(error)};
}

std::optional<platform::SystemError> Faults::Check(const std::string& call) {
    const int number = ++calls_[call];
    auto it = rules_.find(call);
    if (it == rules_.end()) return std::nullopt;
    const Rule& rule = it->second;
    if (number == rule.first || (!rule.once && number > rule.first)) return rule.error;
    return std::nullopt;
}

int Faults::Calls(const std::string& call) const {
    auto it = calls_.find(call);
    return it == calls_.end() ? 0 : it->second;
}

platform::SystemError FileNotFound() { return {2, L"The system cannot find the file specified."}; }
platform::SystemError PathNotFound() { return {3, L"The system cannot find the path specified."}; }
platform::SystemError AccessDenied() { return {5, L"Access is denied."}; }
platform::SystemError NotReady() { return {21, L"The device is not ready."}; }
platform::SystemError DiskFull() { return {112, L"There is not enough space on the disk."}; }

}  // namespace pk::headless
