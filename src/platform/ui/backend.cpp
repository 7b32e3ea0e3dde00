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

}  // namespace pk::ui
