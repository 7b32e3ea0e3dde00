// The real program and the user's light and dark choices under Wine: the
// tray icon follows the taskbar's choice (SystemUsesLightTheme) as soon as
// Windows says the colours changed, on a prefix that reports Windows 7 and
// on one that reports Windows 10, where the program takes the dark paths
// and finds uxtheme's unnamed entry points missing. Nothing fails there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

const wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

bool SetPersonalize(const wchar_t* name, DWORD value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                    ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

// What Windows does when the user picks other colours: every top-level
// window hears WM_SETTINGCHANGE with "ImmersiveColorSet".
void BroadcastColorSetChange() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

// The pixels of the first icon's square in Wine's notification area, as
// 0xRRGGBB values; empty when they cannot be had.
std::vector<unsigned> FirstTrayIconPixels() {
    std::string geometry;
    if (!Xdotool(L"search --name '^Wine System Tray$' getwindowgeometry --shell", &geometry)) return {};
    geometry = "\n" + geometry;
    auto field = [&](const char* name) {
        const std::string key = std::string("\n") + name + "=";
        const std::size_t at = geometry.find(key);
        return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + key.size());
    };
    const int x = field("X"), y = field("Y"), side = field("HEIGHT");
    if (x < 0 || y < 0 || side <= 0) return {};
    std::string rgb;
    const std::wstring crop = std::to_wstring(side) + L"x" + std::to_wstring(side) + L"+" + std::to_wstring(x) +
                              L"+" + std::to_wstring(y);
    if (RunUnix(L"import -window root png:- | convert png:- -crop " + crop + L" +repage -depth 8 rgb:-", 20000,
                &rgb) != 0)
        return {};
    std::vector<unsigned> pixels;
    for (std::size_t i = 0; i + 3 <= rgb.size(); i += 3)
        pixels.push_back(static_cast<unsigned char>(rgb[i]) << 16 | static_cast<unsigned char>(rgb[i + 1]) << 8 |
                         static_cast<unsigned char>(rgb[i + 2]));
    return pixels;
}

// The colour of one pixel of the screen, as 0xRRGGBB; ~0u when it cannot
// be had.
unsigned ScreenPixel(POINT at) {
    std::string rgb;
    if (RunUnix(L"import -window root png:- | convert png:- -crop 1x1+" + std::to_wstring(at.x) + L"+" +
                    std::to_wstring(at.y) + L" +repage -depth 8 rgb:-",
                20000, &rgb) != 0 ||
        rgb.size() != 3)
        return ~0u;
    return static_cast<unsigned char>(rgb[0]) << 16 | static_cast<unsigned char>(rgb[1]) << 8 |
           static_cast<unsigned char>(rgb[2]);
}

// The icon's dark lines: the pixels near black. The icon for a light
// taskbar draws its outline black, the one for a dark taskbar white.
int NearBlack(const std::vector<unsigned>& pixels) {
    int n = 0;
    for (unsigned p : pixels)
        if ((p >> 16 & 0xFF) < 0x40 && (p >> 8 & 0xFF) < 0x40 && (p & 0xFF) < 0x40) ++n;
    return n;
}

// The Windows version the prefix reports, set with winecfg; each test puts
// back Windows 7, a fresh prefix's.
bool SetWindowsVersion(const wchar_t* version) {
    Proc winecfg = Start(L"C:\\windows\\system32\\winecfg.exe", L"", std::wstring(L"-v ") + version);
    if (!winecfg.pid) return false;
    const bool ended = WaitExit(winecfg, 30000);
    CloseHandle(winecfg.handle);
    return ended;
}

struct Prefix {
    const wchar_t* version;  // winecfg's name
    bool appsDark;           // the apps' choice as well: the dark paths
};

