// The real pathkite.exe under Wine, driven from outside: its window and
// controls, launching Explorer by both routes, a second instance, and Exit.

#include <gtest/gtest.h>

#include <ole2.h>
#include <oleacc.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>
#include <set>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

constexpr int kTwipsPerPixel = 15;  // 96 DPI

std::wstring Lowered(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// A row of the options window as a user sees it, in tab order.
struct Expected {
    const wchar_t* cls;
    const wchar_t* text;  // nullptr: not checked
    int left, top, width, height;
    bool tabStop;
};

// Controls in tab order: the window's Z order.
const Expected kControls[] = {
    {L"Button", L"Exit", 3120, 3720, 1215, 375, true},
    {L"Button", L"Save as Default", 240, 3240, 1815, 375, true},
    {L"ComboBox", nullptr, 240, 480, 2055, 315, true},
    {L"ListBox", nullptr, 2520, 480, 1935, 1440, true},
    {L"Static", L"Explore from this Directory:", 240, 120, 2775, 255, false},
    {L"Button", L"Show only this folder.", 2520, 2160, 1935, 255, true},
    {L"Button", L"Launch Now", 240, 2520, 1815, 375, true},
    {L"Button", L"Single-pane", 240, 960, 1935, 255, true},
    {L"Button", L"Double-pane", 240, 1200, 1935, 375, true},
    {L"Button", L"Collapse all drives.", 2520, 2520, 1935, 375, true},
    {L"Button", L"Minimize", 3120, 3240, 1215, 375, true},
    {L"ComboBox", L"", 240, 2040, 2055, 315, true},
    {L"Static", L"Window State:", 240, 1680, 1815, 255, false},
    {L"Button", L"Save as Favorite", 240, 3720, 1815, 375, true},
    {L"Button", L"Edit Favorites", 240, 4200, 1815, 375, true},
};

using namespace options;

class MainWindow : public ShownProgramTest {
protected:
    void SetUp() override {
        StartShown();
        ASSERT_EQ(controls_.size(), std::size(kControls));
    }
    HWND Control(Row row) const { return controls_[row]; }
    HWND StateEdit() const { return FindWindowExW(Control(kState), nullptr, L"Edit", nullptr); }

    // Presses Launch Now and gives the Explorer process it started.
    ProcInfo LaunchAndCatchExplorer() {
        const auto ids = ProcessIds();
        Click(Control(kLaunch));
        auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
        EXPECT_EQ(started.size(), 1u);
        return started.empty() ? ProcInfo{} : started[0];
    }
    // Whether row `index` of the folder list is an open folder (its item
    // data holds the row's level and, above it, whether it is open).
    bool RowIsOpen(int index) const {
        return HIWORD(SendMessageW(Control(kFolders), LB_GETITEMDATA, index, 0)) != 0;
    }
};

TEST_F(MainWindow, ShowsItsControlsInPlaceInTabOrder) {
    const SIZE client = ClientSize(window_);
    EXPECT_EQ(client.cx, 4860 / kTwipsPerPixel);
    EXPECT_EQ(client.cy, 4770 / kTwipsPerPixel);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Expected& e = kControls[i];
        SCOPED_TRACE(testing::Message() << "control " << i);
        EXPECT_EQ(Lowered(ClassOf(controls_[i])), Lowered(e.cls));
        if (e.text) {
            EXPECT_EQ(TextOf(controls_[i]), e.text);
        }
        const RECT r = RectInParentClient(controls_[i]);
        // Within a pixel of the layout.
        EXPECT_NEAR(r.left * kTwipsPerPixel, e.left, kTwipsPerPixel);
        EXPECT_NEAR(r.top * kTwipsPerPixel, e.top, kTwipsPerPixel);
        EXPECT_NEAR((r.right - r.left) * kTwipsPerPixel, e.width, kTwipsPerPixel);
        EXPECT_NEAR((r.bottom - r.top) * kTwipsPerPixel, e.height, kTwipsPerPixel);
        EXPECT_EQ((GetWindowLongW(controls_[i], GWL_STYLE) & WS_TABSTOP) != 0, e.tabStop);
    }
    // The option buttons and the check boxes.
    EXPECT_EQ(GetWindowLongW(Control(kSingle), GWL_STYLE) & BS_TYPEMASK, BS_AUTORADIOBUTTON);
    EXPECT_EQ(GetWindowLongW(Control(kAll), GWL_STYLE) & BS_TYPEMASK, BS_3STATE);
    for (Row row : {kSingle, kDouble, kOnly, kAll}) EXPECT_EQ(SendMessageW(Control(row), BM_GETCHECK, 0, 0), 0);
    // "Minimize" is the default button; the focus is on "Exit".
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == Control(kExit); }, 5000));
    const LRESULT def = SendMessageW(window_, DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(def), DC_HASDEFID);
    EXPECT_EQ(GetDlgItem(window_, LOWORD(def)), Control(kMinimize));
    EXPECT_EQ(FocusOf(window_), Control(kExit));
}

