#include "dialogs/edit_favorites.h"

#include "dialogs/storage_messages.h"
#include "platform/ui/warning.h"
#include "storage/favorites.h"
#include "storage/slot_edits.h"
#include "storage/favorites_transfer.h"
#include "text/number_text.h"

namespace pk {

namespace {

// The window's layout, in twips: name, caption, left, top, width, height, tab index.
namespace layout {
constexpr ui::LayoutRow kFavoriteList = {L"List1", nullptr, {120, 240, 1815, 3735}, 0};
constexpr ui::LayoutRow kDelete = {L"Command1", L"Delete", {2160, 360, 1455, 375}, 1};
constexpr ui::LayoutRow kExit = {L"Command2", L"Exit", {2160, 960, 1455, 375}, 2};
constexpr ui::LayoutRow kRename = {L"renameCmd", L"Rename...", {2160, 1560, 1455, 375}, 3};
constexpr ui::LayoutRow kMoveUp = {L"moveUpCmd", L"Move Up", {2160, 2040, 1455, 375}, 4};
constexpr ui::LayoutRow kMoveDown = {L"moveDownCmd", L"Move Down", {2160, 2520, 1455, 375}, 5};
constexpr ui::LayoutRow kExport = {L"exportCmd", L"Export...", {2160, 3120, 1455, 375}, 6};
constexpr ui::LayoutRow kImport = {L"importCmd", L"Import...", {2160, 3600, 1455, 375}, 7};
}  // namespace layout

// The file dialog of an export or an import: registry files, in `folder`.
ui::FileDialogRequest RegistryFileDialog(bool save, const std::wstring& folder) {
    ui::FileDialogRequest request;
    request.initialFolder = folder;
    request.save = save;
    request.title = save ? L"Export Favorites" : L"Import Favorites";
    request.fileName = save ? L"Pathkite favorites.reg" : L"";
    request.filterName = L"Registration entries (*.reg)";
    request.pattern = L"*.reg";
    request.defaultExtension = L"reg";
    return request;
}

}  // namespace

// The client area ends as far below the list and the last button (3975)
// as the list stands from the left edge: 120 twips.
EditFavoritesWindow::EditFavoritesWindow(Program& program, ui::Window& options)
    : ui::Window(program.os.ui, L"Edit Favorites", 3750, 4095),
      favoriteList(*this, layout::kFavoriteList),
      deleteButton(*this, layout::kDelete),
      exitButton(*this, layout::kExit),
      renameButton(*this, layout::kRename),
      moveUpButton(*this, layout::kMoveUp),
      moveDownButton(*this, layout::kMoveDown),
      exportButton(*this, layout::kExport),
      importButton(*this, layout::kImport),
      program_(program),
      options_(options) {
    SetIconResource(1);
    SetFont(ui::FontStyle{L"", 8, 400, false});  // the system's own
    OnLoad = [this] {
        Fill();
        GreyButtons();
    };
    favoriteList.OnChange = [this] { GreyButtons(); };
    deleteButton.OnClick = [this] { Delete(); };
    exitButton.OnClick = [this] { Exit(); };
    renameButton.OnClick = [this] { Rename(); };
    moveUpButton.OnClick = [this] { Move(-1); };
    moveDownButton.OnClick = [this] { Move(1); };
    exportButton.OnClick = [this] { Export(); };
    importButton.OnClick = [this] { Import(); };
}

void EditFavoritesWindow::Fill() {
    // One row per slot, in slot order, carrying its slot number.
    FavoriteKeys keys(program_.os.registry);
    for (int n = 0; n < kFavoriteSlots; ++n) favoriteList.AddItem(ReadFavoriteName(keys, program_.os.system, n), n);
}

void EditFavoritesWindow::GreyButtons() {
    const int row = favoriteList.ListIndex();
    const bool chosen = row >= 0;
    deleteButton.SetEnabled(chosen);
    renameButton.SetEnabled(chosen);
    moveUpButton.SetEnabled(chosen && row > 0);
    moveDownButton.SetEnabled(chosen && row + 1 < static_cast<int>(favoriteList.Rows().size()));
}

void EditFavoritesWindow::Delete() {
    const int row = favoriteList.ListIndex();
    if (row < 0) return;  // no row chosen: no slot named
    const int slot = favoriteList.Rows()[row].data;
    if (const auto failure = ClearFavoriteSlot(program_.os.registry, slot)) {
        ui::Warn(*this, DeleteFailureText(program_.os.system, favoriteList.Rows()[row].text, *failure));
        // A slot whose name was cleared reads free: its row goes, as the
        // next load of the list would show it.
        if (failure->value == 0) return;
    }
    favoriteList.RemoveItem(row);
}

void EditFavoritesWindow::Rename() {
    const int row = favoriteList.ListIndex();
    if (row < 0) return;  // no row chosen: no slot named
    const int slot = favoriteList.Rows()[row].data;
    const std::wstring old = favoriteList.Rows()[row].text;
    if (old.empty()) {
        ui::Warn(*this, L"This place holds no favorite, so there is nothing to rename.");
        return;
    }
    // The prompt of Save as Favorite, with the name as it is. Cancel renames
    // nothing; so does an empty name, which would only mark the slot free.
    // Any other answer is used as it is.
    const auto answer = InputBox(L"Enter a new name for this favorite.", L"Rename Favorite", old);
    if (OnPromptClosed) OnPromptClosed();
    if (!answer || answer->empty()) return;
    // Deleted while the prompt was open (by another copy of the program):
    // a name written now would make a favourite of empty values.
    if (ReadFavoriteName(program_.os.registry, slot).empty()) {
        ui::Warn(*this, L"The favorite \"" + old +
                            L"\" was deleted while its new name was asked for, so it was not renamed.");
        favoriteList.SetItemText(row, L"");
        return;
    }
    if (const auto failure = StoreFavoriteText(program_.os.registry, slot, L"name", *answer)) {
        ui::Warn(*this, RenameFailureText(program_.os.system, old, *failure));
        return;
    }
    favoriteList.SetItemText(row, *answer);
}

void EditFavoritesWindow::Move(int step) {
    const int row = favoriteList.ListIndex();
    const int other = row + step;
    // No row chosen, or the first row up or the last down: nothing.
    if (row < 0 || other < 0 || other >= static_cast<int>(favoriteList.Rows().size())) return;
    const int slot = favoriteList.Rows()[row].data, otherSlot = favoriteList.Rows()[other].data;
    const std::wstring name = favoriteList.Rows()[row].text, otherName = favoriteList.Rows()[other].text;
    auto& registry = program_.os.registry;
    if (const auto failure = SwapFavoriteSlots(registry, slot, otherSlot)) {
        // The rows show what the slots hold now, as far as that is known,
        // the selection on the moved favourite wherever it is.
        const auto shown = [&](int at, int atSlot, SlotHolds holds, const std::wstring& own, const std::wstring& swapped) {
            switch (holds) {
                case SlotHolds::Own: favoriteList.SetItemText(at, own); break;
                case SlotHolds::Other: favoriteList.SetItemText(at, swapped); break;
                case SlotHolds::Free: favoriteList.SetItemText(at, L""); break;
                case SlotHolds::Mixed:
                    favoriteList.SetItemText(at, ReadFavoriteName(registry, program_.os.system, atSlot));
                    break;
                case SlotHolds::Unreadable: break;  // as it was, which the message says is not sure
            }
        };
        if (failure->failure.what != Failure::What::ReadValue) {
            shown(row, slot, failure->first, name, otherName);
            shown(other, otherSlot, failure->second, otherName, name);
        }
        favoriteList.SetListIndex(failure->second == SlotHolds::Other ? other : row);
        ui::Warn(*this, SwapFailureText(program_.os.system, *failure, slot, otherSlot, name, otherName));
        return;
    }
    favoriteList.SetItemText(row, otherName);
    favoriteList.SetItemText(other, name);
    favoriteList.SetListIndex(other);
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
    ui::Warn(window, L"The file dialog could not be opened (error " + WholeNumberText(chosen.error) +
                         L" of the common dialogs).");
}

}  // namespace

