// The tray icon and its menu on the real program: the icon's messages as the
// shell sends them, the pop-up menu driven with the keyboard.

#include <gtest/gtest.h>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"
#include "rows.h"

#include <commctrl.h>
#include <shellapi.h>

namespace {

using namespace e2e;

using namespace options;

class Tray : public ShownProgramTest {
protected:
    void SetUp() override {
        StartShown();
        ASSERT_GT(controls_.size(), static_cast<std::size_t>(kMinimize));
    }
    // What the shell sends for a button pressed or released over the icon,
    // posted: for the pointer messages that a real click cannot give alone.
    void Release(UINT message) { PostTrayNotify(window_, message); }
    std::vector<HWND> OpenMenus() { return e2e::OpenMenus(program_.pid); }
    // A real right click on the icon, as a user opens the menu.
    bool OpenTheMenu() { return OpenTrayMenu(window_, program_.pid); }
    void Hide() {
        Click(controls_[kMinimize]);
        ASSERT_TRUE(WaitUntil([&] { return !IsVisible(window_); }));
    }
    void TearDown() override {
        ShownProgramTest::TearDown();  // the user's data with it
        if (!defaultsFolder_.empty()) RemoveDirectoryW(defaultsFolder_.c_str());
    }
    // The program started again on saved defaults that name `folder` (in
    // ASCII), made for it; both go when the test ends. Its icon is there.
    void RestartOnDefaultsNaming(const std::wstring& folder) {
        defaultsFolder_ = folder;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        CreateDirectoryW(UserDataFolder().c_str(), nullptr);
        std::string line = "\"";
        for (wchar_t c : folder) line += static_cast<char>(c);
        ASSERT_TRUE(PutFile(UserDefaultsFile(), line + "\",0,0,#FALSE#,#FALSE#,\"1\"\r\n"));
        RemoveIconFromOutside(window_);
        Kill(program_);
        Running running = StartPathkite(BuiltProgram());
        program_ = running.proc;
        window_ = running.window;
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    }
    std::wstring defaultsFolder_;
};

TEST_F(Tray, TheIconIsThereAfterStartUp) { EXPECT_TRUE(WaitUntil([&] { return IconExists(window_); })); }

TEST_F(Tray, ALeftClickLaunchesAlsoWhileTheWindowIsHidden) {
    ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    auto ids = ProcessIds();
    ASSERT_TRUE(ClickTrayIcon(/*right=*/false));
    auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].commandLine.find(L"\"C:\\windows\""), std::wstring::npos);

    Hide();
    ids = ProcessIds();
    ASSERT_TRUE(ClickTrayIcon(/*right=*/false));
    started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(IsVisible(window_));
    // A press, a double click or a move over the icon does nothing.
    ids = ProcessIds();
    for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MOUSEMOVE}) Release(m);
    PostMessageW(window_, WM_NULL, 0, 0);
    WaitForInputIdle(program_.handle, 5000);
    EXPECT_TRUE(OpenMenus().empty());
    EXPECT_TRUE(NewProcesses(ids, L"explorer.exe").empty());
}

TEST_F(Tray, ARightClickOpensTheMenuAndEscapeClosesIt) {
    ASSERT_TRUE(OpenTheMenu());
    Xdotool(L"key Escape");
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));
    EXPECT_TRUE(IsWindow(window_));
}

