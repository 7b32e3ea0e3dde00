// The light and dark themes followed on each build of Windows: exactly the
// calls made for each of the user's choices, a change while the program
// runs, values that are not what Windows writes, and calls that fail.

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/headless/headless.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;
using Calls = std::vector<std::string>;

const wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr platform::Handle kOptionsWindow = 0x1010;  // the first window the headless toolkit makes

std::string Dword(std::uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

void SetFlag(HeadlessPlatform& machine, const wchar_t* name, std::uint32_t value) {
    machine.registry.SetBytes(platform::kHKeyCurrentUser, kPersonalize, name, platform::kRegDword, Dword(value));
}

enum class Choice { Light, Dark, Missing, HighContrast };

TEST(Theme, EachBuildAndChoiceMakesExactlyItsCalls) {
    const Calls none;
    const auto dark = [](Calls menus, int attribute) {
        menus.push_back("FlushMenuThemes()");
        menus.push_back("DwmSetWindowAttribute(0x1010, " + std::to_string(attribute) + ", 1)");
        return menus;
    };
    // 1809 takes AllowDarkModeForApp only once its policy is refreshed.
    const Calls allow{"AllowDarkModeForApp(1)", "RefreshImmersiveColorPolicyState()"};
    const Calls prefer{"SetPreferredAppMode(2)"};
    const struct {
        std::uint32_t build;
        Choice choice;
        Calls calls;
    } cases[] = {
        {7601, Choice::Light, none},   {7601, Choice::Dark, none},
        {7601, Choice::Missing, none}, {7601, Choice::HighContrast, none},
        {17763, Choice::Light, none},  {17763, Choice::Dark, dark(allow, 19)},
        {17763, Choice::Missing, none}, {17763, Choice::HighContrast, none},
        {18362, Choice::Light, none},  {18362, Choice::Dark, dark(prefer, 19)},
        {18362, Choice::Missing, none}, {18362, Choice::HighContrast, none},
        {19041, Choice::Light, none},  {19041, Choice::Dark, dark(prefer, 20)},
        {19041, Choice::Missing, none}, {19041, Choice::HighContrast, none},
        {22000, Choice::Light, none},  {22000, Choice::Dark, dark(prefer, 20)},
        {22000, Choice::Missing, none}, {22000, Choice::HighContrast, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "build " << c.build << ", choice " << static_cast<int>(c.choice));
        HeadlessPlatform machine;
        machine.theme.build = c.build;
        if (c.choice == Choice::Light) SetFlag(machine, L"AppsUseLightTheme", 1);
        if (c.choice == Choice::Dark || c.choice == Choice::HighContrast) SetFlag(machine, L"AppsUseLightTheme", 0);
        machine.theme.highContrast = c.choice == Choice::HighContrast;
        Program program{machine.os};
        App app{program};
        app.options.Show();
        ASSERT_EQ(app.options.hWnd(), kOptionsWindow);
        EXPECT_EQ(machine.theme.calls, c.calls);
        const bool isDark = !c.calls.empty();
        EXPECT_EQ(machine.ui.GetLook(), (ui::Look{isDark, isDark}));
    }
}

class ThemeTest : public testing::Test {
protected:
    // The program started on Windows 10 2004, with the choices set so far.
    App& Start() {
        machine.theme.build = 19041;
        App& started = app.emplace(program);
        started.options.Show();
        return started;
    }
    // The user chose other colours: Windows tells every top-level window.
    void ColorsChanged() { machine.ui.SystemColorSetChanged(); }
    platform::Handle TrayIconShown() const {
        for (auto it = machine.tray.calls.rbegin(); it != machine.tray.calls.rend(); ++it)
            if (it->message == platform::kNimAdd || it->message == platform::kNimModify) return it->data.hIcon;
        return 0;
    }

    HeadlessPlatform machine;
    Program program{machine.os};
    std::optional<App> app;
};

// A switch while the program runs, by build: the menus' mode, every title
// bar, and on Windows 10 each title bar drawn again, inactive and then in
// its window's own state (only the options window is active here).
TEST(Theme, ALiveSwitchRedrawsTheTitleBarsOnWindows10) {
    const Calls redraw{"NcActivate(0x1010, 0)", "NcActivate(0x1010, 1)", "NcActivate(0x1020, 0)",
                       "NcActivate(0x1020, 0)"};
    const auto join = [](Calls a, const Calls& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        std::uint32_t build;
        Calls toLight;
    } cases[] = {
        {17763, join({"AllowDarkModeForApp(0)", "RefreshImmersiveColorPolicyState()", "FlushMenuThemes()",
                      "DwmSetWindowAttribute(0x1010, 19, 0)", "DwmSetWindowAttribute(0x1020, 19, 0)"},
                     redraw)},
        {19041, join({"SetPreferredAppMode(0)", "FlushMenuThemes()", "DwmSetWindowAttribute(0x1010, 20, 0)",
                      "DwmSetWindowAttribute(0x1020, 20, 0)"},
                     redraw)},
        {22000, {"SetPreferredAppMode(0)", "FlushMenuThemes()", "DwmSetWindowAttribute(0x1010, 20, 0)",
                 "DwmSetWindowAttribute(0x1020, 20, 0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "build " << c.build);
        HeadlessPlatform machine;
        machine.theme.build = c.build;
        SetFlag(machine, L"AppsUseLightTheme", 0);
        Program program{machine.os};
        App app{program};
        app.options.Show();
        app.about.Show();
        machine.theme.activeWindow = app.options.hWnd();
        machine.theme.calls.clear();
        SetFlag(machine, L"AppsUseLightTheme", 1);
        machine.ui.SystemColorSetChanged();
        EXPECT_EQ(machine.theme.calls, c.toLight);
    }
}

TEST_F(ThemeTest, AChangeWhileRunningTakesEffectAtOnceInEveryOpenWindow) {
    SetFlag(machine, L"AppsUseLightTheme", 0);
    Start().about.Show();
    machine.theme.calls.clear();

    SetFlag(machine, L"AppsUseLightTheme", 1);
    ColorsChanged();
    EXPECT_EQ(machine.theme.calls.size(), 8u);
    EXPECT_FALSE(machine.ui.GetLook().dark);
    // Told again with nothing changed: nothing to do.
    machine.theme.calls.clear();
    ColorsChanged();
    EXPECT_TRUE(machine.theme.calls.empty());
    // High contrast comes on over a dark choice: the windows stay light.
    SetFlag(machine, L"AppsUseLightTheme", 0);
    machine.theme.highContrast = true;
    ColorsChanged();
    EXPECT_TRUE(machine.theme.calls.empty());
    machine.theme.highContrast = false;
    ColorsChanged();
    EXPECT_EQ(machine.theme.calls.size(), 8u);
    EXPECT_TRUE(machine.ui.GetLook().dark);
}

// Each kind of control in the dark look: the system's dark parts where it
// has them, the toolkit's own drawing where it has none; in the light look
// (and on a build without a dark theme) the system's own, and the same
// again after a switch back to light.
TEST_F(ThemeTest, EachControlTakesTheSystemsDarkPartsOrTheToolkitsDrawing) {
    SetFlag(machine, L"AppsUseLightTheme", 0);
    App& started = Start();
    started.keyboardShortcut.Show();
    OptionsWindow& o = started.options;
    const auto lookOf = [&](const ui::Control& control) {
        const auto it = machine.ui.controlLooks.find(&control);
        EXPECT_NE(it, machine.ui.controlLooks.end()) << testing::PrintToString(control.Name());
        return it == machine.ui.controlLooks.end() ? ui::ControlLook{} : it->second;
    };
    const auto text = [](const wchar_t* name) { return name ? std::wstring(name) : std::wstring(L"(its own)"); };
    const struct {
        const ui::Control* control;
        const wchar_t* theme;
        const wchar_t* listTheme;
        bool ownDrawing, ownBorder;
    } cases[] = {
        {&o.windowStateBox, L"DarkMode_CFD", L"DarkMode_Explorer", false, false},
        {&o.driveList, L"DarkMode_CFD", L"DarkMode_Explorer", false, false},
        {&o.folderList, L"DarkMode_Explorer", nullptr, false, true},
        {&o.launchButton, nullptr, nullptr, true, false},
        {&o.singlePaneOption, L"", nullptr, true, false},
        {&o.onlyThisFolderBox, L"", nullptr, true, false},
        {&started.keyboardShortcut.keyBox, nullptr, nullptr, false, true},
        {&started.keyboardShortcut.winKeyBox, L"", nullptr, true, false},
        {&o.folderLabel, nullptr, nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.control->Name()));
        const ui::ControlLook parts = lookOf(*c.control);
        EXPECT_EQ(text(parts.theme), text(c.theme));
        EXPECT_EQ(text(parts.listTheme), text(c.listTheme));
        EXPECT_EQ(parts.ownDrawing, c.ownDrawing);
        EXPECT_EQ(parts.ownBorder, c.ownBorder);
    }
    SetFlag(machine, L"AppsUseLightTheme", 1);
    ColorsChanged();
    for (const auto& [control, parts] : machine.ui.controlLooks) {
        SCOPED_TRACE(testing::PrintToString(control->Name()));
        EXPECT_EQ(parts.theme, nullptr);
        EXPECT_EQ(parts.listTheme, nullptr);
        EXPECT_FALSE(parts.ownDrawing || parts.ownBorder);
    }
}

// The name prompt is a dialog of the system's, not one of the toolkit's
// windows: its title bar turns dark all the same.
TEST_F(ThemeTest, TheNamePromptsTitleBarIsDarkInTheDarkLook) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        HeadlessPlatform other;
        other.theme.build = 19041;
        SetFlag(other, L"AppsUseLightTheme", dark ? 0 : 1);
        Program otherProgram{other.os};
        App otherApp{otherProgram};
        otherApp.options.Show();
        other.theme.calls.clear();
        otherApp.options.saveFavoriteButton.Click();
        ASSERT_EQ(other.ui.prompts.size(), 1u);
        EXPECT_EQ(other.theme.calls, dark ? Calls{"DwmSetWindowAttribute(0x8000, 20, 1)"} : Calls{});
    }
}

