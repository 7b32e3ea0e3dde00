#pragma once
// A global hotkey as the program keeps it: modifiers and one key, written
// as text such as "Ctrl+Shift+F9".

#include <string>

namespace pk {

// The modifiers as the system numbers them for RegisterHotKey.
constexpr unsigned kModAlt = 0x1, kModControl = 0x2, kModShift = 0x4, kModWin = 0x8;
// Held keys do not repeat the hotkey.
constexpr unsigned kModNoRepeat = 0x4000;

struct Hotkey {
    unsigned modifiers = 0;  // kModAlt | kModControl | kModShift | kModWin
    unsigned key = 0;        // a virtual key
    bool operator==(const Hotkey&) const = default;
};

// The key of a start with no "Hotkey" value: no Windows key (the system
// keeps those for itself), no Ctrl+Alt (AltGr on many keyboards), and an F
// key with two modifiers, which almost no program binds.
inline const std::wstring kDefaultHotkeyText = L"Ctrl+Shift+F11";

enum class HotkeyParse {
    None,        // the empty text: no hotkey
    Key,         // a key the program takes
    Unreadable,  // anything else
};

// Reads a text: modifiers "Ctrl", "Alt", "Shift" and "Win", in any order and
// letter case, each at most once, joined by "+" and followed by one key: a
// letter, a digit, F1 to F24, NumPad0 to NumPad9, or one of the names
// Space, Enter, Tab, Backspace, Insert, Delete, Home, End, PageUp,
// PageDown, Left, Right, Up, Down, Pause. A key the program does not take
// (HotkeyTakesTyping) is unreadable too. `key` is set for Key only.
HotkeyParse ParseHotkey(const std::wstring& text, Hotkey& key);

// The one way the program writes a key: Ctrl, Alt, Shift, Win in that
// order, then the key's name as ParseHotkey lists it. Empty for a key that
// has no name.
std::wstring HotkeyText(const Hotkey& key);

// Whether the key has a name (HotkeyText gives one).
bool HotkeyHasName(unsigned virtualKey);

// A key with no modifier, or with Shift alone, other than F1 to F24: as a
// hotkey it would take a letter (or a space, an arrow...) away from the
// typing in every program.
bool HotkeyTakesTyping(const Hotkey& key);

// F12 with any modifiers, or none: RegisterHotKey's documentation keeps F12
// for the debugger at all times (a kernel or just-in-time debugger takes it
// even while no program is debugged), so it is never registered.
bool HotkeyKeptForDebugger(const Hotkey& key);

}  // namespace pk
