// The command line on the real program: each request handed to a running
// copy, and each done by a program that starts with it; the exit codes, the
// exact Explorer line, and that one copy is left.

#include <gtest/gtest.h>

#include "installed_test.h"
#include "rows.h"

#include <shellapi.h>

namespace {

using namespace e2e;

const std::wstring kFolder = L"C:\\pathkite";
const std::wstring kFile = L"C:\\pathkite\\pathkite.dat";
const std::wstring kCyrillic = L"\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B";  // Документы
const std::wstring kCyrillicUpper = L"\u0414\u041E\u041A\u0423\u041C\u0415\u041D\u0422\u042B";
const std::wstring kWorkLine = L"\"C:\\windows\\explorer.exe\" /n,/root,C:\\windows";
const std::wstring kCyrillicLine = L"\"C:\\windows\\explorer.exe\" /e,C:\\windows\\system32";

using namespace options;

HWND ChildWithText(HWND parent, const std::wstring& text) {
    for (HWND child : ChildrenInZOrder(parent))
        if (TextOf(child) == text) return child;
    return nullptr;
}

void PutSlot(int slot, const std::wstring& name, const std::wstring& path) {
    const std::wstring digit(1, static_cast<wchar_t>(L'0' + slot));
    WriteRegText(HKEY_CURRENT_USER, kUserKey, L" " + digit + L"name", name);
    WriteRegText(HKEY_CURRENT_USER, kUserKey, L" " + digit + L"path", path);
    WriteRegText(HKEY_CURRENT_USER, kUserKey, L" " + digit + L"dat", L"1");
    WriteRegText(HKEY_CURRENT_USER, kUserKey, L" " + digit + L"new", L"False");
    WriteRegText(HKEY_CURRENT_USER, kUserKey, L" " + digit + L"state", L"Open");
}

class CommandLine : public InstalledProgramTest {
protected:
    CommandLine() : InstalledProgramTest(kFolder) {}
    void SetUp() override {
        InstalledProgramTest::SetUp();
        // With defaults restored and free slots, a start goes to the tray.
        ASSERT_TRUE(PutFile(kFile, "\"C:\\windows\",0,0,#FALSE#,#FALSE#,\"1\"\r\n"));
        PutSlot(0, L"Work", L"C:\\windows\\explorer.exe /n,/root,C:\\windows");
        PutSlot(1, kCyrillic, L"C:\\windows\\explorer.exe /e,C:\\windows\\system32");
    }
    void TearDown() override {
        for (Proc& p : started_) Kill(p);
        InstalledProgramTest::TearDown();
    }
    // pathkite.exe started with arguments, as a shortcut or a script starts it.
    // The running copy's name prompt, opened as a user opens it: Options
    // from the tray menu, then a real click on Save as Favorite.
    void OpenNamePrompt(HWND& prompt) {
        ASSERT_TRUE(ShowOptionsFromTray(window_, running_.pid));
        ASSERT_TRUE(ClickAtMiddle(controls_[kSaveFavorite]));
        prompt = WaitForTopWindow(L"Save to Favorites", running_.pid, 10000);
        ASSERT_NE(prompt, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsVisible(prompt); }));
    }
    // Closes it as a user does, with a real click on its Cancel.
    void CancelNamePrompt(HWND prompt) { ASSERT_TRUE(ClickAtMiddle(ChildWithText(prompt, L"Cancel"))); }
    Proc StartWith(const std::wstring& arguments) {
        started_.push_back(Start(program_, folder_, arguments));
        return started_.back();
    }
    // Its exit code, once it has ended by itself; STILL_ACTIVE if it did not.
    DWORD Run(const std::wstring& arguments) {
        const Proc p = StartWith(arguments);
        if (!WaitExit(p, 20000)) return STILL_ACTIVE;
        return ExitCode(p);
    }
    // The program's processes started since the test began.
    size_t Copies() { return NewProcesses(before_, L"pathkite.exe").size(); }
    // The one explorer.exe started since `ids`: its command line.
    std::wstring StartedExplorer(const std::set<DWORD>& ids) {
        const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
        if (started.size() != 1) return L"<" + std::to_wstring(started.size()) + L" started>";
        return started[0].commandLine;
    }
    // A message box a process shows: its text, and it is closed.
    std::wstring TakeMessage(DWORD pid) {
        HWND box = WaitForMessageBox(pid, 15000);
        if (!box) return L"<no message>";
        const std::wstring text = MessageBoxText(box);
        CloseMessageBox(box);
        return text;
    }
    // A program started with a request, that stays: its options window,
    // once its start-up and the request are done.
    HWND StartedCopyWindow(Proc& p) {
        HWND window = WaitForTopWindow(L"Pathkite Options", p.pid, 20000);
        if (!window) return nullptr;
        WaitUntil([&] { return ChildrenInZOrder(window).size() == 15; }, 20000);
        WaitForInputIdle(p.handle, 10000);
        // The teardown ends it and removes its icon.
        running_ = p;
        started_.pop_back();
        window_ = window;
        return window;
    }

    std::vector<Proc> started_;
};

