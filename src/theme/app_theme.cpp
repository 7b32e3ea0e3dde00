#include "theme/app_theme.h"

#include <string>

#include "platform/registry_read.h"

namespace pk {

namespace {

const wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

constexpr std::uint32_t kFirstDarkBuild = 17763;        // Windows 10 1809
constexpr std::uint32_t kFirstAppModeBuild = 18362;     // 1903: ordinal 135 is SetPreferredAppMode
constexpr std::uint32_t kFirstAttribute20Build = 19041;  // 2004: the dark title bar is attribute 20
constexpr std::uint32_t kFirstWindows11Build = 22000;    // title bars follow the attribute at once

// Whether a colour (0x00BBGGRR) is light: its luma over the middle.
bool IsLight(std::uint32_t color) {
    const std::uint32_t r = color & 0xFF, g = color >> 8 & 0xFF, b = color >> 16 & 0xFF;
    return 299 * r + 587 * g + 114 * b >= 128 * 1000;
}

}  // namespace

std::optional<bool> ReadPersonalizeFlag(platform::Registry& registry, const wchar_t* name) {
    platform::OpenedKey key(registry, platform::kHKeyCurrentUser, kPersonalizeKey);
    return ReadPersonalizeFlag(key, name);
}

std::optional<bool> ReadPersonalizeFlag(platform::OpenedKey& key, const wchar_t* name) {
    const auto isDword = [](std::uint32_t type) { return type == platform::kRegDword; };
    const platform::RegRead read = key.Read(name, isDword);
    if (read.outcome != platform::RegRead::Found || !isDword(read.type)) return std::nullopt;
    const auto value = platform::RegDwordOf(read.data);
    if (!value || *value > 1) return std::nullopt;
    return *value == 1;
}

ThemeChoice ReadThemeChoice(platform::Registry& registry, platform::Theme& theme) {
    ThemeChoice choice;
    // Both flags from one open of their key.
    platform::OpenedKey key(registry, platform::kHKeyCurrentUser, kPersonalizeKey);
    choice.appsDark = ReadPersonalizeFlag(key, L"AppsUseLightTheme") == false;
    choice.taskbarLight = ReadPersonalizeFlag(key, L"SystemUsesLightTheme") == true;
    choice.highContrast = theme.HighContrastOn();
    if (choice.highContrast) choice.contrastWindowLight = IsLight(theme.WindowColor());
    return choice;
}

AppTheme::AppTheme(platform::Theme& theme, platform::Registry& registry, ui::Backend& ui)
    : theme_(theme), registry_(registry), ui_(ui), build_(theme.BuildNumber()) {
    ui_.OnWindowLoaded = [this](ui::Window& window) {
        if (dark_) TitleBar(window.hWnd(), true);
    };
    ui_.OnDialogMade = [this](platform::Handle dialog) {
        if (dark_) TitleBar(dialog, true);
    };
    ui_.OnColorSetChanged = [this] { Follow(); };
    Follow();
}

AppTheme::~AppTheme() {
    ui_.OnWindowLoaded = nullptr;
    ui_.OnDialogMade = nullptr;
    ui_.OnColorSetChanged = nullptr;
}

void AppTheme::TitleBar(platform::Handle window, bool dark) {
    const std::uint32_t attribute = build_ >= kFirstAttribute20Build ? platform::kDwmwaUseImmersiveDarkMode
                                                                    : platform::kDwmwaUseImmersiveDarkModeBefore20h1;
    theme_.DwmSetWindowAttribute(window, attribute, dark ? 1 : 0);
}

void AppTheme::Follow() {
    const ThemeChoice before = choice_;
    const bool live = followedOnce_;
    followedOnce_ = true;
    choice_ = ReadThemeChoice(registry_, theme_);
    const bool dark = build_ >= kFirstDarkBuild && choice_.appsDark && !choice_.highContrast;
    if (dark != dark_) {
        dark_ = dark;
        // The menus: the process's preferred mode, then the menus' theme
        // made again for the next menu.
        if (build_ >= kFirstAppModeBuild) {
            theme_.SetPreferredAppMode(dark ? platform::kAppModeForceDark : platform::kAppModeDefault);
        } else {
            theme_.AllowDarkModeForApp(dark);
            theme_.RefreshImmersiveColorPolicyState();
        }
        theme_.FlushMenuThemes();
        for (ui::Window* window : ui_.Windows()) TitleBar(window->hWnd(), dark);
        // Windows 10 draws a title bar anew only when its window is
        // activated or deactivated.
        if (live && build_ < kFirstWindows11Build) {
            const platform::Handle active = theme_.ActiveWindow();
            for (ui::Window* window : ui_.Windows()) {
                theme_.NcActivate(window->hWnd(), false);
                theme_.NcActivate(window->hWnd(), window->hWnd() == active);
            }
        }
        ui_.SetLook(ui::Look{dark, dark});
    }
    if (TrayIconFor(choice_) != TrayIconFor(before) && live && OnTrayIconChanged) OnTrayIconChanged();
}

}  // namespace pk
