// A drive or share that is slow to answer, or never does: the window reads
// the folder list, the drive labels and a launch's folder off its thread,
// keeps answering the user meanwhile, and gives up at its bounds. The
// headless workers hold every question about C:\WINDOWS\Slow or drive E:
// while they are `unanswering`, until a test lets them answer; the window's
// timers stand for the clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/app.h"
#include "app/commands.h"
#include "dialogs/launch_messages.h"
#include "launch/waits.h"
#include "platform/headless/headless.h"
#include "request/request_wire.h"
#include "storage/favorites.h"

namespace pk {
namespace {

constexpr wchar_t kSlow[] = L"C:\\WINDOWS\\Slow";
constexpr wchar_t kUserFile[] = L"C:\\Users\\user\\AppData\\Roaming\\Pathkite\\pathkite.dat";

class Waits : public testing::Test {
protected:
    Waits() {
        machine.disk.AddDrive(L"e:", L"SLOW", true, platform::FileSystem::kDriveRemote);
        machine.disk.AddFolder(L"E:\\Films");
        machine.disk.AddFolder(kSlow);
        machine.disk.AddFolder(L"C:\\WINDOWS\\Work");
    }
    void Start() { app.options.Show(); }
    // The share stops answering: every question about it is held.
    void Hang() { machine.disk.unanswering = {kSlow, L"E:\\"}; }
    // It answers again, and the questions held come back late.
    void AnswerLate() {
        machine.disk.unanswering.clear();
        machine.workers.AnswerAll();
    }
    std::map<unsigned, unsigned> Timers() const {
        auto it = machine.ui.timers.find(app.options.hWnd());
        return it == machine.ui.timers.end() ? std::map<unsigned, unsigned>{} : it->second;
    }
    // The clock passes: each running timer of the options window that is
    // due within `milliseconds` fires once, the earliest first.
    void Pass(unsigned milliseconds) {
        std::vector<std::pair<unsigned, unsigned>> due;
        for (const auto& [id, period] : Timers())
            if (period <= milliseconds) due.push_back({period, id});
        std::sort(due.begin(), due.end());
        for (const auto& [period, id] : due)
            if (Timers().count(id)) app.options.SystemTimer(id);
    }
    int RowOf(const std::wstring& folder) const {
        const auto& entries = app.options.folderList.Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].fullPath == folder) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::wstring> Rows() const {
        std::vector<std::wstring> rows;
        for (const auto& entry : app.options.folderList.Entries()) rows.push_back(entry.name);
        return rows;
    }
    bool Working() const { return machine.ui.working.count(app.options.hWnd()) > 0; }
    std::size_t Launches() const { return machine.processes.started.size() + machine.shell.requests.size(); }
    void RightClickIcon() { machine.tray.Click(app.options, true); }

