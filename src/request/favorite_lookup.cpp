#include "request/favorite_lookup.h"

namespace pk {

int FavoriteSlotNamed(platform::SystemInfo& system, int slots, const std::function<std::wstring(int slot)>& nameOf,
                      const std::wstring& wanted) {
    std::vector<std::wstring> names;
    for (int slot = 0; slot < slots; ++slot) {
        names.push_back(nameOf(slot));
        if (!names[slot].empty() && system.CompareStringOrdinal(names[slot], wanted, true) == platform::kCstrEqual)
            return slot;
    }
    // "1" to "10", written plainly: no sign, no leading zero, no blank.
    if (wanted.empty() || wanted.size() > 2 || wanted[0] == L'0') return -1;
    int place = 0;
    for (wchar_t c : wanted) {
        if (c < L'0' || c > L'9') return -1;
        place = place * 10 + (c - L'0');
    }
    if (place < 1 || place > slots || names[place - 1].empty()) return -1;
    return place - 1;
}

int FavoriteSlotNamed(platform::SystemInfo& system, const std::vector<std::wstring>& names, const std::wstring& wanted) {
    return FavoriteSlotNamed(
        system, static_cast<int>(names.size()), [&names](int slot) { return names[slot]; }, wanted);
}

}  // namespace pk
