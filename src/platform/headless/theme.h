#pragma once
// The headless theme service: a build of Windows, high contrast on or off,
// and every call the program makes, recorded in order.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/services.h"

namespace pk::headless {

// A machine of a build: on a build that lacks an entry point (uxtheme's
// ordinals before Windows 10 1809) the call fails, as a lookup that finds
// nothing does. A call named in `failing` fails as well.
class HeadlessTheme : public platform::Theme {
public:
    std::uint32_t BuildNumber() override { return build; }
    bool HighContrastOn() override { return highContrast; }
    bool DwmSetWindowAttribute(platform::Handle window, std::uint32_t attribute, std::uint32_t value) override;
    bool SetPreferredAppMode(int mode) override;
    bool AllowDarkModeForApp(bool allow) override;
    bool FlushMenuThemes() override;
    bool RefreshImmersiveColorPolicyState() override;
    platform::Handle ActiveWindow() override { return activeWindow; }
    void NcActivate(platform::Handle window, bool active) override;
    std::uint32_t WindowColor() override { return windowColor; }

    std::uint32_t build = 7601;
    bool highContrast = false;
    // The active window, and the system's window colour (white, as Windows'
    // own colours have it; black in the High Contrast Black theme).
    platform::Handle activeWindow = 0;
    std::uint32_t windowColor = 0x00FFFFFF;
    // Each call as "Name(arguments)": "DwmSetWindowAttribute(0x1010, 20, 1)",
    // "SetPreferredAppMode(2)", "AllowDarkModeForApp(1)", "FlushMenuThemes()",
    // "RefreshImmersiveColorPolicyState()", "NcActivate(0x1010, 0)".
    std::vector<std::string> calls;
    // Names of calls that fail ("DwmSetWindowAttribute", ...).
    std::set<std::string> failing;

private:
    bool Record(const std::string& name, const std::string& arguments, bool present);
};

}  // namespace pk::headless