class Theme : public ShownProgramTest, public testing::WithParamInterface<Prefix> {
protected:
    void SetUp() override {
        RemovePersonalize();
        if (std::wstring(GetParam().version) != L"win7") {
            ASSERT_TRUE(SetWindowsVersion(GetParam().version));
        }
        if (GetParam().appsDark) {
            ASSERT_TRUE(SetPersonalize(L"AppsUseLightTheme", 0));
        }
        StartShown();
        ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    }
    // The window's face: a pixel of its client area that no control covers.
    unsigned Face() const {
        POINT at{3, 3};
        ClientToScreen(window_, &at);
        return ScreenPixel(at);
    }
    void TearDown() override {
        ShownProgramTest::TearDown();
        RemovePersonalize();
        if (std::wstring(GetParam().version) != L"win7") SetWindowsVersion(L"win7");
    }
    static void RemovePersonalize() { RegDeleteKeyW(HKEY_CURRENT_USER, kPersonalize); }
    // White, or near it: every channel from 0xD0 up (the light look's boxes,
// fields and 3-D highlights; the dark look's text is light too).
bool Whitish(unsigned p) { return (p >> 16 & 0xFF) >= 0xD0 && (p >> 8 & 0xFF) >= 0xD0 && (p & 0xFF) >= 0xD0; }

// The share of whitish pixels of a rectangle of the screen, in per cent; -1
// when the pixels cannot be had.
int WhitishPercent(const RECT& r) {
    const std::vector<unsigned> pixels = ScreenPixels(r);
    if (pixels.empty()) return -1;
    int n = 0;
    for (unsigned p : pixels) n += Whitish(p);
    return static_cast<int>(100 * n / pixels.size());
}

// The whitish pixels of a window's frame `width` pixels wide: the 3-D border
// of a list or a field.
int WhitishInBorder(HWND control, int width) {
    RECT r;
    GetWindowRect(control, &r);
    const RECT sides[] = {{r.left, r.top, r.right, r.top + width},
                          {r.left, r.bottom - width, r.right, r.bottom},
                          {r.left, r.top, r.left + width, r.bottom},
                          {r.right - width, r.top, r.right, r.bottom}};
    int n = 0;
    for (const RECT& side : sides)
        for (unsigned p : ScreenPixels(side)) n += Whitish(p);
    return n;
}

// The glyph of a check box or an option button: the 13 px square at its
// left, in the middle of its height.
RECT GlyphOf(HWND button) {
    RECT r;
    GetWindowRect(button, &r);
    const int top = r.top + (r.bottom - r.top - 13) / 2;
    return {r.left + 1, top + 1, r.left + 12, top + 12};
}

// Waits until the tray's first icon shows other pixels than `before`.
    std::vector<unsigned> WaitForOtherIcon(const std::vector<unsigned>& before) {
        std::vector<unsigned> now;
        WaitUntil([&] {
            now = FirstTrayIconPixels();
            return !now.empty() && now != before;
        });
        return now;
    }
};

TEST_P(Theme, TheTrayIconFollowsTheTaskbarsChoiceAndNothingFails) {
    // No value in a fresh prefix: the icon for a dark taskbar.
    const std::vector<unsigned> forDark = FirstTrayIconPixels();
    ASSERT_FALSE(forDark.empty());

    ASSERT_TRUE(SetPersonalize(L"SystemUsesLightTheme", 1));
    BroadcastColorSetChange();
    const std::vector<unsigned> forLight = WaitForOtherIcon(forDark);
    ASSERT_NE(forLight, forDark) << "the icon stayed as it was";
    EXPECT_GT(NearBlack(forLight), NearBlack(forDark) + 8) << "the icon for a light taskbar draws dark lines";

    // And back.
    ASSERT_TRUE(SetPersonalize(L"SystemUsesLightTheme", 0));
    BroadcastColorSetChange();
    EXPECT_EQ(WaitForOtherIcon(forLight), forDark);

    // The program still does its work: its menu opens from a real click.
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_EQ(ChildrenInZOrder(window_).size(), 15u);
    EXPECT_TRUE(OpenTrayMenu(window_, program_.pid));
    Xdotool(L"key Escape");
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus(program_.pid).empty(); }));
}

// The apps' choice: the windows take it on Windows 10 (under Wine, the
// program's own colours show; the title bar and the menus are Wine's), and
// a change takes effect at once; Windows 7 has no dark theme for programs.
TEST_P(Theme, TheWindowsFollowTheAppsChoiceWhereWindowsHasADarkTheme) {
    constexpr unsigned kDarkFace = 0x202020;
    const COLORREF system = GetSysColor(COLOR_BTNFACE);
    const unsigned light = GetRValue(system) << 16 | GetGValue(system) << 8 | GetBValue(system);
    const bool dark = GetParam().appsDark;
    EXPECT_TRUE(WaitUntil([&] { return Face() == (dark ? kDarkFace : light); })) << std::hex << Face();

    ASSERT_TRUE(SetPersonalize(L"AppsUseLightTheme", dark ? 1 : 0));
    BroadcastColorSetChange();
    if (dark) {
        EXPECT_TRUE(WaitUntil([&] { return Face() == light; })) << std::hex << Face();
    } else {
        // Nothing to wait for: the face stays light after the program has
        // handled the broadcast.
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
        EXPECT_EQ(Face(), light) << std::hex << Face();
    }
}

