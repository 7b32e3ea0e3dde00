#pragma once
// The tray menu: the options window's one top-level menu, hidden, opened
// only as a pop-up from the tray icon.

#include <array>
#include <memory>

#include "platform/ui/toolkit.h"
#include "storage/favorites.h"

namespace pk {

struct TrayMenu {
    TrayMenu();
    ui::MenuItem root{L"mPopupsys", L"&Systray", /*visible=*/false};
    ui::MenuItem launchItem{L"mnuLaunch", L"&LAUNCH!!!"};
    ui::MenuItem optionsItem{L"mPopOptions", L"&Options"};
    ui::MenuItem aboutItem{L"mnuAbout", L"&About"};
    ui::MenuItem hotkeyItem{L"mnuHotkey", L"&Keyboard shortcut..."};
    ui::MenuItem exitItem{L"mPopExit", L"E&xit"};
    ui::MenuItem separator{L"mnulin", L"-", true, true, ui::MenuItem::Kind::Separator};
    ui::MenuItem favoritesMenu{L"mnuFv", L"Favorites"};
    // "mnuFav(0)" to "mnuFav(9)": blank and greyed, only the first shown.
    std::array<std::unique_ptr<ui::MenuItem>, kFavoriteSlots> favoriteItems;
};

}  // namespace pk
