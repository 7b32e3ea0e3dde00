#pragma once
// The toolkit's classes of control, but the drive and folder lists
// (drive_list.h, folder_list.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/check_state.h"
#include "platform/ui/control.h"

namespace pk::ui {

class Label : public Control {
public:
    Label(Window& parent, const LayoutRow& row) : Control(parent, Kind::Label, row) {}
    bool TakesFocus() const override { return false; }
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool Centered() const { return centered_; }
    void SetCentered(bool value) { centered_ = value; }
    // The text's colour as 0x00BBGGRR, or none for the system's.
    std::optional<std::uint32_t> TextColor() const { return color_; }
    void SetTextColor(std::uint32_t bgr) { color_ = bgr; }
    void Click() {
        if (OnClick) OnClick();
    }
    std::function<void()> OnClick;

private:
    bool centered_ = false;
    std::optional<std::uint32_t> color_;
};

// A borderless box that shows one of the program's pictures.
class PictureBox : public Control {
public:
    PictureBox(Window& parent, const LayoutRow& row, int pictureResource)
        : Control(parent, Kind::PictureBox, row), picture_(pictureResource) {}
    bool TakesFocus() const override { return false; }
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    int PictureResource() const { return picture_; }

private:
    int picture_;
};

// A list of rows, one selectable at a time, not sorted; each row carries a
// number of its own that stays with it when rows above it go.
class ListBox : public Control {
public:
    ListBox(Window& parent, const LayoutRow& row) : Control(parent, Kind::ListBox, row) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    struct Row {
        std::wstring text;
        int data = 0;
    };
    const std::vector<Row>& Rows() const { return rows_; }
    void AddItem(const std::wstring& text, int data);
    void RemoveItem(int index);
    // A row's text changed; the row keeps its place, its data and the selection.
    void SetItemText(int index, const std::wstring& text);
    // The selected row, -1 for none.
    int ListIndex() const { return listIndex_; }
    void UserSelect(int index);
    // The program selects a row (-1: none), as the user's selection would be.
    void SetListIndex(int index);
    void Reset() override {
        rows_.clear();
        listIndex_ = -1;
    }
    // The selection changed, or its row's place among the rows: by the
    // user, by the program, or as a row went (which leaves none selected)
    // or came.
    std::function<void()> OnChange;

private:
    void Changed() {
        if (OnChange) OnChange();
    }
    std::vector<Row> rows_;
    int listIndex_ = -1;
};

class CommandButton : public Control {
public:
    CommandButton(Window& parent, const LayoutRow& row) : Control(parent, Kind::CommandButton, row) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool IsDefault() const { return isDefault_; }
    void SetDefault(bool value) { isDefault_ = value; }
    // The button is pressed: by the user, by Enter, or by the program.
    void Click() {
        if (OnClick) OnClick();
    }
    // Enter on a focused button presses it.
    bool TakeEnter() override {
        Click();
        return true;
    }
    // The button Escape presses.
    bool IsCancel() const { return isCancel_; }
    void SetCancel(bool value) { isCancel_ = value; }
    std::function<void()> OnClick;

private:
    bool isDefault_ = false;
    bool isCancel_ = false;
};

// Option buttons of one window form one group: selecting one clears the others.
class OptionButton : public Control {
public:
    OptionButton(Window& parent, const LayoutRow& row) : Control(parent, Kind::OptionButton, row) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool Value() const { return value_; }
    void SetValue(bool value);
    // The user chose it: a click, Space, or an arrow key within the group.
    // The focus passing through (Tab on its way to the next control) is no
    // choice of the user's: an option button never clicks on focus.
    void UserClick() { SetValue(true); }
    void Reset() override { value_ = false; }

private:
    bool value_ = false;
};

class CheckBox : public Control {
public:
    CheckBox(Window& parent, const LayoutRow& row) : Control(parent, Kind::CheckBox, row) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    int Value() const { return value_; }
    // 0 clear, 1 ticked, 2 greyed; any other value is refused.
    bool SetValue(int value);
    // A click ticks a clear box and clears a ticked or greyed one.
    void UserClick() { SetValue(value_ == kUnchecked ? kChecked : kUnchecked); }
    void Reset() override { value_ = 0; }

private:
    int value_ = 0;
};

// An edit field with a drop-down list.
class ComboBox : public Control {
public:
    ComboBox(Window& parent, const LayoutRow& row, std::vector<std::wstring> items)
        : Control(parent, Kind::ComboBox, row), initialItems_(std::move(items)), items_(initialItems_) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    // Its edit field.
    bool TakesTyping() const override { return true; }
    const std::wstring& Text() const { return text_; }
    void SetText(const std::wstring& text);
    const std::vector<std::wstring>& Items() const { return items_; }
    // The user typed into the edit field, or picked an item of the list.
    void UserEdit(const std::wstring& text) { text_ = text; }
    void UserSelect(int index);
    void Reset() override {
        text_.clear();
        items_ = initialItems_;
    }

private:
    std::vector<std::wstring> initialItems_;
    std::vector<std::wstring> items_;
    std::wstring text_;
};

// A field that shows a key with its modifiers as the user presses them, and
// holds it: the system's hotkey control. The modifiers are numbered as for
// RegisterHotKey (Alt 1, Ctrl 2, Shift 4); the control can show no Windows
// key. Key 0 is an empty field.
class HotkeyBox : public Control {
public:
    HotkeyBox(Window& parent, const LayoutRow& row) : Control(parent, Kind::HotkeyBox, row) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    // Every key pressed in it, Ctrl+V too, is the key to be chosen.
    bool TakesTyping() const override { return true; }
    unsigned Modifiers() const { return modifiers_; }
    unsigned Key() const { return key_; }
    void SetKey(unsigned modifiers, unsigned key);
    // The user pressed keys in the field (or cleared it).
    void UserSetKey(unsigned modifiers, unsigned key) {
        modifiers_ = modifiers;
        key_ = key;
    }
    void Reset() override { modifiers_ = key_ = 0; }

private:
    unsigned modifiers_ = 0;
    unsigned key_ = 0;
};

}  // namespace pk::ui
