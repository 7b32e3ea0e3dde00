#pragma once
// The tray menu: the options window's one top-level menu, hidden, opened
// only as a pop-up from the tray icon: the items of the program's commands,
// a line, and the Favorites submenu.

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/toolkit.h"
#include "storage/favorites.h"

namespace pk {

struct TrayMenu {
    // A command's item: its name and caption.
    struct Entry {
        const wchar_t* name;
        const wchar_t* caption;
    };
    explicit TrayMenu(const std::vector<Entry>& commands);
    ui::MenuItem root{L"mPopupsys", L"&Systray", /*visible=*/false};
    // The commands' items, in the order given.
    std::vector<std::unique_ptr<ui::MenuItem>> commandItems;
    ui::MenuItem separator{L"mnulin", L"-", true, true, ui::MenuItem::Kind::Separator};
    ui::MenuItem favoritesMenu{L"mnuFv", L"Favorites"};
    // "mnuFav(0)" to "mnuFav(9)": blank and greyed, only the first shown.
    std::array<std::unique_ptr<ui::MenuItem>, kFavoriteSlots> favoriteItems;
};

}  // namespace pk
