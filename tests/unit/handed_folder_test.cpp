#include <gtest/gtest.h>

#include "app/app.h"
#include "pickup/handed_folder.h"
#include "platform/headless/headless.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

TEST(PathOfText, TakesAFullPathAsCopiedAndNothingElse) {
    struct Case {
        const wchar_t* text;
        std::optional<std::wstring> path;
    };
    const Case cases[] = {
        {L"D:\\Work", L"D:\\Work"},
        // Explorer's "Copy as path": quoted, here with blanks and a line end around it.
        {L"  \"D:\\My Work\"\r\n", L"D:\\My Work"},
        // "Copy as path" of two items: the first.
        {L"\"D:\\Work\\a.txt\"\r\n\"D:\\Work\\b.txt\"", L"D:\\Work\\a.txt"},
        {L"d:/Work/Photos", L"d:\\Work\\Photos"},
        {L"d:", L"d:"},
        {L"\\\\server\\share\\Work", L"\\\\server\\share\\Work"},
        // No full path: a name, a server without a share, a drive-relative
        // path, a character no path holds, a quote left open, an address.
        {L"Work", std::nullopt},
        {L"\\\\server", std::nullopt},
        {L"D:Work", std::nullopt},
        {L"D:\\Work|x", std::nullopt},
        {L"\"D:\\Work", std::nullopt},
        {L"https://example.com/", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PathOfText(c.text), c.path) << testing::PrintToString(std::wstring(c.text));
}

TEST(FolderName, IsTheLastNameOrTheRoot) {
    EXPECT_EQ(FolderName(L"D:\\Data\\Work\\"), L"Work");
    EXPECT_EQ(FolderName(L"D:\\"), L"D:\\");
    EXPECT_EQ(FolderName(L"\\\\server\\share"), L"\\\\server\\share");
    EXPECT_EQ(FolderName(L"\\\\server\\share\\Work"), L"Work");
}

class HandedFolderTest : public testing::Test {
protected:
    HandedFolderTest() {
        machine.disk.AddDrive(L"d:", L"DATA");
        machine.disk.AddFolder(L"D:\\Work\\Old");
        machine.disk.AddFolder(L"D:\\Data\\Photos");
        machine.disk.Put(L"D:\\Work\\notes.txt", "notes");
        machine.disk.Put(L"D:\\Data\\list.txt", "list");
        app.options.Show();
    }
    // The options window's lists, and what was told.
    void ExpectOpened(const std::wstring& folder, const wchar_t* drive) {
        EXPECT_EQ(app.options.folderList.Path(), folder);
        EXPECT_EQ(app.options.driveList.Drive(), drive);
        EXPECT_TRUE(machine.ui.messages.empty()) << (machine.ui.messages.empty() ? "" : testing::PrintToString(machine.ui.messages[0].text));
    }
    void ExpectUnchangedAndTold(const std::wstring& words) {
        EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
        EXPECT_EQ(app.options.driveList.Drive(), L"c:");
        ASSERT_EQ(machine.ui.messages.size(), 1u);
        EXPECT_NE(machine.ui.messages[0].text.find(words), std::wstring::npos) << testing::PrintToString(machine.ui.messages[0].text);
    }

    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(HandedFolderTest, CtrlVOpensTheFolderTheClipboardHoldsAsADoubleClickWould) {
    struct Case {
        const char* name;
        std::optional<std::wstring> text;
        std::optional<std::vector<std::wstring>> files;
        std::wstring opened;  // empty: nothing opened, `told` told
        std::wstring told;
    };
    const Case cases[] = {
        {"a path as text", L"D:\\Data\\Photos", std::nullopt, L"D:\\Data\\Photos", L""},
        // As typed: the system keeps the letter case a path is given in.
        {"a path in quotes", L"\"d:\\work\\\"\r\n", std::nullopt, L"d:\\work", L""},
        {"a file's path", L"\"D:\\Work\\notes.txt\"", std::nullopt, L"D:\\Work", L""},
        // Copied in Explorer: the first folder, before a file listed first.
        {"files and folders", std::nullopt,
         std::vector<std::wstring>{L"D:\\Work\\notes.txt", L"D:\\Data\\Photos", L"D:\\Work\\Old"}, L"D:\\Data\\Photos",
         L""},
        {"files only", std::nullopt, std::vector<std::wstring>{L"D:\\Data\\list.txt", L"D:\\Work\\notes.txt"},
         L"D:\\Data", L""},
        // Both on the clipboard: the items copied.
        {"items and their names", L"C:\\WINDOWS", std::vector<std::wstring>{L"D:\\Work"}, L"D:\\Work", L""},
        {"a missing path", L"D:\\Gone", std::nullopt, L"", L"\"D:\\Gone\" does not exist"},
        {"a missing drive", L"Q:\\Gone", std::nullopt, L"", L"\"Q:\\Gone\" does not exist"},
        {"text that is no path", L"Holiday photos", std::nullopt, L"",
         L"\"Holiday photos\" is not the path of a folder or a file"},
        {"an empty clipboard", std::nullopt, std::nullopt, L"", L"The clipboard holds no folder to open."},
        {"blanks alone", L" \r\n", std::vector<std::wstring>{}, L"", L"The clipboard holds no folder to open."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.options.driveList.SetDrive(L"c:");
        app.options.folderList.SetPath(L"C:\\WINDOWS");
        machine.ui.messages.clear();
        machine.clipboard.text = c.text;
        machine.clipboard.files = c.files;
        ASSERT_TRUE(machine.ui.PressPaste(app.options));
        if (!c.opened.empty()) {
            ExpectOpened(c.opened, L"d:");
            // The folder opened is the launch's.
            EXPECT_EQ(app.options.ReadLaunchSettings().Folder, c.opened);
        } else {
            ExpectUnchangedAndTold(c.told);
        }
    }
}

TEST_F(HandedFolderTest, AClipboardHeldByAnotherProgramIsTold) {
    machine.clipboard.text = L"D:\\Work";
    machine.faults.FailOnce(headless::Call::OpenClipboard, headless::AccessDenied());
    machine.ui.PressPaste(app.options);
    ExpectUnchangedAndTold(L"The clipboard could not be read");
    EXPECT_NE(machine.ui.messages[0].text.find(headless::AccessDenied().reason), std::wstring::npos);
}

TEST_F(HandedFolderTest, CtrlVInTheWindowStateFieldIsTheFieldsOwn) {
    machine.clipboard.text = L"D:\\Work";
    machine.ui.focus[app.options.hWnd()] = &app.options.windowStateBox;
    EXPECT_FALSE(machine.ui.PressPaste(app.options));
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
    // Elsewhere, the folder list's own focus included, the window's.
    machine.ui.focus[app.options.hWnd()] = &app.options.folderList;
    EXPECT_TRUE(machine.ui.PressPaste(app.options));
    ExpectOpened(L"D:\\Work", L"d:");
}

TEST_F(HandedFolderTest, AFolderDroppedFromExplorerOpensAsAPastedOne) {
    EXPECT_TRUE(machine.ui.DropFiles(app.options, {L"D:\\Work\\notes.txt", L"D:\\Data\\Photos"}));
    ExpectOpened(L"D:\\Data\\Photos", L"d:");
    // A folder that is gone by the time it lands is told.
    EXPECT_TRUE(machine.ui.DropFiles(app.options, {L"D:\\Gone"}));
    EXPECT_EQ(app.options.folderList.Path(), L"D:\\Data\\Photos");
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"does not exist"), std::wstring::npos);
}

TEST_F(HandedFolderTest, APastedFolderOnADriveThatDoesNotAnswerWaitsAsADoubleClickDoes) {
    machine.disk.AddFolder(L"\\\\server\\share\\Team");
    machine.disk.unanswering = {L"\\\\server\\share"};
    machine.clipboard.text = L"\\\\server\\share\\Team";
    machine.ui.PressPaste(app.options);
    // Nothing opened yet: the row says it waits, the pointer shows the work.
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
    EXPECT_TRUE(machine.ui.working.count(app.options.hWnd()));
    EXPECT_EQ(machine.workers.HeldCount(), 1u);
    machine.workers.AnswerAll();
    EXPECT_EQ(app.options.folderList.Path(), L"\\\\server\\share\\Team");
    EXPECT_FALSE(machine.ui.working.count(app.options.hWnd()));
    // The drive list keeps its drive: a share has none.
    EXPECT_EQ(app.options.driveList.Drive(), L"c:");
}

// The tray menu's "Save Explorer's Folder as Favorite...".
class ExplorerFolderTest : public HandedFolderTest {
protected:
    // Another program's window on top, then two Explorer windows, which the
    // shell lists in another order.
    static constexpr platform::Handle kOther = 0x9000, kFront = 0x9010, kBehind = 0x9020;
    ExplorerFolderTest() {
        machine.shell.zOrder = {kOther, kFront, kBehind};
        machine.registry.Set(kProgramKey, L"", platform::kRegSz, L"C:\\Program Files\\Pathkite\\pathkite.exe");
    }
    void Choose() {
        machine.ui.messages.clear();
        app.MenuItemOf(RequestKind::ExplorerFolder).Click();
    }
    std::wstring Value(int slot, const wchar_t* suffix) {
        auto v = machine.registry.GetText(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, suffix));
        return v ? v->substr(0, v->find(L'\0')) : L"<missing>";
    }
};

