#pragma once
// The Edit Favorites window: the ten slots' names, and Delete.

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

private:
    void Fill();
    void Delete();
    void Exit();

    Program& program_;
    ui::Window& options_;
};

}  // namespace pk