TEST_F(Tray, OptionsBringsTheHiddenWindowBackUnchanged) {
    Click(controls_[kOnly]);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(controls_[kOnly], BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    Hide();
    ASSERT_TRUE(OpenTheMenu());
    EXPECT_FALSE(IsVisible(window_));
    Xdotool(L"key o");
    ASSERT_TRUE(WaitUntil([&] { return IsVisible(window_); }));
    EXPECT_FALSE(IsIconic(window_));
    EXPECT_EQ(SendMessageW(controls_[kOnly], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(OpenMenus().empty());
}

// The title bar's minimize box: Wine draws it only on a window that no
// window manager handles, so the program runs with its windows unmanaged.
TEST_F(Tray, TheTitleBarsMinimizeBoxSendsTheWindowToTheTrayAndOptionsBringsItBack) {
    WineWindowsOfProgram unmanaged(L"pathkite.exe", /*managed=*/false);
    StartAgain();
    ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    // The box: where the window's own hit test says so, along the middle of
    // its title bar.
    TITLEBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetTitleBarInfo(window_, &bar));
    const int y = (bar.rcTitleBar.top + bar.rcTitleBar.bottom) / 2;
    int left = -1, right = -1;
    for (int x = bar.rcTitleBar.left; x < bar.rcTitleBar.right; ++x) {
        if (SendMessageW(window_, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTMINBUTTON) continue;
        if (left < 0) left = x;
        right = x;
    }
    ASSERT_GE(left, 0) << "no minimize box on the title bar";
    const POINT middle{(left + right) / 2, y};
    ASSERT_TRUE(ClickAt(middle));
    EXPECT_TRUE(WaitUntil([&] { return !IsVisible(window_); }));
    EXPECT_TRUE(IconExists(window_));
    ASSERT_TRUE(ShowOptionsFromTray(window_, program_.pid));
    EXPECT_FALSE(IsIconic(window_));
}

TEST_F(Tray, OptionsPutsTheWindowInTheForeground) {
    Hide();
    ASSERT_TRUE(ShowOptionsFromTray(window_, program_.pid));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
}

TEST_F(Tray, TheMenusLaunchLaunches) {
    ASSERT_TRUE(OpenTheMenu());
    const auto ids = ProcessIds();
    Xdotool(L"key l");
    EXPECT_EQ(WaitForNewProcesses(ids, L"explorer.exe", 1, 15000).size(), 1u);
}

TEST_F(Tray, TheFavoritesSubmenuOpens) {
    ASSERT_TRUE(OpenTheMenu());
    // Up from no choice is the last item, Favorites; Right opens it.
    Xdotool(L"key Up");
    Xdotool(L"key Right");
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus().size() == 2; }));
    Xdotool(L"key Escape");
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus().size() == 1; }));
}

TEST_F(Tray, TheMenusExitRemovesTheIconAndEnds) {
    ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    ASSERT_TRUE(OpenTheMenu());
    Xdotool(L"key x");
    EXPECT_TRUE(WaitExit(program_, 10000));
    EXPECT_FALSE(IconExists(window_));
}

// A folder the defaults name, removed after the start: the first click on
// the icon is told in one message; more clicks and the menu's LAUNCH!!!
// while it is open start nothing and show no second one; once it is closed,
// the next click looks again and is told again, once.
TEST_F(Tray, AVanishedFolderClickedAgainAndAgainIsToldInOneMessage) {
    const std::wstring folder = L"C:\\pathkite-vanished";
    // Started again on those defaults, shown or in the tray.
    ASSERT_NO_FATAL_FAILURE(RestartOnDefaultsNaming(folder));
    ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));
    const auto ids = ProcessIds();
    auto boxes = [&] {
        std::vector<HWND> shown;
        for (HWND w : TopWindowsOfClass(L"#32770", program_.pid))
            if (IsVisible(w) && TextOf(w) == L"Pathkite") shown.push_back(w);
        return shown;
    };

    ASSERT_TRUE(ClickTrayIcon(/*right=*/false));
    ASSERT_TRUE(WaitUntil([&] { return !boxes().empty(); }));
    const HWND box = boxes()[0];
    EXPECT_NE(MessageBoxText(box).find(L"pathkite-vanished"), std::wstring::npos)
        << testing::PrintToString(MessageBoxText(box));
    ASSERT_TRUE(ClickTrayIcon(/*right=*/false));
    ASSERT_TRUE(ClickTrayIcon(/*right=*/false));
    // The menu's LAUNCH!!! as well. The menu comes after the clicks before
    // it, from the same shell: once it has closed, they have all been
    // handled.
    ASSERT_TRUE(OpenTheMenu());
    Xdotool(L"key l");
    ASSERT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));
    EXPECT_EQ(boxes(), std::vector<HWND>{box});

    // Closed by a real click on its OK, the next click is told again.
    HWND ok = nullptr;
    for (HWND child : ChildrenInZOrder(box))
        if (ClassOf(child) == L"Button") ok = child;
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ClickAtMiddle(ok));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(boxes().empty());
    ASSERT_TRUE(ClickTrayIcon(/*right=*/false));
    ASSERT_TRUE(WaitUntil([&] { return !boxes().empty(); }));
    // Once more the menu and its LAUNCH!!!, after which nothing the click
    // set off is still to come.
    ASSERT_TRUE(OpenTheMenu());
    Xdotool(L"key l");
    ASSERT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(NewProcesses(ids, L"explorer.exe").empty());
    for (HWND w : boxes()) CloseMessageBox(w);
}

