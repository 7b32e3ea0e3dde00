// Folders whose names the ANSI code page (1252 here) cannot express, on the
// real program: opened from the folder list, launched on both routes,
// saved as the default and as favourites, restored and launched again; and
// a folder the code page does carry, still stored in its old bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

const std::wstring kFolder = L"C:\\pathkite";

// The controls by their place in the tab order.
using namespace options;

// Cyrillic, CJK and a check mark, with blanks: "0-" first, so that it lists
// early among the Windows directory's folders.
const std::wstring kName = L"0-\u0414\u0430\u043D\u043D\u044B\u0435 \u6570\u636E \u2713";

std::string Utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

// A value's data exactly as the Unicode calls give it.
std::optional<std::wstring> RegUnits(HKEY root, const std::wstring& path, const std::wstring& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    std::optional<std::wstring> units;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::wstring buffer(size / sizeof(wchar_t), L'\0');
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
            ERROR_SUCCESS) {
            buffer.resize(size / sizeof(wchar_t));
            units = buffer;
        }
    }
    RegCloseKey(key);
    return units;
}

class UnicodeFolders : public InstalledProgramTest {
protected:
    UnicodeFolders() : InstalledProgramTest(kFolder) {}
    void SetUp() override {
        InstalledProgramTest::SetUp();
        for (const std::wstring& folder : made_)
            ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    void TearDown() override {
        InstalledProgramTest::TearDown();
        for (const std::wstring& folder : made_) RemoveDirectoryW(folder.c_str());
    }
    HWND Control(Row row) const { return controls_[row]; }
    LRESULT Checked(Row row) const { return SendMessageW(Control(row), BM_GETCHECK, 0, 0); }
    void Tick(Row row) {
        Click(Control(row));
        ASSERT_TRUE(WaitUntil([&] { return Checked(row) == BST_CHECKED; }));
    }
    void Untick(Row row) {
        Click(Control(row));
        ASSERT_TRUE(WaitUntil([&] { return Checked(row) == 0; }));
    }
    // Brings the options window back from the tray, as a user does.
    void ShowOptions() { ASSERT_TRUE(ShowOptionsFromTray(window_, running_.pid)); }
    // Opens a subfolder of the open folder: its row highlighted, then Enter.
    void OpenSubfolder(const std::wstring& name) {
        const auto rows = ListItems(Control(kFolders));
        const auto at = std::find(rows.begin(), rows.end(), name);
        ASSERT_NE(at, rows.end()) << testing::PrintToString(rows);
        SendMessageW(Control(kFolders), LB_SETCURSEL, at - rows.begin(), 0);
        PostKey(Control(kFolders), VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] {
            const auto now = ListItems(Control(kFolders));
            return now.size() > 2 && now[2] == name;
        })) << testing::PrintToString(ListItems(Control(kFolders)));
    }
    // The command line of the Explorer that an action starts.
    std::wstring ExplorerLineOf(const std::function<void()>& action) {
        const auto ids = ProcessIds();
        action();
        const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
        std::wstring line = started.size() == 1 && started[0].paramsRead ? started[0].commandLine : L"<none>";
        KillNewProcesses(ids);
        return line;
    }
    // Saves a favourite, its name typed into the prompt.
    void SaveFavorite(const std::wstring& name) {
        Click(Control(kSaveFavorite));
        HWND prompt = WaitForTopWindow(L"Save to Favorites", running_.pid, 10000);
        ASSERT_NE(prompt, nullptr);
        // The prompt's window shows before its input line is made.
        HWND edit = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (edit = FindWindowExW(prompt, nullptr, L"Edit", nullptr)) != nullptr; }));
        TypeChars(edit, name);
        ASSERT_TRUE(WaitUntil([&] { return TextOf(edit) == name; })) << testing::PrintToString(TextOf(edit));
        for (HWND child : ChildrenInZOrder(prompt))
            if (TextOf(child) == L"OK") Click(child);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(prompt); }));
    }
    void ChooseFavorite(int down) { ASSERT_TRUE(e2e::ChooseFavorite(window_, running_.pid, down)); }

    std::vector<std::wstring> made_ = {L"C:\\windows\\" + kName, L"C:\\windows\\0-Caf\u00E9 \u00E0 deux"};
};

