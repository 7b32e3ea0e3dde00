// The defaults an older copy saved for a user where Windows' file
// virtualization put them: read where the user has no file of their own,
// before the file beside the program, and never written.

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "storage/defaults_file.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

constexpr wchar_t kBeside[] = L"C:\\Program Files\\Pathkite\\pathkite.dat";
constexpr wchar_t kVirtualStore[] = L"C:\\Users\\user\\AppData\\Local\\VirtualStore\\Program Files\\Pathkite\\pathkite.dat";
constexpr wchar_t kOwn[] = L"C:\\Users\\user\\AppData\\Roaming\\Pathkite\\pathkite.dat";

const std::string kBesideLine = "\"D:\\Beside\",0,0,#TRUE#,#FALSE#,\"1\"\r\n";
const std::string kVirtualLine = "\"D:\\Virtual\",1,0,#TRUE#,#FALSE#,\"2\"\r\n";
const std::string kOwnLine = "\"D:\\Own\",0,1,#FALSE#,#TRUE#,\"3\"\r\n";

class VirtualStore : public testing::Test {
protected:
    VirtualStore() {
        machine.registry.Set(kProgramKey, L"", platform::kRegSz,
                             std::wstring(L"C:\\Program Files\\Pathkite\\pathkite.exe\0", 39));
        machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
        machine.disk.AddFolder(L"C:\\Users\\user\\AppData\\Local\\VirtualStore\\Program Files\\Pathkite");
        machine.disk.AddFolder(L"C:\\Users\\user\\AppData\\Roaming\\Pathkite");
        machine.disk.AddDrive(L"d:", L"DATA");
        for (const wchar_t* folder : {L"D:\\Beside", L"D:\\Virtual", L"D:\\Own"}) machine.disk.AddFolder(folder);
    }
    void TearDown() override { EXPECT_EQ(machine.disk.OpenHandles(), 0) << "a defaults file was left open"; }
    headless::HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST(VirtualStorePath, IsTheFileBesideTheProgramUnderLocalAppDataWithoutItsDrive) {
    struct Case {
        const char* what;
        std::wstring program;  // in the registry; empty: none, the running module's then
        std::wstring module;
        std::wstring local;
        std::optional<std::wstring> path;
    } cases[] = {
        {"installed", L"C:\\Program Files\\Pathkite\\pathkite.exe", L"", L"C:\\Users\\u\\AppData\\Local",
         L"C:\\Users\\u\\AppData\\Local\\VirtualStore\\Program Files\\Pathkite\\pathkite.dat"},
        {"portable, on another drive", L"", L"D:\\Tools\\pk.exe", L"C:\\Users\\u\\AppData\\Local\\",
         L"C:\\Users\\u\\AppData\\Local\\VirtualStore\\Tools\\pathkite.dat"},
        {"in a drive's root", L"", L"C:\\pathkite.exe", L"C:\\L", L"C:\\L\\VirtualStore\\pathkite.dat"},
        {"on a share, never virtualized", L"\\\\server\\apps\\pathkite.exe", L"", L"C:\\L", std::nullopt},
        {"no local application data", L"C:\\Program Files\\Pathkite\\pathkite.exe", L"", L"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::HeadlessPlatform machine;
        if (!c.program.empty()) machine.registry.Set(kProgramKey, L"", platform::kRegSz, c.program);
        if (!c.module.empty()) machine.system.modulePath = c.module;
        machine.system.localAppDataFolder = c.local;
        EXPECT_EQ(VirtualStoreDefaultsFilePath(machine.registry, machine.system), c.path);
    }
}

TEST_F(VirtualStore, TheUsersOwnFileWinsThenTheVirtualizedCopyThenTheFileBesideTheProgram) {
    struct Case {
        const char* what;
        bool own, beside;
        enum { None, File, Folder } virtualized;
        const wchar_t* restored;
    } cases[] = {
        {"all three", true, true, Case::File, L"D:\\Own"},
        {"no own file", false, true, Case::File, L"D:\\Virtual"},
        {"only the virtualized copy", false, false, Case::File, L"D:\\Virtual"},
        {"a folder in the virtualized place", false, true, Case::Folder, L"D:\\Beside"},
        {"no virtualized copy", false, true, Case::None, L"D:\\Beside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machine.disk.DeleteFileW(kOwn);
        machine.disk.DeleteFileW(kBeside);
        machine.disk.DeleteFileW(kVirtualStore);
        machine.disk.RemoveFolder(kVirtualStore);
        if (c.own) machine.disk.Put(kOwn, kOwnLine);
        if (c.beside) machine.disk.Put(kBeside, kBesideLine);
        if (c.virtualized == Case::File) machine.disk.Put(kVirtualStore, kVirtualLine);
        if (c.virtualized == Case::Folder) machine.disk.AddFolder(kVirtualStore);
        app.options.Unload();
        app.options.Show();
        EXPECT_EQ(app.options.folderList.Path(), c.restored);
    }
}

// The virtualized copy is what the user saved last with an older copy: it
// restores whole, and the next save goes to the user's own file, leaving it.
TEST_F(VirtualStore, IsRestoredWholeAndNeverWritten) {
    machine.disk.Put(kVirtualStore, kVirtualLine);
    machine.disk.Put(kBeside, kBesideLine);
    app.options.Show();
    EXPECT_EQ(app.options.folderList.Path(), L"D:\\Virtual");
    EXPECT_EQ(app.options.onlyThisFolderBox.Value(), 1);
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Minimized");
    app.options.windowStateBox.UserEdit(L"Maximized");
    app.options.saveDefaultButton.Click();
    EXPECT_TRUE(machine.ui.messages.empty());
    EXPECT_EQ(machine.disk.Contents(kVirtualStore), kVirtualLine);
    EXPECT_EQ(machine.disk.Contents(kBeside), kBesideLine);
    EXPECT_EQ(machine.disk.Contents(kOwn), "\"D:\\Virtual\",1,0,#TRUE#,#FALSE#,\"3\"\r\n");
}

}  // namespace
}  // namespace pk
