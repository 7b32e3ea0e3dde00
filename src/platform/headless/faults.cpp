#include "platform/headless/faults.h"

namespace pk::headless {

std::string_view NameOf(Call call) {
    switch (call) {
#define PATHKITE_FAULT_NAME(name) \
    case Call::name:              \
        return #name;
        PATHKITE_FAULT_POINTS(PATHKITE_FAULT_NAME)
#undef PATHKITE_FAULT_NAME
    }
    return "?";
}

void Faults::FailOnce(Call call, platform::SystemError error, int nth) {
    rules_[Index(call)] = Rule{Calls(call) + nth, true, std::move(error)};
}

void Faults::FailFrom(Call call, platform::SystemError error, int nth) {
    rules_[Index(call)] = Rule{Calls(call) + nth, false, std::move(error)};
}

std::optional<platform::SystemError> Faults::Check(Call call) {
    const int number = ++calls_[Index(call)];
    const Rule& rule = rules_[Index(call)];
    if (rule.first == 0) return std::nullopt;
    if (number == rule.first || (!rule.once && number > rule.first)) return rule.error;
    return std::nullopt;
}

platform::SystemError FileNotFound() { return {2, L"The system cannot find the file specified."}; }
platform::SystemError PathNotFound() { return {3, L"The system cannot find the path specified."}; }
platform::SystemError AccessDenied() { return {5, L"Access is denied."}; }
platform::SystemError NotReady() { return {21, L"The device is not ready."}; }
platform::SystemError DiskFull() { return {112, L"There is not enough space on the disk."}; }

}  // namespace pk::headless
