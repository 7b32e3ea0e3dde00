#pragma once
// Whether the user has been shown, once, where the program goes when its
// window is hidden: a value of the user's own key, "TrayHintShown", which
// no favourite's value names can be (those begin with a space and a digit).

#include <functional>

#include "platform/services.h"

namespace pk {

inline const std::wstring kTrayHintValue = L"TrayHintShown";

// True when the value is the text "1"; a missing key or value, another text
// or a value of another type reads as not shown.
bool TrayHintShown(platform::Registry& registry);
// Marks it shown. The registry's error number; 0 when the value was stored.
long RememberTrayHintShown(platform::Registry& registry);

// The hint, shown once for the user: `show` runs unless the user has seen
// it, and the hint counts as seen once `show` says the shell took it. A
// flag that cannot be written still keeps it to once in this run.
class TrayHint {
public:
    explicit TrayHint(platform::Registry& registry) : registry_(registry) {}
    void ShowOnce(const std::function<bool()>& show);

private:
    platform::Registry& registry_;
    bool shown_ = false;
};

}  // namespace pk
