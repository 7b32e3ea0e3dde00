// A 32-bit program on a 64-bit Windows: WOW64 redirects the Windows
// directory's System32 to SysWOW64, and the program still lists, checks and
// opens the System32 that the 64-bit Explorer it starts will show.

#include <gtest/gtest.h>

#include "app/app.h"
#include "launch/folder_check.h"
#include "launch/launch_plan.h"
#include "platform/headless/headless.h"
#include "platform/native_view.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

TEST(NativePath, NamesTheRealSystem32BySysnativeAndLeavesEveryOtherPath) {
    const std::wstring windows = L"C:\\WINDOWS";
    const struct {
        std::wstring path, native;
    } cases[] = {
        {L"C:\\WINDOWS\\System32", L"C:\\WINDOWS\\Sysnative"},
        {L"c:\\windows\\SYSTEM32\\OpenSSH", L"C:\\WINDOWS\\Sysnative\\OpenSSH"},
        {L"C:\\WINDOWS\\system32\\", L"C:\\WINDOWS\\Sysnative\\"},
        {L"\\\\?\\C:\\WINDOWS\\system32\\deep", L"\\\\?\\C:\\WINDOWS\\Sysnative\\deep"},
        {L"C:\\WINDOWS\\System32x", L"C:\\WINDOWS\\System32x"},
        {L"C:\\WINDOWS\\SysWOW64", L"C:\\WINDOWS\\SysWOW64"},
        {L"C:\\WINDOWS", L"C:\\WINDOWS"},
        {L"D:\\WINDOWS\\System32", L"D:\\WINDOWS\\System32"},
        {L"C:\\Other\\WINDOWS\\System32", L"C:\\Other\\WINDOWS\\System32"},
        {L"\\\\server\\c$\\WINDOWS\\System32", L"\\\\server\\c$\\WINDOWS\\System32"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::NativePath(c.path, windows), c.native) << testing::PrintToString(c.path);
        EXPECT_EQ(platform::NativePath(c.path, windows + L"\\"), c.native) << testing::PrintToString(c.path);
    }
}

constexpr wchar_t kMachineFile[] = L"C:\\Program Files\\Pathkite\\pathkite.dat";
constexpr wchar_t kOnlyReal[] = L"C:\\WINDOWS\\system32\\OpenSSH";      // only in the real System32
constexpr wchar_t kOnly32[] = L"C:\\WINDOWS\\system32\\Only32";        // only in SysWOW64, as the 32-bit view
constexpr wchar_t kOnly32Made[] = L"C:\\WINDOWS\\SysWOW64\\Only32";

// The disk is the 64-bit view; the program runs as a 32-bit process.
class Wow64 : public testing::Test {
protected:
    Wow64() {
        machine.registry.Set(kProgramKey, L"", platform::kRegSz, L"C:\\Program Files\\Pathkite\\pathkite.exe");
        machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
        machine.RunUnderWow64();
        machine.disk.AddFolder(kOnlyReal);
        machine.disk.AddFolder(kOnly32Made);
    }
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (const auto& entry : app.options.folderList.Entries()) names.push_back(entry.name);
        return names;
    }
    bool Listed(const std::wstring& name) const {
        const auto names = Names();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    headless::HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(Wow64, TheFolderListShowsTheRealSystem32UnderItsOwnName) {
    app.options.Show();
    ASSERT_TRUE(app.options.folderList.SetPath(L"C:\\WINDOWS\\system32"));
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS\\system32");
    EXPECT_TRUE(Listed(L"OpenSSH"));
    EXPECT_FALSE(Listed(L"Only32"));
    // The Windows directory lists both folders, and no Sysnative.
    ASSERT_TRUE(app.options.folderList.SetPath(L"C:\\WINDOWS"));
    EXPECT_TRUE(Listed(L"system32"));
    EXPECT_TRUE(Listed(L"SysWOW64"));
    EXPECT_FALSE(Listed(L"Sysnative"));
    for (const auto& entry : app.options.folderList.Entries())
        EXPECT_EQ(entry.fullPath.find(L"Sysnative"), std::wstring::npos) << testing::PrintToString(entry.fullPath);
    EXPECT_TRUE(machine.ui.messages.empty());
}

// A saved default there is restored, and Explorer is handed the folder in
// the user's form, by either route.
TEST_F(Wow64, ASavedDefaultOnlyTheRealSystem32HoldsIsRestoredAndStarted) {
    machine.disk.Put(kMachineFile, "\"C:\\WINDOWS\\system32\\OpenSSH\",1,0,#TRUE#,#FALSE#,\"3\"\r\n");
    app.options.Show();
    EXPECT_EQ(app.options.folderList.Path(), kOnlyReal);
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Maximized");
    app.options.launchButton.Click();
    app.options.onlyThisFolderBox.UserClick();
    app.options.launchButton.Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, kOnlyReal);
    ASSERT_EQ(machine.processes.started.size(), 1u);
    EXPECT_EQ(machine.processes.started[0].commandLine, L"\"C:\\WINDOWS\\explorer.exe\" /n,/root,C:\\WINDOWS\\system32\\OpenSSH");
    EXPECT_TRUE(machine.ui.messages.empty()) << testing::PrintToString(machine.ui.messages[0].text);
}

// A favourite of either route naming a folder that only the 32-bit view of
// System32 holds starts nothing, and says the folder does not exist.
TEST_F(Wow64, AFolderOnlySysWow64HoldsIsNeverHandedToExplorer) {
    app.options.Show();
    EXPECT_FALSE(app.options.folderList.SetPath(kOnly32));
    const LaunchSettings settings{kOnly32, false, false, kUnchecked, kUnchecked, L"Normal"};
    LaunchSettings commandLine = settings;
    commandLine.OnlyThisFolder = kChecked;
    const LaunchPlan plans[] = {BuildLaunchPlan(settings, program.WinDir), BuildLaunchPlan(commandLine, program.WinDir)};
    for (int slot = 0; slot < 2; ++slot) {
        ASSERT_FALSE(WriteFavoriteSlot(machine.registry, slot, FavoriteFromPlan(L"Fav", plans[slot])).has_value());
        app.trayMenu.favoriteItems[slot]->Click();
    }
    EXPECT_TRUE(machine.shell.requests.empty());
    EXPECT_TRUE(machine.processes.started.empty());
    ASSERT_EQ(machine.ui.messages.size(), 2u);
    for (const auto& message : machine.ui.messages)
        EXPECT_NE(message.text.find(std::wstring(kOnly32) + L"\n\nIt does not exist."), std::wstring::npos)
            << testing::PrintToString(message.text);
}

// A long folder there is looked at, and handed on in its short form, in
// the real System32.
TEST_F(Wow64, ALongFolderThereIsHandedOnInItsShortForm) {
    std::wstring deep = kOnlyReal;
    while (deep.size() < 300) deep += L"\\A folder with a long name";
    machine.disk.AddFolder(deep);
    machine.disk.shortForms[deep] = L"C:\\WINDOWS\\system32\\OpenSSH\\AFOLDE~1\\AFOLDE~1";
    const FolderCheck check = CheckFolder(machine.os.folders, deep);
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.folder, L"C:\\WINDOWS\\system32\\OpenSSH\\AFOLDE~1\\AFOLDE~1");
}

}  // namespace
}  // namespace pk