// The window's icon is the program's icon 1: among its images a 32x32 and a
// 16x16 one of 16 colours. (Under Wine another process cannot read a
// window's icon handle.)
TEST(ProgramIcon, HoldsA32And16PixelImageOf16Colours) {
    HMODULE exe = LoadLibraryExW(BuiltProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    HRSRC group = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(exe, group)));
    ASSERT_NE(bytes, nullptr);
    // GRPICONDIR: reserved, type, count; then 14-byte entries: width, height, colours, ...
    const int count = bytes[4] | (bytes[5] << 8);
    std::set<std::pair<int, int>> images;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = bytes + 6 + 14 * i;
        images.insert({entry[0], entry[2]});
    }
    EXPECT_EQ(images.count({16, 16}), 1u);
    EXPECT_EQ(images.count({32, 16}), 1u);
    for (int size : {32, 16}) {
        HICON icon = static_cast<HICON>(LoadImageW(exe, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        if (icon) DestroyIcon(icon);
    }
    FreeLibrary(exe);
}

TEST_F(MainWindow, ListsDrivesFoldersAndWindowStates) {
    EXPECT_EQ(ComboItems(Control(kState)), (std::vector<std::wstring>{L"Maximized", L"Minimized", L"Normal"}));
    EXPECT_EQ(TextOf(StateEdit()), L"");
    // One row per drive of the system.
    const DWORD drives = GetLogicalDrives();
    std::vector<std::wstring> items = ComboItems(Control(kDrives));
    EXPECT_EQ(items.size(), static_cast<std::size_t>(__builtin_popcount(drives)));
    for (const auto& item : items) {
        ASSERT_GE(item.size(), 2u);
        EXPECT_TRUE(drives & (1u << (std::towlower(item[0]) - L'a'))) << testing::PrintToString(item);
        EXPECT_EQ(item[1], L':');
    }
    // The Windows directory is open: its ancestors, itself, its subfolders.
    const auto folders = ListItems(Control(kFolders));
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], L"C:\\");
    EXPECT_EQ(Lowered(folders[1]), L"windows");
    EXPECT_NE(std::find_if(folders.begin(), folders.end(),
                           [](const std::wstring& f) { return Lowered(f) == L"system32"; }),
              folders.end());
}

