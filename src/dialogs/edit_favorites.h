#pragma once
// The Edit Favorites window: the ten slots' names, Delete, and the ten
// favourites exported to a registry file or imported from one.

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
    ui::CommandButton exportButton;
    ui::CommandButton importButton;

    // The slots changed from outside the window (an import): its list, when
    // loaded, is filled anew.
    void Refill();
    // An import wrote the slots: the tray menu is to show them.
    std::function<void()> OnFavoritesReplaced;

private:
    void Fill();
    void Delete();
    void Exit();
    void Export();
    void Import();

    Program& program_;
    ui::Window& options_;
};

}  // namespace pk
