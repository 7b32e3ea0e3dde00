// Managing favourites on the real program: Rename through the name prompt,
// Move Up and Move Down in Edit Favorites by real clicks, a favourite an
// administrator wrote as REG_EXPAND_SZ, and a favourite that cannot start.

#include <gtest/gtest.h>

#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

const std::wstring kFolder = L"C:\\pathkite";
const std::wstring kFile = L"C:\\pathkite\\pathkite.dat";

using namespace edit_favorites;

std::wstring Digit(int slot) { return std::wstring(1, static_cast<wchar_t>(L'0' + slot)); }

// A favourite of the user's own, by the command-line route.
void PutSlot(int slot, const std::wstring& name, const std::wstring& path) {
    const std::wstring values[] = {name, path, L"1", L"False", L"Open"};
    const wchar_t* suffixes[] = {L"name", L"path", L"dat", L"new", L"state"};
    for (int i = 0; i < 5; ++i) WriteRegText(HKEY_CURRENT_USER, kUserKey, L" " + Digit(slot) + suffixes[i], values[i]);
}

std::vector<std::wstring> Slot(int slot) {
    std::vector<std::wstring> values;
    for (const wchar_t* suffix : {L"name", L"path", L"dat", L"new", L"state"})
        values.push_back(ReadRegText(HKEY_CURRENT_USER, kUserKey, L" " + Digit(slot) + suffix).value_or(L"<missing>"));
    return values;
}

// A value of the user's key of any type, as RegSetValueExW sets it.
bool SetUserValue(const std::wstring& name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kUserKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const bool set = RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
}

const std::wstring kFirst = L"C:\\windows\\explorer.exe /n,/root,C:\\windows";
const std::wstring kSecond = L"C:\\windows\\explorer.exe /n,/root,C:\\windows\\Fonts";
const std::wstring kThird = L"C:\\windows\\explorer.exe /e,/select,c:\\";

// The line Explorer gets from a favourite's command line.
std::wstring LineOf(const std::wstring& path) {
    const std::wstring exe = L"C:\\windows\\explorer.exe";
    return L"\"" + exe + L"\"" + path.substr(exe.size());
}

class ManageFavorites : public InstalledProgramTest {
protected:
    ManageFavorites() : InstalledProgramTest(kFolder) {}
    void SetUp() override {
        InstalledProgramTest::SetUp();
        // With defaults restored and free slots, a start goes to the tray.
        ASSERT_TRUE(PutFile(kFile, "\"C:\\windows\",0,0,#FALSE#,#FALSE#,\"1\"\r\n"));
    }
    void TearDown() override {
        for (Proc& p : started_) Kill(p);
        InstalledProgramTest::TearDown();
    }
    // Edit Favorites opened as a user opens it: Options from the tray menu,
    // then a real click on its button. Its controls in Z order.
    void OpenEditFavorites() {
        ASSERT_TRUE(ShowOptionsFromTray(window_, running_.pid));
        ASSERT_TRUE(ClickAtMiddle(controls_[options::kEditFavorites]));
        edit_ = WaitForTopWindow(L"Edit Favorites", running_.pid, 10000);
        ASSERT_NE(edit_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsVisible(edit_); }));
        WaitForInputIdle(running_.handle, 5000);
        editControls_ = ChildrenInZOrder(edit_);
        ASSERT_EQ(editControls_.size(), 8u);
        EXPECT_EQ(TextOf(editControls_[kRename]), L"Rename...");
        EXPECT_EQ(TextOf(editControls_[kMoveUp]), L"Move Up");
        EXPECT_EQ(TextOf(editControls_[kMoveDown]), L"Move Down");
    }
    HWND List() const { return editControls_[kList]; }
    // A real click on a row of the list, and the list's selection there.
    void ClickRow(int row) {
        POINT at{};
        ASSERT_TRUE(ListRowMiddle(List(), row, at));
        ASSERT_TRUE(ClickAt(at));
        ASSERT_TRUE(WaitUntil([&] { return SendMessageW(List(), LB_GETCURSEL, 0, 0) == row; }));
    }
    int Selected() const { return static_cast<int>(SendMessageW(List(), LB_GETCURSEL, 0, 0)); }
    // A real click on Exit; the options window loaded anew, its icon back.
    void ExitEditFavorites() {
        const HWND old = window_;
        ASSERT_TRUE(ClickAtMiddle(editControls_[kExit]));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(edit_); }));
        HWND reloaded = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            reloaded = FindTopWindow(L"Pathkite Options", running_.pid);
            return reloaded && reloaded != old;
        }));
        window_ = reloaded;
        ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    }
    // The Explorer that choosing the favourite `down` rows below the first
    // in the tray menu starts: its command line.
    std::wstring LaunchFromMenu(int down) {
        const auto ids = ProcessIds();
        if (!ChooseFavorite(window_, running_.pid, down)) return L"<the menu did not close>";
        const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
        // Its window, shown late on a busy machine, would take the keyboard
        // from the next menu: closed now.
        KillNewProcesses(ids);
        if (started.size() != 1) return L"<" + std::to_wstring(started.size()) + L" started>";
        return started[0].commandLine;
    }
    DWORD Run(const std::wstring& arguments) {
        started_.push_back(Start(program_, folder_, arguments));
        if (!WaitExit(started_.back(), 20000)) return STILL_ACTIVE;
        return ExitCode(started_.back());
    }

    HWND edit_ = nullptr;
    std::vector<HWND> editControls_;
    std::vector<Proc> started_;
};

