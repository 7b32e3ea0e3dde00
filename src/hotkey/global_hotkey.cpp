#include "hotkey/global_hotkey.h"
#include "platform/ui/warning.h"

namespace pk {

namespace {

const wchar_t kHowToChange[] = L"Choose another one with \"Keyboard shortcut...\" in the tray menu.";

}  // namespace

std::wstring KeptForDebuggerText(const std::wstring& keyText) {
    return L"The keyboard shortcut " + keyText + L" cannot be used: Windows keeps F12 for debuggers, with or without "
           L"Ctrl, Alt, Shift or the Windows logo key.";
}

std::uint32_t GlobalHotkey::Register(const Hotkey& key) {
    return hotkeys_.RegisterHotKey(window_, kGlobalHotkeyId, key.modifiers | kModNoRepeat, key.key);
}

std::wstring GlobalHotkey::RefusalText(const std::wstring& keyText, std::uint32_t error) const {
    if (error == platform::kErrorHotkeyAlreadyRegistered)
        return L"The keyboard shortcut " + keyText + L" is in use by another program.";
    return L"The keyboard shortcut " + keyText + L" could not be set up.\n\n" + system_.FormatMessageW(error);
}

void GlobalHotkey::Start(ui::Window& window, const std::optional<std::wstring>& storedText) {
    Stop();
    window_ = window.hWnd();
    Hotkey key;
    const HotkeyParse parse = storedText ? ParseHotkey(*storedText, key) : HotkeyParse::Unreadable;
    std::wstring problem;
    wanted_.reset();
    if (parse == HotkeyParse::Key && HotkeyKeptForDebugger(key)) {
        // Not the key the program is to have: the Keyboard Shortcut window
        // opens empty on it.
        problem = KeptForDebuggerText(*storedText);
    } else if (parse == HotkeyParse::Key) {
        wanted_ = key;
        const std::uint32_t error = Register(key);
        registered_ = error == 0;
        if (error) problem = RefusalText(*storedText, error);
    } else if (parse == HotkeyParse::Unreadable) {
        problem = storedText ? L"The keyboard shortcut \"" + *storedText + L"\" is not a key Pathkite can use."
                             : std::wstring(L"The keyboard shortcut in the registry cannot be read.");
    }
    if (problem.empty() || told_) return;
    told_ = true;
    ui::Warn(window, problem + L"\n\nPathkite runs on without a keyboard shortcut. " + kHowToChange);
}

void GlobalHotkey::Stop() {
    if (registered_) hotkeys_.UnregisterHotKey(window_, kGlobalHotkeyId);
    registered_ = false;
}

bool GlobalHotkey::Pressed(const ui::Window& window, int id) const {
    return id == kGlobalHotkeyId && registered_ && !window.GetBackend().PromptOpen();
}

std::optional<std::wstring> GlobalHotkey::Change(const std::optional<Hotkey>& key) {
    const bool had = registered_;
    if (had) hotkeys_.UnregisterHotKey(window_, kGlobalHotkeyId);
    registered_ = false;
    if (key) {
        if (const std::uint32_t error = Register(*key)) {
            if (had) registered_ = Register(*wanted_) == 0;
            return RefusalText(HotkeyText(*key), error);
        }
        registered_ = true;
    }
    wanted_ = key;
    return std::nullopt;
}

}  // namespace pk
