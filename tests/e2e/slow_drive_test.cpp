// A drive that stops answering, under Wine: drive S: is a FUSE file system
// whose calls wait while its control file says "hang" (scripts/slow-drive.py,
// set up by scripts/e2e-slow-drive.sh in a mount namespace of its own, which
// names them in PATHKITE_SLOW_DRIVE and PATHKITE_SLOW_CONTROL). The window
// and the tray keep answering the user while the program waits for it.
// Every Wine process a test needs is started before the drive stops
// answering: while it hangs, the start of one would wait for it too.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"
#include "rows.h"

namespace e2e {
namespace {

// The controls by their place in the tab order.
using namespace options;

const wchar_t kWaitWindow[] = L"Waiting for a Folder";
const wchar_t kWaitingNote[] = L" (waiting for an answer\u2026)";

std::wstring Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::wstring(value, value + std::strlen(value)) : std::wstring();
}

std::wstring Lowered(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

class SlowDrive : public ShownProgramTest {
protected:
    void SetUp() override {
        drive_ = Env("PATHKITE_SLOW_DRIVE");
        control_ = Env("PATHKITE_SLOW_CONTROL");
        if (drive_.empty() || control_.empty())
            GTEST_SKIP() << "no drive that stops answering: run this group with scripts/e2e-slow-drive.sh";
        ASSERT_TRUE(Answer());
        ASSERT_NO_FATAL_FAILURE(StartShown());
        const auto drives = ComboItems(Control(kDrives));
        for (int i = 0; i < static_cast<int>(drives.size()); ++i)
            if (Lowered(drives[i].substr(0, 2)) == Lowered(drive_)) pick_ = i;
        ASSERT_GE(pick_, 0) << testing::PrintToString(drives);
    }
    // The folder list on the drive's root, chosen while it answers.
    void ShowDriveRoot() {
        ASSERT_TRUE(ChooseFromDropDown(Control(kDrives), program_.pid, pick_, /*byKeys=*/true));
        ASSERT_TRUE(WaitUntil([&] { return Folders() == Root(); })) << testing::PrintToString(Folders());
    }
    void TearDown() override {
        if (control_.empty()) return;
        Answer();
        ShownProgramTest::TearDown();
        SetFontReplacement(true);
    }
    HWND Control(Row row) const { return controls_[row]; }
    std::vector<std::wstring> Folders() const { return ListItems(Control(kFolders)); }
    // The folder list names the drive's folders from "s:\\", as the system
    // gives its full path.
    std::wstring Folder(const std::wstring& name) const { return Lowered(drive_) + L"\\" + name; }
    std::vector<std::wstring> Root() const { return {Folder(L""), L"Slow", L"Work"}; }
    bool Tell(const char* word) { return PutFile(control_, word); }
    // Its listings wait; its names are still looked up (see slow-drive.py:
    // a look-up waiting in Wine's server would hold up the whole session).
    bool Hang() { return Tell("hang"); }
    // Looking at a folder's attributes waits too.
    bool HangAll() { return Tell("hang all"); }
    bool Answer() { return Tell("answer"); }
    // Opens a row of the folder list with a real double click.
    void DoubleClickRow(int index) {
        POINT row{};
        ASSERT_TRUE(ListRowMiddle(Control(kFolders), index, row));
        ASSERT_TRUE(ClickAt(row, 2));
    }
    // Opens S:\Slow while the drive answers.
    void OpenSlow() {
        ASSERT_NO_FATAL_FAILURE(ShowDriveRoot());
        ASSERT_NO_FATAL_FAILURE(DoubleClickRow(1));
        ASSERT_TRUE(WaitUntil([&] {
            const auto now = Folders();
            return now.size() == 3 && now[1] == L"Slow" && now[2] == L"Inner";
        })) << testing::PrintToString(Folders());
    }
    // Launch Now, a real click, with S:\Slow open and the drive stopped:
    // the waiting window shows, its text and its Cancel button.
    void LaunchIntoTheWait(HWND& wait, std::vector<HWND>& children) {
        ASSERT_NO_FATAL_FAILURE(OpenSlow());
        ASSERT_TRUE(HangAll());
        ASSERT_TRUE(ClickAtMiddle(Control(kLaunch)));
        wait = WaitForTopWindow(kWaitWindow, program_.pid);
        ASSERT_NE(wait, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsVisible(wait); }));
        children = ChildrenInZOrder(wait);
        ASSERT_EQ(children.size(), 2u);
    }
    std::wstring drive_, control_;
    int pick_ = -1;
};

// The window waits for no drive: a right click on the tray icon, within a
// second of the double click on a folder of the drive that does not answer,
// opens the menu; the folder's row says that it waits, then the program
// says that it did not answer, and the list is as before.
TEST_F(SlowDrive, TheTrayMenuOpensWhileAFolderWaitsAndTheListSaysItDidNotAnswer) {
    ASSERT_NO_FATAL_FAILURE(ShowDriveRoot());
    const auto before = Folders();
    ASSERT_TRUE(Hang());
    ASSERT_NO_FATAL_FAILURE(DoubleClickRow(1));
    ASSERT_TRUE(ClickTrayIcon(true));
    EXPECT_TRUE(WaitUntil([&] { return !OpenMenus(program_.pid).empty(); }))
        << "the tray menu did not open while the folder waited";
    Xdotool(L"key Escape");
    EXPECT_TRUE(WaitUntil([&] {
        const auto now = Folders();
        return now.size() > 1 && now[1] == std::wstring(L"Slow") + kWaitingNote;
    })) << testing::PrintToString(Folders());
    HWND box = WaitForMessageBox(program_.pid);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"The folder " + Folder(L"Slow") + L" cannot be opened.\n\n"
                                   L"Its drive or network share did not answer within 2 seconds.");
    CloseMessageBox(box);
    EXPECT_TRUE(WaitUntil([&] { return Folders() == before; })) << testing::PrintToString(Folders());
    // The answer, when it comes, is dropped.
    ASSERT_TRUE(Answer());
    EXPECT_EQ(WaitForMessageBox(program_.pid, 1000), nullptr);
    EXPECT_EQ(Folders(), before);
}

