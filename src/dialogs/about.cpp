#include "dialogs/about.h"

namespace pk {

namespace {

constexpr ui::ControlSpec kLayout[] = {
    {L"Picture1", nullptr, {240, 120, 495, 495}, 1},
    {L"Label1", L"Pathkite", {840, 120, 2175, 495}, 2},
    {L"Label2",
     L"Explorer, the way you want it: your folder, your panes, your window. "
     L"Written for people who open the same folders every day.",
     {600, 840, 1815, 1335}, 0},
    {L"Label3", nullptr, {0, 2280, 3015, 255}, 3},
    {L"Command1", L"OK", {960, 2760, 1095, 375}, 4},
};

constexpr int kProgramIcon = 1;
constexpr int kProductPicture = 3;

}  // namespace

std::wstring ProgramFolder(Program& program) {
    const std::wstring path = program.os.system.GetModuleFileNameW();
    const std::size_t cut = path.find_last_of(L'\\');
    if (cut == std::wstring::npos) return path;
    return path.substr(0, cut == 2 ? 3 : cut);
}

AboutWindow::AboutWindow(Program& program)
    : ui::Window(program.os.ui, L"Pathkite", 3075, 3405),
      productPicture(*this, kLayout[0], kProductPicture),
      productName(*this, kLayout[1]),
      credits(*this, kLayout[2]),
      webPageLink(*this, kLayout[3]),
      okButton(*this, kLayout[4]),
      program_(program) {
    // The program's own icon: the same pictures at every size.
    SetIconResource(kProgramIcon);
    ui::FontSpec underlined;
    underlined.underline = true;
    SetFont(underlined);
    const ui::FontSpec regular;
    productPicture.SetFont(regular);
    productName.SetFont(ui::FontSpec{L"Comic Sans MS", 12, 400, false});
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
    program_.os.shell.ShellExecuteW(hWnd(), L"Open", kProductWebPage, std::wstring(), ProgramFolder(program_), 1);
}

}  // namespace pk
