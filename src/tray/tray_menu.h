#pragma once
// The tray menu: the options window's one top-level menu, hidden, opened
// only as a pop-up from the tray icon.

#include <array>
#include <memory>

#include "platform/ui/toolkit.h"

namespace pk {

struct TrayMenu {
    TrayMenu();
    ui::MenuItem mPopupsys{L"mPopupsys", L"&Systray", /*visible=*/false};
    ui::MenuItem mnuLaunch{L"mnuLaunch", L"&LAUNCH!!!"};
    ui::MenuItem mPopOptions{L"mPopOptions", L"&Options"};
    ui::MenuItem mnuAbout{L"mnuAbout", L"&About"};
    ui::MenuItem mPopExit{L"mPopExit", L"E&xit"};
    ui::MenuItem mnulin{L"mnulin", L"-", true, true, ui::MenuItem::Kind::Separator};
    ui::MenuItem mnuFv{L"mnuFv", L"Favorites"};
    // mnuFav(0) to mnuFav(9): blank and greyed, only the first shown.
    std::array<std::unique_ptr<ui::MenuItem>, 10> mnuFav;
};

}  // namespace pk