// What the toolkit draws itself where Windows has nothing dark, seen on the
// screen: in the dark look no check box or option button glyph, no border
// of the lists and fields and no button of the name prompt is white; in the
// light look the system's own white glyphs and highlights show.
TEST_P(Theme, NothingTheToolkitDrawsIsWhiteInTheDarkLook) {
    using namespace options;
    const bool dark = GetParam().appsDark;
    constexpr unsigned kDarkFace = 0x202020;
    if (dark) {
        ASSERT_TRUE(WaitUntil([&] { return Face() == kDarkFace; })) << std::hex << Face();
    }
    // A check box's and an option button's glyph, the ticked and the cleared.
    for (const Row row : {kOnly, kAll, kSingle, kDouble}) {
        SCOPED_TRACE(testing::PrintToString(TextOf(controls_[row])));
        int percent = -1;
        // The window may still be drawing itself.
        WaitUntil([&] { return (percent = WhitishPercent(GlyphOf(controls_[row]))) >= 0 && (percent < 30) == dark; },
                  5000);
        if (dark)
            EXPECT_LT(percent, 30) << "the glyph is white";
        else
            EXPECT_GT(percent, 50) << "the system's glyph";
    }
    // The folder list's 3-D border.
    if (dark)
        EXPECT_EQ(WhitishInBorder(controls_[kFolders], 2), 0);
    else
        EXPECT_GT(WhitishInBorder(controls_[kFolders], 2), 0);

    // The name prompt of "Save as Favorite": its buttons and its input line's
    // border.
    Click(controls_[kSaveFavorite]);
    HWND prompt = WaitForTopWindow(L"Save to Favorites", program_.pid);
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsVisible(prompt); }));
    WaitForInputIdle(program_.handle, 5000);
    HWND ok = GetDlgItem(prompt, IDOK), cancel = GetDlgItem(prompt, IDCANCEL), line = GetDlgItem(prompt, 101);
    for (HWND button : {ok, cancel}) {
        SCOPED_TRACE(testing::PrintToString(TextOf(button)));
        RECT r;
        GetWindowRect(button, &r);
        InflateRect(&r, -3, -3);  // its face, inside its edges
        int percent = -1;
        WaitUntil([&] { return (percent = WhitishPercent(r)) >= 0 && (percent < 30) == dark; }, 5000);
        if (dark)
            EXPECT_LT(percent, 30) << "the button is white";
        else
            EXPECT_GT(percent, 50) << "the system's button";
    }
    if (dark) EXPECT_EQ(WhitishInBorder(line, 1), 0);
    PostMessageW(prompt, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(prompt); }));

    // The Keyboard Shortcut window's hotkey field.
    HWND shortcut = OpenFromTrayMenu(window_, program_.pid, L'k', L"Keyboard Shortcut");
    ASSERT_NE(shortcut, nullptr);
    WaitForInputIdle(program_.handle, 5000);
    HWND field = nullptr;
    for (HWND child : ChildrenInZOrder(shortcut))
        if (_wcsicmp(ClassOf(child).c_str(), L"msctls_hotkey32") == 0) field = child;
    ASSERT_NE(field, nullptr);
    int white = -1;
    WaitUntil([&] { return ((white = WhitishInBorder(field, 2)) == 0) == dark; }, 5000);
    if (dark)
        EXPECT_EQ(white, 0) << "the hotkey field's border";
    PostMessageW(shortcut, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(shortcut); }));
}

// The window-state box, emptied by the user, shows that it has the focus:
// a ring around its field, in the look's focus colour, gone when the focus
// moves on.
TEST_P(Theme, TheEmptyWindowStateBoxShowsItHasTheFocus) {
    using namespace options;
    const bool dark = GetParam().appsDark;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const unsigned mark = dark ? 0x60B0FF : (GetRValue(highlight) << 16 | GetGValue(highlight) << 8 | GetBValue(highlight));
    HWND combo = controls_[kState];
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    // The ring's top and bottom rows, inside its corners.
    const auto ringMarked = [&] {
        RECT r;
        GetWindowRect(edit, &r);
        int n = 0, all = 0;
        for (const RECT& row : {RECT{r.left, r.top - 1, r.right, r.top}, RECT{r.left, r.bottom, r.right, r.bottom + 1}})
            for (unsigned p : ScreenPixels(row)) {
                n += p == mark;
                ++all;
            }
        return all > 0 && n == all;
    };
    ASSERT_TRUE(ClickAtMiddle(edit));
    Xdotool(L"key End shift+Home BackSpace");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(combo).empty(); })) << testing::PrintToString(TextOf(combo));
    EXPECT_EQ(FocusOf(window_), edit);
    EXPECT_TRUE(WaitUntil(ringMarked, 5000)) << "no focus mark around the empty field";
    Xdotool(L"key Tab");
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) != edit; }));
    EXPECT_TRUE(WaitUntil([&] { return !ringMarked(); }, 5000)) << "the mark stayed when the focus moved on";
}

INSTANTIATE_TEST_SUITE_P(Theme, Theme,
                         testing::Values(Prefix{L"win7", false}, Prefix{L"win10", true}),
                         [](const testing::TestParamInfo<Prefix>& info) {
                             const std::wstring v = info.param.version;
                             return std::string(v.begin(), v.end()) + (info.param.appsDark ? "AppsDark" : "");
                         });

}  // namespace
