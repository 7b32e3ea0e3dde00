// The toolkit's menus as the system's pop-up menus.

#include "platform/win32/peers.h"

namespace pk::win32 {

namespace {

// Builds a real menu from the model's entries: hidden items are left out,
// greyed items are disabled, each command carries its entry's number.
void BuildMenu(HMENU target, const std::vector<ui::MenuEntry>& entries, std::size_t& at,
               std::vector<ui::MenuItem*>& commands) {
    while (at < entries.size()) {
        const ui::MenuEntry& entry = entries[at++];
        if (entry.kind == ui::MenuEntry::Kind::SubmenuEnd) return;
        if (entry.kind == ui::MenuEntry::Kind::Separator) {
            AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT state = entry.item->Enabled() ? MF_ENABLED : MF_GRAYED;
        if (entry.kind == ui::MenuEntry::Kind::SubmenuBegin) {
            HMENU sub = CreatePopupMenu();
            BuildMenu(sub, entries, at, commands);
            AppendMenuW(target, MF_POPUP | state, reinterpret_cast<UINT_PTR>(sub), entry.item->Caption().c_str());
            continue;
        }
        commands.push_back(entry.item);
        AppendMenuW(target, MF_STRING | state | (entry.item->Checked() ? MF_CHECKED : MF_UNCHECKED), entry.command,
                    entry.item->Caption().c_str());
        if (entry.isDefault) SetMenuDefaultItem(target, entry.command, FALSE);
    }
}

}  // namespace

ui::MenuItem* Win32Ui::PopupMenu(ui::Window& owner, ui::MenuItem& menu, ui::MenuItem* defaultItem,
                                 const std::optional<ui::ScreenPoint>& where) {
    HMENU popup = CreatePopupMenu();
    std::vector<ui::MenuItem*> commands;
    const std::vector<ui::MenuEntry> entries = ui::MenuEntries(menu, defaultItem);
    std::size_t next = 0;
    BuildMenu(popup, entries, next, commands);
    POINT at;
    if (where) {
        at = {where->x, where->y};
    } else {
        GetCursorPos(&at);
    }
    HWND hwnd = ToHwnd(owner.hWnd());
    // No alignment flags: the menu opens at the point, its left edge there,
    // and answers the left button. The choice comes back here.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr));
    // Lets the menu close properly when the window was not in the foreground.
    PostMessageW(hwnd, WM_NULL, 0, 0);
    DestroyMenu(popup);
    return chosen >= 1 && chosen <= commands.size() ? commands[chosen - 1] : nullptr;
}

}  // namespace pk::win32