TEST_F(ManageFavorites, RenameAsksWithThePromptAndTheNewNameIsTheFavoritesEverywhere) {
    PutSlot(0, L"Work", kFirst);
    PutSlot(1, L"Other", kSecond);
    StartProgram();
    OpenEditFavorites();
    ClickRow(0);
    ASSERT_TRUE(ClickAtMiddle(editControls_[kRename]));
    HWND prompt = WaitForTopWindow(L"Rename Favorite", running_.pid, 10000);
    ASSERT_NE(prompt, nullptr);
    HWND line = FindWindowExW(prompt, nullptr, L"Edit", nullptr);
    ASSERT_NE(line, nullptr);
    // The focus in its input line, which holds the name as it is.
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(prompt) == line; }));
    EXPECT_EQ(TextOf(line), L"Work");
    EXPECT_FALSE(IsWindowEnabled(edit_));
    ASSERT_TRUE(Xdotool(L"search --sync --onlyvisible --name '^Rename Favorite$' windowfocus --sync"));
    ASSERT_TRUE(Xdotool(L"type 'Home Base'"));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(line) == L"Home Base"; })) << testing::PrintToString(TextOf(line));
    ASSERT_TRUE(Xdotool(L"key Return"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(prompt); }));
    // Only the name changed, in the registry and in the list.
    ASSERT_TRUE(WaitUntil([&] { return ListItems(List()).at(0) == L"Home Base"; }));
    EXPECT_EQ(Slot(0), (std::vector<std::wstring>{L"Home Base", kFirst, L"1", L"False", L"Open"}));
    EXPECT_EQ(Slot(1)[0], L"Other");
    EXPECT_EQ(ReadRegBytes(HKEY_CURRENT_USER, kUserKey, L" 0name"),
              (RegBytes{REG_SZ, std::string("Home Base\0", 10)}));

    // After Exit the menu's first favourite starts it, and the running copy
    // knows it by its new name.
    ExitEditFavorites();
    EXPECT_EQ(LaunchFromMenu(0), LineOf(kFirst));
    EXPECT_EQ(Run(L"/open \"home base\""), 0u);
    EXPECT_EQ(Run(L"/open Work"), 1u);
    HWND box = WaitForMessageBox(running_.pid);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(MessageBoxText(box).find(L"no favorite named \"Work\""), std::wstring::npos);
    CloseMessageBox(box);
}

