// The defaults an older copy saved where Windows' file virtualization put
// them (%LOCALAPPDATA%\VirtualStore\<the program's folder without its
// drive>\pathkite.dat): restored by the real program where the user has no
// file of their own, and never written.

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cwctype>

#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

const std::wstring kFolder = L"C:\\pathkite-vs";
const std::wstring kBeside = kFolder + L"\\pathkite.dat";

using namespace options;

std::wstring Lowered(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

std::wstring LocalAppData() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return L"";
    return path;
}

class VirtualStore : public InstalledProgramTest {
protected:
    VirtualStore() : InstalledProgramTest(kFolder) {}
    void SetUp() override {
        InstalledProgramTest::SetUp();
        const std::wstring local = LocalAppData();
        ASSERT_FALSE(local.empty());
        store_ = local + L"\\VirtualStore";
        for (const std::wstring& folder : {store_, store_ + L"\\pathkite-vs"})
            ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        file_ = store_ + L"\\pathkite-vs\\pathkite.dat";
    }
    void TearDown() override {
        DeleteFileW(file_.c_str());
        RemoveDirectoryW((store_ + L"\\pathkite-vs").c_str());
        DeleteFileW(kBeside.c_str());
        InstalledProgramTest::TearDown();
    }
    HWND Control(Row row) const { return controls_[row]; }
    HWND StateEdit() const { return FindWindowExW(Control(kState), nullptr, L"Edit", nullptr); }
    LRESULT Checked(Row row) const { return SendMessageW(Control(row), BM_GETCHECK, 0, 0); }
    // The open folder's name: the last row of the ancestors' from the root.
    std::wstring OpenFolder() const {
        const auto rows = ListItems(Control(kFolders));
        std::wstring open;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (HIWORD(SendMessageW(Control(kFolders), LB_GETITEMDATA, i, 0))) open = rows[i];
        return Lowered(open);
    }
    std::wstring store_, file_;
};

TEST_F(VirtualStore, TheVirtualizedCopyIsRestoredWhereTheUserHasNoneAndTheUsersOwnWins) {
    const std::string virtualized = "\"C:\\windows\\system32\",1,0,#FALSE#,#TRUE#,\"3\"\r\n";
    ASSERT_TRUE(PutFile(kBeside, "\"C:\\windows\",0,0,#TRUE#,#FALSE#,\"1\"\r\n"));
    ASSERT_TRUE(PutFile(file_, virtualized));

    // Before the file beside the program.
    StartProgram();
    EXPECT_EQ(OpenFolder(), L"system32");
    EXPECT_EQ(Checked(kOnly), BST_CHECKED);
    EXPECT_EQ(Checked(kDouble), BST_CHECKED);
    EXPECT_EQ(TextOf(StateEdit()), L"Maximized");

    // The user's own file wins over it.
    ASSERT_TRUE(CreateDirectoryW(UserDataFolder().c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(PutFile(UserDefaultsFile(), "\"C:\\windows\",0,1,#TRUE#,#FALSE#,\"2\"\r\n"));
    StartProgram();
    EXPECT_EQ(OpenFolder(), L"windows");
    EXPECT_EQ(Checked(kOnly), 0);
    EXPECT_EQ(Checked(kAll), BST_CHECKED);
    EXPECT_EQ(Checked(kSingle), BST_CHECKED);
    EXPECT_EQ(TextOf(StateEdit()), L"Minimized");

    // Read, never written: a save goes to the user's own file.
    DeleteFileW(UserDefaultsFile().c_str());
    StartProgram();
    ASSERT_EQ(OpenFolder(), L"system32");
    Click(Control(kSaveDefault));
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(UserDefaultsFile()) == virtualized; }))
        << FileBytes(UserDefaultsFile()).value_or("<none>");
    EXPECT_EQ(FileBytes(file_), virtualized);
}

}  // namespace
