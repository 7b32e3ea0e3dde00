#pragma once
// The toolkit's menus: items as the program declares them, and the entries
// the system builds a pop-up menu from.

#include <functional>
#include <string>
#include <vector>

namespace pk::ui {

// A menu item: a command, a separator line, or a submenu with items of its
// own. "&" in a caption marks the access key, and "&&" shows one "&"; what a
// caption says never makes an item a separator: a separator is declared so.
class MenuItem {
public:
    enum class Kind { Command, Separator };
    MenuItem(std::wstring name, std::wstring caption, bool visible = true, bool enabled = true,
             Kind kind = Kind::Command)
        : name_(std::move(name)),
          kind_(kind),
          initialCaption_(std::move(caption)),
          initialVisible_(visible),
          initialEnabled_(enabled),
          caption_(initialCaption_),
          visible_(visible),
          enabled_(enabled) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::wstring& Name() const { return name_; }
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption) { caption_ = caption; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // A check mark beside the caption.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    bool IsSeparator() const { return kind_ == Kind::Separator; }
    const std::vector<MenuItem*>& Items() const { return items_; }
    void Add(MenuItem& item) { items_.push_back(&item); }

    // Back to the state it had when it was declared, with all its items.
    void Reset();
    // The item was chosen.
    void Click() {
        if (OnClick) OnClick();
    }
    std::function<void()> OnClick;

private:
    std::wstring name_;
    Kind kind_;
    std::wstring initialCaption_;
    bool initialVisible_, initialEnabled_;
    std::wstring caption_;
    bool visible_, enabled_;
    bool checked_ = false;
    std::vector<MenuItem*> items_;
};

// A text as a menu caption that shows it as it is: each "&" doubled, so that
// none marks an access key.
std::wstring MenuCaptionOf(const std::wstring& text);

// A menu as the system is to build it, in order: the shown items only, each
// a separator line, a command, or a submenu opening (its items follow, then
// its end). Commands are numbered from 1 in order; the default item is
// marked.
struct MenuEntry {
    enum class Kind { Separator, Command, SubmenuBegin, SubmenuEnd };
    Kind kind;
    MenuItem* item = nullptr;  // none for a submenu's end
    unsigned command = 0;            // for a command
    bool isDefault = false;
};
std::vector<MenuEntry> MenuEntries(const MenuItem& menu, const MenuItem* defaultItem);

}  // namespace pk::ui
