// Favourites on the real program: saved through the real prompt, listed in
// the tray menu, deleted in Edit Favorites; and the About window.

#include <gtest/gtest.h>

#include <cwctype>

#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

const std::wstring kFolder = L"C:\\pathkite";
const std::wstring kFile = L"C:\\pathkite\\pathkite.dat";

using namespace options;

HWND ChildWithText(HWND parent, const std::wstring& text) {
    for (HWND child : ChildrenInZOrder(parent))
        if (TextOf(child) == text) return child;
    return nullptr;
}

// A favourite put by hand for every user, in the program's key, or one of
// the user's own.
void PutSlot(HKEY root, int slot, const std::wstring& name, const std::wstring& path, const std::wstring& dat,
             const std::wstring& isNew, const std::wstring& state) {
    const std::wstring digit(1, static_cast<wchar_t>(L'0' + slot));
    const std::wstring key = root == HKEY_LOCAL_MACHINE ? kProgramKey : kUserKey;
    WriteRegText(root, key, L" " + digit + L"name", name);
    WriteRegText(root, key, L" " + digit + L"path", path);
    WriteRegText(root, key, L" " + digit + L"dat", dat);
    WriteRegText(root, key, L" " + digit + L"new", isNew);
    WriteRegText(root, key, L" " + digit + L"state", state);
}

// A slot's values in one key.
std::vector<std::wstring> Slot(HKEY root, int slot) {
    const std::wstring digit(1, static_cast<wchar_t>(L'0' + slot));
    const std::wstring key = root == HKEY_LOCAL_MACHINE ? kProgramKey : kUserKey;
    std::vector<std::wstring> values;
    for (const wchar_t* suffix : {L"name", L"path", L"dat", L"new", L"state"})
        values.push_back(ReadRegText(root, key, L" " + digit + suffix).value_or(L"<missing>"));
    return values;
}

class Favorites : public InstalledProgramTest {
protected:
    Favorites() : InstalledProgramTest(kFolder) {}
    void SetUp() override {
        InstalledProgramTest::SetUp();
        // With defaults to restore, the start-up goes on to the favourites.
        ASSERT_TRUE(PutFile(kFile, "\"C:\\windows\",0,0,#FALSE#,#FALSE#,\"1\"\r\n"));
    }
    std::vector<HWND> OpenMenus() { return e2e::OpenMenus(running_.pid); }
    // Chooses an item of the tray menu's Favorites submenu: the first, or
    // the one `down` rows below it.
    void ChooseFavorite(int down = 0) { ASSERT_TRUE(e2e::ChooseFavorite(window_, running_.pid, down)); }
    HWND WaitForWindow(const std::wstring& title) {
        HWND w = WaitForTopWindow(title, running_.pid, 10000);
        if (w) WaitUntil([&] { return IsVisible(w); });
        return w;
    }
    // Brings the options window back from the tray, as a user does.
    void ShowOptions() { ASSERT_TRUE(ShowOptionsFromTray(window_, running_.pid)); }
    // The keyboard to the prompt's window, as a window manager gives it to a
    // window that opens (there is none on this display). Which of its
    // controls then takes the keys is the prompt's own doing.
    bool KeysToThePrompt() {
        return Xdotool(L"search --sync --onlyvisible --name '^Save to Favorites$' windowfocus --sync");
    }
    // Opens the name prompt and waits until a control of it has the focus.
    HWND OpenThePrompt() {
        Click(controls_[kSaveFavorite]);
        HWND prompt = WaitForWindow(L"Save to Favorites");
        if (prompt) WaitUntil([&] { return IsChild(prompt, FocusOf(prompt)) != FALSE; });
        return prompt;
    }

};

