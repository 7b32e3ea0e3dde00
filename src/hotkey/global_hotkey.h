#pragma once
// The program's one global hotkey: registered on the options window, so that
// WM_HOTKEY reaches that window's procedure in whatever loop runs (a modal
// one included), which a thread's hotkey would not.

#include <optional>
#include <string>

#include "hotkey/hotkey_text.h"
#include "platform/services.h"
#include "platform/ui/toolkit.h"

namespace pk {

// The id the program registers its hotkey under.
constexpr int kGlobalHotkeyId = 1;

// Why an F12 key (HotkeyKeptForDebugger) cannot be the hotkey, naming it.
std::wstring KeptForDebuggerText(const std::wstring& keyText);

class GlobalHotkey {
public:
    GlobalHotkey(platform::Hotkeys& hotkeys, platform::SystemInfo& system) : hotkeys_(hotkeys), system_(system) {}

    // Binds the key of the stored text (none: a value that could not be
    // read at all) to a window just loaded. A text that is no key, an F12
    // key (never registered), or a key the system refuses (another program
    // holds it), is told in a message
    // box owned by the window, naming the text as stored, the first time
    // only: the program runs on without a hotkey.
    void Start(ui::Window& window, const std::optional<std::wstring>& storedText);
    // The window is going: its hotkey with it.
    void Stop();

    // Whether a WM_HOTKEY of the window is this hotkey's, to act on now: not
    // while a name prompt holds every window of the program.
    bool Pressed(const ui::Window& window, int id) const;

    // The key the program is to have: the one registered, or the stored
    // one that could not be; none for no hotkey.
    const std::optional<Hotkey>& Wanted() const { return wanted_; }
    bool Registered() const { return registered_; }

    // Takes another key (none: no hotkey) at once: the old one is given up
    // and the new one registered. When the system refuses the new one, the
    // old one is registered again, nothing changes, and the answer is the
    // sentence that says why; none when the new key holds.
    std::optional<std::wstring> Change(const std::optional<Hotkey>& key);

private:
    std::uint32_t Register(const Hotkey& key);
    std::wstring RefusalText(const std::wstring& keyText, std::uint32_t error) const;

    platform::Hotkeys& hotkeys_;
    platform::SystemInfo& system_;
    platform::Handle window_ = 0;
    std::optional<Hotkey> wanted_;
    bool registered_ = false;
    bool told_ = false;
};

}  // namespace pk
