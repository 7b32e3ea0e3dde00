// The defaults file of the real program: saved beside the installed
// pathkite.exe, restored at the next start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

#include "installed_test.h"

namespace {

using namespace e2e;

const std::wstring kFolder = L"C:\\pathkite";
const std::wstring kFile = L"C:\\pathkite\\pathkite.dat";

std::wstring Lowered(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// The controls by their place in the tab order.
enum Row { kExit, kSaveDefault, kDrives, kFolders, kLabel1, kOnly, kLaunch, kSingle, kDouble, kAll, kMinimize,
           kState };

class Defaults : public InstalledProgramTest {
protected:
    Defaults() : InstalledProgramTest(kFolder) {}
    void SetUp() override {
        InstalledProgramTest::SetUp();
        SetFileAttributesW(kFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kFile.c_str());
    }
    HWND Control(Row row) const { return controls_[row]; }
    HWND StateEdit() const { return FindWindowExW(Control(kState), nullptr, L"Edit", nullptr); }
    LRESULT Checked(Row row) const { return SendMessageW(Control(row), BM_GETCHECK, 0, 0); }
    // The folder that is open: the last of the rows from the root down.
    std::vector<std::wstring> Folders() const { return ListItems(Control(kFolders)); }

};

TEST_F(Defaults, SaveWritesTheLineBesideTheProgramAndARestartRestoresIt) {
    StartProgram();
    Click(Control(kSingle));
    Click(Control(kOnly));
    TypeChars(StateEdit(), L"Maximized");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(StateEdit()) == L"Maximized"; }));
    Click(Control(kSaveDefault));
    const std::string expected = "\"C:\\windows\",1,0,#TRUE#,#FALSE#,\"3\"\r\n";
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(kFile) == expected; })) << FileBytes(kFile).value_or("<none>");
    EXPECT_FALSE(FileBytes(kFile + L".new").has_value());

    Click(Control(kExit));
    ASSERT_TRUE(WaitExit(running_, 10000));
    StartProgram();
    EXPECT_EQ(Checked(kSingle), BST_CHECKED);
    EXPECT_EQ(Checked(kDouble), 0);
    EXPECT_EQ(Checked(kOnly), BST_CHECKED);
    EXPECT_EQ(Checked(kAll), 0);
    EXPECT_EQ(TextOf(StateEdit()), L"Maximized");
    const auto folders = Folders();
    ASSERT_GE(folders.size(), 2u);
    EXPECT_EQ(Lowered(folders[1]), L"windows");
}

TEST_F(Defaults, AFileWrittenByHandRestores) {
    ASSERT_TRUE(PutFile(kFile, "\"C:\\windows\\system32\",0,1,#FALSE#,#TRUE#,\"2\"\r\n"));
    StartProgram();
    EXPECT_EQ(Checked(kSingle), 0);
    EXPECT_EQ(Checked(kDouble), BST_CHECKED);
    EXPECT_EQ(Checked(kOnly), 0);
    EXPECT_EQ(Checked(kAll), BST_CHECKED);
    EXPECT_EQ(TextOf(StateEdit()), L"Minimized");
    const auto folders = Folders();
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(Lowered(folders[2]), L"system32");
    // Launching uses the restored options.
    const auto ids = ProcessIds();
    Click(Control(kLaunch));
    const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, L"\"C:\\windows\\explorer.exe\" /e,/select,c:\\");
    EXPECT_EQ(started[0].showWindow, static_cast<unsigned>(SW_SHOWMINIMIZED));
}

TEST_F(Defaults, WithoutTheFileTheWindowStaysOnTheWindowsDirectory) {
    StartProgram();
    const auto folders = Folders();
    ASSERT_GE(folders.size(), 2u);
    EXPECT_EQ(Lowered(folders[1]), L"windows");
    // The row after the Windows directory is one of its subfolders, not an open level.
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(HIWORD(SendMessageW(Control(kFolders), LB_GETITEMDATA, 2, 0)), 0);
    for (Row row : {kSingle, kDouble, kOnly, kAll}) EXPECT_EQ(Checked(row), 0);
    EXPECT_EQ(TextOf(StateEdit()), L"");
}

