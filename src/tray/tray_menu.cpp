#include "tray/tray_menu.h"

#include "text/number_text.h"

namespace pk {

TrayMenu::TrayMenu(const std::vector<Entry>& commands) {
    for (const Entry& entry : commands) {
        commandItems.push_back(std::make_unique<ui::MenuItem>(entry.name, entry.caption));
        root.Add(*commandItems.back());
    }
    for (std::size_t n = 0; n < favoriteItems.size(); ++n)
        favoriteItems[n] = std::make_unique<ui::MenuItem>(L"mnuFav(" + WholeNumberText(static_cast<int>(n)) + L")", L"", n == 0, false);
    root.Add(separator);
    root.Add(favoritesMenu);
    for (auto& item : favoriteItems) favoritesMenu.Add(*item);
}

}  // namespace pk
