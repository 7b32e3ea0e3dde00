#include "theme/app_theme.h"

#include <string>

namespace pk {

namespace {

const wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

constexpr std::uint32_t kFirstDarkBuild = 17763;        // Windows 10 1809
constexpr std::uint32_t kFirstAppModeBuild = 18362;     // 1903: ordinal 135 is SetPreferredAppMode
constexpr std::uint32_t kFirstAttribute20Build = 19041;  // 2004: the dark title bar is attribute 20

}  // namespace

std::optional<bool> ReadPersonalizeFlag(platform::Registry& registry, const wchar_t* name) {
    platform::RegKey key = 0;
    if (registry.RegOpenKeyW(platform::kHKeyCurrentUser, kPersonalizeKey, key) != 0) return std::nullopt;
    std::uint32_t type = 0, size = 4;
    std::string data(4, '\0');
    const long result = registry.RegQueryValueExW(key, name, type, &data, size);
    registry.RegCloseKey(key);
    if (result != 0 || type != platform::kRegDword || size != 4 || data.size() < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(data[i]);
    if (value > 1) return std::nullopt;
    return value == 1;
}

ThemeChoice ReadThemeChoice(platform::Registry& registry, platform::Theme& theme) {
    ThemeChoice choice;
    choice.appsDark = ReadPersonalizeFlag(registry, L"AppsUseLightTheme") == false;
    choice.taskbarLight = ReadPersonalizeFlag(registry, L"SystemUsesLightTheme") == true;
    choice.highContrast = theme.HighContrastOn();
    return choice;
}

AppTheme::AppTheme(platform::Theme& theme, platform::Registry& registry, ui::Backend& ui)
    : theme_(theme), registry_(registry), ui_(ui), build_(theme.BuildNumber()) {
    ui_.OnWindowLoaded = [this](ui::Window& window) {
        if (dark_) TitleBar(window, true);
    };
    ui_.OnColorSetChanged = [this] { Follow(); };
    Follow();
}

AppTheme::~AppTheme() {
    ui_.OnWindowLoaded = nullptr;
    ui_.OnColorSetChanged = nullptr;
}

void AppTheme::TitleBar(ui::Window& window, bool dark) {
    const std::uint32_t attribute = build_ >= kFirstAttribute20Build ? platform::kDwmwaUseImmersiveDarkMode
                                                                    : platform::kDwmwaUseImmersiveDarkModeBefore20h1;
    theme_.DwmSetWindowAttribute(window.hWnd(), attribute, dark ? 1 : 0);
}

void AppTheme::Follow() {
    const ThemeChoice before = choice_;
    choice_ = ReadThemeChoice(registry_, theme_);
    const bool dark = build_ >= kFirstDarkBuild && choice_.appsDark && !choice_.highContrast;
    if (dark != dark_) {
        dark_ = dark;
        // The menus: the process's preferred mode, then the menus' theme
        // made again for the next menu.
        if (build_ >= kFirstAppModeBuild)
            theme_.SetPreferredAppMode(dark ? platform::kAppModeForceDark : platform::kAppModeDefault);
        else
            theme_.AllowDarkModeForApp(dark);
        theme_.FlushMenuThemes();
        for (ui::Window* window : ui_.Windows()) TitleBar(*window, dark);
        ui_.SetLook(ui::Look{dark, dark});
    }
    if (choice_.taskbarLight != before.taskbarLight && OnTaskbarChanged) OnTaskbarChanged();
}

}  // namespace pk