TEST_F(Defaults, AFolderThatVanishedIsReportedWhenLaunched) {
    const std::wstring folder = L"C:\\pathkite-gone";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(PutFile(kFile, "\"C:\\pathkite-gone\",0,0,#FALSE#,#FALSE#,\"1\"\r\n"));
    StartProgram();
    ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));
    Click(Control(kLaunch));
    HWND box = WaitForMessageBox(running_.pid);
    ASSERT_NE(box, nullptr);
    const std::wstring text = MessageBoxText(box);
    EXPECT_NE(text.find(L"could not be started on this folder"), std::wstring::npos) << testing::PrintToString(text);
    EXPECT_NE(Lowered(text).find(L"c:\\pathkite-gone"), std::wstring::npos) << testing::PrintToString(text);
    CloseMessageBox(box);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
}

TEST_F(Defaults, AFolderWithACommaOrABlankIsExplorersRootWhole) {
    struct Case {
        const char* line;
        const wchar_t* folder;
        const wchar_t* commandLine;
        const wchar_t* title;  // Wine splits a /root, folder at a blank: no title for that one
    } cases[] = {
        {"\"C:\\pk a,b\",1,0,#TRUE#,#FALSE#,\"1\"\r\n", L"C:\\pk a,b",
         L"\"C:\\windows\\explorer.exe\" /n,/root,\"C:\\pk a,b\"", nullptr},
        // Wine's two-pane window is titled with its root folder's name.
        {"\"C:\\pk,a,b\",1,0,#FALSE#,#TRUE#,\"1\"\r\n", L"C:\\pk,a,b",
         L"\"C:\\windows\\explorer.exe\" /e,/root,\"C:\\pk,a,b\"", L"pk,a,b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        ASSERT_TRUE(CreateDirectoryW(c.folder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(PutFile(kFile, c.line));
        StartProgram();
        const auto ids = ProcessIds();
        Click(Control(kLaunch));
        const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].commandLine, c.commandLine);
        if (c.title) {
            std::vector<std::wstring> titles;
            EXPECT_TRUE(WaitUntil([&] {
                titles.clear();
                for (HWND w : TopWindowsOfClass(L"ExplorerWClass", started[0].pid)) titles.push_back(TextOf(w));
                return std::find(titles.begin(), titles.end(), c.title) != titles.end();
            }, 15000)) << testing::PrintToString(titles);
        }
        KillNewProcesses(ids);
        RemoveDirectoryW(c.folder);
    }
}

TEST_F(Defaults, AFileThatCannotBeReplacedGivesAMessageAndKeepsItsContent) {
    const std::string old = "\"C:\\windows\\system32\",0,1,#FALSE#,#TRUE#,\"2\"\r\n";
    ASSERT_TRUE(PutFile(kFile, old));
    ASSERT_TRUE(SetFileAttributesW(kFile.c_str(), FILE_ATTRIBUTE_READONLY));
    StartProgram();
    Click(Control(kSingle));
    Click(Control(kSaveDefault));
    HWND box = WaitForMessageBox(running_.pid);
    ASSERT_NE(box, nullptr) << FileBytes(kFile).value_or("<none>") << " attr " << GetFileAttributesW(kFile.c_str());
    const std::wstring text = MessageBoxText(box);
    EXPECT_NE(Lowered(text).find(L"c:\\pathkite\\pathkite.dat"), std::wstring::npos) << testing::PrintToString(text);
    EXPECT_NE(text.find(L"could not be saved"), std::wstring::npos);
    CloseMessageBox(box);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(FileBytes(kFile), old);
    EXPECT_FALSE(FileBytes(kFile + L".new").has_value());
}

}  // namespace