// In high contrast the taskbar is drawn in the contrast theme's window
// colour: the icon with light lines on a dark one, with dark lines on a
// light one, whatever the taskbar's own choice; a change of contrast theme
// is followed as a change of colours is.
TEST_F(ThemeTest, InHighContrastTheTrayIconFollowsTheContrastThemesWindowColour) {
    SetFlag(machine, L"SystemUsesLightTheme", 1);
    machine.theme.highContrast = true;
    machine.theme.windowColor = 0x00000000;  // High Contrast Black
    OptionsWindow& window = Start().options;
    EXPECT_EQ(TrayIconShown(), window.hWnd() + kTrayIconForDarkTaskbar);
    machine.theme.windowColor = 0x00FFFFFF;  // High Contrast White
    ColorsChanged();
    EXPECT_EQ(machine.tray.calls.back().message, platform::kNimModify);
    EXPECT_EQ(TrayIconShown(), window.hWnd() + kTrayIconForLightTaskbar);
    // High contrast goes: the taskbar's choice again (light, as the window).
    const std::size_t calls = machine.tray.calls.size();
    machine.theme.highContrast = false;
    ColorsChanged();
    EXPECT_EQ(machine.tray.calls.size(), calls);
    SetFlag(machine, L"SystemUsesLightTheme", 0);
    ColorsChanged();
    EXPECT_EQ(TrayIconShown(), window.hWnd() + kTrayIconForDarkTaskbar);
}

