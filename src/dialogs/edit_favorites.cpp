#include "dialogs/edit_favorites.h"

#include "storage/favorites.h"

namespace pk {

namespace {

// The window's layout, in twips: name, caption, left, top, width, height, tab index.
namespace layout {
constexpr ui::LayoutRow kFavoriteList = {L"List1", nullptr, {120, 240, 1815, 2010}, 0};
constexpr ui::LayoutRow kDelete = {L"Command1", L"Delete", {2160, 360, 1455, 375}, 1};
constexpr ui::LayoutRow kExit = {L"Command2", L"Exit", {2160, 960, 1455, 375}, 2};
}  // namespace layout

}  // namespace

EditFavoritesWindow::EditFavoritesWindow(Program& program, ui::Window& options)
    : ui::Window(program.os.ui, L"Edit Favorites", 3750, 2850),
      favoriteList(*this, layout::kFavoriteList),
      deleteButton(*this, layout::kDelete),
      exitButton(*this, layout::kExit),
      program_(program),
      options_(options) {
    SetIconResource(1);
    SetFont(ui::FontStyle{L"", 8, 400, false});  // the system's own
    OnLoad = [this] { Fill(); };
    deleteButton.OnClick = [this] { Delete(); };
    exitButton.OnClick = [this] { Exit(); };
}

void EditFavoritesWindow::Fill() {
    // One row per slot, in slot order, carrying its slot number.
    for (int n = 0; n < kFavoriteSlots; ++n) favoriteList.AddItem(ReadFavoriteName(program_.os.registry, n), n);
}

void EditFavoritesWindow::Delete() {
    const int row = favoriteList.ListIndex();
    if (row < 0) return;  // no row chosen: no slot named
    const int slot = favoriteList.Rows()[row].data;
    if (const auto failure = ClearFavoriteSlot(program_.os.registry, slot)) {
        GetBackend().MessageBox(this, DeleteFailureText(program_.os.system, favoriteList.Rows()[row].text, *failure), L"Pathkite",
                                ui::kIconExclamation);
        // A slot whose name was cleared reads free: its row goes, as the
        // next load of the list would show it.
        if (failure->value == 0) return;
    }
    favoriteList.RemoveItem(row);
}

void EditFavoritesWindow::Exit() {
    // The options window loaded anew rebuilds the tray menu from the slots.
    options_.Unload();
    options_.Show();
    Hide();
    Unload();
}

}  // namespace pk
