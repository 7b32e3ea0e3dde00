#pragma once
// The window a launch shows while its folder has not answered yet: which
// folder it waits for, and a Cancel button.

#include <functional>
#include <string>

#include "platform/ui/toolkit.h"
#include "program/program.h"

namespace pk {

class LaunchWaitWindow : public ui::Window {
public:
    explicit LaunchWaitWindow(Program& program);

    ui::Label waitLabel;
    ui::CommandButton cancelButton;  // the default and the cancel button

    // Shown in front, naming the folder.
    void ShowFor(const std::wstring& folder);
    // The wait is over: the window goes, and nobody is told.
    void Close();
    // The user gave up waiting: Cancel, Escape, Enter or the close box.
    std::function<void()> OnCancel;

private:
    Program& program_;
    bool closing_ = false;
};

}  // namespace pk
