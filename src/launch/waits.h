#pragma once
// How long the program waits for a drive or share, and the words it uses
// while it waits and when it gave up: kept here, in one place.

#include <string>

namespace pk {

// A folder's listing, and a launch before its waiting window shows.
constexpr unsigned kAnswerMilliseconds = 2000;
// A launch waits this long in all for its folder.
constexpr unsigned kLaunchWaitMilliseconds = 30000;

// Behind a folder's row in the folder list while it is being read.
inline const wchar_t kWaitingNote[] = L" (waiting for an answer\u2026)";

// The reason given for a drive or share that did not answer in time.
std::wstring NoAnswerReason(unsigned milliseconds);

// The waiting window's words about the folder a launch waits for.
std::wstring LaunchWaitText(const std::wstring& folder);

}  // namespace pk
