#include "dialogs/launch_wait.h"

#include "dialogs/launch_messages.h"

namespace pk {

namespace {

// The window's layout, in twips: name, caption, left, top, width, height, tab index.
namespace layout {
constexpr ui::LayoutRow kWait = {L"waitLabel", nullptr, {240, 180, 4800, 1095}, 0};
constexpr ui::LayoutRow kCancel = {L"cancelCmd", L"Cancel", {3945, 1440, 1095, 375}, 1};
}  // namespace layout

constexpr int kProgramIcon = 1;

}  // namespace

LaunchWaitWindow::LaunchWaitWindow(Program& program)
    : ui::Window(program.os.ui, L"Waiting for a Folder", 5280, 1995),
      waitLabel(*this, layout::kWait),
      cancelButton(*this, layout::kCancel),
      program_(program) {
    SetIconResource(kProgramIcon);
    // Enter and Escape both give up: the window offers nothing else.
    cancelButton.SetDefault(true);
    cancelButton.SetCancel(true);
    cancelButton.OnClick = [this] {
        Hide();
        Unload();
    };
    // Whatever closes it, but the program, gives up the wait.
    OnUnload = [this] {
        if (closing_) return;
        closing_ = true;
        if (OnCancel) OnCancel();
        closing_ = false;
    };
}

void LaunchWaitWindow::ShowFor(const std::wstring& folder) {
    Show();
    waitLabel.SetCaption(LaunchWaitText(folder));
    program_.os.tray.SetForegroundWindow(hWnd());
}

void LaunchWaitWindow::Close() {
    if (!IsLoaded() || closing_) return;
    closing_ = true;
    Hide();
    Unload();
    closing_ = false;
}

}  // namespace pk
