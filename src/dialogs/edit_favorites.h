#pragma once
// The Edit Favorites window: the ten slots' names, and Delete.

#include "platform/ui/toolkit.h"
#include "program/program.h"

namespace pk {

class Form2 : public ui::Window {
public:
    // `options` is the options window, loaded anew by Exit.
    Form2(Program& program, ui::Window& options);

    ui::ListBox List1;
    ui::CommandButton Command1;  // "Delete"
    ui::CommandButton Command2;  // "Exit"

private:
    void Fill();
    void Delete();
    void Exit();

    Program& program_;
    ui::Window& options_;
};

}  // namespace pk