// While the window is in the tray, a launch from the icon whose folder is
// gone and a request from a new process for a favourite that does not exist
// are each told in a message in front, owned by no window: on Windows a box
// owned by the hidden window opens behind the active window or not at all,
// and every launch waits on it unseen. (Wine puts every window in front, so
// here the owner tells; what Windows does with the foreground the host
// tests model.)
TEST_F(Tray, AMessageWhileTheWindowIsInTheTrayIsInFrontAndOwnedByNoWindow) {
    const std::wstring folder = L"C:\\pathkite-gone";
    ASSERT_NO_FATAL_FAILURE(RestartOnDefaultsNaming(folder));
    // Saved defaults and free places: the start goes to the tray.
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(window_); }));
    ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));
    const auto ids = ProcessIds();
    const auto told = [&](const std::wstring& says) {
        HWND box = WaitForMessageBox(program_.pid, 15000);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(MessageBoxText(box).find(says), std::wstring::npos) << testing::PrintToString(MessageBoxText(box));
        EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box; }, 5000));
        EXPECT_FALSE(IsVisible(window_));
        CloseMessageBox(box);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    };

    ASSERT_TRUE(ClickTrayIcon(/*right=*/false));
    ASSERT_NO_FATAL_FAILURE(told(L"pathkite-gone"));
    Proc request = Start(BuiltProgram(), L"", L"/open Nowhere");
    ASSERT_TRUE(WaitExit(request, 20000));
    EXPECT_EQ(ExitCode(request), 1u);
    Kill(request);
    ASSERT_NO_FATAL_FAILURE(told(L"no favorite named \"Nowhere\""));
    EXPECT_TRUE(NewProcesses(ids, L"explorer.exe").empty());
}

TEST_F(Tray, ANewTaskbarBringsARemovedIconBack) {
    ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    RemoveIconFromOutside(window_);
    ASSERT_FALSE(IconExists(window_));
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return IconExists(window_); }));
}

// The visible balloons of Wine's notification area: tooltip windows of the
// balloon style.
std::vector<HWND> Balloons() {
    std::vector<HWND> balloons;
    for (HWND w : TopWindowsOfClass(L"tooltips_class32"))
        if (IsWindowVisible(w) && (GetWindowLongW(w, GWL_STYLE) & TTS_BALLOON)) balloons.push_back(w);
    return balloons;
}

// Until the program has dealt with what was posted or sent to it so far.
void Settle(HWND window, const Proc& program) {
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, nullptr);
    WaitForInputIdle(program.handle, 5000);
}

