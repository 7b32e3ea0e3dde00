#pragma once
// Whether the user has been shown, once, where the program goes when its
// window is hidden: a value of the user's own key, "TrayHintShown", which
// no favourite's value names can be (those begin with a space and a digit).

#include "platform/services.h"

namespace pk {

inline const std::wstring kTrayHintValue = L"TrayHintShown";

// True when the value is the text "1"; a missing key or value, another text
// or a value of another type reads as not shown.
bool TrayHintShown(platform::Registry& registry);
// Marks it shown. The registry's error number; 0 when the value was stored.
long RememberTrayHintShown(platform::Registry& registry);

}  // namespace pk
