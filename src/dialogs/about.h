#pragma once
// The About window: the product's picture, name, credits and web page.

#include "platform/ui/toolkit.h"
#include "program/program.h"

namespace pk {

// The product's web page: the About window's link and what a click opens.
inline const std::wstring kProductWebPage = L"https://pathkite.org/";

class AboutWindow : public ui::Window {
public:
    explicit AboutWindow(Program& program);

    ui::PictureBox productPicture;
    ui::Label productName;
    ui::Label credits;
    ui::Label webPageLink;
    ui::CommandButton okButton;

private:
    void OpenWebPage();
    Program& program_;
};

// The folder the program runs from: without a closing backslash, but a
// drive root keeps its own ("C:\").
std::wstring ProgramFolder(Program& program);

}  // namespace pk
