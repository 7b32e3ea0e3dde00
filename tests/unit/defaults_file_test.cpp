#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "storage/defaults_file.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;
using namespace std::string_view_literals;

TEST(DefaultsFilePath, DropsTheLast12CharactersOfTheProgramsPath) {
    EXPECT_EQ(DefaultsFilePath(L"C:\\Program Files\\Pathkite\\pathkite.exe"),
              std::wstring(L"C:\\Program Files\\Pathkite\\\\pathkite.dat"));
    EXPECT_EQ(DefaultsFilePath(L"pathkite.exe"), std::wstring(L"\\pathkite.dat"));
    EXPECT_EQ(DefaultsFilePath(L"C:\\Tools\\anything.xyz"), std::wstring(L"C:\\Tools\\\\pathkite.dat"));
    EXPECT_FALSE(DefaultsFilePath(L"athkite.exe").has_value());
    EXPECT_FALSE(DefaultsFilePath(L"").has_value());
}

TEST(DefaultsLine, TheWorkedExample) {
    HeadlessPlatform machine;
    LaunchSettings settings;
    settings.Folder = L"C:\\WINDOWS";
    settings.OnlyThisFolder = 0;
    settings.CollapseAllDrives = 1;
    settings.SinglePane = true;
    settings.WindowStateText = L"Maximized";
    EXPECT_EQ(FormatDefaultsLine(settings, machine.codePage), "\"C:\\WINDOWS\",0,1,#TRUE#,#FALSE#,\"3\"\r\n");
}

