#include "platform/ui/backend.h"

#include <algorithm>

#include "platform/ui/window.h"

namespace pk::ui {

DialogOwner DialogOwnerFor(const Window* window) {
    const bool shown = window && window->IsLoaded() && window->IsVisible() &&
                       window->GetWindowState() != WindowState::Minimized;
    if (shown) return {window->hWnd(), kSetForeground};
    return {0, kSetForeground | kTaskModal};
}

void Backend::WindowUnloaded(Window& window) {
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), &window), loaded_.end());
    if (loaded_.empty()) AllWindowsUnloaded();
}

void Backend::SystemDesktopGone() {
    const std::vector<Window*> windows = loaded_;
    for (Window* window : windows)
        if (window->IsLoaded()) window->SystemDestroyed();
}

ControlLook ControlLookOf(Kind kind, const Look& look) {
    ControlLook parts;
    if (!look.dark) return parts;  // the system's own, light or high contrast
    const bool themes = look.systemDarkThemes;
    switch (kind) {
        case Kind::CommandButton:
            parts.ownDrawing = true;
            break;
        case Kind::ComboBox:
        case Kind::DriveList:
            // The field in the common file dialog's dark part, the dropped
            // list in Explorer's.
            if (themes) {
                parts.theme = L"DarkMode_CFD";
                parts.listTheme = L"DarkMode_Explorer";
            }
            break;
        case Kind::ListBox:
        case Kind::FolderList:
            if (themes) parts.theme = L"DarkMode_Explorer";  // its scroll bar
            parts.ownBorder = true;
            break;
        case Kind::OptionButton:
        case Kind::CheckBox:
            parts.theme = L"";
            parts.ownDrawing = true;
            break;
        case Kind::HotkeyBox:
            parts.ownBorder = true;
            break;
        case Kind::Label:
        case Kind::PictureBox:
            break;
    }
    return parts;
}

}  // namespace pk::ui
