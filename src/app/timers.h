#pragma once
// The options window's timers, one number for each of their owners: the
// tray icon's retries, the bound of a folder's listing, and the two bounds
// of a launch's wait for its folder.

namespace pk {

constexpr unsigned kIconRetryTimer = 1;
constexpr unsigned kListingTimer = 2;
constexpr unsigned kLaunchWindowTimer = 3;
constexpr unsigned kLaunchGiveUpTimer = 4;

}  // namespace pk
