// One copy of the program, whatever integrity level it runs at, and its
// end: what a new process finds while a copy runs, /exit coming back once
// the copy has ended, and an end that lets go of the instance lock and the
// mailbox at once, even while a worker's thread is stuck.

#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "app/commands.h"
#include "platform/headless/headless.h"
#include "request/hand_off.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

constexpr wchar_t kSlow[] = L"C:\\WINDOWS\\Slow";
const std::wstring kWorkLine = L"\"C:\\WINDOWS\\explorer.exe\" /n,/root,C:\\WINDOWS";

// A machine with a copy of the program running on it, a favourite "Work"
// stored, and a folder that stops answering when told.
struct RunningCopy {
    RunningCopy() {
        machine.disk.AddFolder(kSlow);
        const auto set = [&](const wchar_t* suffix, const std::wstring& text) {
            machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(0, suffix), platform::kRegSz,
                                 text);
        };
        set(L"name", L"Work");
        set(L"path", L"C:\\WINDOWS\\explorer.exe /n,/root,C:\\WINDOWS");
        set(L"dat", L"1");
        set(L"new", L"False");
        set(L"state", L"Open");
        app.Start();
    }
    std::vector<std::wstring> Started() const {
        std::vector<std::wstring> lines;
        for (const auto& started : machine.processes.started) lines.push_back(started.commandLine);
        return lines;
    }
    headless::HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST(OneCopy, ACopyHoldingTheLockAtAnotherIntegrityLevelIsTheRunningCopy) {
    // The lock there, or one this process may not even open (an elevated
    // copy's, for a start at medium integrity): either way a copy runs.
    for (const std::uint32_t answer : {platform::kErrorAlreadyExists, platform::kErrorAccessDenied}) {
        SCOPED_TRACE(answer);
        RunningCopy copy;
        ASSERT_TRUE(copy.machine.instance.held);
        copy.machine.instance.answer = answer;
        // A request is handed to it, and done there.
        EXPECT_EQ(HandedToTheRunningCopy(copy.machine.os, {RequestKind::Open, L"work"}), kExitDone);
        EXPECT_EQ(copy.Started(), std::vector<std::wstring>{kWorkLine});
        EXPECT_EQ(copy.machine.copies.sent.size(), 1u);
        // A plain start ends at once, showing nothing and adding no icon.
        EXPECT_EQ(HandedToTheRunningCopy(copy.machine.os, {}), std::nullopt);
        copy.machine.tray.calls.clear();
        Program second{copy.machine.os};
        App again{second};
        EXPECT_TRUE(headless::EndsProgram([&] { again.Start(); }));
        EXPECT_FALSE(again.options.IsVisible());
        EXPECT_TRUE(copy.machine.tray.calls.empty());
    }
    // With none running, /exit has nothing to end and asks nobody.
    RunningCopy alone;
    alone.machine.instance.answer = 0;
    EXPECT_EQ(HandedToTheRunningCopy(alone.machine.os, {RequestKind::Exit, L""}), kExitDone);
    EXPECT_TRUE(alone.machine.copies.sent.empty());
    EXPECT_FALSE(alone.machine.lifetime.ended);
}

TEST(OneCopy, ExitComesBackOnceTheCopyHasEndedWithinTheHandOffsTenSeconds) {
    const struct {
        const char* what;
        bool processStays;     // a thread of the copy stays stuck in a call
        bool processRefused;   // the system will not open the copy's process
        unsigned searches;     // looks for a mailbox not yet made
        int code;
        unsigned spent;        // the sender's time, from its first look
    } cases[] = {
        {"the copy ends", false, false, 0, kExitDone, 0},
        {"the copy's process stays", true, false, 0, kExitNoAnswer, kHandOffMilliseconds},
        {"it stays, after four seconds looking for the mailbox", true, false, 4000 / kMailboxRetryMilliseconds,
         kExitNoAnswer, kHandOffMilliseconds},
        {"its process cannot be opened: its mailbox tells", false, true, 0, kExitDone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunningCopy copy;
        auto& copies = copy.machine.copies;
        copies.copyProcessStays = c.processStays;
        copies.processRefused = c.processRefused;
        copies.searchesBeforeMailbox = static_cast<int>(c.searches);
        const std::uint32_t start = copy.machine.clock.now;
        EXPECT_EQ(HandOff(copies, copy.machine.clock, copy.machine.ui, Syntaxes(), {RequestKind::Exit, L""}), c.code);
        EXPECT_EQ(copy.machine.clock.now - start, c.spent);
        EXPECT_TRUE(copies.copyEnded);
        EXPECT_TRUE(copies.processHandles.empty());
        if (c.code == kExitNoAnswer) {
            ASSERT_EQ(copy.machine.ui.messages.size(), 1u);
            EXPECT_NE(copy.machine.ui.messages[0].text.find(L"had not ended within 10 seconds"), std::wstring::npos);
        } else {
            EXPECT_TRUE(copy.machine.ui.messages.empty());
        }
    }
}

TEST(OneCopy, EveryEndLetsGoOfTheLockAndTheMailboxWhileAWorkerNeverAnswers) {
    const struct {
        const char* what;
        void (*end)(RunningCopy&);
    } ways[] = {
        {"the options window's Exit", [](RunningCopy& c) { c.app.options.exitButton.Click(); }},
        {"the tray menu's Exit", [](RunningCopy& c) { c.app.MenuItemOf(RequestKind::Exit).Click(); }},
        {"the window lost", [](RunningCopy& c) { c.app.options.SystemDestroyed(); }},
        // The copy ends within the hand-off; its process stays, held by the thread.
        {"/exit", [](RunningCopy& c) {
             c.machine.copies.copyProcessStays = true;
             EXPECT_EQ(HandOff(c.machine.copies, c.machine.clock, c.machine.ui, Syntaxes(), {RequestKind::Exit, L""}),
                       kExitNoAnswer);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        RunningCopy copy;
        // The folder list asks a share that never answers.
        copy.machine.disk.unanswering = {kSlow};
        const auto& rows = copy.app.options.folderList.Entries();
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (rows[row].fullPath == kSlow) copy.app.options.folderList.UserOpen(static_cast<int>(row));
        ASSERT_EQ(copy.machine.workers.HeldCount(), 1u);
        ASSERT_TRUE(copy.machine.instance.held);
        ASSERT_NE(copy.machine.copies.FindMailbox(), 0u);
        headless::EndsProgram([&] { way.end(copy); });
        EXPECT_TRUE(copy.machine.lifetime.ended);
        // The question is still out; the lock, the mailbox and the icon are gone.
        EXPECT_EQ(copy.machine.workers.HeldCount(), 1u);
        EXPECT_FALSE(copy.machine.instance.held);
        EXPECT_EQ(copy.machine.copies.FindMailbox(), 0u);
        EXPECT_FALSE(copy.machine.copies.IsWindow(copy.machine.copies.mailbox));
        ASSERT_FALSE(copy.machine.tray.calls.empty());
        EXPECT_EQ(copy.machine.tray.calls.back().message, platform::kNimDelete);
    }
}

}  // namespace
}  // namespace pk
