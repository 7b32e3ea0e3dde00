#pragma once
// A test of pathkite.exe installed into a folder of the prefix and started
// from there, as its shortcut starts it. The program, whatever it started,
// the installation and the user's own data are gone after each test.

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
        Kill(running_);
        KillNewProcesses(before_);
        Uninstall(folder_);
        RemoveUserData();
    }
    // Starts (again) and waits until the start-up has ended; the window may
    // be shown or hidden in the tray.
    void StartProgram() {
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

}  // namespace e2e