TEST_F(Favorites, SavedThroughThePromptListedAfterARestartAndLaunched) {
    StartProgram();
    // Every slot is free: the start-up sends the window to the tray.
    EXPECT_TRUE(WaitUntil([&] { return !IsVisible(window_); }));
    Click(controls_[kSingle]);
    Click(controls_[kOnly]);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(controls_[kOnly], BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    Click(controls_[kSaveFavorite]);
    HWND prompt = WaitForWindow(L"Save to Favorites");
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE(ChildWithText(prompt, L"Enter a name for these settings."), nullptr);
    HWND edit = FindWindowExW(prompt, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TextOf(edit), L"");
    TypeChars(edit, L"Work");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(edit) == L"Work"; }));
    Click(ChildWithText(prompt, L"OK"));
    // In the user's own key, nothing in the program's.
    ASSERT_TRUE(WaitUntil([&] { return ReadRegText(HKEY_CURRENT_USER, kUserKey, L" 0name") == std::wstring(L"Work"); }));
    EXPECT_EQ(Slot(HKEY_CURRENT_USER, 0), (std::vector<std::wstring>{L"Work", L"C:\\windows\\explorer.exe /n,/root,C:\\windows",
                                                                      L"1", L"False", L"Open"}));
    EXPECT_EQ(ReadRegText(L" 0name"), std::nullopt);
    // Stored as Windows documents a REG_SZ: the terminating NUL counted.
    EXPECT_EQ(ReadRegBytes(HKEY_CURRENT_USER, kUserKey, L" 0name"), (RegBytes{REG_SZ, std::string("Work\0", 5)}));
    EXPECT_FALSE(IsWindow(prompt));

    StartProgram();
    const auto ids = ProcessIds();
    ChooseFavorite();
    const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, L"\"C:\\windows\\explorer.exe\" /n,/root,C:\\windows");
    EXPECT_TRUE(started[0].useShowWindow);
    EXPECT_EQ(started[0].showWindow, static_cast<unsigned>(SW_SHOWNORMAL));
}

TEST_F(Favorites, ANameTypedAsThePromptOpensIsTheFavoritesName) {
    StartProgram();
    ShowOptions();
    HWND prompt = OpenThePrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(KeysToThePrompt());
    ASSERT_TRUE(Xdotool(L"type Work"));
    ASSERT_TRUE(Xdotool(L"key Return"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(prompt); }));
    // The favourite is written once the prompt has gone.
    EXPECT_TRUE(WaitUntil([&] { return ReadRegText(HKEY_CURRENT_USER, kUserKey, L" 0name") == std::wstring(L"Work"); }));
}

TEST_F(Favorites, WhileThePromptIsOpenEditFavoritesTakesNoClick) {
    PutSlot(HKEY_CURRENT_USER, 0, L"Kept", L"C:\\windows\\explorer.exe /e,/select,c:\\", L"1", L"False", L"Explore");
    StartProgram();
    ShowOptions();
    Click(controls_[kEditFavorites]);
    HWND edit = WaitForWindow(L"Edit Favorites");
    ASSERT_NE(edit, nullptr);
    const auto buttons = ChildrenInZOrder(edit);
    ASSERT_EQ(buttons.size(), 8u);
    HWND prompt = OpenThePrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(IsWindowEnabled(edit));
    EXPECT_FALSE(IsWindowEnabled(window_));
    // A real click on Edit Favorites' Exit, then the name typed and Enter:
    // the keys come after the click, so once the name is saved the click has
    // been dealt with.
    ASSERT_TRUE(ClickAtMiddle(buttons[2]));
    ASSERT_TRUE(KeysToThePrompt());
    ASSERT_TRUE(Xdotool(L"type Work"));
    ASSERT_TRUE(Xdotool(L"key Return"));
    ASSERT_TRUE(WaitUntil([&] { return ReadRegText(HKEY_CURRENT_USER, kUserKey, L" 1name") == std::wstring(L"Work"); }));
    EXPECT_TRUE(IsWindow(edit));
    EXPECT_EQ(FindTopWindow(L"Pathkite Options", running_.pid), window_);
    EXPECT_EQ(ReadRegText(HKEY_CURRENT_USER, kUserKey, L" 0name"), std::wstring(L"Kept"));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(edit) && IsWindowEnabled(window_); }));
}

TEST_F(Favorites, AFavoriteNamedDashIsAnItemThatLaunches) {
    PutSlot(HKEY_CURRENT_USER, 0, L"First", L"C:\\windows\\explorer.exe /e,/select,c:\\", L"1", L"False", L"Explore");
    PutSlot(HKEY_CURRENT_USER, 1, L"-", L"C:\\windows\\explorer.exe /n,/root,C:\\windows\\system32", L"1", L"False", L"Open");
    PutSlot(HKEY_CURRENT_USER, 2, L"Third", L"C:\\windows\\explorer.exe /n,/root,C:\\windows", L"1", L"False", L"Open");
    StartProgram();
    const auto ids = ProcessIds();
    ChooseFavorite(1);  // the row below the first
    const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, L"\"C:\\windows\\explorer.exe\" /n,/root,C:\\windows\\system32");
}

