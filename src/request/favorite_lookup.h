#pragma once
// Which favourite slot a request's name means.

#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace pk {

// The slot named `wanted` among `slots` slots whose names `nameOf` reads
// (the empty name for a free slot), compared as Windows compares names,
// ignoring letter case in every script; the first such slot. Only when no
// slot has that name, a name of "1" to "10" means the slot in that place,
// when it is not free. -1 for none. The names are read in slot order, each
// once, and only as far as needed: none after the slot found by its name.
int FavoriteSlotNamed(platform::SystemInfo& system, int slots, const std::function<std::wstring(int slot)>& nameOf,
                      const std::wstring& wanted);

// The same among names read already.
int FavoriteSlotNamed(platform::SystemInfo& system, const std::vector<std::wstring>& names, const std::wstring& wanted);

}  // namespace pk
