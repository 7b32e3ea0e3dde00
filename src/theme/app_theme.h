#pragma once
// The light and dark themes of Windows 10 and 11, followed: the windows and
// the menus take the apps' choice, the tray icon the taskbar's, and high
// contrast wins over both.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/registry_read.h"
#include "platform/services.h"
#include "platform/ui/toolkit.h"

namespace pk {

// The user's choices, as Windows keeps them under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize, and
// high contrast.
struct ThemeChoice {
    bool appsDark = false;      // AppsUseLightTheme is 0; missing is light
    bool taskbarLight = false;  // SystemUsesLightTheme is 1; missing is dark
    bool highContrast = false;
    // In high contrast: the contrast theme's window colour is light (High
    // Contrast White) rather than dark (High Contrast Black, #1, #2).
    bool contrastWindowLight = false;
    bool operator==(const ThemeChoice&) const = default;
};

// A Personalize value: a REG_DWORD of 0 or 1; none for anything else (no
// key, no value, another type or size, another number).
std::optional<bool> ReadPersonalizeFlag(platform::Registry& registry, const wchar_t* name);
std::optional<bool> ReadPersonalizeFlag(platform::OpenedKey& key, const wchar_t* name);
ThemeChoice ReadThemeChoice(platform::Registry& registry, platform::Theme& theme);

// The program's own icons for the tray: drawn for a light taskbar (dark
// lines) and for a dark one (light lines).
constexpr int kTrayIconForLightTaskbar = 1;
constexpr int kTrayIconForDarkTaskbar = 4;

// Follows the choices from its making until its end: the windows that load
// get their title bars and colours, and a change of the user's colours
// while the program runs takes effect at once, in every loaded window and
// the next menu. What the program does, by build:
// - dark windows (the apps' choice dark and no high contrast) from 17763
//   on: a dark title bar (DWM attribute 20 from 19041, 19 before), the name
//   prompt's too, the dark look, and the menus dark (uxtheme 135 as
//   SetPreferredAppMode(ForceDark) from 18362; on 17763 as
//   AllowDarkModeForApp(TRUE), which 104, RefreshImmersiveColorPolicyState,
//   makes the process take; then 136 to flush the menus' theme); going light
//   again undoes each;
// - a change while the program runs, on Windows 10 (before 22000, whose
//   title bars follow the attribute at once): each title bar drawn again,
//   inactive and then in the window's own state (WM_NCACTIVATE);
// - before 17763 nothing: those builds have no dark theme for programs.
// A call that fails leaves its part light; nothing else changes.
// The tray icon follows the taskbar's choice; in high contrast, the
// contrast theme's window colour, on which the taskbar is drawn.
class AppTheme {
public:
    AppTheme(platform::Theme& theme, platform::Registry& registry, ui::Backend& ui);
    ~AppTheme();
    AppTheme(const AppTheme&) = delete;
    AppTheme& operator=(const AppTheme&) = delete;

    // Reads the choices again and follows them.
    void Follow();
    const ThemeChoice& Choice() const { return choice_; }
    // Whether the windows and the menus are dark.
    bool Dark() const { return dark_; }
    // The tray icon resource the taskbar's choice calls for, or in high
    // contrast the contrast theme's window colour.
    int TrayIconResource() const { return TrayIconFor(choice_); }
    // The tray icon's resource changed (not at the first reading).
    std::function<void()> OnTrayIconChanged;

private:
    static int TrayIconFor(const ThemeChoice& choice) {
        const bool light = choice.highContrast ? choice.contrastWindowLight : choice.taskbarLight;
        return light ? kTrayIconForLightTaskbar : kTrayIconForDarkTaskbar;
    }
    void TitleBar(platform::Handle window, bool dark);
    platform::Theme& theme_;
    platform::Registry& registry_;
    ui::Backend& ui_;
    std::uint32_t build_;
    ThemeChoice choice_;
    bool dark_ = false;
    bool followedOnce_ = false;
};

}  // namespace pk
