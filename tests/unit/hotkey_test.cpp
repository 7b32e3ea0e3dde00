// The global hotkey: its text, its registration on the options window, the
// tray menu it opens, and the Keyboard Shortcut window that changes it.

#include <gtest/gtest.h>

#include <cwctype>
#include <set>

#include "app/app.h"
#include "hotkey/hotkey_text.h"
#include "platform/headless/headless.h"
#include "storage/hotkey_value.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

constexpr unsigned kVkF11 = 0x7A, kVkF8 = 0x77, kVkF12 = 0x7B;

// F12 alone and with each modifier and several together.
constexpr unsigned kF12Modifiers[] = {0,           kModControl, kModShift, kModAlt, kModWin, kModControl | kModShift,
                                      kModAlt | kModWin, kModControl | kModAlt | kModShift | kModWin};

TEST(HotkeyText, GoodTextsAreReadAndWrittenBackInOneForm) {
    const struct {
        const wchar_t* text;
        Hotkey key;
        const wchar_t* canonical;
    } cases[] = {
        {L"Ctrl+Shift+F9", {kModControl | kModShift, 0x78}, L"Ctrl+Shift+F9"},
        {L"shift+CTRL+f9", {kModControl | kModShift, 0x78}, L"Ctrl+Shift+F9"},
        {L"Win+Shift+Alt+Ctrl+Z", {kModControl | kModAlt | kModShift | kModWin, 'Z'}, L"Ctrl+Alt+Shift+Win+Z"},
        {L"alt+k", {kModAlt, 'K'}, L"Alt+K"},
        {L"Ctrl+7", {kModControl, '7'}, L"Ctrl+7"},
        {L"F1", {0, 0x70}, L"F1"},
        {L"Shift+F24", {kModShift, 0x87}, L"Shift+F24"},
        {L"Ctrl+Alt+pageup", {kModControl | kModAlt, 0x21}, L"Ctrl+Alt+PageUp"},
        {L"Win+Space", {kModWin, 0x20}, L"Win+Space"},
        {L"Ctrl+Backspace", {kModControl, 0x08}, L"Ctrl+Backspace"},
        {L"Alt+Pause", {kModAlt, 0x13}, L"Alt+Pause"},
        {L"Ctrl+Down", {kModControl, 0x28}, L"Ctrl+Down"},
        {L"Ctrl+numpad5", {kModControl, 0x65}, L"Ctrl+NumPad5"},
    };
    for (const auto& c : cases) {
        Hotkey key;
        ASSERT_EQ(ParseHotkey(c.text, key), HotkeyParse::Key) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(key, c.key) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(HotkeyText(key), c.canonical);
        // The written form reads back as the same key.
        Hotkey again;
        ASSERT_EQ(ParseHotkey(HotkeyText(key), again), HotkeyParse::Key);
        EXPECT_EQ(again, key);
    }
    Hotkey byDefault;
    EXPECT_EQ(ParseHotkey(kDefaultHotkeyText, byDefault), HotkeyParse::Key);
}

TEST(HotkeyText, TheEmptyTextIsNoHotkeyAndOtherTextsAreUnreadable) {
    Hotkey key{kModAlt, 'Q'};
    EXPECT_EQ(ParseHotkey(L"", key), HotkeyParse::None);
    for (const wchar_t* text : {L"Ctrl+", L"+F9", L"Ctrl++F9", L"Ctrl+Ctrl+F9", L"ctrl+Shift+CTRL+F9", L"Control+F9",
                                L"Ctrl+F25", L"Ctrl+F0", L"Ctrl+F09", L"Ctrl+Escape", L"Ctrl+AB", L"Ctrl+\u00e9",
                                L"Ctrl + F9", L"Ctrl+Shift", L"A", L"Shift+A", L"Space", L"Shift+Home", L"5",
                                L"NumPad10", L"Ctrl+F9+Alt", L" "}) {
        EXPECT_EQ(ParseHotkey(text, key), HotkeyParse::Unreadable) << testing::PrintToString(std::wstring(text));
    }
    EXPECT_EQ(key, (Hotkey{kModAlt, 'Q'}));  // untouched by a text that is no key
    // A key with no name is written as nothing.
    EXPECT_EQ(HotkeyText({kModControl, 0x1B}), L"");
}

