// The program under WOW64, in a 64-bit prefix (its group's, CMakeLists.txt):
// a 32-bit process there sees drive_c/windows/syswow64 as
// C:\windows\system32, while the 64-bit Explorer it starts sees
// drive_c/windows/system32. The program lists, checks and opens the latter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;
using namespace options;

const std::wstring kFolder = L"C:\\pathkite-wow64";
const std::wstring kFile = kFolder + L"\\pathkite.dat";
// Made in the prefix's real System32 only, and in its SysWOW64 only.
const std::wstring kOnly64 = L"pathkite-only64";
const std::wstring kOnly32 = L"pathkite-only32";

std::wstring Lowered(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

class Wow64 : public InstalledProgramTest {
protected:
    Wow64() : InstalledProgramTest(kFolder) {}
    void SetUp() override {
        BOOL wow64 = FALSE;
        ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64) && wow64) << "this group runs in a 64-bit prefix";
        ASSERT_EQ(RunUnix(L"mkdir -p \"$WINEPREFIX/drive_c/windows/system32/" + kOnly64 +
                          L"\" \"$WINEPREFIX/drive_c/windows/syswow64/" + kOnly32 + L"\""),
                  0);
        InstalledProgramTest::SetUp();
    }
    void TearDown() override {
        InstalledProgramTest::TearDown();
        RunUnix(L"rmdir \"$WINEPREFIX/drive_c/windows/system32/" + kOnly64 +
                L"\" \"$WINEPREFIX/drive_c/windows/syswow64/" + kOnly32 + L"\"");
    }
    std::vector<std::wstring> Rows() const {
        std::vector<std::wstring> rows;
        for (const auto& row : ListItems(controls_[kFolders])) rows.push_back(Lowered(row));
        return rows;
    }
    bool Listed(const std::wstring& name) const {
        const auto rows = Rows();
        return std::find(rows.begin(), rows.end(), name) != rows.end();
    }
    // The command lines of the prefix's processes that are not in `before`
    // (Linux process ids) and that hold `part`.
    static std::vector<std::string> NewLines(const std::vector<std::pair<std::string, std::string>>& before,
                                             const std::string& part) {
        std::vector<std::string> lines;
        for (const auto& [pid, line] : PrefixProcesses()) {
            const bool old = std::any_of(before.begin(), before.end(), [&](const auto& p) { return p.first == pid; });
            if (!old && line.find(part) != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(Wow64, TheFolderListShowsTheRealSystem32) {
    ASSERT_TRUE(PutFile(kFile, "\"C:\\windows\\system32\",0,0,#FALSE#,#FALSE#,\"1\"\r\n"));
    StartProgram();
    const auto rows = Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2], L"system32");
    EXPECT_TRUE(Listed(kOnly64)) << testing::PrintToString(rows);
    EXPECT_FALSE(Listed(kOnly32)) << testing::PrintToString(rows);
}

// Restored from the defaults and started by the command-line route: the
// 64-bit Explorer gets the folder as System32, never Sysnative.
TEST_F(Wow64, AFolderOnlyThe64BitSystem32HoldsIsRestoredAndStarted) {
    ASSERT_TRUE(PutFile(kFile, "\"C:\\windows\\system32\\pathkite-only64\",1,0,#TRUE#,#FALSE#,\"1\"\r\n"));
    StartProgram();
    const auto rows = Rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[2], L"system32");
    EXPECT_EQ(rows[3], kOnly64);
    const auto ids = ProcessIds();
    const auto before = PrefixProcesses();
    ASSERT_FALSE(before.empty());
    Click(controls_[kLaunch]);
    std::vector<std::string> started;
    EXPECT_TRUE(WaitUntil([&] { return !(started = NewLines(before, "pathkite-only64")).empty(); }, 15000));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "C:\\windows\\explorer.exe /n,/root,C:\\windows\\system32\\pathkite-only64");
    // The same Explorer as the harness sees it, the 64-bit process it is.
    const auto explorers = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(explorers.size(), 1u);
    EXPECT_TRUE(explorers[0].paramsRead);
    EXPECT_EQ(explorers[0].commandLine, L"\"C:\\windows\\explorer.exe\" /n,/root,C:\\windows\\system32\\pathkite-only64");
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, explorers[0].pid);
    ASSERT_NE(process, nullptr);
    BOOL wow64 = TRUE;
    EXPECT_TRUE(IsWow64Process(process, &wow64));
    EXPECT_FALSE(wow64) << "a 32-bit Explorer";
    CloseHandle(process);
    EXPECT_EQ(WaitForMessageBox(running_.pid, 1000), nullptr);
}

// Favourites by either route naming it: told that it does not exist, and
// no Explorer starts.
TEST_F(Wow64, AFolderOnlySysWow64HoldsIsNeverHandedToExplorer) {
    const std::wstring folder = L"C:\\windows\\system32\\" + kOnly32;
    const struct {
        std::wstring path;
        const wchar_t* isNew;
    } favorites[] = {{folder, L"True"}, {L"C:\\windows\\explorer.exe /e,/root," + folder, L"False"}};
    for (int n = 0; n < 2; ++n) {
        const std::wstring slot = L" " + std::to_wstring(n);
        WriteRegText(slot + L"name", L"Only32 " + std::to_wstring(n));
        WriteRegText(slot + L"path", favorites[n].path);
        WriteRegText(slot + L"dat", L"1");
        WriteRegText(slot + L"new", favorites[n].isNew);
        WriteRegText(slot + L"state", L"Explore");
    }
    StartProgram();
    const auto ids = ProcessIds();
    const auto before = PrefixProcesses();
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(ChooseFavorite(window_, running_.pid, n));
        HWND box = WaitForMessageBox(running_.pid);
        ASSERT_NE(box, nullptr);
        const std::wstring text = MessageBoxText(box);
        EXPECT_NE(Lowered(text).find(Lowered(folder)), std::wstring::npos) << testing::PrintToString(text);
        EXPECT_NE(text.find(L"It does not exist."), std::wstring::npos) << testing::PrintToString(text);
        CloseMessageBox(box);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    }
    EXPECT_TRUE(NewProcesses(ids, L"explorer.exe").empty());
    EXPECT_TRUE(NewLines(before, "pathkite-only32").empty());
}

}  // namespace
