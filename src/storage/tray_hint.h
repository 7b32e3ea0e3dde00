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

// The hint, shown until the shell has once shown it: at a hide, `show`
// runs unless the user has seen it, and it counts as seen once the shell
// says that the balloon it took showed (BalloonShown, for NIN_BALLOONSHOW).
// A balloon the shell takes and never shows (the quiet time of a new
// user's first hour, Focus Assist, notifications turned off) is asked for
// again at the next hide. A flag that cannot be written still keeps it to
// once in this run.
class TrayHint {
public:
    explicit TrayHint(platform::Registry& registry) : registry_(registry) {}
    void Offer(const std::function<bool()>& show);
    // The shell showed the icon's balloon.
    void BalloonShown();

private:
    platform::Registry& registry_;
    bool shown_ = false;
    // A balloon the shell took, not yet said to have shown.
    bool asked_ = false;
};

}  // namespace pk