class HotkeyTest : public testing::Test {
protected:
    void Start() { app.options.Show(); }
    void Store(const std::wstring& text) {
        machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, kHotkeyValue, platform::kRegSz, text);
    }
    std::optional<std::wstring> Stored() const {
        auto text = machine.registry.GetText(platform::kHKeyCurrentUser, kUserKey, kHotkeyValue);
        if (text) text->resize(text->find(L'\0') == std::wstring::npos ? text->size() : text->find(L'\0'));
        return text;
    }
    // The user presses keys, wherever the keyboard is.
    bool Press(unsigned modifiers, unsigned key) { return machine.hotkeys.Press({&app.options}, modifiers, key); }
    using Keys = headless::HeadlessHotkeys::Keys;
    std::vector<Keys> Registered() const {
        std::vector<Keys> keys;
        for (const auto& r : machine.hotkeys.registered) keys.push_back(r.keys);
        return keys;
    }
    bool MessageNames(std::size_t n, const std::wstring& text) const {
        return n < machine.ui.messages.size() && machine.ui.messages[n].text.find(text) != std::wstring::npos;
    }

    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(HotkeyTest, TheDefaultKeyOpensTheMenuAtThePointerWithTheKeyboardInIt) {
    Start();
    ASSERT_EQ(machine.hotkeys.registered.size(), 1u);
    EXPECT_EQ(machine.hotkeys.registered[0].window, app.options.hWnd());
    EXPECT_EQ(machine.hotkeys.registered[0].keys, (Keys{kModControl | kModShift | kModNoRepeat, kVkF11}));
    EXPECT_TRUE(machine.ui.messages.empty());
    app.options.minimizeButton.Click();  // in the tray: the key still works
    machine.tray.foreground.clear();
    ASSERT_TRUE(Press(kModControl | kModShift, kVkF11));
    ASSERT_EQ(machine.ui.popups.size(), 1u);
    EXPECT_EQ(machine.ui.popups[0].menu, &app.trayMenu.root);
    EXPECT_EQ(machine.ui.popups[0].defaultItem, &app.MenuItemOf(RequestKind::Launch));
    EXPECT_EQ(machine.ui.popups[0].at, std::nullopt);
    EXPECT_EQ(machine.tray.foreground, std::vector<platform::Handle>{app.options.hWnd()});
    // The menu's items work as from the icon.
    machine.ui.choices = {&app.MenuItemOf(RequestKind::Options)};
    ASSERT_TRUE(Press(kModControl | kModShift, kVkF11));
    EXPECT_TRUE(app.options.IsVisible());
    // Another id on the window is not the hotkey.
    app.options.SystemHotkey(kGlobalHotkeyId + 1);
    EXPECT_EQ(machine.ui.popups.size(), 2u);
    // Gone with the window.
    app.options.Unload();
    EXPECT_TRUE(machine.hotkeys.registered.empty());
}

TEST_F(HotkeyTest, ThePressIsIgnoredWhileThePromptIsOpenAndWhileTheMenuIsOpen) {
    Start();
    machine.ui.whilePromptOpen = [&] { EXPECT_TRUE(Press(kModControl | kModShift, kVkF11)); };
    app.options.saveFavoriteButton.Click();
    ASSERT_EQ(machine.ui.prompts.size(), 1u);
    EXPECT_TRUE(machine.ui.popups.empty());
    // A second press while the menu is open opens no second one, and the
    // first still takes its choice.
    machine.ui.whileMenuOpen = [&] { EXPECT_TRUE(Press(kModControl | kModShift, kVkF11)); };
    machine.ui.choices = {&app.MenuItemOf(RequestKind::Launch)};
    ASSERT_TRUE(Press(kModControl | kModShift, kVkF11));
    EXPECT_EQ(machine.ui.popups.size(), 1u);
    EXPECT_EQ(machine.shell.requests.size(), 1u);
}

TEST_F(HotkeyTest, AStoredKeyIsUsedAndTheEmptyTextIsNone) {
    Store(L"alt+shift+home");
    Start();
    EXPECT_EQ(Registered(), (std::vector<Keys>{{kModAlt | kModShift | kModNoRepeat, 0x24}}));
    app.options.Unload();
    Store(L"");
    app.options.Show();
    EXPECT_TRUE(machine.hotkeys.registered.empty());
    EXPECT_TRUE(machine.ui.messages.empty());
}

