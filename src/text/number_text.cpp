#include "text/number_text.h"

namespace pk {

std::optional<std::int32_t> ParseWholeNumber(const std::wstring& text) {
    std::size_t i = 0, end = text.size();
    while (i < end && text[i] == L' ') ++i;
    while (end > i && text[end - 1] == L' ') --end;
    bool negative = false;
    if (i < end && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    if (i == end) return std::nullopt;
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
        value = value * 10 + (text[i] - L'0');
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool IsWholeNumberText(const std::wstring& text) {
    std::size_t i = 0, end = text.size();
    while (i < end && text[i] == L' ') ++i;
    while (end > i && text[end - 1] == L' ') --end;
    if (i < end && (text[i] == L'+' || text[i] == L'-')) ++i;
    if (i == end) return false;
    for (; i < end; ++i)
        if (text[i] < L'0' || text[i] > L'9') return false;
    return true;
}

std::wstring WholeNumberText(std::int64_t number) {
    const bool negative = number < 0;
    std::uint64_t rest = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::wstring digits;
    do {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + rest % 10));
        rest /= 10;
    } while (rest);
    return negative ? L"-" + digits : digits;
}

}  // namespace pk
