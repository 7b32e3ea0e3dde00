#pragma once
// Fault injection for the headless backend: any call can be made to fail
// once, from its n-th call on, or always, with the error the system would give.

#include <map>
#include <optional>
#include <string>

#include "platform/services.h"

namespace pk::headless {

class Faults {
public:
    // The n-th call from now fails, the others succeed.
    void FailOnce(const std::string& call, platform::SystemError error, int nth = 1);
    // The n-th call from now and every later one fail.
    void FailFrom(const std::string& call, platform::SystemError error, int nth = 1);
    void FailAlways(const std::string& call, platform::SystemError error) { FailFrom(call, std::move(error)); }
    void Clear() { rules_.clear(); }

    // Counts a call; gives the error when this call is to fail.
    std::optional<platform::SystemError> Check(const std::string& call);
    int Calls(const std::string& call) const;

private:
    struct Rule {
        int first = 0;  // the call number that fails first
        bool once = true;
        platform::SystemError error;
    };
    std::map<std::string, int> calls_;
    std::map<std::string, Rule> rules_;
};

// Errors as the system reports them.
platform::SystemError FileNotFound();
platform::SystemError PathNotFound();
platform::SystemError AccessDenied();
platform::SystemError NotReady();
platform::SystemError DiskFull();

}  // namespace pk::headless
