#include "platform/headless/hotkeys.h"

namespace pk::headless {

namespace {
constexpr unsigned kNoRepeat = 0x4000;
}  // namespace

std::uint32_t HeadlessHotkeys::RegisterHotKey(platform::Handle window, int id, unsigned modifiers,
                                              unsigned virtualKey) {
    asked.push_back({modifiers, virtualKey});
    if (auto fault = faults_.Check(Call::RegisterHotKey)) return fault->code;
    const unsigned plain = modifiers & ~kNoRepeat;
    if (heldElsewhere.count({plain, virtualKey})) return platform::kErrorHotkeyAlreadyRegistered;
    for (const Registration& r : registered)
        if ((r.keys.modifiers & ~kNoRepeat) == plain && r.keys.key == virtualKey)
            return platform::kErrorHotkeyAlreadyRegistered;
    registered.push_back({window, id, {modifiers, virtualKey}});
    return 0;
}

bool HeadlessHotkeys::UnregisterHotKey(platform::Handle window, int id) {
    for (auto it = registered.begin(); it != registered.end(); ++it) {
        if (it->window == window && it->id == id) {
            registered.erase(it);
            return true;
        }
    }
    return false;
}

bool HeadlessHotkeys::Press(const std::vector<ui::Window*>& windows, unsigned modifiers, unsigned key) {
    for (const Registration& r : registered) {
        if ((r.keys.modifiers & ~kNoRepeat) != modifiers || r.keys.key != key) continue;
        for (ui::Window* window : windows) {
            if (window->IsLoaded() && window->hWnd() == r.window) {
                window->SystemHotkey(r.id);
                return true;
            }
        }
    }
    return false;
}

}  // namespace pk::headless
