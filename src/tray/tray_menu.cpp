#include "tray/tray_menu.h"

#include "text/number_text.h"

namespace pk {

TrayMenu::TrayMenu() {
    for (std::size_t n = 0; n < mnuFav.size(); ++n)
        mnuFav[n] = std::make_unique<ui::MenuItem>(L"mnuFav(" + WholeNumberText(static_cast<int>(n)) + L")", L"", n == 0, false);
    for (ui::MenuItem* item : {&mnuLaunch, &mPopOptions, &mnuAbout, &mPopExit, &mnulin, &mnuFv}) mPopupsys.Add(*item);
    for (auto& item : mnuFav) mnuFv.Add(*item);
}

}  // namespace pk