    headless::HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(Waits, AFolderThatDoesNotAnswerSaysItWaitsKeepsTheTrayAnsweringAndIsGivenUpAfterTwoSeconds) {
    Start();
    Hang();
    const auto before = Rows();
    app.options.folderList.UserOpen(RowOf(kSlow));
    // The row says it waits, the pointer shows the program at work, and the
    // list stays on the folder it showed.
    EXPECT_EQ(app.options.folderList.Entries()[RowOf(kSlow)].name, std::wstring(L"Slow") + kWaitingNote);
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
    EXPECT_TRUE(Working());
    EXPECT_EQ(Timers().size(), 1u);
    // The tray menu opens meanwhile.
    RightClickIcon();
    EXPECT_EQ(machine.ui.popups.size(), 1u);

    Pass(kAnswerMilliseconds);
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_EQ(machine.ui.messages[0].text,
              L"The folder C:\\WINDOWS\\Slow cannot be opened.\n\n"
              L"Its drive or network share did not answer within 2 seconds.");
    EXPECT_EQ(Rows(), before);
    EXPECT_FALSE(Working());
    EXPECT_TRUE(Timers().empty());

    // Its answer, come late, is dropped.
    AnswerLate();
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(machine.ui.messages.size(), 1u);
}

TEST_F(Waits, AnAnswerWithinTheBoundOpensTheFolderAndOneNoLongerWantedIsDropped) {
    Start();
    Hang();
    app.options.folderList.UserOpen(RowOf(kSlow));
    AnswerLate();
    EXPECT_EQ(app.options.folderList.Path(), kSlow);
    EXPECT_FALSE(Working());
    EXPECT_TRUE(Timers().empty());

    // While one folder waits the user opens another, which answers: the
    // first one's answer no longer counts.
    app.options.folderList.UserOpen(RowOf(L"C:\\WINDOWS"));
    Hang();
    app.options.folderList.UserOpen(RowOf(kSlow));
    app.options.folderList.UserOpen(RowOf(L"C:\\WINDOWS\\Work"));
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS\\Work");
    EXPECT_FALSE(Working());
    AnswerLate();
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS\\Work");
    // Both still out: the answer of the one given up comes first.
    Hang();
    app.options.folderList.UserOpen(RowOf(L"C:\\WINDOWS"));
    app.options.folderList.UserOpen(RowOf(kSlow));
    app.options.driveList.UserSelect(1);
    ASSERT_EQ(machine.workers.HeldCount(), 2u);
    machine.disk.unanswering.clear();
    machine.workers.Answer(0);
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
    EXPECT_TRUE(Working());
    machine.workers.Answer(0);
    EXPECT_EQ(app.options.folderList.Path(), L"E:\\");
    EXPECT_FALSE(Working());
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(Waits, ADriveChosenThatDoesNotAnswerIsToldAndTheListsGoBack) {
    Start();
    Hang();
    app.options.driveList.UserSelect(1);
    EXPECT_EQ(app.options.folderList.Entries().back().name, std::wstring(L"E:\\") + kWaitingNote);
    EXPECT_TRUE(Working());
    Pass(kAnswerMilliseconds);
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_EQ(machine.ui.messages[0].text,
              L"Drive E: is not ready.\n\nIts drive or network share did not answer within 2 seconds.");
    EXPECT_EQ(app.options.driveList.Drive(), L"c:");
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
    EXPECT_EQ(RowOf(L"E:\\"), -1);
    AnswerLate();
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
}

TEST_F(Waits, TheDrivesAreListedAtOnceAndEachLabelAsItComes) {
    Hang();
    Start();
    EXPECT_EQ(app.options.driveList.Items(), (std::vector<std::wstring>{L"c: [SYSTEM]", L"e:"}));
    AnswerLate();
    EXPECT_EQ(app.options.driveList.Items(), (std::vector<std::wstring>{L"c: [SYSTEM]", L"e: [SLOW]"}));
    // A label asked before the list was made again is dropped: the list
    // keeps the label its own question read.
    app.options.Unload();
    Hang();
    app.options.Show();
    ASSERT_EQ(machine.workers.HeldCount(), 1u);
    app.options.Unload();
    machine.disk.unanswering.clear();
    machine.disk.AddDrive(L"e:", L"OTHER", true, platform::FileSystem::kDriveRemote);
    app.options.Show();
    machine.disk.AddDrive(L"e:", L"STALE", true, platform::FileSystem::kDriveRemote);
    machine.workers.AnswerAll();
    EXPECT_EQ(app.options.driveList.Items(), (std::vector<std::wstring>{L"c: [SYSTEM]", L"e: [OTHER]"}));
}

// A fixed drive of the machine's own is asked its label on the window's
// thread, with no question aside; a removable, optical or network drive
// that does not answer never is.
TEST(DriveLabels, OnlyAFixedDrivesIsReadAtOnceAndNoOtherHoldsTheWindow) {
    using FS = platform::FileSystem;
    for (const std::uint32_t type : {FS::kDriveRemovable, FS::kDriveCdRom, FS::kDriveRemote, FS::kDriveFixed}) {
        headless::HeadlessPlatform machine;
        machine.disk.AddDrive(L"d:", L"DATA");
        machine.disk.AddDrive(L"e:", L"SLOW", true, type);
        machine.disk.unanswering = {L"E:\\"};
        Program program{machine.os};
        App app{program};
        app.options.Show();
        const bool fixed = type == FS::kDriveFixed;
        EXPECT_EQ(app.options.driveList.Items(),
                  (std::vector<std::wstring>{L"c: [SYSTEM]", L"d: [DATA]", fixed ? L"e: [SLOW]" : L"e:"}))
            << type;
        // The fixed drives were read without a question aside.
        EXPECT_EQ(machine.workers.asked, fixed ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"E:\\"})
            << type;
        EXPECT_EQ(machine.disk.heldTheWindow.empty(), !fixed) << type;
        machine.disk.unanswering.clear();
        machine.workers.AnswerAll();
        EXPECT_EQ(app.options.driveList.Items().back(), L"e: [SLOW]") << type;
    }
}

TEST_F(Waits, ALaunchWaitsWithAWindowOfItsOwnAndStartsExplorerWhenTheFolderAnswers) {
    Start();
    ASSERT_TRUE(app.options.folderList.SetPath(kSlow));
    Hang();
    app.options.launchButton.Click();
    EXPECT_EQ(Launches(), 0u);
    EXPECT_FALSE(app.launchWait.IsLoaded());
    Pass(kAnswerMilliseconds);
    // Not refused at two seconds: the waiting window names the folder.
    ASSERT_TRUE(app.launchWait.IsVisible());
    EXPECT_NE(app.launchWait.waitLabel.Caption().find(kSlow), std::wstring::npos);
    EXPECT_TRUE(machine.ui.messages.empty());
    RightClickIcon();
    EXPECT_EQ(machine.ui.popups.size(), 1u);
    // A second launch of the same folder starts nothing new.
    app.options.launchButton.Click();
    machine.tray.Click(app.options, false);
    EXPECT_EQ(machine.workers.HeldCount(), 1u);

    AnswerLate();
    EXPECT_EQ(Launches(), 1u);
    EXPECT_FALSE(app.launchWait.IsLoaded());
    EXPECT_TRUE(Timers().empty());
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(Waits, ALaunchCancelledStartsNothingThenOrLater) {
    const struct {
        const char* how;
        std::function<void(LaunchWaitWindow&, headless::HeadlessUi&)> cancel;
    } cases[] = {
        {"Cancel", [](LaunchWaitWindow& w, headless::HeadlessUi& ui) { EXPECT_TRUE(ui.UserClick(w.cancelButton)); }},
        {"Escape", [](LaunchWaitWindow& w, headless::HeadlessUi&) { w.PressEscape(); }},
        {"Enter", [](LaunchWaitWindow& w, headless::HeadlessUi&) { w.PressEnter(nullptr); }},
        {"the close box", [](LaunchWaitWindow& w, headless::HeadlessUi&) { w.SystemClose(); }},
    };
    Start();
    ASSERT_TRUE(app.options.folderList.SetPath(kSlow));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Hang();
        app.options.launchButton.Click();
        Pass(kAnswerMilliseconds);
        ASSERT_TRUE(app.launchWait.IsLoaded());
        c.cancel(app.launchWait, machine.ui);
        EXPECT_FALSE(app.launchWait.IsLoaded());
        EXPECT_TRUE(Timers().empty());
        AnswerLate();
        EXPECT_EQ(Launches(), 0u);
        EXPECT_TRUE(machine.ui.messages.empty());
    }
}

TEST_F(Waits, AFolderThatNeverAnswersIsToldOnceAfterThirtySeconds) {
    Start();
    ASSERT_TRUE(app.options.folderList.SetPath(kSlow));
    Hang();
    app.options.launchButton.Click();
    Pass(kLaunchWaitMilliseconds);
    EXPECT_FALSE(app.launchWait.IsLoaded());
    EXPECT_TRUE(Timers().empty());
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_EQ(machine.ui.messages[0].text,
              L"Explorer was not started, because this folder cannot be opened:\n\nC:\\WINDOWS\\Slow\n\n"
              L"Its drive or network share did not answer within 30 seconds.");
    AnswerLate();
    EXPECT_EQ(Launches(), 0u);
    EXPECT_EQ(machine.ui.messages.size(), 1u);
}

// A request's launch whose folder is slow: the sender hears the outcome
// once it is known, and a launch nobody waits for any more is neither
// started nor told, whether its folder answers late or never.
TEST_F(Waits, ARequestIsAnsweredWhenItsLaunchIsDoneOrNotAndALaunchNobodyWaitsForIsNotTold) {
    const struct {
        const char* what;
        bool senderGivesUp;
        // What happens while the launch waits.
        std::function<void()> then;
        bool launched;
        std::optional<int> code;  // the reply; none when none is posted
    } cases[] = {
        {"the folder answers", false, [this] { AnswerLate(); }, true, kExitDone},
        {"the sender gave up, the folder answers", true, [this] { AnswerLate(); }, false, std::nullopt},
        {"the sender gave up, the folder never answers", true, [this] { Pass(kLaunchWaitMilliseconds); }, false,
         std::nullopt},
        {"cancelled", false,
         [this] {
             Pass(kAnswerMilliseconds);
             ASSERT_TRUE(machine.ui.UserClick(app.launchWait.cancelButton));
             AnswerLate();
         },
         false, kExitNotDone},
    };
    Start();
    ASSERT_TRUE(app.options.folderList.SetPath(kSlow));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        machine.copies.replies.clear();
        const std::size_t launches = Launches();
        Hang();
        const platform::Handle reply = machine.copies.CreateReplyWindow();
        ASSERT_EQ(machine.copies.SendCopyData(machine.copies.mailbox, reply, kRequestTag,
                                              EncodeRequest(Syntaxes(), {{RequestKind::Launch, L""}, reply, 7}), 1000),
                  platform::CopyDataAnswer::Taken);
        machine.copies.Pump();
        EXPECT_TRUE(machine.copies.replies.empty());
        if (c.senderGivesUp) machine.copies.DestroyWindow(reply);
        c.then();
        machine.copies.Pump();
        EXPECT_FALSE(app.launchWait.IsLoaded());
        EXPECT_TRUE(Timers().empty());
        EXPECT_EQ(Launches(), launches + (c.launched ? 1 : 0));
        if (c.code) {
            ASSERT_EQ(machine.copies.replies.size(), 1u);
            EXPECT_EQ(machine.copies.replies[0].code, static_cast<std::uint32_t>(*c.code));
        } else {
            EXPECT_TRUE(machine.copies.replies.empty());
        }
        EXPECT_TRUE(machine.ui.messages.empty());
        AnswerLate();
    }
}

TEST_F(Waits, ALaunchCancelledIsNotStartedWhenItsFolderAnswersWhileAnotherWaits) {
    Start();
    ASSERT_TRUE(app.options.folderList.SetPath(kSlow));
    Hang();
    app.options.launchButton.Click();
    Pass(kAnswerMilliseconds);
    ASSERT_TRUE(machine.ui.UserClick(app.launchWait.cancelButton));
    // Another slow launch, on another drive, waits in its turn.
    machine.disk.unanswering.clear();
    ASSERT_TRUE(app.options.folderList.SetPath(L"E:\\Films"));
    Hang();
    app.options.launchButton.Click();
    ASSERT_EQ(machine.workers.HeldCount(), 2u);
    // The cancelled folder answers first: nothing starts, the other still waits.
    machine.disk.unanswering.clear();
    machine.workers.Answer(0);
    EXPECT_EQ(Launches(), 0u);
    EXPECT_FALSE(Timers().empty());
    machine.workers.Answer(0);
    ASSERT_EQ(Launches(), 1u);
    const std::wstring started = machine.shell.requests.empty() ? machine.processes.started[0].commandLine
                                                               : machine.shell.requests[0].file;
    EXPECT_NE(started.find(L"E:\\Films"), std::wstring::npos) << testing::PrintToString(started);
    EXPECT_EQ(started.find(kSlow), std::wstring::npos);
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(Waits, ALaunchWaitIsEndedByItsOwnTimersOnly) {
    ASSERT_FALSE(WriteFavoriteSlot(machine.registry, 0, {L"Slow", kSlow, L"1", Route::ShellVerb, L"Open"}).has_value());
    Start();
    Hang();
    app.trayMenu.favoriteItems[0]->Click();
    const auto launchTimers = Timers();
    ASSERT_EQ(launchTimers.size(), 2u);
    // The folder list's own wait, for the same share, starts its timer and
    // gives up at it; the launch waits on.
    app.options.folderList.UserOpen(RowOf(kSlow));
    unsigned listing = 0;
    for (const auto& [id, period] : Timers())
        if (!launchTimers.count(id)) listing = id;
    ASSERT_NE(listing, 0u);
    app.options.SystemTimer(listing);
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_EQ(machine.ui.messages[0].text.find(L"Explorer"), std::wstring::npos);
    EXPECT_EQ(Timers(), launchTimers);
    AnswerLate();
    EXPECT_EQ(Launches(), 1u);
    EXPECT_EQ(machine.ui.messages.size(), 1u);
}

// A launch meanwhile joins the waiting one when it names the same folder,
// in any letter case, and is then what keeps it wanted: here the request
// that started it has given up. A launch of another folder starts nothing
// and looks at nothing.
TEST_F(Waits, TheSameFolderInAnyLetterCaseJoinsAWaitingLaunchAndAnotherDoesNot) {
    const struct {
        std::wstring favorite;
        bool joins;
    } cases[] = {
        {L"c:\\windows\\SLOW", true},
        {L"C:\\WINDOWS\\Work", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.favorite));
        struct Run : Waits {
            void TestBody() override {}
            void Join(const std::wstring& favorite, bool joins) {
                ASSERT_FALSE(
                    WriteFavoriteSlot(machine.registry, 0, {L"Fav", favorite, L"1", Route::ShellVerb, L"Open"}).has_value());
                Start();
                ASSERT_TRUE(app.options.folderList.SetPath(kSlow));
                Hang();
                const platform::Handle reply = machine.copies.CreateReplyWindow();
                ASSERT_EQ(machine.copies.SendCopyData(machine.copies.mailbox, reply, kRequestTag,
                                                      EncodeRequest(Syntaxes(), {{RequestKind::Launch, L""}, reply, 7}),
                                                      1000),
                          platform::CopyDataAnswer::Taken);
                machine.copies.Pump();
                machine.copies.DestroyWindow(reply);
                const std::size_t asked = machine.workers.asked.size();
                app.trayMenu.favoriteItems[0]->Click();
                EXPECT_EQ(machine.workers.asked.size(), asked);
                EXPECT_EQ(Launches(), 0u);
                AnswerLate();
                EXPECT_EQ(Launches(), joins ? 1u : 0u);
                EXPECT_TRUE(machine.ui.messages.empty());
            }
        } run;
        run.Join(c.favorite, c.joins);
    }
}

// The start-up with a saved folder on the drive that stops answering: it
// answers late, within the bound, or not at all.
TEST_F(Waits, ARestoreWaitsTwoSecondsForTheSavedFolderThenGoesOnAsAFailedOne) {
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "the folder answers late" : "the folder does not answer");
        struct Run : Waits {
            void TestBody() override {}
            void Restore(bool answers) {
                machine.disk.AddFolder(L"C:\\Users\\user\\AppData\\Roaming\\Pathkite");
                machine.disk.Put(kUserFile, "\"E:\\Films\",1,0,#TRUE#,#FALSE#,\"2\"\r\n");
                Hang();
                Start();
                // The window is up and the start-up waits; requests wait with it.
                EXPECT_TRUE(app.options.IsVisible());
                EXPECT_EQ(machine.copies.mailbox, 0u);
                if (answers)
                    AnswerLate();
                else
                    Pass(kAnswerMilliseconds);
                EXPECT_NE(machine.copies.mailbox, 0u);
                EXPECT_TRUE(machine.ui.messages.empty());
                if (answers) {
                    // Restored: with favourite places free, the start goes to the tray.
                    EXPECT_EQ(app.options.folderList.Path(), L"E:\\Films");
                    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Minimized);
                } else {
                    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
                    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Normal);
                    EXPECT_TRUE(app.options.IsVisible());
                    EXPECT_EQ(app.options.onlyThisFolderBox.Value(), 0);
                    AnswerLate();
                    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
                }
                EXPECT_EQ(machine.disk.OpenHandles(), 0);
            }
        } run;
        run.Restore(answers);
    }
}

}  // namespace
}  // namespace pk