// A value that is no key, or a key another program holds, is told once,
// naming the text as stored; the program runs on, its icon working.
TEST_F(HotkeyTest, AKeyThatCannotBeHadIsToldOnceAndTheProgramRunsOn) {
    const struct {
        const wchar_t* stored;
        bool heldElsewhere;
        const wchar_t* says;
    } cases[] = {
        {L"Ctrl+Q+", false, L"not a key"},
        {L"Shift+A", false, L"not a key"},
        {L"shift+ctrl+F11", true, L"another program"},
    };
    for (const auto& c : cases) {
        HeadlessPlatform m;
        Program p{m.os};
        App w{p};
        m.registry.Set(platform::kHKeyCurrentUser, kUserKey, kHotkeyValue, platform::kRegSz, c.stored);
        if (c.heldElsewhere) m.hotkeys.heldElsewhere.insert({kModControl | kModShift, kVkF11});
        w.options.Show();
        ASSERT_EQ(m.ui.messages.size(), 1u) << testing::PrintToString(std::wstring(c.stored));
        EXPECT_NE(m.ui.messages[0].text.find(c.stored), std::wstring::npos)
            << testing::PrintToString(m.ui.messages[0].text);
        EXPECT_NE(m.ui.messages[0].text.find(c.says), std::wstring::npos);
        EXPECT_EQ(m.ui.messages[0].style, ui::kIconExclamation);
        EXPECT_TRUE(m.hotkeys.registered.empty());
        EXPECT_TRUE(w.options.IsVisible());
        m.tray.Click(w.options, /*right=*/true);
        EXPECT_EQ(m.ui.popups.size(), 1u);
        // Not told again when the window loads anew.
        w.options.Unload();
        w.options.Show();
        EXPECT_EQ(m.ui.messages.size(), 1u);
    }
}

// Windows keeps F12 for the debugger: a stored F12 key, whatever its
// modifiers, is told at the start and never offered to the system.
TEST_F(HotkeyTest, AStoredF12IsToldAndNeverRegistered) {
    for (const unsigned modifiers : kF12Modifiers) {
        HeadlessPlatform m;
        Program p{m.os};
        App w{p};
        // As a user may write it by hand: "f12".
        std::wstring stored = HotkeyText({modifiers, kVkF12});
        stored[stored.size() - 3] = L'f';
        m.registry.Set(platform::kHKeyCurrentUser, kUserKey, kHotkeyValue, platform::kRegSz, stored);
        w.options.Show();
        ASSERT_EQ(m.ui.messages.size(), 1u) << testing::PrintToString(stored);
        EXPECT_NE(m.ui.messages[0].text.find(stored), std::wstring::npos) << testing::PrintToString(m.ui.messages[0].text);
        EXPECT_NE(m.ui.messages[0].text.find(L"keeps F12 for debuggers"), std::wstring::npos);
        EXPECT_TRUE(m.hotkeys.asked.empty());
        EXPECT_TRUE(m.hotkeys.registered.empty());
        // The Keyboard Shortcut window opens empty, not on the key.
        w.MenuItemOf(RequestKind::Shortcut).Click();
        EXPECT_EQ(w.keyboardShortcut.keyBox.Key(), 0u);
        EXPECT_EQ(w.keyboardShortcut.winKeyBox.Value(), kUnchecked);
    }
}

TEST_F(HotkeyTest, AValueThatIsNotTextIsToldAsUnreadable) {
    machine.registry.SetBytes(platform::kHKeyCurrentUser, kUserKey, kHotkeyValue, 4, std::string("\x7a\0\0\0", 4));
    Start();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(MessageNames(0, L"cannot be read"));
    EXPECT_TRUE(machine.hotkeys.registered.empty());
}

class ShortcutWindowTest : public HotkeyTest {
protected:
    void Open() {
        Start();
        machine.ui.choices = {&app.MenuItemOf(RequestKind::Shortcut)};
        app.options.PopupMenu(app.trayMenu.root, &app.MenuItemOf(RequestKind::Launch));
        ASSERT_TRUE(window.IsVisible());
    }
    KeyboardShortcutWindow& window = app.keyboardShortcut;
};

TEST_F(ShortcutWindowTest, ItOpensOnTheKeyWithTheFocusInItsField) {
    Store(L"Ctrl+Win+F9");
    Open();
    EXPECT_EQ(window.Caption(), L"Keyboard Shortcut");
    EXPECT_EQ(machine.ui.focus[window.hWnd()], &window.keyBox);
    EXPECT_EQ(window.keyBox.Modifiers(), kModControl);
    EXPECT_EQ(window.keyBox.Key(), 0x78u);
    EXPECT_EQ(window.winKeyBox.Value(), kChecked);
    EXPECT_TRUE(window.okButton.IsDefault());
    std::vector<std::wstring> order;
    for (const ui::Control* c : window.TabOrder())
        if (c->TakesFocus()) order.push_back(c->Name());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"keyHotkey", L"winCheck", L"okCmd", L"cancelCmd"}));
    // Every item of the tray menu has an access key of its own.
    std::set<wchar_t> keys;
    for (const ui::MenuItem* item : app.trayMenu.root.Items()) {
        const std::size_t amp = item->Caption().find(L'&');
        if (amp == std::wstring::npos) continue;
        EXPECT_TRUE(keys.insert(static_cast<wchar_t>(std::towlower(item->Caption()[amp + 1]))).second)
            << testing::PrintToString(item->Caption());
    }
}

