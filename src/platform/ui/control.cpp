#include "platform/ui/control.h"

#include "platform/ui/window.h"

namespace pk::ui {

const FontStyle& Control::ShownFont() const { return font_ ? *font_ : parent_.Font(); }

Control::Control(Window& parent, Kind kind, const LayoutRow& row)
    : parent_(parent),
      kind_(kind),
      name_(row.name),
      initialCaption_(row.caption ? row.caption : L""),
      bounds_(row.bounds),
      tabIndex_(row.tabIndex),
      caption_(initialCaption_) {
    parent.Register(this);
}

void Control::SetCaption(const std::wstring& caption) {
    const bool changed = caption != caption_;
    caption_ = caption;
    Mirror(Property::Caption);
    if (changed) parent_.CaptionChanged();
}

void Control::SetAccessibleName(const std::wstring& name) {
    const bool had = !accessibleName_.empty();
    accessibleName_ = name;
    // Before its window has named its controls, the name waits for it.
    if (peer_ && parent_.ControlsNamed() && (had || !name.empty())) peer_->Name(name);
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    if (!enabled) parent_.ControlGreyed(*this);
    enabled_ = enabled;
    if (peer_) peer_->Enable(enabled);
}

bool Control::StartsGroup() const {
    if (kind_ != Kind::OptionButton) return true;
    const auto order = parent_.TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        if (order[i] == this) return order[i - 1]->GetKind() != Kind::OptionButton;
    return true;
}

}  // namespace pk::ui