TEST_F(UnicodeFolders, OpenedLaunchedSavedRestoredAndOpenedAgainExactly) {
    const std::wstring folder = L"C:\\windows\\" + kName;
    // Wine's shell hands the folder to Explorer as its one argument.
    const std::wstring shellLine = L"\"C:\\windows\\system32\\explorer.exe\" \"" + folder + L"\"";
    const std::wstring commandLine = L"\"C:\\windows\\explorer.exe\" /e,/root,\"" + folder + L"\"";
    StartProgram();
    ShowOptions();
    OpenSubfolder(kName);

    EXPECT_EQ(ExplorerLineOf([&] { Click(Control(kLaunch)); }), shellLine);
    Tick(kOnly);
    EXPECT_EQ(ExplorerLineOf([&] { Click(Control(kLaunch)); }), commandLine);

    // The default: the byte-order mark and the line in UTF-8.
    Click(Control(kSaveDefault));
    const std::string line = "\xEF\xBB\xBF" + Utf8(L"\"" + folder + L"\",1,0,#FALSE#,#FALSE#,\"1\"\r\n");
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(UserDefaultsFile()) == line; }))
        << FileBytes(UserDefaultsFile()).value_or("<none>");

    // Two favourites, by the command line and by the shell, named in the same scripts.
    const std::wstring names[] = {L"\u0414\u0430\u043D\u043D\u044B\u0435 \u2713", L"\u6570\u636E"};
    SaveFavorite(names[0]);
    Untick(kOnly);
    SaveFavorite(names[1]);
    EXPECT_EQ(FindTopWindow(L"Pathkite", running_.pid), nullptr) << "a message box came";
    const struct {
        const wchar_t* value;
        std::wstring text;
    } stored[] = {
        {L" 0name", names[0]}, {L" 0path", L"C:\\windows\\explorer.exe /e,/root,\"" + folder + L"\""},
        {L" 0new", L"False"},  {L" 1name", names[1]},
        {L" 1path", folder},   {L" 1new", L"True"},
    };
    for (const auto& value : stored) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(value.value)));
        // As Windows keeps a REG_SZ: UTF-16, the terminating NUL counted.
        EXPECT_EQ(RegUnits(HKEY_CURRENT_USER, kUserKey, value.value), value.text + L'\0');
        EXPECT_EQ(ReadRegText(HKEY_CURRENT_USER, kUserKey, value.value), value.text);
    }

    Click(Control(kExit));
    ASSERT_TRUE(WaitExit(running_, 10000));
    StartProgram();
    const auto rows = ListItems(Control(kFolders));
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2], kName);
    EXPECT_EQ(Checked(kOnly), BST_CHECKED);
    EXPECT_EQ(ExplorerLineOf([&] { Click(Control(kLaunch)); }), commandLine);
    EXPECT_EQ(ExplorerLineOf([&] { ChooseFavorite(0); }), commandLine);
    EXPECT_EQ(ExplorerLineOf([&] { ChooseFavorite(1); }), shellLine);
}

TEST_F(UnicodeFolders, AFolderTheCodePageCarriesIsStoredInItsOldBytes) {
    const std::wstring name = L"0-Caf\u00E9 \u00E0 deux";
    StartProgram();
    ShowOptions();
    OpenSubfolder(name);
    Click(Control(kSaveDefault));
    const std::string line = "\"C:\\windows\\0-Caf\xE9 \xE0 deux\",0,0,#FALSE#,#FALSE#,\"1\"\r\n";
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(UserDefaultsFile()) == line; }))
        << FileBytes(UserDefaultsFile()).value_or("<none>");
    // A favourite of it reads the same through the ANSI calls as an older
    // copy stored it.
    SaveFavorite(L"Caf\u00E9");
    EXPECT_EQ(ReadRegBytes(HKEY_CURRENT_USER, kUserKey, L" 0path"),
              (RegBytes{REG_SZ, std::string("C:\\windows\\0-Caf\xE9 \xE0 deux") + '\0'}));
    EXPECT_EQ(ReadRegBytes(HKEY_CURRENT_USER, kUserKey, L" 0name"), (RegBytes{REG_SZ, std::string("Caf\xE9") + '\0'}));

    Click(Control(kExit));
    ASSERT_TRUE(WaitExit(running_, 10000));
    StartProgram();
    const auto rows = ListItems(Control(kFolders));
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2], name);
}

}  // namespace