TEST_F(CommandLine, OpenByNameInAnyCaseAndByPlaceWithACopyRunning) {
    StartProgram();
    const struct {
        std::wstring arguments, line;
    } cases[] = {
        {L"/open work", kWorkLine},
        {L"/OPEN \"" + kCyrillicUpper + L"\"", kCyrillicLine},
        {L"-open 2", kCyrillicLine},
    };
    for (const auto& c : cases) {
        const auto ids = ProcessIds();
        EXPECT_EQ(Run(c.arguments), 0u) << c.arguments;
        EXPECT_EQ(StartedExplorer(ids), c.line) << c.arguments;
    }
    EXPECT_EQ(ExitCode(running_), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(Copies(), 1u);
}

TEST_F(CommandLine, AnUnknownNameIsOneAndTheRunningCopyTellsIt) {
    StartProgram();
    const auto ids = ProcessIds();
    // The new process has ended while the copy's message is still open.
    EXPECT_EQ(Run(L"/open \"No such place\""), 1u);
    EXPECT_EQ(TakeMessage(running_.pid), L"There is no favorite named \"No such place\".");
    EXPECT_TRUE(NewProcesses(ids, L"explorer.exe").empty());
    EXPECT_EQ(ExitCode(running_), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(Copies(), 1u);
}

TEST_F(CommandLine, LaunchAndOptionsWithACopyRunningDoWhatTheTrayDoes) {
    StartProgram();
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(window_); }));
    // The line the icon's click starts, with the same options.
    auto ids = ProcessIds();
    PostTrayNotify4(window_, NIN_SELECT);
    const std::wstring clicked = StartedExplorer(ids);
    ASSERT_EQ(clicked.find(L'<'), std::wstring::npos) << clicked;
    ids = ProcessIds();
    EXPECT_EQ(Run(L"/launch"), 0u);
    EXPECT_EQ(StartedExplorer(ids), clicked);

    EXPECT_EQ(Run(L"/Options"), 0u);
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(window_); }));
    EXPECT_FALSE(IsIconic(window_));
    EXPECT_EQ(ExitCode(running_), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(Copies(), 1u);
}

TEST_F(CommandLine, ExitWithACopyRunningEndsItBeforeItComesBack) {
    StartProgram();
    ASSERT_TRUE(IconExists(window_));
    EXPECT_EQ(Run(L"/exit"), 0u);
    // Ended already when /exit came back, its icon gone with it.
    EXPECT_EQ(ExitCode(running_), 0u);
    EXPECT_FALSE(IconExists(window_));
    EXPECT_EQ(Copies(), 0u);
    // A start right after it is the one copy: it shows its window.
    Kill(running_);
    window_ = nullptr;
    Proc again = StartWith(L"/options");
    HWND window = StartedCopyWindow(again);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(window); }));
    EXPECT_EQ(Copies(), 1u);
}

TEST_F(CommandLine, HelpAndAnUnknownRequestStartNothingAndAskNothing) {
    const struct {
        std::wstring arguments, shown;
        DWORD code;
    } cases[] = {
        {L"/?", L"/open NAME", 0},
        {L"/HELP", L"/open NAME", 0},
        {L"/frobnicate", L"/frobnicate", 2},
        {L"/open", L"/open NAME", 2},
        {L"/launch now", L"/launch now", 2},
    };
    for (bool copyRunning : {false, true}) {
        if (copyRunning) StartProgram();
        for (const auto& c : cases) {
            const auto ids = ProcessIds();
            const Proc p = StartWith(c.arguments);
            const std::wstring text = TakeMessage(p.pid);
            EXPECT_NE(text.find(c.shown), std::wstring::npos) << c.arguments << ": " << text;
            ASSERT_TRUE(WaitExit(p, 10000)) << c.arguments;
            EXPECT_EQ(ExitCode(p), c.code) << c.arguments;
            // It showed no window of the program's, and started nothing.
            EXPECT_EQ(FindTopWindow(L"Pathkite Options", p.pid), nullptr);
            EXPECT_TRUE(NewProcesses(ids, L"explorer.exe").empty()) << c.arguments;
        }
        EXPECT_EQ(Copies(), copyRunning ? 1u : 0u);
    }
}

TEST_F(CommandLine, WithNoCopyRunningOpenStartsTheProgramWhichDoesItAndStays) {
    const auto ids = ProcessIds();
    Proc p = StartWith(L"/open \"" + kCyrillic + L"\"");
    EXPECT_EQ(StartedExplorer(ids), kCyrillicLine);
    HWND window = StartedCopyWindow(p);
    ASSERT_NE(window, nullptr);
    // In the tray, as its start-up decided, and running on.
    EXPECT_TRUE(WaitUntil([&] { return IconExists(window); }));
    EXPECT_FALSE(IsVisible(window));
    EXPECT_EQ(ExitCode(running_), static_cast<DWORD>(STILL_ACTIVE));
    // Now it is the copy that takes requests.
    const auto again = ProcessIds();
    EXPECT_EQ(Run(L"/open 1"), 0u);
    EXPECT_EQ(StartedExplorer(again), kWorkLine);
    EXPECT_EQ(Copies(), 1u);
}

