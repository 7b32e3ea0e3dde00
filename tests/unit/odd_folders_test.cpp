// Folders in any script, and folders with odd names: the program never
// opens, stores or restores another folder than the one shown.

#include <gtest/gtest.h>

#include <cwctype>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "storage/defaults_file.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"
#include "text/text_encoding.h"

namespace pk {
namespace {

constexpr wchar_t kFile[] = L"C:\\Program Files\\Pathkite\\pathkite.dat";
constexpr wchar_t kUserFile[] = L"C:\\Users\\user\\AppData\\Roaming\\Pathkite\\pathkite.dat";

class OddFolders : public testing::Test {
protected:
    OddFolders() {
        machine.registry.Set(kProgramKey, L"", platform::kRegSz, L"C:\\Program Files\\Pathkite\\pathkite.exe");
        machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
    }
    void Open(const std::wstring& folder) {
        machine.disk.AddFolder(folder);
        app.options.Show();
        ASSERT_TRUE(app.options.folderList.SetPath(folder));
        ASSERT_EQ(app.options.folderList.Path(), folder);
    }
    headless::HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

// Names the ANSI code page cannot express. The last is one it would turn
// into a look-alike by best fit ("Lodz", with an acute o), which is there too.
struct Name {
    const char* what;
    std::wstring folder;
};

const Name kNames[] = {
    {"cyrillic", L"C:\\\u0414\u0430\u043D\u043D\u044B\u0435"},
    {"cjk", L"D:\\\u6570\u636E"},
    {"emoji_beyond_the_bmp", L"C:\\smile \xD83D\xDE00"},
    {"combining_mark", L"C:\\Cafe\u0301"},
    {"hebrew", L"C:\\\u05E0\u05EA\u05D5\u05E0\u05D9\u05DD"},
    {"arabic_with_a_comma", L"D:\\\u0628\u064A\u0627\u0646\u0627\u062A,2"},
    {"best_fit_look_alike", L"C:\\\u0141\u00F3d\u017A"},
};

class AnyScript : public OddFolders, public testing::WithParamInterface<Name> {
protected:
    AnyScript() {
        machine.disk.AddDrive(L"d:", L"DATA");
        // The look-alike that the code page's best fit makes of the last name.
        machine.disk.AddFolder(L"C:\\L\u00F3dz");
    }
};

void PrintTo(const Name& name, std::ostream* os) { *os << name.what; }

TEST(HeadlessCodePage, GivesALookAlikeByBestFitAndElseAQuestionMark) {
    headless::HeadlessCodePage codePage;
    EXPECT_EQ(codePage.ToAnsi(L"C:\\\u0141\u00F3d\u017A"), "C:\\L\xF3" "dz");
    EXPECT_EQ(codePage.ToAnsi(L"\u2019\u0131\u0414"), "'i?");
    codePage.doubleByte = true;
    EXPECT_EQ(codePage.ToAnsi(L"\u0142\u4E01\u0414"), "l\x81\x41?");
}

TEST_P(AnyScript, IsLaunchedByBothRoutesExactly) {
    const std::wstring folder = GetParam().folder;
    ASSERT_NE(machine.codePage.FromAnsi(machine.codePage.ToAnsi(folder)), folder) << "the code page holds it";
    Open(folder);
    app.options.launchButton.Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].operation, L"Explore");
    EXPECT_EQ(machine.shell.requests[0].file, folder);
    app.options.onlyThisFolderBox.UserClick();
    app.options.launchButton.Click();
    ASSERT_EQ(machine.processes.started.size(), 1u);
    EXPECT_EQ(machine.processes.started[0].applicationName, L"C:\\WINDOWS\\explorer.exe");
    EXPECT_EQ(machine.processes.started[0].commandLine,
              L"\"C:\\WINDOWS\\explorer.exe\" /e,/root," + ExplorerField(folder));
    EXPECT_TRUE(machine.ui.messages.empty()) << testing::PrintToString(machine.ui.messages[0].text);
}

TEST_P(AnyScript, IsSavedAsTheDefaultInUtf8AndRestored) {
    const std::wstring folder = GetParam().folder;
    Open(folder);
    app.options.singlePaneOption.UserClick();
    app.options.windowStateBox.UserSelect(0);
    app.options.saveDefaultButton.Click();
    EXPECT_TRUE(machine.ui.messages.empty()) << testing::PrintToString(machine.ui.messages[0].text);
    const std::wstring line = L"\"" + folder + L"\",0,0,#TRUE#,#FALSE#,\"3\"\r\n";
    EXPECT_EQ(machine.disk.Contents(kUserFile), std::string("\xEF\xBB\xBF") + ToUtf8(line));
    app.options.Unload();
    app.options.Show();
    EXPECT_EQ(app.options.folderList.Path(), folder);
    EXPECT_EQ(app.options.driveList.Drive(), (std::wstring{static_cast<wchar_t>(std::towlower(folder[0])), L':'}));
    EXPECT_TRUE(app.options.singlePaneOption.Value());
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Maximized");
    app.options.launchButton.Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, folder);
}

