#pragma once
// Fixtures for tests of the real program.
// - InstalledProgramTest: pathkite.exe installed into a folder of the prefix
//   and started from there, as its shortcut starts it. The program, whatever
//   it started, the installation and the user's own data are gone after each
//   test.
// - ShownProgramTest: the built program started at a DPI, with no defaults
//   and no favourites, so that its start-up leaves the window on the
//   screen. The program, whatever it started and the user's data are gone
//   after each test, and the DPI is 96 again.
// Both fail a test at once when Wine's desktop process is gone (WineDesktop).

#include <gtest/gtest.h>

#include "harness.h"
#include "installed.h"
#include "rows.h"

namespace e2e {

// Wine's desktop process, which every test of the real program needs for its
// windows and its tray icon, looked at before a test and after it. Once it
// has ended, every later test of the same Wine session would wait in vain
// for an icon: they fail at once instead, saying why, and the test during
// which it ended says so too.
class WineDesktop {
public:
    // Fails the test (fatally: call it with ASSERT_NO_FATAL_FAILURE or
    // first in SetUp) when the desktop is not there.
    void CheckBefore() {
        const std::wstring problem = DesktopProblem();
        ranBefore_ = problem.empty();
        ASSERT_TRUE(ranBefore_) << problem << "; this test cannot run in this Wine session";
    }
    void CheckAfter() const {
        if (!ranBefore_) return;
        const std::wstring problem = DesktopProblem(3000);
        EXPECT_TRUE(problem.empty()) << problem << "; it was there when this test began";
    }

private:
    bool ranBefore_ = false;
};

class InstalledProgramTest : public testing::Test {
protected:
    explicit InstalledProgramTest(std::wstring folder) : folder_(std::move(folder)) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(desktop_.CheckBefore());
        before_ = ProcessIds();
        Uninstall(folder_);
        RemoveUserData();
        MarkTrayHintShown();
        program_ = InstallProgram(folder_);
    }
    void TearDown() override {
        Xdotool(L"key Escape Escape");  // a menu left open
        RemoveIconFromOutside(window_);
        Kill(running_);
        KillNewProcesses(before_);
        Uninstall(folder_);
        RemoveUserData();
        desktop_.CheckAfter();
    }
    // Starts (again) and waits until the start-up has ended; the window may
    // be shown or hidden in the tray.
    void StartProgram() {
        if (window_) RemoveIconFromOutside(window_);
        Kill(running_);
        Running running = StartPathkite(program_, folder_);
        running_ = running.proc;
        window_ = running.window;
        controls_ = running.controls;
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(controls_.size(), static_cast<std::size_t>(options::kRowCount));
    }

    std::wstring folder_;
    WineDesktop desktop_;
    std::set<DWORD> before_;
    std::wstring program_;
    Proc running_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_;
};

class ShownProgramTest : public testing::Test {
protected:
    void StartShown(DWORD dpi = 96) {
        ASSERT_NO_FATAL_FAILURE(desktop_.CheckBefore());
        before_ = ProcessIds();
        dpi_ = dpi;
        if (dpi != 96) {
            ASSERT_TRUE(SetDpi(dpi));
        }
        // No defaults and no favourites: the start-up leaves the window on
        // the screen.
        RemoveProgramKey();
        RemoveUserData();
        MarkTrayHintShown();
        ASSERT_NO_FATAL_FAILURE(StartAgain());
    }
    // Ends the program if it runs and starts it again, shown, with the
    // settings the test has made since.
    void StartAgain() {
        if (window_) RemoveIconFromOutside(window_);
        Kill(program_);
        Running running = StartPathkite(BuiltProgram());
        program_ = running.proc;
        window_ = running.window;
        controls_ = running.controls;
        ASSERT_NE(window_, nullptr);
        // Shown at its start-up's step 4, which a first start in a new
        // prefix may not have reached when the program first looks idle.
        ASSERT_TRUE(WaitUntil([&] { return IsVisible(window_); }));
    }
    void TearDown() override {
        Xdotool(L"key Escape Escape");  // a menu left open
        RemoveIconFromOutside(window_);
        Kill(program_);
        KillNewProcesses(before_);
        RemoveProgramKey();
        RemoveUserData();
        if (dpi_ != 96) SetDpi(96);
        desktop_.CheckAfter();
    }

    WineDesktop desktop_;
    std::set<DWORD> before_;
    DWORD dpi_ = 96;
    Proc program_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_;
};

}  // namespace e2e