// The icon takes the notifications of today's Windows (version 4), where a
// click comes twice: once as its button's release and once as NIN_SELECT (a
// right click as WM_CONTEXTMENU). One real click is still one launch, and
// one real right click one menu.
TEST_F(Tray, OneRealClickIsOneLaunchAndOneRightClickOneMenu) {
    ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    auto ids = ProcessIds();
    ASSERT_TRUE(ClickTrayIcon(/*right=*/false));
    ASSERT_EQ(WaitForNewProcesses(ids, L"explorer.exe", 1, 15000).size(), 1u);
    // Nothing more comes of it.
    WaitUntil([&] { return NewProcesses(ids, L"explorer.exe").size() > 1; }, 3000);
    EXPECT_EQ(NewProcesses(ids, L"explorer.exe").size(), 1u);
    // The folder window opens over Wine's notification area: closed, so
    // that the next click reaches the icon.
    KillNewProcesses(ids);
    // The release alone, as an icon of the old way reports a click, is not
    // one in version 4.
    ids = ProcessIds();
    Release(WM_LBUTTONUP);
    Release(WM_RBUTTONUP);
    Settle(window_, program_);
    EXPECT_TRUE(OpenMenus().empty());
    EXPECT_TRUE(NewProcesses(ids, L"explorer.exe").empty());

    ASSERT_TRUE(OpenTheMenu());
    Xdotool(L"key Escape");
    ASSERT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));
    // No second menu opens once the first has closed.
    EXPECT_FALSE(WaitUntil([&] { return !OpenMenus().empty(); }, 3000));
}

// Enter or Space on the icon, and the menu key or Shift+F10 on it, as
// Windows' shell reports them in version 4 (Wine's tray offers no keyboard route to
// its icons): Enter launches, the menu key's menu opens at the icon's point
// that the shell names, wherever the pointer is.
TEST_F(Tray, EnterOnTheIconLaunchesAndTheMenuKeyOpensTheMenuAtTheIcon) {
    ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    const auto ids = ProcessIds();
    // Windows sends one Enter as two NIN_KEYSELECT, 15 ms apart (Wine's tray
    // sends one): one launch.
    PostTrayNotify4(window_, NIN_KEYSELECT, 12, 12);
    Sleep(15);
    PostTrayNotify4(window_, NIN_KEYSELECT, 12, 12);
    EXPECT_EQ(WaitForNewProcesses(ids, L"explorer.exe", 1, 15000).size(), 1u);
    WaitUntil([&] { return NewProcesses(ids, L"explorer.exe").size() > 1; }, 3000);
    EXPECT_EQ(NewProcesses(ids, L"explorer.exe").size(), 1u);

    Xdotool(L"mousemove 900 900");
    const POINT icon{400, 300};
    PostTrayNotify4(window_, WM_CONTEXTMENU, icon.x, icon.y);
    ASSERT_TRUE(WaitUntil([&] { return OpenMenus().size() == 1; }));
    RECT menu{};
    GetWindowRect(OpenMenus()[0], &menu);
    EXPECT_NEAR(menu.left, icon.x, 4);
    EXPECT_NEAR(menu.top, icon.y, 4);
    // Wine's X focus stays where it was for a menu that no click opened:
    // the key goes to the menu itself.
    PostKey(OpenMenus()[0], VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));
}

// "Start with Windows" chosen in the menu, opened with a real right click,
// by its access key: the user's Run value comes and goes with it, and an
// entry Task Manager switched off reads as unticked and is switched on.
TEST_F(Tray, StartWithWindowsWritesTheRunValueAndTakesItAwayAgain) {
    const wchar_t* const run = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const wchar_t* const approved = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
    // Never left behind: the next Wine session would start what it names.
    struct Cleared {
        const wchar_t *run, *approved;
        void operator()() const {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, run, L"Pathkite");
            RegDeleteKeyValueW(HKEY_CURRENT_USER, approved, L"Pathkite");
        }
        ~Cleared() { (*this)(); }
    } cleared{run, approved};
    cleared();
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(BuiltProgram().c_str(), MAX_PATH, full, nullptr);
    const std::wstring quoted = L"\"" + std::wstring(full) + L"\"";
    const auto value = [&] { return ReadRegText(HKEY_CURRENT_USER, run, L"Pathkite"); };
    const auto choose = [&] {
        if (!OpenTheMenu()) return false;
        Xdotool(L"key w");
        return WaitUntil([&] { return OpenMenus().empty(); });
    };
    const auto same = [](std::optional<std::wstring> a, const std::wstring& b) {
        return a && CompareStringOrdinal(a->c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
    };

    ASSERT_TRUE(choose());
    ASSERT_TRUE(WaitUntil([&] { return same(value(), quoted); })) << testing::PrintToString(value());
    const auto type = ReadRegBytes(HKEY_CURRENT_USER, run, L"Pathkite");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->type, static_cast<DWORD>(REG_SZ));
    ASSERT_TRUE(choose());
    EXPECT_TRUE(WaitUntil([&] { return !value(); })) << testing::PrintToString(value());

    // Switched off on Task Manager's Startup page.
    ASSERT_TRUE(WriteRegText(HKEY_CURRENT_USER, run, L"Pathkite", quoted));
    const BYTE off[12] = {3, 0, 0, 0, 0xd4, 0x0d, 0x43, 0x8d, 0xc8, 0x3b, 0xd9, 0x01};
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, approved, L"Pathkite", REG_BINARY, off, sizeof off), ERROR_SUCCESS);
    ASSERT_TRUE(choose());
    const RegBytes on{REG_BINARY, std::string(1, '\x02') + std::string(11, '\0')};
    EXPECT_TRUE(WaitUntil([&] { return ReadRegBytes(HKEY_CURRENT_USER, approved, L"Pathkite") == on; }));
    EXPECT_TRUE(same(value(), quoted)) << testing::PrintToString(value());
    EXPECT_EQ(FindTopWindow(L"Pathkite", program_.pid), nullptr);  // nothing told
}