// The hotkey field is named for a screen reader at work through the
// annotation of its window, at each opening the new window's, and taken back
// from the window that goes.
TEST_F(ShortcutWindowTest, ItsFieldIsNamedForAScreenReaderAtEachOpening) {
    machine.ui.screenReader = true;
    std::vector<platform::Handle> fields;
    for (int opening = 0; opening < 2; ++opening) {
        Open();
        fields.push_back(machine.ui.controlWindows.at(&window.keyBox).at(0));
        machine.ui.Idle();
        EXPECT_EQ(machine.ui.AnnotatedName(fields.back()), L"Keyboard shortcut");
        window.cancelButton.Click();
        EXPECT_EQ(machine.ui.AnnotatedName(fields.back()), L"");
        app.options.Unload();
    }
    EXPECT_NE(fields[0], fields[1]);
}

TEST_F(ShortcutWindowTest, OkTakesTheNewKeyAtOnceAndKeepsItForTheNextStart) {
    Open();
    window.keyBox.UserSetKey(kModControl | kModShift, kVkF8);
    window.winKeyBox.UserClick();
    EXPECT_TRUE(machine.ui.UserClick(window.okButton));
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_TRUE(machine.ui.messages.empty());
    EXPECT_EQ(Stored(), std::wstring(L"Ctrl+Shift+Win+F8"));
    // The old key given up, the new one held.
    EXPECT_EQ(Registered(), (std::vector<Keys>{{kModControl | kModShift | kModWin | kModNoRepeat, kVkF8}}));
    EXPECT_FALSE(Press(kModControl | kModShift, kVkF11));
    ASSERT_TRUE(Press(kModControl | kModShift | kModWin, kVkF8));
    EXPECT_EQ(machine.ui.popups.size(), 2u);

    // The next start registers it.
    app.options.Unload();
    Program next{machine.os};
    App again{next};
    again.options.Show();
    EXPECT_EQ(Registered(), (std::vector<Keys>{{kModControl | kModShift | kModWin | kModNoRepeat, kVkF8}}));
}

TEST_F(ShortcutWindowTest, CancelAndEscapeChangeNothing) {
    for (const bool escape : {false, true}) {
        Open();
        window.keyBox.UserSetKey(kModAlt, 'P');
        if (escape)
            window.PressEscape();
        else
            window.cancelButton.Click();
        EXPECT_FALSE(window.IsLoaded());
        EXPECT_EQ(Stored(), std::nullopt);
        EXPECT_EQ(Registered(), (std::vector<Keys>{{kModControl | kModShift | kModNoRepeat, kVkF11}}));
        app.options.Unload();
    }
}

TEST_F(ShortcutWindowTest, AnEmptyFieldIsNoHotkey) {
    Open();
    window.keyBox.UserSetKey(0, 0);
    window.winKeyBox.UserClick();
    window.PressEnter(&window.keyBox);  // Enter in the field presses OK
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_EQ(Stored(), std::wstring(L""));
    EXPECT_TRUE(machine.hotkeys.registered.empty());
    // Opened again, it is empty; a key given then works at once.
    app.MenuItemOf(RequestKind::Shortcut).Click();
    EXPECT_EQ(window.keyBox.Key(), 0u);
    window.keyBox.UserSetKey(0, kVkF8);
    window.okButton.Click();
    EXPECT_EQ(Stored(), std::wstring(L"F8"));
    EXPECT_TRUE(Press(0, kVkF8));
}