TEST_F(MainWindow, LaunchNowUntouchedExploresTheWindowsDirectoryNormally) {
    const ProcInfo explorer = LaunchAndCatchExplorer();
    // The shell starts Explorer on the folder, with the show command passed on.
    EXPECT_NE(Lowered(explorer.commandLine).find(L"\"c:\\windows\""), std::wstring::npos)
        << testing::PrintToString(explorer.commandLine);
    EXPECT_TRUE(explorer.useShowWindow);
    EXPECT_EQ(explorer.showWindow, static_cast<unsigned>(SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindow(window_));
}

TEST_F(MainWindow, LaunchNowByCommandLineMaximized) {
    Click(Control(kSingle));
    Click(Control(kOnly));
    TypeChars(StateEdit(), L"Maximized");
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Control(kOnly), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ProcInfo explorer = LaunchAndCatchExplorer();
    EXPECT_EQ(explorer.commandLine, L"\"C:\\windows\\explorer.exe\" /n,/root,C:\\windows");
    EXPECT_TRUE(explorer.useShowWindow);
    EXPECT_EQ(explorer.showWindow, static_cast<unsigned>(SW_SHOWMAXIMIZED));

    Click(Control(kDouble));
    Click(Control(kAll));
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Control(kAll), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    EXPECT_EQ(SendMessageW(Control(kSingle), BM_GETCHECK, 0, 0), 0);
    explorer = LaunchAndCatchExplorer();
    EXPECT_EQ(explorer.commandLine, L"\"C:\\windows\\explorer.exe\" /e,/select,c:\\");
    EXPECT_EQ(explorer.showWindow, static_cast<unsigned>(SW_SHOWMAXIMIZED));
}

TEST_F(MainWindow, AnOpenedFolderIsThePathAHighlightedOneIsNot) {
    const auto folders = ListItems(Control(kFolders));
    const auto at = std::find_if(folders.begin(), folders.end(),
                                 [](const std::wstring& f) { return Lowered(f) == L"system32"; });
    ASSERT_NE(at, folders.end());
    // Enter on the highlighted row opens it.
    SendMessageW(Control(kFolders), LB_SETCURSEL, at - folders.begin(), 0);
    PostKey(Control(kFolders), VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] {
        const auto now = ListItems(Control(kFolders));
        return now.size() > 2 && Lowered(now[2]) == L"system32";
    }));
    // Only highlighted: still system32.
    SendMessageW(Control(kFolders), LB_SETCURSEL, 0, 0);
    Click(Control(kOnly));
    const ProcInfo explorer = LaunchAndCatchExplorer();
    EXPECT_EQ(Lowered(explorer.commandLine), L"\"c:\\windows\\explorer.exe\" /e,/root,c:\\windows\\system32");
}

// With the mouse: a double click on a row opens it, a single click only
// highlights one.
TEST_F(MainWindow, ADoubleClickOpensAFolderASingleClickOnlyHighlightsIt) {
    const auto before = ListItems(Control(kFolders));
    // C:\, windows, then its subfolders: the first of them.
    ASSERT_GE(before.size(), 3u);
    ASSERT_FALSE(RowIsOpen(2));
    POINT row{};
    ASSERT_TRUE(ListRowMiddle(Control(kFolders), 2, row));
    ASSERT_TRUE(ClickAt(row, 2));
    ASSERT_TRUE(WaitUntil([&] { return RowIsOpen(2); }));
    const auto opened = ListItems(Control(kFolders));
    ASSERT_GE(opened.size(), 3u);
    EXPECT_EQ(opened[2], before[2]);
    EXPECT_NE(opened, before);

    // A single click on the root only highlights it.
    ASSERT_TRUE(ListRowMiddle(Control(kFolders), 0, row));
    ASSERT_TRUE(ClickAt(row));
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Control(kFolders), LB_GETCURSEL, 0, 0) == 0; }));
    PostMessageW(window_, WM_NULL, 0, 0);
    WaitForInputIdle(program_.handle, 5000);
    EXPECT_EQ(ListItems(Control(kFolders)), opened);
    Click(Control(kOnly));
    const ProcInfo explorer = LaunchAndCatchExplorer();
    EXPECT_EQ(Lowered(explorer.commandLine),
              L"\"c:\\windows\\explorer.exe\" /e,/root,c:\\windows\\" + Lowered(opened[2]));
}