// Chosen in the drive list while it does not answer: the same, and the
// drive list goes back to the drive of the folder the list shows.
TEST_F(SlowDrive, ChoosingTheDriveThatDoesNotAnswerSaysSoAndTheListsGoBack) {
    const auto before = Folders();
    ASSERT_FALSE(before.empty());
    // The drive of the folder the list shows.
    const auto drives = ComboItems(Control(kDrives));
    LRESULT folderDrive = -1;
    for (int i = 0; i < static_cast<int>(drives.size()); ++i)
        if (Lowered(drives[i].substr(0, 2)) == Lowered(before[0].substr(0, 2))) folderDrive = i;
    ASSERT_GE(folderDrive, 0);
    ASSERT_NE(folderDrive, pick_);
    ASSERT_TRUE(Hang());
    ASSERT_TRUE(ChooseFromDropDown(Control(kDrives), program_.pid, pick_, /*byKeys=*/true));
    EXPECT_TRUE(WaitUntil([&] {
        const auto now = Folders();
        return !now.empty() && now.back() == Folder(L"") + kWaitingNote;
    })) << testing::PrintToString(Folders());
    HWND box = WaitForMessageBox(program_.pid);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"Drive " + drive_ +
                                       L" is not ready.\n\nIts drive or network share did not answer within 2 "
                                       L"seconds.");
    CloseMessageBox(box);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(Control(kDrives), CB_GETCURSEL, 0, 0) == folderDrive; }));
    EXPECT_TRUE(WaitUntil([&] { return Folders() == before; })) << testing::PrintToString(Folders());
}

// A launch whose folder answers after some five seconds is not refused: its
// window says which folder it waits for, and Explorer starts once it answers.
TEST_F(SlowDrive, ALaunchThatWaitsStartsExplorerOnceTheDriveAnswers) {
    const auto processes = ProcessIds();
    HWND wait = nullptr;
    std::vector<HWND> children;
    ASSERT_NO_FATAL_FAILURE(LaunchIntoTheWait(wait, children));
    EXPECT_EQ(TextOf(children[0]), L"Explorer starts as soon as this folder answers:\n\n" + Folder(L"Slow"));
    EXPECT_EQ(TextOf(children[1]), L"Cancel");
    EXPECT_TRUE(NewProcesses(processes, L"explorer.exe").empty());
    // Some three seconds more, five in all, then the drive answers.
    Sleep(3000);
    ASSERT_TRUE(Answer());
    const auto started = WaitForNewProcesses(processes, L"explorer.exe", 1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(Lowered(started[0].commandLine).find(Folder(L"slow")), std::wstring::npos)
        << started[0].commandLine;
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(wait); }));
    EXPECT_EQ(WaitForMessageBox(program_.pid, 500), nullptr);
}

// Cancel, a real click, starts nothing, then or when the drive answers.
TEST_F(SlowDrive, CancelStartsNothing) {
    const auto processes = ProcessIds();
    HWND wait = nullptr;
    std::vector<HWND> children;
    ASSERT_NO_FATAL_FAILURE(LaunchIntoTheWait(wait, children));
    ASSERT_TRUE(ClickAtMiddle(children[1]));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(wait); }));
    ASSERT_TRUE(Answer());
    EXPECT_TRUE(WaitForNewProcesses(processes, L"explorer.exe", 1, 3000).empty());
    EXPECT_EQ(WaitForMessageBox(program_.pid, 500), nullptr);
}

// The waiting window's captions are whole in its own font, also where the
// system draws it in a wider face than the one asked for (Wine's fallback).
TEST_F(SlowDrive, TheWaitingWindowsCaptionsAreWholeInAWiderFace) {
    ASSERT_TRUE(SetFontReplacement(false));
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    HWND wait = nullptr;
    std::vector<HWND> children;
    ASSERT_NO_FATAL_FAILURE(LaunchIntoTheWait(wait, children));
    for (const std::string& cut : CaptionsCut(program_, wait, 96)) ADD_FAILURE() << cut;
    ASSERT_TRUE(ClickAtMiddle(children[1]));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(wait); }));
}

// Exit from the tray menu while a folder waits: the program ends at once,
// its stuck question with it.
TEST_F(SlowDrive, ExitWorksWhileAFolderWaits) {
    ASSERT_NO_FATAL_FAILURE(ShowDriveRoot());
    ASSERT_TRUE(Hang());
    ASSERT_NO_FATAL_FAILURE(DoubleClickRow(1));
    EXPECT_TRUE(WaitUntil([&] {
        const auto now = Folders();
        return now.size() > 1 && now[1] == std::wstring(L"Slow") + kWaitingNote;
    }));
    ASSERT_TRUE(OpenTrayMenu(window_, program_.pid));
    Xdotool(L"key x");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window_); }));
    EXPECT_FALSE(IconExists(window_));
}

}  // namespace
}  // namespace e2e