// A key the system refuses is told, naming it; the old key is registered
// again and the stored value stays. A key that would take typing away is
// refused before the system is asked.
TEST_F(ShortcutWindowTest, AKeyThatCannotBeHadKeepsTheOldOne) {
    machine.hotkeys.heldElsewhere.insert({kModControl | kModAlt, 'K'});
    Open();
    const std::size_t askedBefore = machine.hotkeys.asked.size();
    window.keyBox.UserSetKey(kModShift, 'K');
    window.okButton.Click();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(MessageNames(0, L"Shift+K"));
    EXPECT_EQ(machine.hotkeys.asked.size(), askedBefore);

    window.keyBox.UserSetKey(kModControl | kModAlt, 'K');
    window.okButton.Click();
    ASSERT_EQ(machine.ui.messages.size(), 2u);
    EXPECT_TRUE(MessageNames(1, L"Ctrl+Alt+K is in use by another program"));
    EXPECT_TRUE(MessageNames(1, L"stays Ctrl+Shift+F11"));
    EXPECT_TRUE(window.IsVisible());  // to choose another
    EXPECT_EQ(Stored(), std::nullopt);
    EXPECT_EQ(Registered(), (std::vector<Keys>{{kModControl | kModShift | kModNoRepeat, kVkF11}}));
    EXPECT_TRUE(Press(kModControl | kModShift, kVkF11));

    // Any other refusal is told with the system's reason.
    machine.faults.FailOnce(headless::Call::RegisterHotKey, headless::AccessDenied());
    window.keyBox.UserSetKey(kModControl, kVkF8);
    window.okButton.Click();
    ASSERT_EQ(machine.ui.messages.size(), 3u);
    EXPECT_TRUE(MessageNames(2, L"Ctrl+F8 could not be set up"));
    EXPECT_TRUE(MessageNames(2, headless::AccessDenied().reason));
    EXPECT_EQ(Registered(), (std::vector<Keys>{{kModControl | kModShift | kModNoRepeat, kVkF11}}));
}

TEST_F(ShortcutWindowTest, AKeyHeldByAnotherProgramAtTheStartCanBeSetOnceItIsFree) {
    machine.hotkeys.heldElsewhere.insert({kModControl | kModShift, kVkF11});
    Open();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(machine.hotkeys.registered.empty());
    // The other program let it go; the field still shows it, and OK takes it.
    machine.hotkeys.heldElsewhere.clear();
    EXPECT_EQ(window.keyBox.Modifiers(), kModControl | kModShift);
    EXPECT_EQ(window.keyBox.Key(), static_cast<unsigned>(kVkF11));
    window.okButton.Click();
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_EQ(Registered(), (std::vector<Keys>{{kModControl | kModShift | kModNoRepeat, kVkF11}}));
    EXPECT_TRUE(Press(kModControl | kModShift, kVkF11));
}

TEST_F(ShortcutWindowTest, AKeyWithNoNameIsRefusedNotStoredAsNone) {
    Open();
    const std::size_t askedBefore = machine.hotkeys.asked.size();
    window.keyBox.UserSetKey(kModControl, 0xBA);  // VK_OEM_1, ";" on a US keyboard
    window.okButton.Click();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(MessageNames(0, L"This key cannot be the keyboard shortcut"));
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(machine.hotkeys.asked.size(), askedBefore);
    EXPECT_EQ(Stored(), std::nullopt);
    EXPECT_EQ(Registered(), (std::vector<Keys>{{kModControl | kModShift | kModNoRepeat, kVkF11}}));
}

TEST_F(ShortcutWindowTest, F12IsRefusedWithAnyModifiers) {
    Open();
    const std::size_t askedBefore = machine.hotkeys.asked.size();
    std::size_t told = 0;
    for (const unsigned modifiers : kF12Modifiers) {
        window.keyBox.UserSetKey(modifiers & ~kModWin, kVkF12);
        if ((window.winKeyBox.Value() == kChecked) != ((modifiers & kModWin) != 0)) window.winKeyBox.UserClick();
        window.okButton.Click();
        const std::wstring text = HotkeyText({modifiers, kVkF12});
        ASSERT_EQ(machine.ui.messages.size(), ++told) << testing::PrintToString(text);
        EXPECT_TRUE(MessageNames(told - 1, L"The keyboard shortcut " + text + L" cannot be used"))
            << testing::PrintToString(machine.ui.messages.back().text);
        EXPECT_TRUE(MessageNames(told - 1, L"keeps F12 for debuggers"));
        EXPECT_TRUE(window.IsVisible());  // to choose another
    }
    EXPECT_EQ(machine.hotkeys.asked.size(), askedBefore);
    EXPECT_EQ(Stored(), std::nullopt);
    EXPECT_EQ(Registered(), (std::vector<Keys>{{kModControl | kModShift | kModNoRepeat, kVkF11}}));
}

TEST_F(ShortcutWindowTest, AKeyThatWorksButCannotBeSavedIsTold) {
    Open();
    machine.faults.FailAlways(headless::Call::RegSetValueExW, headless::AccessDenied());
    window.keyBox.UserSetKey(kModControl, kVkF8);
    window.okButton.Click();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(MessageNames(0, L"Ctrl+F8 works now, but it could not be saved"));
    EXPECT_TRUE(Press(kModControl, kVkF8));
    EXPECT_FALSE(window.IsLoaded());
}

}  // namespace
}  // namespace pk