TEST_F(CommandLine, WithNoCopyRunningAnUnknownNameIsToldByTheProgramThatStarts) {
    Proc p = StartWith(L"/open Nowhere");
    EXPECT_EQ(TakeMessage(p.pid), L"There is no favorite named \"Nowhere\".");
    ASSERT_NE(StartedCopyWindow(p), nullptr);
    EXPECT_EQ(ExitCode(running_), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(Copies(), 1u);
}

TEST_F(CommandLine, WithNoCopyRunningLaunchAndOptionsStartTheProgramWhichDoesThem) {
    auto ids = ProcessIds();
    Proc launched = StartWith(L"/launch");
    const std::wstring line = StartedExplorer(ids);
    ASSERT_NE(StartedCopyWindow(launched), nullptr);
    EXPECT_EQ(ExitCode(running_), static_cast<DWORD>(STILL_ACTIVE));
    // The same line as the icon's click.
    ids = ProcessIds();
    PostTrayNotify4(window_, NIN_SELECT);
    EXPECT_EQ(StartedExplorer(ids), line);
    RemoveIconFromOutside(window_);
    Kill(running_);
    window_ = nullptr;

    // Without the request this start would go to the tray.
    Proc options = StartWith(L"/options");
    HWND window = StartedCopyWindow(options);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(window); }));
    EXPECT_EQ(ExitCode(running_), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(Copies(), 1u);
}

TEST_F(CommandLine, WithNoCopyRunningExitEndsAtOnceAndStartsNothing) {
    const auto ids = ProcessIds();
    EXPECT_EQ(Run(L"/exit"), 0u);
    EXPECT_EQ(Copies(), 0u);
    EXPECT_TRUE(NewProcesses(ids, L"").empty());
}

// While the running copy shows the name prompt, opened by a real click on
// its button, a request waits: it is done once the prompt closes, within
// the sender's ten seconds; left open longer, the sender gives up with 3
// and the copy drops the request.
TEST_F(CommandLine, ARequestWhileThePromptIsOpenIsDoneWhenItCloses) {
    StartProgram();
    HWND prompt = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenNamePrompt(prompt));
    const auto ids = ProcessIds();
    const Proc sender = StartWith(L"/open Work");
    // The copy has the request when the sender waits for its answer; it
    // starts nothing while the prompt is open.
    ASSERT_TRUE(WaitUntil([&] { return FindWindowExW(HWND_MESSAGE, nullptr, L"Pathkite.Reply", nullptr) != nullptr; }));
    EXPECT_TRUE(NewProcesses(ids, L"explorer.exe").empty());
    EXPECT_EQ(ExitCode(sender), static_cast<DWORD>(STILL_ACTIVE));
    CancelNamePrompt(prompt);
    ASSERT_TRUE(WaitExit(sender, 15000));
    EXPECT_EQ(ExitCode(sender), 0u);
    EXPECT_EQ(StartedExplorer(ids), kWorkLine);
    EXPECT_EQ(Copies(), 1u);
}

TEST_F(CommandLine, ARequestThePromptHoldsPastTenSecondsEndsWithThreeAndIsDropped) {
    StartProgram();
    HWND prompt = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenNamePrompt(prompt));
    const auto ids = ProcessIds();
    const Proc sender = StartWith(L"/open Work");
    // The sender's own message, after its ten seconds.
    const std::wstring text = TakeMessage(sender.pid);
    EXPECT_NE(text.find(L"did not answer within 10 seconds"), std::wstring::npos) << text;
    ASSERT_TRUE(WaitExit(sender, 10000));
    EXPECT_EQ(ExitCode(sender), 3u);
    CancelNamePrompt(prompt);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(prompt); }));
    // The next request is done, and it alone: the dropped one, ahead of it
    // in the queue, started nothing.
    EXPECT_EQ(Run(L"/open 2"), 0u);
    EXPECT_EQ(StartedExplorer(ids), kCyrillicLine);
    EXPECT_EQ(Copies(), 1u);
}

// Fifty scripts or shortcuts at once against a running copy: every request
// is taken (a full inbox answers busy and its sender sends again), done and
// answered, and one Explorer starts for each.
TEST_F(CommandLine, FiftyRequestsStartedAtOnceAreAllDoneAndAnswered) {
    StartProgram();
    const auto ids = ProcessIds();
    constexpr std::size_t kRequests = 50;
    std::vector<Proc> senders;
    for (std::size_t n = 0; n < kRequests; ++n) senders.push_back(StartWith(L"/open Work"));
    std::size_t done = 0;
    for (const Proc& sender : senders) {
        ASSERT_TRUE(WaitExit(sender, 60000));
        if (ExitCode(sender) == 0) ++done;
    }
    EXPECT_EQ(done, kRequests);
    const auto started = WaitForNewProcesses(ids, L"explorer.exe", kRequests, 60000);
    EXPECT_EQ(started.size(), kRequests);
    for (const auto& explorer : started) EXPECT_EQ(explorer.commandLine, kWorkLine);
    EXPECT_EQ(Copies(), 1u);
}

}  // namespace
