#pragma once
// Reading a stored or typed text as a whole number.

#include <cstdint>
#include <optional>
#include <string>

namespace pk {

// The number a text spells: optional blanks around it, an optional sign and
// decimal digits. Anything else, the empty text included, is not a number.
// Numbers beyond the 32-bit range are not numbers either.
std::optional<std::int32_t> ParseWholeNumber(const std::wstring& text);

// Whether a text spells a whole number as above, of any size.
bool IsWholeNumberText(const std::wstring& text);

// The decimal digits of a whole number, with a minus sign when it is below
// zero. (The C++ library's conversions bring the whole of printf along.)
std::wstring WholeNumberText(std::int64_t number);

}  // namespace pk