TEST_F(ExplorerFolderTest, TheFrontWindowsFolderIsSavedWithTheWindowsOtherSettings) {
    machine.shell.shellWindows = {{kBehind, L"D:\\Data\\Photos", true}, {kFront, L"D:\\Work", true}};
    app.options.doublePaneOption.UserClick();
    app.options.onlyThisFolderBox.SetValue(1);
    app.options.windowStateBox.SetText(L"Maximized");
    machine.ui.answers = {L"My work"};
    Choose();
    ASSERT_EQ(machine.ui.prompts.size(), 1u);
    EXPECT_EQ(machine.ui.prompts[0].title, L"Save to Favorites");
    // Offered by its folder's name, so the user sees which folder it is.
    EXPECT_EQ(machine.ui.prompts[0].initial, L"Work");
    EXPECT_EQ(Value(0, L"name"), L"My work");
    EXPECT_EQ(Value(0, L"path"), L"C:\\WINDOWS\\explorer.exe /e,/root,D:\\Work");
    EXPECT_EQ(Value(0, L"dat"), L"3");
    EXPECT_EQ(Value(0, L"new"), L"False");
    EXPECT_EQ(app.trayMenu.favoriteItems[0]->Caption(), L"My work");
    // The options window keeps its own folder.
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(ExplorerFolderTest, OfAWindowsTabsTheOneShownIsTaken) {
    machine.shell.shellWindows = {{kFront, L"D:\\Data", false}, {kFront, L"D:\\Work", true}};
    machine.ui.answers = {L"Tab"};
    Choose();
    EXPECT_EQ(Value(0, L"path"), L"D:\\Work");
}

TEST_F(ExplorerFolderTest, WithNoFolderToTakeItSaysSoAndAsksNothing) {
    struct Case {
        const char* name;
        std::vector<platform::ShellFolderWindow> windows;
        std::int32_t answer;
        std::wstring told;
    };
    const Case cases[] = {
        {"no Explorer window", {}, 0, L"No Explorer window is open"},
        // This PC in front; a folder behind it does not count.
        {"a virtual folder in front", {{kBehind, L"D:\\Work", true}, {kFront, std::nullopt, true}}, 0,
         L"shows no folder on a disk"},
        // Wine 8's list.
        {"the list refused", {{kFront, L"D:\\Work", true}}, static_cast<std::int32_t>(0x80004001u),
         L"The folders of the Explorer windows could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine.shell.shellWindows = c.windows;
        machine.shell.shellWindowsAnswer = c.answer;
        Choose();
        ASSERT_EQ(machine.ui.messages.size(), 1u);
        EXPECT_NE(machine.ui.messages[0].text.find(c.told), std::wstring::npos)
            << testing::PrintToString(machine.ui.messages[0].text);
        EXPECT_TRUE(machine.ui.prompts.empty());
        EXPECT_EQ(Value(0, L"name"), L"<missing>");
    }
}

}  // namespace
}  // namespace pk
