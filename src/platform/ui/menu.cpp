#include "platform/ui/menu.h"

namespace pk::ui {

std::wstring MenuCaptionOf(const std::wstring& text) {
    std::wstring caption;
    for (wchar_t c : text) {
        caption += c;
        if (c == L'&') caption += L'&';
    }
    return caption;
}

namespace {

void AppendEntries(const MenuItem& menu, const MenuItem* defaultItem, std::vector<MenuEntry>& entries,
                   unsigned& commands) {
    for (MenuItem* item : menu.Items()) {
        if (!item->Visible()) continue;
        if (item->IsSeparator()) {
            entries.push_back({MenuEntry::Kind::Separator, item});
        } else if (!item->Items().empty()) {
            entries.push_back({MenuEntry::Kind::SubmenuBegin, item});
            AppendEntries(*item, defaultItem, entries, commands);
            entries.push_back({MenuEntry::Kind::SubmenuEnd, nullptr});
        } else {
            entries.push_back({MenuEntry::Kind::Command, item, ++commands, item == defaultItem});
        }
    }
}

}  // namespace

std::vector<MenuEntry> MenuEntries(const MenuItem& menu, const MenuItem* defaultItem) {
    std::vector<MenuEntry> entries;
    unsigned commands = 0;
    AppendEntries(menu, defaultItem, entries, commands);
    return entries;
}

void MenuItem::Reset() {
    caption_ = initialCaption_;
    visible_ = initialVisible_;
    enabled_ = initialEnabled_;
    checked_ = false;
    for (MenuItem* item : items_) item->Reset();
}

}  // namespace pk::ui
