#pragma once
// How long the program waits for a drive or share: kept here, in one place.

namespace pk {

// A folder's listing, and a launch before its waiting window shows.
constexpr unsigned kAnswerMilliseconds = 2000;
// A launch waits this long in all for its folder.
constexpr unsigned kLaunchWaitMilliseconds = 30000;

}  // namespace pk
