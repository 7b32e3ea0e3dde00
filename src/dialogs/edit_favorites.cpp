#include "dialogs/edit_favorites.h"

#include "storage/favorites.h"
#include "storage/favorites_transfer.h"
#include "text/number_text.h"

namespace pk {

namespace {

// The window's layout, in twips: name, caption, left, top, width, height, tab index.
namespace layout {
constexpr ui::LayoutRow kFavoriteList = {L"List1", nullptr, {120, 240, 1815, 3735}, 0};
constexpr ui::LayoutRow kDelete = {L"Command1", L"Delete", {2160, 360, 1455, 375}, 1};
constexpr ui::LayoutRow kExit = {L"Command2", L"Exit", {2160, 960, 1455, 375}, 2};
constexpr ui::LayoutRow kExport = {L"Command6", L"Export...", {2160, 3120, 1455, 375}, 6};
constexpr ui::LayoutRow kImport = {L"Command7", L"Import...", {2160, 3600, 1455, 375}, 7};
}  // namespace layout

const wchar_t kCaption[] = L"Pathkite";

// The file dialog of an export or an import: registry files.
ui::FileDialogRequest RegistryFileDialog(bool save) {
    ui::FileDialogRequest request;
    request.save = save;
    request.title = save ? L"Export Favorites" : L"Import Favorites";
    request.fileName = save ? L"Pathkite favorites.reg" : L"";
    request.filterName = L"Registration entries (*.reg)";
    request.pattern = L"*.reg";
    request.defaultExtension = L"reg";
    return request;
}

}  // namespace

EditFavoritesWindow::EditFavoritesWindow(Program& program, ui::Window& options)
    : ui::Window(program.os.ui, L"Edit Favorites", 3750, 4575),
      favoriteList(*this, layout::kFavoriteList),
      deleteButton(*this, layout::kDelete),
      exitButton(*this, layout::kExit),
      exportButton(*this, layout::kExport),
      importButton(*this, layout::kImport),
      program_(program),
      options_(options) {
    SetIconResource(1);
    SetFont(ui::FontStyle{L"", 8, 400, false});  // the system's own
    OnLoad = [this] { Fill(); };
    deleteButton.OnClick = [this] { Delete(); };
    exitButton.OnClick = [this] { Exit(); };
    exportButton.OnClick = [this] { Export(); };
    importButton.OnClick = [this] { Import(); };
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

void EditFavoritesWindow::Refill() {
    if (!IsLoaded()) return;
    while (!favoriteList.Rows().empty()) favoriteList.RemoveItem(static_cast<int>(favoriteList.Rows().size()) - 1);
    Fill();
}

namespace {

// A file dialog that failed (rather than being cancelled) is told.
void TellDialogFailure(ui::Window& window, const ui::FileDialogResult& chosen) {
    if (chosen.path || chosen.error == 0) return;
    window.GetBackend().MessageBox(&window,
                                   L"The file dialog could not be opened (error " + WholeNumberText(chosen.error) +
                                       L" of the common dialogs).",
                                   kCaption, ui::kIconExclamation);
}

}  // namespace

void EditFavoritesWindow::Export() {
    const ui::FileDialogResult chosen = ChooseFile(RegistryFileDialog(true));
    if (!chosen.path) return TellDialogFailure(*this, chosen);
    if (const auto failure = ExportFavorites(program_.os.registry, program_.os.files, *chosen.path))
        GetBackend().MessageBox(this, *failure, kCaption, ui::kIconExclamation);
}

void EditFavoritesWindow::Import() {
    const ui::FileDialogResult chosen = ChooseFile(RegistryFileDialog(false));
    if (!chosen.path) return TellDialogFailure(*this, chosen);
    // A file that cannot be imported is told before anything is asked.
    const FavoritesFileRead file = LoadFavoritesFile(program_.os.files, program_.os.codePage, *chosen.path);
    if (!file.texts) {
        GetBackend().MessageBox(this, file.problem, kCaption, ui::kIconExclamation);
        return;
    }
    if (!AskYesNo(ImportQuestion(*chosen.path), kCaption)) return;
    const auto failure = WriteFavoriteTexts(program_.os.registry, program_.os.system, *file.texts, *chosen.path);
    // What the slots hold now, all or part, shows at once.
    Refill();
    if (OnFavoritesReplaced) OnFavoritesReplaced();
    if (failure) GetBackend().MessageBox(this, *failure, kCaption, ui::kIconExclamation);
}

}  // namespace pk
