#include "hotkey/hotkey_text.h"

#include <cwctype>

#include "text/number_text.h"

namespace pk {

namespace {

constexpr unsigned kVkF1 = 0x70, kVkF12 = 0x7B, kVkF24 = 0x87, kVkNumPad0 = 0x60, kVkNumPad9 = 0x69;

struct NamedKey {
    const wchar_t* name;
    unsigned key;
};
constexpr NamedKey kNamedKeys[] = {
    {L"Space", 0x20},    {L"Enter", 0x0D}, {L"Tab", 0x09},    {L"Backspace", 0x08}, {L"Insert", 0x2D},
    {L"Delete", 0x2E},   {L"Home", 0x24},  {L"End", 0x23},    {L"PageUp", 0x21},    {L"PageDown", 0x22},
    {L"Left", 0x25},     {L"Right", 0x27}, {L"Up", 0x26},     {L"Down", 0x28},      {L"Pause", 0x13},
};

// In the order they are written.
constexpr NamedKey kModifiers[] = {
    {L"Ctrl", kModControl}, {L"Alt", kModAlt}, {L"Shift", kModShift}, {L"Win", kModWin}};

bool SameLetters(const std::wstring& a, const wchar_t* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return i == a.size() && !b[i];
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// "1" to "24" with no leading zero; 0 for anything else.
unsigned SmallNumber(const std::wstring& digits) {
    if (digits.empty() || digits.size() > 2 || digits[0] == L'0') return 0;
    unsigned n = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return 0;
        n = n * 10 + static_cast<unsigned>(c - L'0');
    }
    return n;
}

// The virtual key of a key's name; 0 when it is none.
unsigned KeyOfName(const std::wstring& name) {
    if (name.size() == 1) {
        const wchar_t c = name[0];
        if (IsAsciiLetter(c)) return static_cast<unsigned>(std::towupper(c));
        if (c >= L'0' && c <= L'9') return static_cast<unsigned>(c);
        return 0;
    }
    for (const NamedKey& named : kNamedKeys)
        if (SameLetters(name, named.name)) return named.key;
    if (name.size() >= 2 && (name[0] == L'F' || name[0] == L'f')) {
        const unsigned n = SmallNumber(name.substr(1));
        return n >= 1 && n <= 24 ? kVkF1 + n - 1 : 0;
    }
    if (name.size() == 7 && SameLetters(name.substr(0, 6), L"NumPad") && name[6] >= L'0' && name[6] <= L'9')
        return kVkNumPad0 + static_cast<unsigned>(name[6] - L'0');
    return 0;
}

}  // namespace

bool HotkeyHasName(unsigned key) {
    if ((key >= L'A' && key <= L'Z') || (key >= L'0' && key <= L'9')) return true;
    if ((key >= kVkF1 && key <= kVkF24) || (key >= kVkNumPad0 && key <= kVkNumPad9)) return true;
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key) return true;
    return false;
}

bool HotkeyTakesTyping(const Hotkey& key) {
    if (key.key >= kVkF1 && key.key <= kVkF24) return false;
    return (key.modifiers & ~kModShift) == 0;
}

bool HotkeyKeptForDebugger(const Hotkey& key) { return key.key == kVkF12; }

HotkeyParse ParseHotkey(const std::wstring& text, Hotkey& key) {
    if (text.empty()) return HotkeyParse::None;
    // The pieces between the "+": every one but the last a modifier.
    Hotkey read;
    std::size_t at = 0;
    while (true) {
        const std::size_t plus = text.find(L'+', at);
        const std::wstring part = text.substr(at, plus == std::wstring::npos ? std::wstring::npos : plus - at);
        if (plus == std::wstring::npos) {
            read.key = KeyOfName(part);
            break;
        }
        unsigned modifier = 0;
        for (const NamedKey& named : kModifiers)
            if (SameLetters(part, named.name)) modifier = named.key;
        if (modifier == 0 || (read.modifiers & modifier)) return HotkeyParse::Unreadable;
        read.modifiers |= modifier;
        at = plus + 1;
    }
    if (read.key == 0 || HotkeyTakesTyping(read)) return HotkeyParse::Unreadable;
    key = read;
    return HotkeyParse::Key;
}

std::wstring HotkeyText(const Hotkey& key) {
    std::wstring name;
    if ((key.key >= L'A' && key.key <= L'Z') || (key.key >= L'0' && key.key <= L'9')) {
        name = std::wstring(1, static_cast<wchar_t>(key.key));
    } else if (key.key >= kVkF1 && key.key <= kVkF24) {
        name = L"F" + WholeNumberText(static_cast<int>(key.key - kVkF1 + 1));
    } else if (key.key >= kVkNumPad0 && key.key <= kVkNumPad9) {
        name = L"NumPad" + std::wstring(1, static_cast<wchar_t>(L'0' + key.key - kVkNumPad0));
    } else {
        for (const NamedKey& named : kNamedKeys)
            if (named.key == key.key) name = named.name;
    }
    if (name.empty()) return L"";
    std::wstring text;
    for (const NamedKey& modifier : kModifiers)
        if (key.modifiers & modifier.key) text += std::wstring(modifier.name) + L"+";
    return text + name;
}

}  // namespace pk