TEST(DefaultsLine, TheReaderTakesOtherFormsToo) {
    struct Case {
        std::string line;
        std::vector<std::string> items;  // empty: no six items
    } cases[] = {
        {"\"C:\\WINDOWS\",0,1,#TRUE#,#FALSE#,\"3\"\r\n", {"C:\\WINDOWS", "0", "1", "#TRUE#", "#FALSE#", "3"}},
        {"C:\\My Data , 1 ,0,#false#,1,2", {"C:\\My Data", "1", "0", "#false#", "1", "2"}},
        {"\"D:\\a,b\" ,0,0,#TRUE#,#FALSE#,\"1\"\nnext line", {"D:\\a,b", "0", "0", "#TRUE#", "#FALSE#", "1"}},
        {"\"x\",0,0,#TRUE#,#FALSE#,\"\"\r\n", {"x", "0", "0", "#TRUE#", "#FALSE#", ""}},
        {"\"x\",0,0,#TRUE#,#FALSE#\r\n\"3\"\r\n", {}},
        {"\"x\",0,0,#TRUE#,#FALSE#", {}},
        {"\"x,0,0,#TRUE#,#FALSE#,3", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto items = ReadDefaultsItems(c.line);
        if (c.items.empty()) {
            EXPECT_FALSE(items.has_value()) << c.line;
            continue;
        }
        ASSERT_TRUE(items.has_value()) << c.line;
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ((*items)[i].bytes, c.items[i]) << c.line << " item " << i;
    }
}

constexpr wchar_t kProgram[] = L"C:\\Program Files\\Pathkite\\pathkite.exe";
// The file beside the program, put there for every user.
constexpr wchar_t kMachineFile[] = L"C:\\Program Files\\Pathkite\\pathkite.dat";
// The user's own, which Save as Default writes and the start-up reads first.
constexpr wchar_t kFile[] = L"C:\\Users\\user\\AppData\\Roaming\\Pathkite\\pathkite.dat";
constexpr wchar_t kUserFolder[] = L"C:\\Users\\user\\AppData\\Roaming\\Pathkite";

class DefaultsTest : public testing::Test {
protected:
    DefaultsTest() {
        machine.registry.Set(kProgramKey, L"", platform::kRegSz, std::wstring(L"C:\\Program Files\\Pathkite\\pathkite.exe\0", 39));
        machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
        machine.disk.AddDrive(L"d:", L"DATA");
        machine.disk.AddFolder(L"D:\\Work");
        machine.disk.AddFolder(L"D:\\Data");
        machine.disk.SetDriveCurrentFolder(L"d:", L"D:\\Data");
    }
    void WithUserFolder() { machine.disk.AddFolder(kUserFolder); }
    void Start() { app.options.Show(); }
    void Restart() {
        app.options.Unload();
        app.options.Show();
    }
    std::string File() { return machine.disk.Contents(kFile).value_or("<none>"); }
    void TearDown() override { EXPECT_EQ(machine.disk.OpenHandles(), 0) << "the defaults file was left open"; }

    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(DefaultsTest, SaveWritesTheOneLineToTheUsersOwnFileAndReplacesIt) {
    Start();
    app.options.singlePaneOption.UserClick();
    app.options.collapseDrivesBox.UserClick();
    app.options.windowStateBox.UserSelect(0);
    app.options.saveDefaultButton.Click();
    EXPECT_EQ(File(), "\"C:\\WINDOWS\",0,1,#TRUE#,#FALSE#,\"3\"\r\n");
    app.options.doublePaneOption.UserClick();
    app.options.windowStateBox.UserEdit(L"Normal ");
    app.options.saveDefaultButton.Click();
    EXPECT_EQ(File(), "\"C:\\WINDOWS\",0,1,#FALSE#,#TRUE#,\"1\"\r\n");
    EXPECT_EQ(machine.disk.FileNames(),
              std::vector<std::wstring>{L"c:\\users\\user\\appdata\\roaming\\pathkite\\pathkite.dat"});
    EXPECT_TRUE(machine.disk.FolderExists(kUserFolder));
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(DefaultsTest, TheWindowStateIsSavedAsItsCodeAndRestoredAsItsText) {
    const std::pair<const wchar_t*, char> saved[] = {
        {L"Maximized", '3'}, {L"Minimized", '2'}, {L"Normal", '1'}, {L"", '1'}, {L"big", '1'}};
    Start();
    for (const auto& [text, code] : saved) {
        app.options.windowStateBox.UserEdit(text);
        app.options.saveDefaultButton.Click();
        const std::string ending{'"', code, '"', '\r', '\n'};
        EXPECT_EQ(File().substr(File().size() - 5), ending) << text;
    }
    const std::pair<const char*, const wchar_t*> restored[] = {
        {"3", L"Maximized"}, {"2", L"Minimized"}, {"1", L"Normal"}, {"0", L"Normal"}, {"9", L"Normal"},
        {"99999999999999", L"Normal"}, {"4294967299", L"Normal"}};
    for (const auto& [code, text] : restored) {
        machine.disk.Put(kFile, std::string("\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"") + code + "\"\r\n");
        Restart();
        EXPECT_EQ(app.options.windowStateBox.Text(), text) << code;
    }
}

TEST_F(DefaultsTest, ARestartRestoresEveryControl) {
    Start();
    app.options.folderList.SetPath(L"C:\\WINDOWS\\system32");
    app.options.onlyThisFolderBox.UserClick();
    app.options.doublePaneOption.UserClick();
    app.options.windowStateBox.UserSelect(1);
    const LaunchSettings saved = app.options.ReadLaunchSettings();
    app.options.saveDefaultButton.Click();
    Restart();
    EXPECT_EQ(app.options.ReadLaunchSettings(), saved);
    EXPECT_EQ(app.options.driveList.Drive(), L"c:");
}

TEST_F(DefaultsTest, AFolderOnAnotherDriveIsRestoredAsSaved) {
    // The drive list shows c: and drive d:'s current folder is D:\Data; the
    // saved folder stays all the same, and the drive list shows its drive.
    WithUserFolder();
    machine.disk.AddFolder(L"D:\\Work\\Deep");
    machine.disk.Put(kFile, "\"D:\\Work\\Deep\",1,0,#TRUE#,#FALSE#,\"2\"\r\n");
    Start();
    EXPECT_EQ(app.options.driveList.Drive(), L"d:");
    EXPECT_EQ(app.options.folderList.Path(), L"D:\\Work\\Deep");
    EXPECT_EQ(app.options.onlyThisFolderBox.Value(), 1);
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Minimized");
    EXPECT_TRUE(machine.ui.messages.empty());
    // Choosing the drive afterwards is the user's change: it moves the folder list.
    app.options.driveList.UserSelect(0);
    app.options.driveList.UserSelect(1);
    EXPECT_EQ(app.options.folderList.Path(), L"D:\\Data");
    // On the drive the list already shows, the saved folder stays too.
    machine.disk.SetCurrentDrive(L"d:");
    Restart();
    EXPECT_EQ(app.options.folderList.Path(), L"D:\\Work\\Deep");
}

// What a start-up restores before a failure stops it.
struct Partial {
    const char* what;
    std::string_view line;  // empty: no file
    const wchar_t* folder;
    int only, all;
    bool single, dual;
    const wchar_t* state;
};

void PrintTo(const Partial& p, std::ostream* os) { *os << p.what; }

class DefaultsFailure : public DefaultsTest, public testing::WithParamInterface<Partial> {};

TEST_P(DefaultsFailure, StopsAtItsStepWithTheControlsBeforeItSet) {
    const Partial& p = GetParam();
    WithUserFolder();
    if (!p.line.empty()) machine.disk.Put(kFile, std::string(p.line));
    machine.disk.AddFolder(L"\\\\server\\share");
    machine.registry.Set(kProgramKey, L" 2name", platform::kRegSz, L"Work");
    Start();
    EXPECT_EQ(app.options.folderList.Path(), p.folder);
    EXPECT_EQ(app.options.onlyThisFolderBox.Value(), p.only);
    EXPECT_EQ(app.options.collapseDrivesBox.Value(), p.all);
    EXPECT_EQ(app.options.singlePaneOption.Value(), p.single);
    EXPECT_EQ(app.options.doublePaneOption.Value(), p.dual);
    EXPECT_EQ(app.options.windowStateBox.Text(), p.state);
    EXPECT_EQ(app.options.driveList.Drive(), L"c:");
    EXPECT_TRUE(machine.ui.messages.empty());
    // The favourites are listed all the same; with slots free the window
    // still stays on the screen, where the user sees what started.
    EXPECT_EQ(app.trayMenu.favoriteItems[2]->Caption(), L"Work");
    EXPECT_TRUE(app.trayMenu.favoriteItems[2]->Visible() && app.trayMenu.favoriteItems[2]->Enabled());
    EXPECT_TRUE(app.options.IsVisible());
    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Normal);
}

const wchar_t* const W = L"C:\\WINDOWS";
const wchar_t* const S = L"C:\\WINDOWS\\system32";

INSTANTIATE_TEST_SUITE_P(
    Rows, DefaultsFailure,
    testing::Values(
        Partial{"no_file", {}, W, 0, 0, false, false, L""},
        Partial{"ends_before_item_6", "\"C:\\WINDOWS\\system32\",1,1,#TRUE#,#FALSE#\r\n", W, 0, 0, false, false, L""},
        Partial{"item_6_on_the_next_line", "\"C:\\WINDOWS\\system32\",1,1,#TRUE#,#FALSE#,\r\n\"3\"\r\n", W, 0, 0, false, false, L""},
        Partial{"folder_gone", "\"C:\\Gone\",1,1,#TRUE#,#FALSE#,\"3\"\r\n", W, 0, 0, false, false, L""},
        Partial{"nul_inside_the_folder",
                "\"C:\\WINDOWS\\system32\0\\..\\Fonts\",1,1,#TRUE#,#FALSE#,\"3\"\r\n"sv, W, 0, 0, false, false, L""},
        Partial{"item_2_not_a_state", "\"C:\\WINDOWS\\system32\",5,1,#TRUE#,#FALSE#,\"3\"\r\n", S, 0, 0, false, false, L""},
        Partial{"item_3_not_a_number", "\"C:\\WINDOWS\\system32\",1,x,#TRUE#,#FALSE#,\"3\"\r\n", S, 1, 0, false, false, L""},
        Partial{"item_4_not_a_truth", "\"C:\\WINDOWS\\system32\",1,2,maybe,#FALSE#,\"3\"\r\n", S, 1, 2, false, false, L""},
        Partial{"item_5_not_a_truth", "\"C:\\WINDOWS\\system32\",1,2,#TRUE#,,\"3\"\r\n", S, 1, 2, true, false, L""},
        Partial{"drive_list_refuses", "\"\\\\server\\share\",1,0,#FALSE#,#TRUE#,\"3\"\r\n", L"\\\\server\\share", 1, 0, false, true, L""},
        Partial{"item_6_empty", "\"C:\\WINDOWS\\system32\",0,1,#TRUE#,#FALSE#,\"\"\r\n", S, 0, 1, true, false, L""}),
    [](const testing::TestParamInfo<Partial>& info) { return std::string(info.param.what); });

TEST_F(DefaultsTest, TheFileBesideTheProgramIsReadWhereTheUserHasNone) {
    const std::string machineLine = "\"C:\\WINDOWS\\system32\",1,1,#TRUE#,#FALSE#,\"3\"\r\n";
    machine.disk.Put(kMachineFile, machineLine);
    Start();
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS\\system32");
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Maximized");
    // The user's own file, once saved, comes first; the machine's stays.
    app.options.windowStateBox.UserEdit(L"Minimized");
    app.options.saveDefaultButton.Click();
    Restart();
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Minimized");
    EXPECT_EQ(machine.disk.Contents(kMachineFile), machineLine);
}

// The start-up's read of the defaults: a folder where the user's file would
// be is not the user's file.
TEST_F(DefaultsTest, AFolderInThePlaceOfTheUsersFileLeavesTheOneBesideTheProgram) {
    machine.disk.AddFolder(kFile);
    machine.disk.Put(kMachineFile, "\"C:\\WINDOWS\\system32\",1,1,#TRUE#,#FALSE#,\"3\"\r\n");
    std::optional<platform::FileHandle> defaultsFile;
    const auto items = LoadDefaults({machine.disk, machine.system, machine.registry, machine.codePage, defaultsFile});
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ((*items)[0].bytes, "C:\\WINDOWS\\system32");
    EXPECT_EQ((*items)[5].bytes, "3");
    EXPECT_FALSE(defaultsFile.has_value());
}

TEST_F(DefaultsTest, ACopyWithoutItsPathInTheRegistryLooksInItsOwnFolder) {
    // Where the program runs from, not where the registry says.
    machine.system.modulePath = L"D:\\Tools\\pk.exe";
    machine.disk.AddFolder(L"D:\\Tools");
    machine.disk.Put(L"D:\\Tools\\pathkite.dat", "\"C:\\WINDOWS\\system32\",1,0,#TRUE#,#FALSE#,\"2\"\r\n");
    const struct {
        const char* what;
        std::uint32_t type;
        std::wstring data;
        bool restored;
    } cases[] = {
        {"missing", 0, L"", true},
        {"empty", platform::kRegSz, std::wstring(1, L'\0'), true},
        {"of another type", platform::kRegExpandSz, std::wstring(L"C:\\Program Files\\Pathkite\\pathkite.exe\0", 39),
         true},
        {"shorter than pathkite.exe", platform::kRegSz, L"athkite.exe", false},
    };
    for (const auto& c : cases) {
        if (c.type) {
            machine.registry.Set(kProgramKey, L"", c.type, c.data);
        } else {
            machine.registry.Remove(platform::kHKeyLocalMachine, kProgramKey, L"");
        }
        Restart();
        EXPECT_EQ(app.options.folderList.Path(), c.restored ? L"C:\\WINDOWS\\system32" : L"C:\\WINDOWS") << c.what;
        EXPECT_EQ(app.options.onlyThisFolderBox.Value(), c.restored ? 1 : 0) << c.what;
    }
    // Its saves go to the user's own file and restore from there.
    machine.ui.messages.clear();
    app.options.windowStateBox.UserEdit(L"Maximized");
    app.options.saveDefaultButton.Click();
    EXPECT_TRUE(machine.ui.messages.empty());
    Restart();
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Maximized");
}

TEST_F(DefaultsTest, AStaleReadOnlyNewFileDoesNotStopTheSaveNorCarryOver) {
    // Left by a save that was cut short, and made read-only since.
    WithUserFolder();
    machine.disk.Put(std::wstring(kFile) + L".new", "\"C:\\Old\"", /*readOnly=*/true);
    Start();
    app.options.windowStateBox.UserEdit(L"Maximized");
    app.options.saveDefaultButton.Click();
    EXPECT_EQ(File(), "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"3\"\r\n");
    EXPECT_EQ(machine.disk.GetFileAttributesW(kFile) & platform::Files::kReadOnly, 0u);
    EXPECT_EQ(machine.disk.FileNames().size(), 1u);
    // And every later save works.
    app.options.windowStateBox.UserEdit(L"Minimized");
    app.options.saveDefaultButton.Click();
    EXPECT_EQ(File(), "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"2\"\r\n");
    EXPECT_TRUE(machine.ui.messages.empty()) << testing::PrintToString(machine.ui.messages[0].text);
}

TEST_F(DefaultsTest, AFailedSaveSaysSoAndKeepsTheOldDefaultsWhole) {
    const std::string old = "\"C:\\WINDOWS\\system32\",1,1,#TRUE#,#FALSE#,\"3\"\r\n";
    struct Fault {
        headless::Call call;
        platform::SystemError error;
    } faults[] = {
        {headless::Call::CreateFileW, headless::AccessDenied()},
        {headless::Call::WriteFile, headless::DiskFull()},
        {headless::Call::FlushFileBuffers, headless::DiskFull()},
        {headless::Call::MoveFileExW, headless::AccessDenied()},
    };
    WithUserFolder();
    machine.disk.Put(kFile, old);
    Start();
    app.options.windowStateBox.UserEdit(L"Minimized");
    for (const Fault& f : faults) {
        machine.ui.messages.clear();
        machine.faults.FailOnce(f.call, f.error);
        app.options.saveDefaultButton.Click();
        EXPECT_EQ(File(), old) << f.call;
        EXPECT_EQ(machine.disk.FileNames().size(), 1u) << headless::NameOf(f.call) << ": the new file stayed behind";
        ASSERT_EQ(machine.ui.messages.size(), 1u) << f.call;
        EXPECT_NE(machine.ui.messages[0].text.find(kFile), std::wstring::npos);
        EXPECT_NE(machine.ui.messages[0].text.find(f.error.reason), std::wstring::npos);
    }
    // A read-only file, and a folder without the right to write.
    machine.disk.Put(kFile, old, /*readOnly=*/true);
    app.options.saveDefaultButton.Click();
    EXPECT_EQ(File(), old);
    machine.disk.Put(kFile, old);
    machine.disk.AddFolder(kUserFolder, /*readOnly=*/true);
    app.options.saveDefaultButton.Click();
    EXPECT_EQ(File(), old);
    EXPECT_EQ(machine.ui.messages.size(), 3u);
}

TEST_F(DefaultsTest, AFailedReadLeavesNothingSetAndTheFileClosed) {
    WithUserFolder();
    machine.disk.Put(kFile, "\"C:\\WINDOWS\\system32\",1,1,#TRUE#,#FALSE#,\"3\"\r\n");
    machine.faults.FailOnce(headless::Call::ReadFile, headless::NotReady());
    Start();
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
    EXPECT_EQ(app.options.onlyThisFolderBox.Value(), 0);
}

}  // namespace
}  // namespace pk