// Windows 10 and 11 show a balloon as a toast headed by the program's
// FileDescription: the program's name, nothing more.
TEST_F(Tray, TheToastIsHeadedByTheProgramsName) {
    const std::wstring exe = BuiltProgram();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
    wchar_t* text = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\FileDescription",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_EQ(std::wstring(text), L"Pathkite");
}

// Until the shell says that the hint's balloon showed (NIN_BALLOONSHOW),
// every hide asks for it again: Windows takes a balloon in quiet time, in
// Focus Assist or with notifications turned off and shows nothing. Wine's
// tray shows every balloon and says nothing of it, so the test sends the
// show as Windows would. Once shown, never again for that user, not even
// after a restart.
TEST_F(Tray, TheHintIsAskedForAtEveryHideUntilTheShellSaysItShowed) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kUserKey, L"TrayHintShown");
    StartAgain();
    ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    ASSERT_TRUE(Balloons().empty());
    const auto flag = [] { return ReadRegText(HKEY_CURRENT_USER, kUserKey, L"TrayHintShown"); };
    // Back from the tray by a request, which no balloon over the tray hides.
    const auto showOptions = [&] {
        Proc request = Start(BuiltProgram(), L"", L"/options");
        EXPECT_TRUE(WaitExit(request, 20000));
        EXPECT_EQ(ExitCode(request), 0u);
        Kill(request);
        ASSERT_TRUE(WaitUntil([&] { return IsVisible(window_); }));
    };

    Hide();
    ASSERT_TRUE(WaitUntil([&] { return !Balloons().empty(); }, 10000)) << "no balloon on the first hide";
    Settle(window_, program_);
    EXPECT_FALSE(flag()) << "remembered with no word from the shell";
    // It goes after its time; the next hide asks again.
    ASSERT_TRUE(WaitUntil([&] { return Balloons().empty(); }, 60000));
    ASSERT_NO_FATAL_FAILURE(showOptions());
    Hide();
    ASSERT_TRUE(WaitUntil([&] { return !Balloons().empty(); }, 10000)) << "not asked again";
    PostTrayNotify4(window_, NIN_BALLOONSHOW, 12, 12);
    EXPECT_TRUE(WaitUntil([&] { return flag() == std::wstring(L"1"); }));
    ASSERT_TRUE(WaitUntil([&] { return Balloons().empty(); }, 60000));

    ASSERT_NO_FATAL_FAILURE(showOptions());
    Hide();
    EXPECT_FALSE(WaitUntil([&] { return !Balloons().empty(); }, 6000)) << "a balloon after it showed";
    StartAgain();
    Hide();
    EXPECT_FALSE(WaitUntil([&] { return !Balloons().empty(); }, 6000)) << "a balloon after a restart";
}

}  // namespace
