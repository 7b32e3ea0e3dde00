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

INSTANTIATE_TEST_SUITE_P(Theme, Theme,
                         testing::Values(Prefix{L"win7", false}, Prefix{L"win10", true}),
                         [](const testing::TestParamInfo<Prefix>& info) {
                             const std::wstring v = info.param.version;
                             return std::string(v.begin(), v.end()) + (info.param.appsDark ? "AppsDark" : "");
                         });

}  // namespace
