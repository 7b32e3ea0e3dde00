#include "dialogs/about.h"

namespace pk {

namespace {

// The window's layout, in twips: name, caption, left, top, width, height, tab index.
namespace layout {
constexpr ui::LayoutRow kProductPicture = {L"Picture1", nullptr, {240, 120, 495, 495}, 1};
constexpr ui::LayoutRow kProductName = {L"Label1", L"Pathkite", {840, 120, 2175, 495}, 2};
constexpr ui::LayoutRow kCredits = {L"Label2",
                                      L"Explorer, the way you want it: your folder, your panes, your window. "
                                      L"Written for people who open the same folders every day.",
                                      {600, 720, 1815, 1500}, 0};
constexpr ui::LayoutRow kWebPageLink = {L"Label3", nullptr, {0, 2280, 3015, 255}, 3};
constexpr ui::LayoutRow kOk = {L"Command1", L"OK", {960, 2760, 1095, 375}, 4};
}  // namespace layout

constexpr int kProgramIcon = 1;
constexpr int kProductPictureResource = 3;

}  // namespace

std::wstring ProgramFolder(Program& program) {
    const std::wstring path = program.os.system.GetModuleFileNameW();
    const std::size_t cut = path.find_last_of(L'\\');
    if (cut == std::wstring::npos) return path;
    return path.substr(0, cut == 2 ? 3 : cut);
}

AboutWindow::AboutWindow(Program& program)
    : ui::Window(program.os.ui, L"Pathkite", 3075, 3405),
      productPicture(*this, layout::kProductPicture, kProductPictureResource),
      productName(*this, layout::kProductName),
      credits(*this, layout::kCredits),
      webPageLink(*this, layout::kWebPageLink),
      okButton(*this, layout::kOk),
      program_(program) {
    // The program's own icon: the same pictures at every size.
    SetIconResource(kProgramIcon);
    ui::FontStyle underlined;
    underlined.underline = true;
    SetFont(underlined);
    const ui::FontStyle regular;
    productPicture.SetFont(regular);
    productName.SetFont(ui::FontStyle{L"Comic Sans MS", 12, 400, false});
    credits.SetFont(regular);
    okButton.SetFont(regular);
    for (ui::Label* label : {&productName, &credits, &webPageLink}) label->SetCentered(true);
    webPageLink.SetTextColor(0x00FF0000);  // pure blue
    OnLoad = [this] { webPageLink.SetCaption(kProductWebPage); };
    webPageLink.OnClick = [this] { OpenWebPage(); };
    okButton.OnClick = [this] {
        Hide();
        Unload();
    };
}

void AboutWindow::OpenWebPage() {
    // Whether the shell finds a program for the address is not looked at.
    program_.JoinShellApartment();
    program_.os.shell.ShellExecuteW(hWnd(), L"Open", kProductWebPage, std::wstring(), ProgramFolder(program_), 1);
}

}  // namespace pk
