#include "dialogs/keyboard_shortcut.h"

#include "storage/hotkey_value.h"
#include "platform/ui/warning.h"

namespace pk {

namespace {

// The window's layout, in twips: name, caption, left, top, width, height, tab index.
namespace layout {
constexpr ui::LayoutRow kPrompt = {L"keysLabel", L"Keys that open the tray menu from anywhere:",
                                     {240, 180, 3960, 255}, 0};
constexpr ui::LayoutRow kKey = {L"keyHotkey", nullptr, {240, 480, 3960, 315}, 1};
constexpr ui::LayoutRow kWinKey = {L"winCheck", L"Windows logo key", {240, 900, 3960, 255}, 2};
constexpr ui::LayoutRow kOk = {L"okCmd", L"OK", {1800, 1380, 1095, 375}, 3};
constexpr ui::LayoutRow kCancel = {L"cancelCmd", L"Cancel", {3105, 1380, 1095, 375}, 4};
}  // namespace layout

constexpr int kProgramIcon = 1;
constexpr unsigned kHotkeyBoxModifiers = kModAlt | kModControl | kModShift;

}  // namespace

KeyboardShortcutWindow::KeyboardShortcutWindow(Program& program, GlobalHotkey& hotkey)
    : ui::Window(program.os.ui, L"Keyboard Shortcut", 4440, 1950),
      promptLabel(*this, layout::kPrompt),
      keyBox(*this, layout::kKey),
      winKeyBox(*this, layout::kWinKey),
      okButton(*this, layout::kOk),
      cancelButton(*this, layout::kCancel),
      program_(program),
      hotkey_(hotkey) {
    SetIconResource(kProgramIcon);
    okButton.SetDefault(true);
    cancelButton.SetCancel(true);
    keyBox.SetAccessibleName(L"Keyboard shortcut");
    // Opens on the key the program is to have, with the focus in its field
    // (the first control in tab order that takes it).
    OnLoad = [this] {
        if (const auto& key = hotkey_.Wanted()) {
            keyBox.SetKey(key->modifiers & kHotkeyBoxModifiers, key->key);
            winKeyBox.SetValue(key->modifiers & kModWin ? kChecked : kUnchecked);
        }
    };
    okButton.OnClick = [this] { Accept(); };
    cancelButton.OnClick = [this] { Close(); };
}

void KeyboardShortcutWindow::Close() {
    Hide();
    Unload();
}

void KeyboardShortcutWindow::Accept() {
    // An empty field is no hotkey, whatever the Windows key's box says.
    std::optional<Hotkey> key;
    if (keyBox.Key() != 0) {
        key = Hotkey{keyBox.Modifiers() | (winKeyBox.Value() == kChecked ? kModWin : 0u), keyBox.Key()};
        const std::wstring text = HotkeyText(*key);
        std::wstring refusal;
        if (text.empty())
            refusal = L"This key cannot be the keyboard shortcut. Choose a letter, a digit, an F key or a key "
                      L"such as Home or Insert.";
        else if (HotkeyTakesTyping(*key))
            refusal = L"The keyboard shortcut " + text +
                      L" would take that key away from typing in every program. Add Ctrl or Alt, or choose an F "
                      L"key.";
        else if (HotkeyKeptForDebugger(*key))
            refusal = KeptForDebuggerText(text) + L" Choose another key.";
        if (!refusal.empty()) {
            ui::Warn(*this, refusal);
            return;
        }
    }
    if (key == hotkey_.Wanted() && (!key || hotkey_.Registered())) {
        Close();
        return;
    }
    if (const auto refused = hotkey_.Change(key)) {
        const std::wstring old = hotkey_.Wanted() ? HotkeyText(*hotkey_.Wanted()) : std::wstring();
        std::wstring text = *refused + L"\n\n";
        text += old.empty()               ? L"Pathkite keeps no keyboard shortcut."
                : hotkey_.Registered() ? L"The keyboard shortcut stays " + old + L"."
                                        : L"The keyboard shortcut stays " + old + L", which does not work now either.";
        ui::Warn(*this, text);
        return;
    }
    const std::wstring text = key ? HotkeyText(*key) : std::wstring();
    if (const long error = StoreHotkeyText(program_.os.registry, text)) {
        ui::Warn(*this, L"The keyboard shortcut " + (text.empty() ? std::wstring(L"(none)") : text) +
                            L" works now, but it could not be saved for the next start.\n\n" +
                            program_.os.system.FormatMessageW(static_cast<std::uint32_t>(error)));
    }
    Close();
}

}  // namespace pk
