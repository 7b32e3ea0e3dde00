#include "platform/headless/theme.h"

namespace pk::headless {

namespace {

std::string Hex(std::uint32_t value) {
    const char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value);
    return "0x" + text;
}

}  // namespace

bool HeadlessTheme::Record(const std::string& name, const std::string& arguments, bool present) {
    calls.push_back(name + "(" + arguments + ")");
    return present && !failing.count(name);
}

bool HeadlessTheme::DwmSetWindowAttribute(platform::Handle window, std::uint32_t attribute, std::uint32_t value) {
    // The system answers a refusal for an attribute it does not know.
    const bool known = attribute == platform::kDwmwaUseImmersiveDarkMode ? build >= 18985
                                                                          : build >= 17763;
    return Record("DwmSetWindowAttribute", Hex(window) + ", " + std::to_string(attribute) + ", " +
                                               std::to_string(value),
                  known);
}

bool HeadlessTheme::SetPreferredAppMode(int mode) {
    return Record("SetPreferredAppMode", std::to_string(mode), build >= 17763);
}

bool HeadlessTheme::AllowDarkModeForApp(bool allow) {
    return Record("AllowDarkModeForApp", allow ? "1" : "0", build >= 17763);
}

bool HeadlessTheme::FlushMenuThemes() { return Record("FlushMenuThemes", "", build >= 17763); }

bool HeadlessTheme::RefreshImmersiveColorPolicyState() {
    return Record("RefreshImmersiveColorPolicyState", "", build >= 17763);
}

void HeadlessTheme::NcActivate(platform::Handle window, bool active) {
    Record("NcActivate", Hex(window) + ", " + (active ? "1" : "0"), true);
}

}  // namespace pk::headless