// Minimized chosen with the mouse from the opened list of window states.
TEST_F(MainWindow, AWindowStateChosenFromTheOpenListIsTheLaunchsShowCommand) {
    const auto states = ComboItems(Control(kState));
    const auto minimized = std::find(states.begin(), states.end(), L"Minimized");
    ASSERT_NE(minimized, states.end());
    ASSERT_TRUE(ChooseFromDropDown(Control(kState), program_.pid, static_cast<int>(minimized - states.begin())));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(StateEdit()) == L"Minimized"; }));
    const ProcInfo explorer = LaunchAndCatchExplorer();
    EXPECT_TRUE(explorer.useShowWindow);
    EXPECT_EQ(explorer.showWindow, static_cast<unsigned>(SW_SHOWMINIMIZED));
}

// Another drive chosen by keys from the drive list opened with the mouse:
// the folder list goes to that drive once the list closes.
TEST_F(MainWindow, ADriveChosenFromTheOpenListMovesTheFolderList) {
    const auto drives = ComboItems(Control(kDrives));
    const auto shown = SendMessageW(Control(kDrives), CB_GETCURSEL, 0, 0);
    // C: or Z:, whichever the list does not show now: both are fixed drives
    // under Wine.
    int pick = -1;
    for (int i = 0; i < static_cast<int>(drives.size()); ++i) {
        const wchar_t letter = static_cast<wchar_t>(std::towlower(drives[i][0]));
        if (i != shown && (letter == L'c' || letter == L'z') && (pick < 0 || letter == L'z')) pick = i;
    }
    ASSERT_GE(pick, 0) << testing::PrintToString(drives);
    const auto before = ListItems(Control(kFolders));
    ASSERT_TRUE(ChooseFromDropDown(Control(kDrives), program_.pid, pick, /*byKeys=*/true));
    EXPECT_EQ(SendMessageW(Control(kDrives), CB_GETCURSEL, 0, 0), pick);
    const std::wstring root = Lowered(drives[pick].substr(0, 2)) + L"\\";
    ASSERT_TRUE(WaitUntil([&] {
        const auto now = ListItems(Control(kFolders));
        return !now.empty() && Lowered(now[0]) == root && now != before;
    })) << testing::PrintToString(ListItems(Control(kFolders)));
    EXPECT_EQ(WaitForMessageBox(program_.pid, 500), nullptr);
}

// The name a screen reader reads for a window's client area, asked from this
// process as an MSAA reader asks (empty when there is none), and whether the
// object is the system's standard one, with a role.
struct ReadName {
    std::wstring name;
    bool hasRole = false;
};
ReadName ReadAccessibleName(HWND window) {
    ReadName read;
    IAccessible* accessible = nullptr;
    if (AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&accessible)) !=
            S_OK ||
        !accessible)
        return read;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (accessible->get_accName(self, &name) == S_OK && name) read.name = name;
    SysFreeString(name);
    VARIANT role{};
    read.hasRole = accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4;
    accessible->Release();
    return read;
}

// Whether a process has a library loaded, by its file name.
bool HasModule(DWORD pid, const wchar_t* name) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (snap == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL ok = Module32FirstW(snap, &entry); ok && !found; ok = Module32NextW(snap, &entry))
        found = Lowered(entry.szModule) == Lowered(name);
    CloseHandle(snap);
    return found;
}

// A screen reader at work, as one tells the system while it runs: the
// screen-reader flag on, and every top-level window told of the change.
// Windows broadcasts WM_SETTINGCHANGE for SPIF_SENDCHANGE; Wine 8 keeps the
// flag but sends nothing for it, so the broadcast is sent here, as Windows
// would send it.
class ScreenReaderAtWork {
public:
    ScreenReaderAtWork() { Set(TRUE); }
    ~ScreenReaderAtWork() { Set(FALSE); }

private:
    static void Set(BOOL on) {
        SystemParametersInfoW(SPI_SETSCREENREADER, on, nullptr, SPIF_SENDCHANGE);
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETSCREENREADER, 0, SMTO_ABORTIFHUNG, 5000,
                            nullptr);
    }
};

