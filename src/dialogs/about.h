#pragma once
// The About window: the product's picture, name, credits and web page.

#include "platform/ui/toolkit.h"
#include "program/program.h"

namespace pk {

// The product's web page: the About window's link and what a click opens.
inline const std::wstring kProductWebPage = L"https://pathkite.org/";

class Form3 : public ui::Window {
public:
    explicit Form3(Program& program);

    ui::PictureBox Picture1;
    ui::Label Label1;
    ui::Label Label2;
    ui::Label Label3;
    ui::CommandButton Command1;  // "OK"

private:
    void OpenWebPage();
    Program& program_;
};

// The folder the program runs from: without a closing backslash, but a
// drive root keeps its own ("C:\").
std::wstring ProgramFolder(Program& program);

}  // namespace pk
