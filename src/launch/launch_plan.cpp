#include "launch/launch_plan.h"

#include "text/number_text.h"

namespace pk {

std::wstring WindowStateCodeFromText(const std::wstring& text) {
    // Exact comparisons: "maximized" or "Maximized " is a normal window.
    if (text == L"Maximized") return L"3";
    if (text == L"Minimized") return L"2";
    return L"1";
}

std::optional<std::wstring> WindowStateTextFromCode(const std::wstring& code) {
    // Any number other than 2 or 3 is a normal window, one beyond 32 bits too.
    if (!IsWholeNumberText(code)) return std::nullopt;
    const auto number = ParseWholeNumber(code);
    if (number == 3) return L"Maximized";
    if (number == 2) return L"Minimized";
    return L"Normal";
}

std::wstring RouteText(Route route) { return route == Route::ShellVerb ? L"True" : L"False"; }

Route RouteFromText(const std::wstring& text) { return text == L"True" ? Route::ShellVerb : Route::CommandLine; }

std::wstring ExplorerField(const std::wstring& folder) {
    if (folder.find_first_of(L",= \t") == std::wstring::npos) return folder;
    return L"\"" + folder + L"\"";
}

LaunchPlan BuildLaunchPlan(const LaunchSettings& settings, const std::wstring& winDir) {
    LaunchPlan plan;
    plan.route = Route::CommandLine;
    plan.Folder = settings.Folder;
    if (settings.SinglePane) {
        plan.PaneSwitch = L"/n,";
        plan.Verb = L"Open";
    } else {
        plan.PaneSwitch = L"/e,";
        plan.Verb = L"Explore";
    }
    // Only a ticked box counts; a greyed one is as good as clear.
    if (settings.CollapseAllDrives == kChecked) {
        plan.ExtraSwitch = L"/select,c:\\";
    } else if (settings.OnlyThisFolder == kChecked) {
        plan.ExtraSwitch = L"/root," + ExplorerField(settings.Folder);
    } else {
        plan.route = Route::ShellVerb;
        plan.ExtraSwitch.clear();
    }
    plan.WindowStateCode = WindowStateCodeFromText(settings.WindowStateText);
    plan.CommandLine = plan.route == Route::CommandLine
                           ? winDir + L"\\explorer.exe " + plan.PaneSwitch + plan.ExtraSwitch
                           : settings.Folder;
    return plan;
}

}  // namespace pk
