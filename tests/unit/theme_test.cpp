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
    const auto dark = [](const char* menus, int attribute) {
        return Calls{menus, "FlushMenuThemes()",
                     "DwmSetWindowAttribute(0x1010, " + std::to_string(attribute) + ", 1)"};
    };
    const struct {
        std::uint32_t build;
        Choice choice;
        Calls calls;
    } cases[] = {
        {7601, Choice::Light, none},   {7601, Choice::Dark, none},
        {7601, Choice::Missing, none}, {7601, Choice::HighContrast, none},
        {17763, Choice::Light, none},  {17763, Choice::Dark, dark("AllowDarkModeForApp(1)", 19)},
        {17763, Choice::Missing, none}, {17763, Choice::HighContrast, none},
        {18362, Choice::Light, none},  {18362, Choice::Dark, dark("SetPreferredAppMode(2)", 19)},
        {18362, Choice::Missing, none}, {18362, Choice::HighContrast, none},
        {19041, Choice::Light, none},  {19041, Choice::Dark, dark("SetPreferredAppMode(2)", 20)},
        {19041, Choice::Missing, none}, {19041, Choice::HighContrast, none},
        {22000, Choice::Light, none},  {22000, Choice::Dark, dark("SetPreferredAppMode(2)", 20)},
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

TEST_F(ThemeTest, AChangeWhileRunningTakesEffectAtOnceInEveryOpenWindow) {
    SetFlag(machine, L"AppsUseLightTheme", 0);
    Start().about.Show();
    machine.theme.calls.clear();

    SetFlag(machine, L"AppsUseLightTheme", 1);
    ColorsChanged();
    EXPECT_EQ(machine.theme.calls, (Calls{"SetPreferredAppMode(0)", "FlushMenuThemes()",
                                          "DwmSetWindowAttribute(0x1010, 20, 0)",
                                          "DwmSetWindowAttribute(0x1020, 20, 0)"}));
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
    EXPECT_EQ(machine.theme.calls.size(), 4u);
    EXPECT_TRUE(machine.ui.GetLook().dark);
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
