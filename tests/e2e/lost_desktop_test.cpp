// The options window lost without the program's unloading it: destroyed
// from outside, or gone with Wine's desktop process. The program ends,
// giving up its single-instance lock, and a new start shows the icon again.

#include <gtest/gtest.h>

#include "installed_test.h"

namespace {

using namespace e2e;

const std::wstring kFolder = L"C:\\pathkite-lost";

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The options window of a process among a desktop's windows.
struct OptionsWindowOf {
    DWORD pid;
    HWND window = nullptr;
    static BOOL CALLBACK Look(HWND w, LPARAM self) {
        auto* find = reinterpret_cast<OptionsWindowOf*>(self);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == find->pid && TextOf(w) == L"Pathkite Options") find->window = w;
        return TRUE;
    }
};

class LostDesktop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(desktop_.CheckBefore());
        Uninstall(kFolder);
        RemoveUserData();
        MarkTrayHintShown();
        program_ = InstallProgram(kFolder);
    }
    void TearDown() override {
        Kill(running_);
        Uninstall(kFolder);
        RemoveUserData();
    }
    void StartProgram() {
        Running running = StartPathkite(program_, kFolder);
        running_ = running.proc;
        window_ = running.window;
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    }
    WineDesktop desktop_;
    std::wstring program_;
    Proc running_;
    HWND window_ = nullptr;
};

// What Windows sends a window it destroys, sent from outside (another
// process cannot destroy it): the program ends, its icon gone, and starts
// again.
TEST_F(LostDesktop, AWindowDestroyedWithoutTheProgramsAskingEndsIt) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const HWND lost = window_;
    SendMessageTimeoutW(lost, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    ASSERT_TRUE(WaitExit(running_, 10000)) << "the program runs on without its window";
    EXPECT_EQ(ExitCode(running_), 0u);
    EXPECT_FALSE(IconExists(lost));
    Kill(running_);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_TRUE(OpenTrayMenu(window_, running_.pid));
}

// Wine's desktop process ended as a crash ends it. The program runs on a
// desktop of its own, made for the test, so that the session's desktop, on
// which this test program and the next tests live, stays: Wine starts a
// desktop process for each desktop. The program ends, and a new start on
// the session's desktop shows its icon (which it would not while the first
// copy held the single-instance lock).
TEST_F(LostDesktop, ItsDesktopProcessKilledEndsTheProgramAndANewStartShowsTheIcon) {
    if (!UnderWine()) GTEST_SKIP() << "only Wine's desktop is a process of its own";
    HDESK desktop = CreateDesktopW(L"pathkite-lost", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(desktop, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = const_cast<wchar_t*>(L"WinSta0\\pathkite-lost");
    std::wstring line = L"\"" + program_ + L"\"";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(program_.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               kFolder.c_str(), &startup, &info));
    CloseHandle(info.hThread);
    running_ = Proc{info.dwProcessId, info.hProcess};
    // Its options window on that desktop, and the start-up ended.
    OptionsWindowOf find{info.dwProcessId};
    ASSERT_TRUE(WaitUntil(
        [&] {
            EnumDesktopWindows(desktop, &OptionsWindowOf::Look, reinterpret_cast<LPARAM>(&find));
            return find.window != nullptr;
        },
        20000));
    WaitForInputIdle(info.hProcess, 10000);
    // That desktop's process: the one of the desktop window, the parent of
    // every top-level window on it.
    DWORD owner = 0;
    GetWindowThreadProcessId(GetAncestor(find.window, GA_PARENT), &owner);
    DWORD ours = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &ours);
    ASSERT_NE(owner, 0u);
    ASSERT_NE(owner, ours) << "the test's desktop has the same process";
    HANDLE desktopProcess = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, owner);
    ASSERT_NE(desktopProcess, nullptr);
    ASSERT_TRUE(TerminateProcess(desktopProcess, 1));
    WaitForSingleObject(desktopProcess, 10000);
    CloseHandle(desktopProcess);

    EXPECT_TRUE(WaitExit(running_, 10000)) << "the program runs on with its desktop gone";
    EXPECT_EQ(ExitCode(running_), 0u);
    Kill(running_);
    CloseDesktop(desktop);

    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_TRUE(OpenTrayMenu(window_, running_.pid));
}

}  // namespace