TEST_F(Favorites, EditFavoritesDeletesASlotAndExitRebuildsTheMenu) {
    // Put there by hand for every user: listed, and deleted for this user only.
    PutSlot(HKEY_LOCAL_MACHINE, 0, L"Gone", L"C:\\windows\\explorer.exe /e,/select,c:\\", L"3", L"False", L"Explore");
    PutSlot(HKEY_LOCAL_MACHINE, 1, L"System", L"C:\\windows\\system32", L"2", L"True", L"Open");
    StartProgram();
    Click(controls_[kEditFavorites]);
    HWND edit = WaitForWindow(L"Edit Favorites");
    ASSERT_NE(edit, nullptr);
    const auto children = ChildrenInZOrder(edit);
    ASSERT_EQ(children.size(), static_cast<std::size_t>(edit_favorites::kRowCount));
    HWND list = children[edit_favorites::kList];
    EXPECT_EQ(ClassOf(list), L"ListBox");
    EXPECT_EQ(ListItems(list), (std::vector<std::wstring>{L"Gone", L"System", L"", L"", L"", L"", L"", L"", L"", L""}));
    EXPECT_EQ(TextOf(children[edit_favorites::kDelete]), L"Delete");
    EXPECT_EQ(TextOf(children[edit_favorites::kExit]), L"Exit");
    const SIZE client = ClientSize(edit);
    EXPECT_EQ(client.cx, 3750 / 15);
    EXPECT_EQ(client.cy, 4095 / 15);

    PostKey(list, VK_HOME);  // the first row
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == 0; }));
    Click(children[edit_favorites::kDelete]);
    ASSERT_TRUE(WaitUntil([&] { return ListItems(list).size() == 9; }));
    EXPECT_EQ(Slot(HKEY_CURRENT_USER, 0), std::vector<std::wstring>(5, L""));
    EXPECT_EQ(Slot(HKEY_LOCAL_MACHINE, 0)[0], L"Gone");
    // The empty text is one NUL byte, not a value of no bytes.
    EXPECT_EQ(ReadRegBytes(HKEY_CURRENT_USER, kUserKey, L" 0state"), (RegBytes{REG_SZ, std::string(1, '\0')}));
    EXPECT_EQ(ReadRegText(L" 1name"), std::wstring(L"System"));

    const HWND old = window_;
    Click(children[edit_favorites::kExit]);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(edit); }));
    // The options window, loaded anew, has a new handle and the icon with it.
    HWND reloaded = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        reloaded = FindTopWindow(L"Pathkite Options", running_.pid);
        return reloaded && reloaded != old;
    }));
    window_ = reloaded;
    EXPECT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    EXPECT_FALSE(IsWindow(old));
    // The deleted favourite is gone from the menu, the user's cleared slot
    // hiding the machine's: below the blank, greyed line of the free slot 0
    // comes slot 1's.
    const auto ids = ProcessIds();
    ChooseFavorite(1);
    const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].commandLine.find(L"system32"), std::wstring::npos) << testing::PrintToString(started[0].commandLine);
    EXPECT_EQ(started[0].showWindow, static_cast<unsigned>(SW_SHOWMINIMIZED));
}

TEST_F(Favorites, TheAboutWindowIsOneItsLinkAsksTheShellAndOkClosesIt) {
    StartProgram();
    auto openAbout = [&] {
        ASSERT_TRUE(OpenTrayMenu(window_, running_.pid));
        Xdotool(L"key a");
        ASSERT_TRUE(WaitUntil([&] { return OpenMenus().empty(); }));
    };
    openAbout();
    HWND about = WaitForWindow(L"Pathkite");
    ASSERT_NE(about, nullptr);
    openAbout();
    WaitForInputIdle(running_.handle, 5000);
    int count = 0;
    for (HWND w : TopWindowsOfClass(ClassOf(about), running_.pid))
        if (TextOf(w) == L"Pathkite") ++count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ClientSize(about).cx, 3075 / 15);
    EXPECT_EQ(ClientSize(about).cy, 3405 / 15);

    const auto children = ChildrenInZOrder(about);
    ASSERT_EQ(children.size(), 5u);  // in tab order: credits, picture, name, address, OK
    EXPECT_EQ(TextOf(children[2]), L"Pathkite");
    HWND link = children[3];
    const std::wstring address = TextOf(link);
    EXPECT_EQ(address.rfind(L"https://", 0), 0u) << testing::PrintToString(address);
    const RECT r = RectInParentClient(link);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 2280 / 15);

    const auto ids = ProcessIds();
    PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    PostMessageW(link, WM_LBUTTONUP, 0, 0);
    // The shell hands the address to a program of its own.
    std::vector<ProcInfo> started;
    EXPECT_TRUE(WaitUntil([&] {
        started.clear();
        for (const auto& p : NewProcesses(ids, L""))
            if (p.commandLine.find(address) != std::wstring::npos) started.push_back(p);
        return !started.empty();
    }, 15000));
    EXPECT_TRUE(IsWindow(about));

    Click(children[4]);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
    EXPECT_TRUE(IsWindow(window_));
}

}  // namespace
