#pragma once
// The Edit Favorites window: the ten slots' names; Delete, Rename, Move Up
// and Move Down; the ten favourites exported to a registry file or imported
// from one.

#include <functional>

#include "platform/ui/toolkit.h"
#include "program/program.h"

namespace pk {

class EditFavoritesWindow : public ui::Window {
public:
    // `options` is the options window, loaded anew by Exit.
    EditFavoritesWindow(Program& program, ui::Window& options);

    ui::ListBox favoriteList;
    ui::CommandButton deleteButton;
    ui::CommandButton exitButton;
    ui::CommandButton renameButton;
    ui::CommandButton moveUpButton;
    ui::CommandButton moveDownButton;

    // The name prompt, the file dialog or the import's question has closed:
    // what waited for it can go on.
    std::function<void()> OnPromptClosed;
    ui::CommandButton exportButton;
    ui::CommandButton importButton;

    // The slots changed from outside the window (an import): its list, when
    // loaded, is filled anew.
    void Refill();
    // An import wrote the slots: the tray menu is to show them.
    std::function<void()> OnFavoritesReplaced;

private:
    void Fill();
    // Delete and Rename greyed while no row is chosen, Move Up on the first
    // row and Move Down on the last.
    void GreyButtons();
    // The folder the file dialogs open in: the one of the file last chosen
    // in this run, else the user's Documents.
    std::wstring DialogFolder();
    void RememberDialogFolder(const std::wstring& path);
    void Delete();
    void Exit();
    void Rename();
    // Exchanges the selected row's slot with the one of the row `step`
    // rows away (-1 up, 1 down).
    void Move(int step);
    void Export();
    void Import();

    Program& program_;
    ui::Window& options_;
    // The window lives as long as the program, through its unloads.
    std::wstring lastFolder_;
};

}  // namespace pk
