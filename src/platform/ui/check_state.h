#pragma once
// The states of a check box, as the launch options hold them too.

namespace pk {

enum CheckState : int { kUnchecked = 0, kChecked = 1, kGrayed = 2 };

}  // namespace pk
