// The defaults file of the real program: saved in the user's own
// %APPDATA%\Pathkite, restored at the next start; where the user has none,
// the file beside the installed pathkite.exe is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

#include "installed_test.h"

namespace {

using namespace e2e;

const std::wstring kFolder = L"C:\\pathkite";
// Beside the program, put there by hand for every user.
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

TEST_F(Defaults, SaveWritesTheLineToTheUsersOwnFileAndARestartRestoresIt) {
    StartProgram();
    Click(Control(kSingle));
    Click(Control(kOnly));
    TypeChars(StateEdit(), L"Maximized");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(StateEdit()) == L"Maximized"; }));
    Click(Control(kSaveDefault));
    const std::string expected = "\"C:\\windows\",1,0,#TRUE#,#FALSE#,\"3\"\r\n";
    const std::wstring own = UserDefaultsFile();
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(own) == expected; })) << FileBytes(own).value_or("<none>");
    EXPECT_FALSE(FileBytes(own + L".new").has_value());
    EXPECT_FALSE(FileBytes(kFile).has_value());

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

TEST_F(Defaults, AFileThatCannotBeReplacedGivesAMessageAndKeepsItsContent) {
    const std::string old = "\"C:\\windows\\system32\",0,1,#FALSE#,#TRUE#,\"2\"\r\n";
    const std::wstring own = UserDefaultsFile();
    CreateDirectoryW(UserDataFolder().c_str(), nullptr);
    ASSERT_TRUE(PutFile(own, old));
    ASSERT_TRUE(SetFileAttributesW(own.c_str(), FILE_ATTRIBUTE_READONLY));
    StartProgram();
    Click(Control(kSingle));
    Click(Control(kSaveDefault));
    HWND box = WaitForMessageBox(running_.pid);
    ASSERT_NE(box, nullptr) << FileBytes(own).value_or("<none>") << " attr " << GetFileAttributesW(own.c_str());
    const std::wstring text = MessageBoxText(box);
    EXPECT_NE(Lowered(text).find(Lowered(own)), std::wstring::npos) << testing::PrintToString(text);
    EXPECT_NE(text.find(L"could not be saved"), std::wstring::npos);
    CloseMessageBox(box);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(FileBytes(own), old);
    EXPECT_FALSE(FileBytes(own + L".new").has_value());
}

TEST_F(Defaults, AStaleReadOnlyNewFileIsReplacedAndLeavesNoReadOnlyDefaults) {
    // What a save that was cut short may leave, made read-only since.
    const std::wstring own = UserDefaultsFile();
    CreateDirectoryW(UserDataFolder().c_str(), nullptr);
    ASSERT_TRUE(PutFile(own + L".new", "\"C:\\old\""));
    ASSERT_TRUE(SetFileAttributesW((own + L".new").c_str(), FILE_ATTRIBUTE_READONLY));
    StartProgram();
    for (Row row : {kSingle, kDouble}) {
        Click(Control(row));
        ASSERT_TRUE(WaitUntil([&] { return Checked(row) == BST_CHECKED; }));
        Click(Control(kSaveDefault));
        const std::string expected = row == kSingle ? "\"C:\\windows\",0,0,#TRUE#,#FALSE#,\"1\"\r\n"
                                                    : "\"C:\\windows\",0,0,#FALSE#,#TRUE#,\"1\"\r\n";
        EXPECT_TRUE(WaitUntil([&] { return FileBytes(own) == expected; })) << FileBytes(own).value_or("<none>");
        EXPECT_EQ(GetFileAttributesW(own.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_FALSE(FileBytes(own + L".new").has_value());
    }
    EXPECT_EQ(FindTopWindow(L"Pathkite", running_.pid), nullptr) << "a message box came";
}

TEST_F(Defaults, ACopyWithoutAnAppPathsValueReadsBesideItselfAndSavesForTheUser) {
    // A copy that was never installed: no App Paths value at all.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kProgramKey);
    ASSERT_TRUE(PutFile(kFile, "\"C:\\windows\\system32\",0,1,#FALSE#,#TRUE#,\"2\"\r\n"));
    StartProgram();
    EXPECT_EQ(Checked(kAll), BST_CHECKED);
    EXPECT_EQ(TextOf(StateEdit()), L"Minimized");
    const auto folders = Folders();
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(Lowered(folders[2]), L"system32");

    Click(Control(kAll));
    ASSERT_TRUE(WaitUntil([&] { return Checked(kAll) == 0; }));
    Click(Control(kSaveDefault));
    const std::string expected = "\"C:\\windows\\system32\",0,0,#FALSE#,#TRUE#,\"2\"\r\n";
    ASSERT_TRUE(WaitUntil([&] { return FileBytes(UserDefaultsFile()) == expected; }))
        << FileBytes(UserDefaultsFile()).value_or("<none>");
    Click(Control(kExit));
    ASSERT_TRUE(WaitExit(running_, 10000));
    StartProgram();
    EXPECT_EQ(Checked(kAll), 0);
    EXPECT_EQ(Checked(kDouble), BST_CHECKED);
}

}  // namespace
