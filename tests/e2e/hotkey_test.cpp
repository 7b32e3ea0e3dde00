// The global hotkey on the real program: pressed as the keyboard presses it
// (SendInput, which reaches a hotkey whichever window has the X focus), a
// key another program holds first, and the Keyboard Shortcut window driven
// with real input.

#include <gtest/gtest.h>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"
#include "rows.h"

#include <commctrl.h>

namespace {

using namespace e2e;

using namespace options;

const std::vector<WORD> kDefaultKeys{VK_CONTROL, VK_SHIFT, VK_F11};

class Hotkey : public ShownProgramTest {
protected:
    std::vector<HWND> OpenMenus() { return e2e::OpenMenus(program_.pid); }
    // Until the program has dealt with what came to it so far.
    void Settle() {
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_BLOCK, 5000, nullptr);
        WaitForInputIdle(program_.handle, 5000);
    }
    // The keys pressed and the menu open, with the keyboard in it.
    bool PressForTheMenu(const std::vector<WORD>& keys) {
        return SendKeys(keys) && WaitUntil([&] { return OpenMenus().size() == 1; });
    }
};

TEST_F(Hotkey, TheKeyOpensTheMenuAndKeysThenChooseAnItem) {
    ASSERT_NO_FATAL_FAILURE(StartShown());
    ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    Click(controls_[kMinimize]);
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(window_); }));

    ASSERT_TRUE(PressForTheMenu(kDefaultKeys));
    // A second press while it is open changes nothing.
    ASSERT_TRUE(SendKeys(kDefaultKeys));
    Settle();
    EXPECT_EQ(OpenMenus().size(), 1u);
    // The keys go to the menu at once: Down twice is Options.
    ASSERT_TRUE(SendKeys({VK_DOWN}));
    ASSERT_TRUE(SendKeys({VK_DOWN}));
    ASSERT_TRUE(SendKeys({VK_RETURN}));
    ASSERT_TRUE(WaitUntil([&] { return IsVisible(window_); }));
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));

    // Escape closes it, the next press opens it again, and an access key
    // chooses an item.
    ASSERT_TRUE(PressForTheMenu(kDefaultKeys));
    ASSERT_TRUE(SendKeys({VK_ESCAPE}));
    ASSERT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));
    ASSERT_TRUE(PressForTheMenu(kDefaultKeys));
    const auto ids = ProcessIds();
    ASSERT_TRUE(SendKeys({'L'}));
    EXPECT_EQ(WaitForNewProcesses(ids, L"explorer.exe", 1, 15000).size(), 1u);
}

// Another program holds the key first: the start says so once, naming the
// key, and the program runs on, its icon working.
TEST_F(Hotkey, AKeyAnotherProgramHoldsIsToldAndTheProgramRunsOn) {
    HWND holder = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(holder, nullptr);
    struct Release {
        HWND holder;
        ~Release() {
            UnregisterHotKey(holder, 7);
            DestroyWindow(holder);
        }
    } release{holder};
    ASSERT_TRUE(RegisterHotKey(holder, 7, MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT, VK_F11));

    ASSERT_NO_FATAL_FAILURE(StartShown());
    HWND box = WaitForMessageBox(program_.pid);
    ASSERT_NE(box, nullptr);
    const std::wstring text = MessageBoxText(box);
    EXPECT_NE(text.find(L"Ctrl+Shift+F11"), std::wstring::npos) << testing::PrintToString(text);
    EXPECT_NE(text.find(L"another program"), std::wstring::npos) << testing::PrintToString(text);
    CloseMessageBox(box);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));

    ASSERT_TRUE(OpenTrayMenu(window_, program_.pid));
    Xdotool(L"key Escape");
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_EQ(WaitForMessageBox(program_.pid, 0), nullptr);
}

// Opened from the tray menu with real input, set with real keys in its
// field and OK: the new key works at once and after a restart, the old one
// no longer, and the value holds the new key's text.
TEST_F(Hotkey, TheShortcutWindowSetsANewKeyThatWorksAtOnceAndAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(StartShown());
    HWND shortcut = OpenFromTrayMenu(window_, program_.pid, L'k', L"Keyboard Shortcut");
    ASSERT_NE(shortcut, nullptr);
    HWND field = FindWindowExW(shortcut, nullptr, L"msctls_hotkey32", nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(shortcut) == field; }));
    // It shows the key in use.
    EXPECT_EQ(LOWORD(SendMessageW(field, HKM_GETHOTKEY, 0, 0)), MAKEWORD(VK_F11, HOTKEYF_CONTROL | HOTKEYF_SHIFT));

    // The keyboard to the window, as a window manager gives it to a window
    // that opens (there is none on this display).
    ASSERT_TRUE(Xdotool(L"search --sync --onlyvisible --name '^Keyboard Shortcut$' windowfocus --sync"));
    // Backspace empties the field; the new keys then fill it.
    ASSERT_TRUE(Xdotool(L"key BackSpace"));
    EXPECT_TRUE(WaitUntil([&] { return LOWORD(SendMessageW(field, HKM_GETHOTKEY, 0, 0)) == 0; }));
    ASSERT_TRUE(Xdotool(L"key ctrl+shift+F8"));
    ASSERT_TRUE(WaitUntil(
        [&] { return LOWORD(SendMessageW(field, HKM_GETHOTKEY, 0, 0)) == MAKEWORD(VK_F8, HOTKEYF_CONTROL | HOTKEYF_SHIFT); }));
    ASSERT_TRUE(Xdotool(L"key Return"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(shortcut); }));
    EXPECT_EQ(ReadRegText(HKEY_CURRENT_USER, kUserKey, L"Hotkey"), std::wstring(L"Ctrl+Shift+F8"));

    ASSERT_TRUE(PressForTheMenu({VK_CONTROL, VK_SHIFT, VK_F8}));
    ASSERT_TRUE(SendKeys({VK_ESCAPE}));
    ASSERT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));
    // The old key is free: the test itself can have it.
    HWND holder = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(RegisterHotKey(holder, 7, MOD_CONTROL | MOD_SHIFT, VK_F11));
    UnregisterHotKey(holder, 7);
    DestroyWindow(holder);

    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(PressForTheMenu({VK_CONTROL, VK_SHIFT, VK_F8}));
    ASSERT_TRUE(SendKeys({VK_ESCAPE}));
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));
}

}  // namespace
