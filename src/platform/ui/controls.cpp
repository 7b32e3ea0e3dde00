#include "platform/ui/controls.h"

#include "platform/ui/window.h"

namespace pk::ui {

// ---- OptionButton ----------------------------------------------------------

void OptionButton::SetValue(bool value) {
    if (value) {
        for (Control* other : Parent().Controls()) {
            if (other == this || other->GetKind() != Kind::OptionButton) continue;
            auto* option = static_cast<OptionButton*>(other);
            if (option->value_) {
                option->value_ = false;
                option->Mirror(Property::Value);
            }
        }
    }
    value_ = value;
    Mirror(Property::Value);
}

// ---- CheckBox --------------------------------------------------------------

bool CheckBox::SetValue(int value) {
    if (value < kUnchecked || value > kGrayed) return false;
    value_ = value;
    Mirror(Property::Value);
    return true;
}

// ---- HotkeyBox -------------------------------------------------------------

void HotkeyBox::SetKey(unsigned modifiers, unsigned key) {
    modifiers_ = modifiers;
    key_ = key;
    Mirror(Property::Value);
}

// ---- ComboBox --------------------------------------------------------------

void ComboBox::SetText(const std::wstring& text) {
    text_ = text;
    Mirror(Property::Text);
}

void ComboBox::UserSelect(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    text_ = items_[index];
}

// ---- ListBox ------------------------------------------------------------------

void ListBox::AddItem(const std::wstring& text, int data) {
    rows_.push_back({text, data});
    Mirror(Property::Items);
    Changed();
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    rows_.erase(rows_.begin() + index);
    listIndex_ = -1;
    Mirror(Property::Items);
    Changed();
}

void ListBox::UserSelect(int index) {
    if (index < -1 || index >= static_cast<int>(rows_.size())) return;
    listIndex_ = index;
    Changed();
}

void ListBox::SetItemText(int index, const std::wstring& text) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    rows_[index].text = text;
    Mirror(Property::Items);
}

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= static_cast<int>(rows_.size())) return;
    listIndex_ = index;
    Mirror(Property::ListIndex);
    Changed();
}

}  // namespace pk::ui