std::wstring EditFavoritesWindow::DialogFolder() {
    if (!lastFolder_.empty()) return lastFolder_;
    // The user's Documents (FOLDERID_Documents, which SHGetFolderPathW
    // asks for by its older number): the program's own folder, the dialog's
    // choice otherwise, is one a standard user cannot write to.
    std::wstring documents;
    if (program_.os.system.SHGetFolderPathW(platform::kCsidlPersonal, documents) != 0) documents.clear();
    return documents;
}

void EditFavoritesWindow::RememberDialogFolder(const std::wstring& path) {
    // The chosen file's folder: everything before its last backslash,
    // a drive's root with its own.
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) return;
    lastFolder_ = path.substr(0, slash == 2 && path[1] == L':' ? 3 : slash);
}

void EditFavoritesWindow::Export() {
    // The file dialog shows the shell's folders, as a request to the shell
    // does: it opens in the shell's apartment.
    program_.JoinShellApartment();
    const ui::FileDialogResult chosen = ChooseFile(RegistryFileDialog(true, DialogFolder()));
    if (OnPromptClosed) OnPromptClosed();
    if (!chosen.path) return TellDialogFailure(*this, chosen);
    RememberDialogFolder(*chosen.path);
    if (const auto failure = ExportFavorites(program_.os.registry, program_.os.system, program_.os.files, *chosen.path))
        ui::Warn(*this, ExportFailureText(program_.os.system, *chosen.path, *failure));
}

void EditFavoritesWindow::Import() {
    program_.JoinShellApartment();
    const ui::FileDialogResult chosen = ChooseFile(RegistryFileDialog(false, DialogFolder()));
    if (OnPromptClosed) OnPromptClosed();
    if (!chosen.path) return TellDialogFailure(*this, chosen);
    RememberDialogFolder(*chosen.path);
    // A file that cannot be imported is told before anything is asked.
    const FavoritesFileRead file = LoadFavoritesFile(program_.os.files, program_.os.codePage, *chosen.path);
    if (!file.texts) {
        ui::Warn(*this, ImportRefusedText(program_.os.system, *chosen.path, file.failure));
        return;
    }
    const bool yes = AskYesNo(ImportQuestion(*chosen.path), ui::kMessageCaption);
    if (OnPromptClosed) OnPromptClosed();
    if (!yes) return;
    const auto failure = WriteFavoriteTexts(program_.os.registry, *file.texts);
    // What the slots hold now, all or part, shows at once.
    Refill();
    if (OnFavoritesReplaced) OnFavoritesReplaced();
    if (failure)
        ui::Warn(*this, ImportFailureText(program_.os.registry, program_.os.system, *chosen.path, *failure));
}

}  // namespace pk
