#pragma once
// A control of a window: what every class of control has (its name, place,
// tab index, caption, font and screen-reader name), and its peer, which
// mirrors it into the backend.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/geometry.h"

namespace pk::ui {

// A font; the empty face stands for the system's default font for windows.
// The windows' captions are in Microsoft Sans Serif, the TrueType face with
// MS Sans Serif's metrics: MS Sans Serif is a bitmap font on Windows, drawn
// at its nearest size or pixel-doubled, without ClearType, at 125 % and up.
struct FontStyle {
    std::wstring face = L"Microsoft Sans Serif";
    double points = 8.25;
    int weight = 400;
    bool underline = false;
    bool operator==(const FontStyle&) const = default;
};

enum class Kind { Label, CommandButton, OptionButton, CheckBox, ComboBox, DriveList, FolderList, ListBox, PictureBox,
                  HotkeyBox };

// A row of a window's layout table. The control's class, not its row, fixes
// what kind of control it is.
struct LayoutRow {
    const wchar_t* name;
    const wchar_t* caption;
    Bounds bounds;
    int tabIndex;
};

// What changed on a control, for the backend to mirror.
enum class Property { Caption, Value, Items, Text, ListIndex };

class Control;
class Window;
class Label;
class CommandButton;
class OptionButton;
class CheckBox;
class ComboBox;
class DriveList;
class FolderList;
class ListBox;
class PictureBox;
class HotkeyBox;

// One call for each class of control, for code that treats each class in a
// way of its own (a backend making the control's peer): a control hands
// itself to Visit as what it is.
class ControlVisitor {
public:
    virtual ~ControlVisitor() = default;
    virtual void Visit(Label& control) = 0;
    virtual void Visit(CommandButton& control) = 0;
    virtual void Visit(OptionButton& control) = 0;
    virtual void Visit(CheckBox& control) = 0;
    virtual void Visit(ComboBox& control) = 0;
    virtual void Visit(DriveList& control) = 0;
    virtual void Visit(FolderList& control) = 0;
    virtual void Visit(ListBox& control) = 0;
    virtual void Visit(PictureBox& control) = 0;
    virtual void Visit(HotkeyBox& control) = 0;
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void Update(Property property) = 0;
    // The control is greyed, or no longer.
    virtual void Enable(bool) {}
    // Gives the control's windows the name a screen reader reads for it
    // (Control::AccessibleName), or takes it back when it is empty.
    virtual void Name(const std::wstring& name) = 0;
};

class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Window& Parent() const { return parent_; }
    Kind GetKind() const { return kind_; }
    const std::wstring& Name() const { return name_; }
    const Bounds& GetBounds() const { return bounds_; }
    int TabIndex() const { return tabIndex_; }
    // Whether the control takes the keyboard focus and has a tab stop.
    virtual bool TakesFocus() const { return true; }
    // Whether the control begins a group of the dialog manager: option
    // buttons next to each other in tab order make one group, and every
    // other control starts a group of its own.
    bool StartsGroup() const;
    // Enter pressed while the control has the focus; whether it took the key.
    virtual bool TakeEnter() { return false; }
    // Whether the control takes typed text, and so its own Ctrl+V (an edit
    // field pastes the clipboard's text into itself).
    virtual bool TakesTyping() const { return false; }
    virtual void Accept(ControlVisitor& visitor) = 0;
    // The control's own font, or none to use the window's.
    const std::optional<FontStyle>& Font() const { return font_; }
    void SetFont(const FontStyle& font) { font_ = font; }
    // The font the control is shown in: its own, else its window's.
    const FontStyle& ShownFont() const;
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption);
    // The name a screen reader reads for the control, given by the program
    // whatever stands next to the control; empty leaves the naming to the
    // system (a caption, or a label it finds). It stays through loads. The
    // window hands it to the control's windows once it is shown and idle
    // (Window::SystemIdle), and at once when it changes after that.
    const std::wstring& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const std::wstring& name);
    // A greyed control takes no click and no focus: the dialog manager's
    // Tab passes it by. Every load of its window enables it. A control
    // greyed while it has the focus first hands the focus on
    // (Window::ControlGreyed), as the keyboard would be left nowhere.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Called by the window when it loads and unloads.
    virtual void Reset() {}
    void Attach(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }
    void Detach() { peer_.reset(); }
    // Hands the name to the peer (the window is shown and has been idle).
    void GiveName() {
        if (peer_ && !accessibleName_.empty()) peer_->Name(accessibleName_);
    }

protected:
    // Each control class passes its own kind.
    Control(Window& parent, Kind kind, const LayoutRow& row);
    void Mirror(Property property) {
        if (peer_) peer_->Update(property);
    }

private:
    Window& parent_;
    Kind kind_;
    std::wstring name_;
    std::wstring initialCaption_;
    Bounds bounds_;
    int tabIndex_;
    std::optional<FontStyle> font_;
    std::wstring caption_;
    std::wstring accessibleName_;
    bool enabled_ = true;
    std::unique_ptr<ControlPeer> peer_;
    friend class Window;
};

}  // namespace pk::ui