TEST_F(ThemeTest, TheTrayIconFollowsTheTaskbarNotTheApps) {
    SetFlag(machine, L"AppsUseLightTheme", 1);
    OptionsWindow& window = Start().options;
    // No value: the taskbar is dark, as Windows' own default has it.
    EXPECT_EQ(TrayIconShown(), window.hWnd() + kTrayIconForDarkTaskbar);
    SetFlag(machine, L"SystemUsesLightTheme", 1);
    ColorsChanged();
    ASSERT_EQ(machine.tray.calls.back().message, platform::kNimModify);
    EXPECT_EQ(TrayIconShown(), window.hWnd() + kTrayIconForLightTaskbar);
    EXPECT_EQ(machine.tray.calls.back().data.uFlags & platform::kNifIcon, platform::kNifIcon);
    SetFlag(machine, L"SystemUsesLightTheme", 0);
    ColorsChanged();
    EXPECT_EQ(TrayIconShown(), window.hWnd() + kTrayIconForDarkTaskbar);
    // The apps' choice alone changes no icon.
    const std::size_t calls = machine.tray.calls.size();
    SetFlag(machine, L"AppsUseLightTheme", 0);
    ColorsChanged();
    EXPECT_EQ(machine.tray.calls.size(), calls);
}

TEST_F(ThemeTest, AValueOfAnotherTypeOrOutOfRangeCountsAsMissing) {
    const struct {
        std::uint32_t type;
        std::string data;
    } odd[] = {
        {platform::kRegSz, std::string("0\0\0\0", 4)},  // the text "0"
        {platform::kRegDword, Dword(2)},
        {platform::kRegDword, Dword(0xFFFFFFFF)},
        {3, Dword(0)},                          // REG_BINARY
        {11, Dword(0) + Dword(0)},              // REG_QWORD
        {platform::kRegDword, std::string(2, '\0')},  // too short
    };
    for (const auto& value : odd) {
        SCOPED_TRACE(testing::Message() << "type " << value.type << ", " << value.data.size() << " bytes");
        for (const wchar_t* name : {L"AppsUseLightTheme", L"SystemUsesLightTheme"})
            machine.registry.SetBytes(platform::kHKeyCurrentUser, kPersonalize, name, value.type, value.data);
        EXPECT_EQ(ReadPersonalizeFlag(machine.registry, L"AppsUseLightTheme"), std::nullopt);
        const ThemeChoice choice = ReadThemeChoice(machine.registry, machine.theme);
        EXPECT_FALSE(choice.appsDark);
        EXPECT_FALSE(choice.taskbarLight);
    }
    SetFlag(machine, L"AppsUseLightTheme", 0);
    EXPECT_EQ(ReadPersonalizeFlag(machine.registry, L"AppsUseLightTheme"), false);
}

TEST_F(ThemeTest, ACallThatFailsLeavesItsPartLightAndNothingElseChanges) {
    for (const char* failing : {"DwmSetWindowAttribute", "SetPreferredAppMode", "FlushMenuThemes"}) {
        SCOPED_TRACE(failing);
        HeadlessPlatform other;
        other.theme.build = 22000;
        other.theme.failing.insert(failing);
        SetFlag(other, L"AppsUseLightTheme", 0);
        Program otherProgram{other.os};
        App otherApp{otherProgram};
        otherApp.options.Show();
        EXPECT_EQ(other.theme.calls.size(), 3u);
        EXPECT_TRUE(other.ui.GetLook().dark);
        EXPECT_TRUE(otherApp.options.IsVisible());
        EXPECT_TRUE(other.ui.messages.empty());
    }
}

}  // namespace
}  // namespace pk
