// The tray icon and its menu on the real program: the icon's messages as the
// shell sends them, the pop-up menu driven with the keyboard.

#include <gtest/gtest.h>

#include "harness.h"
#include "installed.h"

#include <shellapi.h>

namespace {

using namespace e2e;

void RemoveIconFromOutside(HWND window) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = 1;
    Shell_NotifyIconA(NIM_DELETE, &data);
}

enum Row { kExit = 0, kOnly = 5, kMinimize = 10 };

class Tray : public testing::Test {
protected:
    void SetUp() override {
        before_ = ProcessIds();
        // With every favourite slot used, the start-up leaves the window shown.
        UseAllFavoriteSlots();
        Running running = StartPathkite(BuiltProgram());
        program_ = running.proc;
        window_ = running.window;
        controls_ = running.controls;
        ASSERT_NE(window_, nullptr);
        // Shown at its start-up's step 4, which a first start in a new
        // prefix may not have reached when the program first looks idle.
        ASSERT_TRUE(WaitUntil([&] { return IsVisible(window_); }));
        ASSERT_GT(controls_.size(), static_cast<std::size_t>(kMinimize));
    }
    void TearDown() override {
        Xdotool(L"key Escape Escape");
        Kill(program_);
        KillNewProcesses(before_);
        RemoveProgramKey();
    }
    // What the shell sends for a button released over the icon.
    void Release(UINT message) { PostTrayNotify(window_, message); }
    std::vector<HWND> OpenMenus() { return e2e::OpenMenus(program_.pid); }
    bool OpenTheMenu() {
        Release(WM_RBUTTONUP);
        return WaitUntil([&] { return OpenMenus().size() == 1; });
    }
    void Hide() {
        Click(controls_[kMinimize]);
        ASSERT_TRUE(WaitUntil([&] { return !IsVisible(window_); }));
    }

    std::set<DWORD> before_;
    Proc program_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_;
};

TEST_F(Tray, TheIconIsThereAfterStartUp) { EXPECT_TRUE(WaitUntil([&] { return IconExists(window_); })); }

TEST_F(Tray, ALeftReleaseLaunchesAlsoWhileTheWindowIsHidden) {
    auto ids = ProcessIds();
    Release(WM_LBUTTONUP);
    auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].commandLine.find(L"\"C:\\windows\""), std::wstring::npos);

    Hide();
    ids = ProcessIds();
    Release(WM_LBUTTONUP);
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

TEST_F(Tray, ARightReleaseOpensTheMenuAndEscapeClosesIt) {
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

TEST_F(Tray, ANewTaskbarBringsARemovedIconBack) {
    ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    RemoveIconFromOutside(window_);
    ASSERT_FALSE(IconExists(window_));
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return IconExists(window_); }));
}

}  // namespace
