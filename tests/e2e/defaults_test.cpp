// The defaults file of the real program: saved in the user's own
// %APPDATA%\Pathkite, restored at the next start; where the user has none,
// the file beside the installed pathkite.exe is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

#include "installed_test.h"
#include "rows.h"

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
using namespace options;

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
    // A first start, with nothing to restore and every favourite place free,
    // shows its window: the user sees what started.
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(window_); }));
    EXPECT_FALSE(WaitUntil([&] { return !IsVisible(window_); }, 2000)) << "gone to the tray";
    EXPECT_FALSE(IsIconic(window_));
    const auto folders = Folders();
    ASSERT_GE(folders.size(), 2u);
    EXPECT_EQ(Lowered(folders[1]), L"windows");
    // The row after the Windows directory is one of its subfolders, not an open level.
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(HIWORD(SendMessageW(Control(kFolders), LB_GETITEMDATA, 2, 0)), 0);
    for (Row row : {kSingle, kDouble, kOnly, kAll}) EXPECT_EQ(Checked(row), 0);
    EXPECT_EQ(TextOf(StateEdit()), L"");
}

// A folder removed after it was opened: on both routes of Launch Now, and
// as a favourite on both routes, one message and no Explorer.
TEST_F(Defaults, AFolderThatVanishedStartsNothingAndIsTold) {
    const std::wstring folder = L"C:\\pathkite-gone";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(PutFile(kFile, "\"C:\\pathkite-gone\",0,0,#FALSE#,#FALSE#,\"1\"\r\n"));
    const struct {
        const wchar_t* path;
        const wchar_t* isNew;
    } favorites[] = {{L"C:\\pathkite-gone", L"True"},
                     {L"C:\\windows\\explorer.exe /e,/root,C:\\pathkite-gone", L"False"}};
    for (int n = 0; n < 2; ++n) {
        const std::wstring slot = L" " + std::to_wstring(n);
        WriteRegText(slot + L"name", L"Gone " + std::to_wstring(n));
        WriteRegText(slot + L"path", favorites[n].path);
        WriteRegText(slot + L"dat", L"1");
        WriteRegText(slot + L"new", favorites[n].isNew);
        WriteRegText(slot + L"state", L"Explore");
    }
    StartProgram();
    ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));
    const auto ids = ProcessIds();
    auto expectToldOnce = [&](const char* what) {
        SCOPED_TRACE(what);
        HWND box = WaitForMessageBox(running_.pid);
        ASSERT_NE(box, nullptr);
        const std::wstring text = MessageBoxText(box);
        EXPECT_NE(text.find(L"cannot be opened"), std::wstring::npos) << testing::PrintToString(text);
        EXPECT_NE(Lowered(text).find(L"c:\\pathkite-gone"), std::wstring::npos) << testing::PrintToString(text);
        EXPECT_NE(text.find(L"It does not exist."), std::wstring::npos) << testing::PrintToString(text);
        CloseMessageBox(box);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        // One message for the launch, not a second one for a failed start.
        EXPECT_EQ(WaitForMessageBox(running_.pid, 1000), nullptr);
    };
    Click(Control(kLaunch));
    expectToldOnce("the shell route");
    Click(Control(kOnly));
    ASSERT_TRUE(WaitUntil([&] { return Checked(kOnly) == BST_CHECKED; }));
    Click(Control(kLaunch));
    expectToldOnce("the command-line route");
    ASSERT_TRUE(ChooseFavorite(window_, running_.pid, 0));
    expectToldOnce("a favourite by the shell");
    ASSERT_TRUE(ChooseFavorite(window_, running_.pid, 1));
    expectToldOnce("a favourite by its command line");
    EXPECT_TRUE(NewProcesses(ids, L"explorer.exe").empty());
}

// A folder of some 300 characters on the command-line route: Explorer gets a
// line it can open (the folder's short form), or the user is told.
TEST_F(Defaults, AFolderTooLongForExplorersLineGoesByItsShortForm) {
    std::vector<std::wstring> made;
    std::wstring folder = L"C:\\pathkite-long";
    while (folder.size() < 300) {
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        made.push_back(folder);
        folder += L"\\a folder name of some length, repeated";
    }
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    made.push_back(folder);
    ASSERT_GT(folder.size(), 300u);
    WriteRegText(L" 0name", L"Deep");
    WriteRegText(L" 0path", L"C:\\windows\\explorer.exe /e,/root," + folder);
    WriteRegText(L" 0dat", L"1");
    WriteRegText(L" 0new", L"False");
    WriteRegText(L" 0state", L"Explore");
    StartProgram();
    const auto ids = ProcessIds();
    ASSERT_TRUE(ChooseFavorite(window_, running_.pid, 0));
    bool told = false;
    std::vector<ProcInfo> started;
    ASSERT_TRUE(WaitUntil(
        [&] {
            started = NewProcesses(ids, L"explorer.exe");
            if (!started.empty() && started[0].paramsRead) return true;
            if (HWND box = FindTopWindow(L"Pathkite", running_.pid); box && ClassOf(box) == L"#32770") told = true;
            return told;
        },
        15000));
    if (told) {
        HWND box = WaitForMessageBox(running_.pid);
        const std::wstring text = MessageBoxText(box);
        EXPECT_NE(text.find(L"longer than"), std::wstring::npos) << testing::PrintToString(text);
        CloseMessageBox(box);
    } else {
        const std::wstring line = started[0].commandLine;
        const std::size_t at = line.find(L"/root,");
        ASSERT_NE(at, std::wstring::npos) << testing::PrintToString(line);
        const std::wstring given = line.substr(at + 6);
        EXPECT_LE(given.size(), 259u) << testing::PrintToString(line);
        // The short form names the same folder.
        auto identity = [](const std::wstring& path) {
            BY_HANDLE_FILE_INFORMATION info{};
            HANDLE h = CreateFileW((L"\\\\?\\" + path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (h == INVALID_HANDLE_VALUE) return std::wstring(L"none");
            GetFileInformationByHandle(h, &info);
            CloseHandle(h);
            return std::to_wstring(info.dwVolumeSerialNumber) + L":" + std::to_wstring(info.nFileIndexHigh) + L":" +
                   std::to_wstring(info.nFileIndexLow);
        };
        EXPECT_NE(identity(given), L"none") << testing::PrintToString(given);
        EXPECT_EQ(identity(given), identity(folder));
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) RemoveDirectoryW((L"\\\\?\\" + *it).c_str());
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