TEST_P(AnyScript, IsSavedAsAFavoriteAndOpenedByIt) {
    const std::wstring folder = GetParam().folder;
    const std::wstring name = L"\u2605 " + folder.substr(3);  // a name in the same script
    Open(folder);
    machine.ui.answers = {name, name};
    app.options.saveFavoriteButton.Click();
    app.options.onlyThisFolderBox.UserClick();
    app.options.saveFavoriteButton.Click();
    EXPECT_TRUE(machine.ui.messages.empty()) << testing::PrintToString(machine.ui.messages[0].text);
    // Stored as Windows keeps any REG_SZ: UTF-16, with its NUL.
    EXPECT_EQ(machine.registry.GetText(platform::kHKeyCurrentUser, kUserKey, L" 0path"), folder + L'\0');
    EXPECT_EQ(machine.registry.GetText(platform::kHKeyCurrentUser, kUserKey, L" 0name"), name + L'\0');
    const std::wstring line = L"C:\\WINDOWS\\explorer.exe /e,/root," + ExplorerField(folder);
    EXPECT_EQ(machine.registry.GetText(platform::kHKeyCurrentUser, kUserKey, L" 1path"), line + L'\0');
    app.options.Unload();
    app.options.Show();
    EXPECT_EQ(app.trayMenu.favoriteItems[0]->Caption(), name);
    EXPECT_EQ(app.trayMenu.favoriteItems[1]->Caption(), name);
    app.trayMenu.favoriteItems[0]->Click();
    app.trayMenu.favoriteItems[1]->Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, folder);
    ASSERT_EQ(machine.processes.started.size(), 1u);
    EXPECT_EQ(machine.processes.started[0].commandLine, L"\"C:\\WINDOWS\\explorer.exe\" /e,/root," + ExplorerField(folder));
    app.options.editFavoritesButton.Click();
    EXPECT_EQ(app.editFavorites.favoriteList.Rows()[0].text, name);
}

INSTANTIATE_TEST_SUITE_P(Names, AnyScript, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<Name>& info) { return std::string(info.param.what); });

TEST_F(OddFolders, AFolderTheCodePageHoldsStillWritesTheOldBytes) {
    const std::wstring folder = L"C:\\Caf\u00E9 \u00E0 deux";
    Open(folder);
    app.options.saveDefaultButton.Click();
    EXPECT_EQ(machine.disk.Contents(kUserFile), "\"C:\\Caf\xE9 \xE0 deux\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
    app.options.Unload();
    app.options.Show();
    EXPECT_EQ(app.options.folderList.Path(), folder);
}

TEST_F(OddFolders, AMarkedFileWithBytesThatAreNotUtf8FailsTheRestoreAtItsStep) {
    machine.disk.Put(kFile, "\xEF\xBB\xBF\"C:\\WINDOWS\\system32\",1,0,#TRUE#,#FALSE#,\"3\"\r\n");
    app.options.Show();
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS\\system32");
    EXPECT_EQ(app.options.onlyThisFolderBox.Value(), 1);
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Maximized");
    const std::pair<const char*, std::string> broken[] = {
        {"folder", "\xEF\xBB\xBF\"C:\\\xC3\",1,0,#TRUE#,#FALSE#,\"3\"\r\n"},
        {"folder, a surrogate pair as two", "\xEF\xBB\xBF\"C:\\\xED\xA0\xBD\xED\xB8\x80\",1,0,#TRUE#,#FALSE#,\"3\"\r\n"},
        {"window state", "\xEF\xBB\xBF\"C:\\WINDOWS\\Fonts\",0,1,#FALSE#,#TRUE#,\"\xFF\"\r\n"},
    };
    for (const auto& [what, bytes] : broken) {
        app.options.Unload();
        machine.disk.Put(kFile, bytes);
        app.options.Show();
        SCOPED_TRACE(what);
        if (std::string(what) == "window state") {
            EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS\\Fonts");
            EXPECT_EQ(app.options.collapseDrivesBox.Value(), 1);
            EXPECT_EQ(app.options.windowStateBox.Text(), L"");
        } else {
            EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
            EXPECT_EQ(app.options.onlyThisFolderBox.Value(), 0);
        }
        EXPECT_EQ(machine.disk.OpenHandles(), 0);
    }
}

TEST_F(OddFolders, ADoubleByteNameTheCodePageHoldsGoesThroughWhole) {
    machine.codePage.doubleByte = true;
    const std::wstring folder = L"C:\\\u4E01\u4E02";
    Open(folder);
    app.options.saveDefaultButton.Click();
    ASSERT_TRUE(machine.disk.Contents(kUserFile).has_value());
    EXPECT_EQ(machine.disk.Contents(kUserFile)->size(), std::string("\"C:\\\",0,0,#FALSE#,#FALSE#,\"1\"\r\n").size() + 4);
    app.options.Unload();
    app.options.Show();
    EXPECT_EQ(app.options.folderList.Path(), folder);
    app.options.launchButton.Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, folder);
}

TEST_F(OddFolders, OddNamesAreRestoredAsTheyWereSaved) {
    const std::wstring longFolder = L"C:\\" + std::wstring(120, L'a') + L"\\" + std::wstring(125, L'b');
    ASSERT_GT(longFolder.size(), 245u);
    for (const std::wstring& folder : {std::wstring(L"C:\\a,b"), std::wstring(L"C:\\tail "), std::wstring(L"C:\\"),
                                      std::wstring(L"C:\\it's #TRUE#"), longFolder}) {
        SCOPED_TRACE(testing::PrintToString(folder));
        Open(folder);
        app.options.windowStateBox.UserSelect(0);
        app.options.saveDefaultButton.Click();
        EXPECT_TRUE(machine.ui.messages.empty());
        app.options.Unload();
        app.options.Show();
        EXPECT_EQ(app.options.folderList.Path(), folder);
        EXPECT_EQ(app.options.windowStateBox.Text(), L"Maximized");
        app.options.Unload();
    }
}

TEST_F(OddFolders, AFolderWithAQuoteIsNotSavedAsTheDefault) {
    // Windows does not allow the name; a file system below it might.
    machine.disk.Put(kFile, "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
    Open(L"C:\\say \"hi\"");
    app.options.saveDefaultButton.Click();
    EXPECT_EQ(machine.disk.Contents(kFile), "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"double quote"), std::wstring::npos);
}

}  // namespace
}  // namespace pk