TEST_F(ManageFavorites, MoveUpAndDownReorderTheSlotsAndTheMenu) {
    PutSlot(0, L"First", kFirst);
    PutSlot(1, L"Second", kSecond);
    PutSlot(2, L"Third", kThird);
    StartProgram();
    OpenEditFavorites();
    ClickRow(1);
    ASSERT_TRUE(ClickAtMiddle(editControls_[kMoveUp]));
    ASSERT_TRUE(WaitUntil([&] { return Slot(0)[0] == L"Second"; }));
    EXPECT_EQ(Slot(0), (std::vector<std::wstring>{L"Second", kSecond, L"1", L"False", L"Open"}));
    EXPECT_EQ(Slot(1), (std::vector<std::wstring>{L"First", kFirst, L"1", L"False", L"Open"}));
    ASSERT_TRUE(WaitUntil([&] { return Selected() == 0; }));
    // Up at the top does nothing; Down twice takes it to the third place.
    ASSERT_TRUE(ClickAtMiddle(editControls_[kMoveUp]));
    ASSERT_TRUE(ClickAtMiddle(editControls_[kMoveDown]));
    ASSERT_TRUE(WaitUntil([&] { return Selected() == 1; }));
    ASSERT_TRUE(ClickAtMiddle(editControls_[kMoveDown]));
    ASSERT_TRUE(WaitUntil([&] { return Selected() == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return Slot(2)[0] == L"Second"; }));
    EXPECT_EQ(ListItems(List()), (std::vector<std::wstring>{L"First", L"Third", L"Second", L"", L"", L"", L"", L"", L"", L""}));
    EXPECT_EQ(Slot(0)[1], kFirst);
    EXPECT_EQ(Slot(1)[1], kThird);
    EXPECT_EQ(Slot(2)[1], kSecond);
    EXPECT_EQ(FindTopWindow(L"Pathkite", running_.pid), nullptr) << "a message box opened";

    // The menu in the new order.
    ExitEditFavorites();
    EXPECT_EQ(LaunchFromMenu(1), LineOf(kThird));
    EXPECT_EQ(LaunchFromMenu(2), LineOf(kSecond));
}

TEST_F(ManageFavorites, AnExpandableFavoriteStartsExplorerOnTheExpandedFolder) {
    // A variable of the environment the program starts in, and one of Wine's own.
    ASSERT_TRUE(SetEnvironmentVariableW(L"PATHKITE_E2E_PLACE", L"C:\\windows"));
    WriteRegText(HKEY_CURRENT_USER, kUserKey, L" 0name", L"Expanded");
    const std::wstring path = L"%PATHKITE_E2E_PLACE%\\Fonts";
    ASSERT_TRUE(SetUserValue(L" 0path", REG_EXPAND_SZ, path.c_str(), static_cast<DWORD>((path.size() + 1) * 2)));
    WriteRegText(HKEY_CURRENT_USER, kUserKey, L" 0dat", L"1");
    WriteRegText(HKEY_CURRENT_USER, kUserKey, L" 0new", L"True");
    WriteRegText(HKEY_CURRENT_USER, kUserKey, L" 0state", L"Open");
    const std::wstring line = L"%SystemRoot%\\explorer.exe /n,/root,%PATHKITE_E2E_PLACE%";
    PutSlot(1, L"Expanded line", L"");
    ASSERT_TRUE(SetUserValue(L" 1path", REG_EXPAND_SZ, line.c_str(), static_cast<DWORD>((line.size() + 1) * 2)));
    StartProgram();
    SetEnvironmentVariableW(L"PATHKITE_E2E_PLACE", nullptr);

    const std::wstring shown = LaunchFromMenu(0);
    EXPECT_NE(shown.find(L"C:\\windows\\Fonts"), std::wstring::npos) << testing::PrintToString(shown);
    EXPECT_EQ(shown.find(L'%'), std::wstring::npos) << testing::PrintToString(shown);
    EXPECT_EQ(LaunchFromMenu(1), L"\"C:\\windows\\explorer.exe\" /n,/root,C:\\windows");
    EXPECT_EQ(FindTopWindow(L"Pathkite", running_.pid), nullptr) << "a message box opened";
}

TEST_F(ManageFavorites, ABrokenFavoriteIsToldNamingItFromTheMenuAndByOpen) {
    PutSlot(0, L"Broken", kFirst);
    const DWORD dword = 1;
    ASSERT_TRUE(SetUserValue(L" 0dat", REG_DWORD, &dword, sizeof dword));
    StartProgram();
    const auto ids = ProcessIds();
    ASSERT_TRUE(ChooseFavorite(window_, running_.pid, 0));
    HWND box = WaitForMessageBox(running_.pid);
    ASSERT_NE(box, nullptr);
    const std::wstring text = MessageBoxText(box);
    EXPECT_NE(text.find(L"The favorite \"Broken\" cannot be started"), std::wstring::npos) << testing::PrintToString(text);
    EXPECT_NE(text.find(L"\" 0dat\" is not text but REG_DWORD"), std::wstring::npos) << testing::PrintToString(text);
    CloseMessageBox(box);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));

    // By /open: 1, and the running copy tells it as the menu's choice did.
    EXPECT_EQ(Run(L"/open Broken"), 1u);
    box = WaitForMessageBox(running_.pid);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), text);
    CloseMessageBox(box);
    EXPECT_TRUE(NewProcesses(ids, L"explorer.exe").empty());
}

}  // namespace
