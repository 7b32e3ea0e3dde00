#pragma once
// Fixtures for tests of the real program.
// - InstalledProgramTest: pathkite.exe installed into a folder of the prefix
//   and started from there, as its shortcut starts it. The program, whatever
//   it started, the installation and the user's own data are gone after each
//   test.
// - ShownProgramTest: the built program started at a DPI, with every
//   favourite place used so that its start-up leaves the window on the
//   screen. The program, whatever it started and the favourites are gone
//   after each test, and the DPI is 96 again.

#include <gtest/gtest.h>

#include "harness.h"
#include "installed.h"

namespace e2e {

class InstalledProgramTest : public testing::Test {
protected:
    explicit InstalledProgramTest(std::wstring folder) : folder_(std::move(folder)) {}
    void SetUp() override {
        before_ = ProcessIds();
        Uninstall(folder_);
        RemoveUserData();
        program_ = InstallProgram(folder_);
    }
    void TearDown() override {
        Xdotool(L"key Escape Escape");  // a menu left open
        RemoveIconFromOutside(window_);
        Kill(running_);
        KillNewProcesses(before_);
        Uninstall(folder_);
        RemoveUserData();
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
        ASSERT_EQ(controls_.size(), 15u);
    }

    std::wstring folder_;
    std::set<DWORD> before_;
    std::wstring program_;
    Proc running_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_;
};

class ShownProgramTest : public testing::Test {
protected:
    void StartShown(DWORD dpi = 96) {
        before_ = ProcessIds();
        dpi_ = dpi;
        if (dpi != 96) {
            ASSERT_TRUE(SetDpi(dpi));
        }
        UseAllFavoriteSlots();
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
        if (dpi_ != 96) SetDpi(96);
    }

    std::set<DWORD> before_;
    DWORD dpi_ = 96;
    Proc program_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_;
};

}  // namespace e2e
