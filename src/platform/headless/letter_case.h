#pragma once
// Names as the registry and the disk compare them: without regard to letter
// case, each kept lowered.

#include <cwctype>
#include <string>

namespace pk::headless {

inline std::wstring Lowered(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

}  // namespace pk::headless
