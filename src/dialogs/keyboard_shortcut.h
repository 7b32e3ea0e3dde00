#pragma once
// The Keyboard Shortcut window: the global hotkey that opens the tray menu,
// chosen by pressing it.

#include "hotkey/global_hotkey.h"
#include "platform/ui/toolkit.h"
#include "program/program.h"

namespace pk {

class KeyboardShortcutWindow : public ui::Window {
public:
    KeyboardShortcutWindow(Program& program, GlobalHotkey& hotkey);

    ui::Label promptLabel;
    ui::HotkeyBox keyBox;
    // The hotkey control cannot show the Windows key: this box keeps it.
    ui::CheckBox winKeyBox;
    ui::CommandButton okButton;  // the default button
    ui::CommandButton cancelButton;

private:
    void Accept();
    void Close();
    Program& program_;
    GlobalHotkey& hotkey_;
};

}  // namespace pk
