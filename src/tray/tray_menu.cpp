#include "tray/tray_menu.h"

#include "text/number_text.h"

namespace pk {

TrayMenu::TrayMenu() {
    for (std::size_t n = 0; n < favoriteItems.size(); ++n)
        favoriteItems[n] = std::make_unique<ui::MenuItem>(L"mnuFav(" + WholeNumberText(static_cast<int>(n)) + L")", L"", n == 0, false);
    for (ui::MenuItem* item : {&launchItem, &optionsItem, &aboutItem, &hotkeyItem, &exitItem, &separator, &favoritesMenu}) root.Add(*item);
    for (auto& item : favoriteItems) favoritesMenu.Add(*item);
}

}  // namespace pk