// What a screen reader reads for the controls: the lists by the names the
// program gives them (their labels come after them in tab order, and Wine's
// oleacc looks for no label at all), the window-state box's edit field,
// where the keyboard focus sits when the box has it, by the box's name, and
// a button by its caption, as the system names it. The names are given once
// a reader is at work (here one starts after the window), so they are
// waited for.
TEST_F(MainWindow, AScreenReaderReadsTheListsByTheirNames) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ScreenReaderAtWork reader;
    // The box's edit field, its child (Wine's GetComboBoxInfo answers only
    // in the box's own process).
    const HWND edit = StateEdit();
    ASSERT_NE(edit, nullptr);
    const struct {
        HWND window;
        const wchar_t* name;
    } cases[] = {
        {Control(kDrives), L"Explore from this Directory:"},
        {Control(kFolders), L"Folders"},
        {Control(kState), L"Window State:"},
        {edit, L"Window State:"},
        {Control(kExit), L"Exit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        ReadName read;
        EXPECT_TRUE(WaitUntil([&] {
            read = ReadAccessibleName(c.window);
            return read.name == c.name;
        }, 5000)) << testing::PrintToString(read.name);
        // The rest is the system's standard object, as for any control.
        EXPECT_TRUE(read.hasRole);
    }
    CoUninitialize();
}

// With no screen reader, the start loads none of the accessibility
// libraries, idle or not; a client that asks for the window's own object,
// as readers and UI Automation do before they look at its controls, finds
// the controls named at once.
TEST_F(MainWindow, WithNoScreenReaderTheNamesWaitForAClientOfTheWindow) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // Long past the window's first idle.
    WaitForInputIdle(program_.handle, 5000);
    Sleep(1000);
    for (const wchar_t* library : {L"oleacc.dll", L"oleaut32.dll"})
        EXPECT_FALSE(HasModule(program_.pid, library)) << testing::PrintToString(std::wstring(library));
    ReadAccessibleName(window_);
    EXPECT_EQ(ReadAccessibleName(Control(kFolders)).name, L"Folders");
    EXPECT_EQ(ReadAccessibleName(StateEdit()).name, L"Window State:");
    EXPECT_TRUE(HasModule(program_.pid, L"oleacc.dll"));
    CoUninitialize();
}

TEST_F(MainWindow, ASecondInstanceEndsAtOnceAndLeavesTheFirstAlone) {
    Proc second = Start(BuiltProgram());
    ASSERT_NE(second.pid, 0u);
    EXPECT_TRUE(WaitExit(second, 15000));
    EXPECT_EQ(ExitCode(second), 0u);
    EXPECT_EQ(FindTopWindow(L"Pathkite Options", second.pid), nullptr);
    Kill(second);
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_TRUE(IsVisible(window_));
    EXPECT_EQ(FindTopWindow(L"Pathkite Options"), window_);
}

TEST_F(MainWindow, MinimizeMinimizesTheWindow) {
    Click(Control(kMinimize));
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(window_) != FALSE; }));
}

TEST_F(MainWindow, ExitEndsTheProgramAndTakesItsIconAlong) {
    ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    Click(Control(kExit));
    EXPECT_TRUE(WaitExit(program_, 10000));
    // No icon left behind until the pointer passes over it.
    EXPECT_FALSE(IconExists(window_));
}

TEST_F(MainWindow, EnterOnTheFocusedExitEndsTheProgram) {
    ASSERT_EQ(FocusOf(window_), Control(kExit));
    PostKey(Control(kExit), VK_RETURN);
    EXPECT_TRUE(WaitExit(program_, 10000));
}

TEST_F(MainWindow, EnterElsewhereChoosesTheDefaultButton) {
    PostKey(StateEdit(), VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(window_) != FALSE; }));
}

}  // namespace
