#include "platform/ui/window.h"

#include <algorithm>

#include "platform/ui/controls.h"
#include "platform/ui/menu.h"

namespace pk::ui {

Window::Window(Backend& backend, std::wstring caption, int clientWidth, int clientHeight)
    : backend_(backend), caption_(std::move(caption)), clientWidth_(clientWidth), clientHeight_(clientHeight) {}

// The controls, members of the derived window, are gone by now, each with
// its peer; the window's own peer goes last.
Window::~Window() = default;

std::vector<Control*> Window::TabOrder() const {
    std::vector<Control*> order = controls_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    return order;
}

namespace {

// Pixels at 96 DPI at another DPI, as the system scales its parts.
int ScaledFrom96(int pixels, int dpi) { return static_cast<int>((static_cast<long long>(pixels) * dpi + 48) / 96); }

// A check box's or an option button's glyph, 13 pixels wide at 96 DPI as
// Windows' theme draws it (Wine's is no wider); the text follows it after
// half the width of "0" in the control's font.
constexpr int kBoxGlyph = 13;
// A command button's edges and the room inside them, on either side.
constexpr int kButtonEdge = 4;

// Twips widened by a factor in thousandths, to the nearest twip.
int Widened(int twips, int widening) {
    return static_cast<int>((static_cast<long long>(twips) * widening + 500) / 1000);
}

}  // namespace

PixelBounds Window::PlaceAt(const Control& control, int dpi) const {
    const int widening = Widening(dpi);
    const Bounds& b = control.GetBounds();
    return {PixelsAt(Widened(b.left, widening), dpi), PixelsAt(b.top, dpi), PixelsAt(Widened(b.width, widening), dpi),
            PixelsAt(b.height, dpi)};
}

TextSize Window::ClientPixelsAt(int dpi) const {
    return {PixelsAt(Widened(clientWidth_, Widening(dpi)), dpi), PixelsAt(clientHeight_, dpi)};
}

bool Window::CaptionFits(const Control& control, const PixelBounds& place, int dpi) const {
    const std::wstring& caption = control.Caption();
    if (caption.empty()) return true;
    const FontStyle& font = control.ShownFont();
    switch (control.GetKind()) {
        case Kind::Label: {
            const TextSize wrapped = backend_.MeasureText(font, dpi, caption, place.width);
            // Lines as high as one line's text or higher cannot be helped
            // by more width.
            const int line = backend_.MeasureText(font, dpi, L"0", 0).height;
            return wrapped.width <= place.width && wrapped.height <= std::max(place.height, line);
        }
        case Kind::CommandButton:
            return backend_.MeasureText(font, dpi, caption, 0).width <= place.width - 2 * ScaledFrom96(kButtonEdge, dpi);
        case Kind::OptionButton:
        case Kind::CheckBox: {
            const int gap = backend_.MeasureText(font, dpi, L"0", 0).width / 2;
            return backend_.MeasureText(font, dpi, caption, 0).width <= place.width - ScaledFrom96(kBoxGlyph, dpi) - gap;
        }
        default:
            return true;
    }
}

int Window::Widening(int dpi) const {
    if (wideningDpi_ == dpi) return widening_;
    int widening = 1000;
    for (; widening < kMostWidening; widening += 10) {
        bool fits = true;
        for (const Control* control : controls_) {
            const Bounds& b = control->GetBounds();
            const PixelBounds place{PixelsAt(Widened(b.left, widening), dpi), PixelsAt(b.top, dpi),
                                    PixelsAt(Widened(b.width, widening), dpi), PixelsAt(b.height, dpi)};
            if (!CaptionFits(*control, place, dpi)) {
                fits = false;
                break;
            }
        }
        if (fits) break;
    }
    wideningDpi_ = dpi;
    widening_ = widening;
    return widening;
}

void Window::CaptionChanged() {
    // The layout the window stands in was worked out for the captions as
    // they were (Load works it out first).
    const bool known = peer_ && wideningDpi_ == peer_->Dpi();
    const int before = widening_;
    wideningDpi_ = 0;
    if (peer_ && (!known || Widening(peer_->Dpi()) != before)) peer_->Relayout();
}

void Window::SetTrayIconResource(int id) {
    if (id == TrayIconResource() && trayIconResource_) return;
    trayIconResource_ = id;
    if (peer_) peer_->ReloadTrayIcon();
}

void Window::Load() {
    if (loaded_) return;
    state_ = WindowState::Normal;
    visible_ = false;
    for (Control* control : controls_) {
        control->caption_ = control->initialCaption_;
        control->enabled_ = true;
        control->Reset();
    }
    for (MenuItem* menu : menus_) menu->Reset();
    wideningDpi_ = 0;  // the captions are the layout's again
    peer_ = backend_.CreateWindowPeer(*this);
    for (Control* control : TabOrder()) control->Attach(backend_.CreateControlPeer(*control, *peer_));
    Widening(peer_->Dpi());  // the layout the window is made in
    if (works_ > 0) peer_->ShowWorking(true);
    loaded_ = true;
    enabled_ = true;
    backend_.WindowLoaded(*this);
    loading_ = true;
    shownDuringLoad_ = false;
    focusPending_ = true;
    namingPending_ = false;
    controlsNamed_ = false;
    if (OnLoad) OnLoad();
    loading_ = false;
}

void Window::Show() {
    if (!loaded_) {
        Load();
        if (!loaded_ || shownDuringLoad_) return;
    }
    if (loading_) shownDuringLoad_ = true;
    visible_ = true;
    peer_->Show();
    if (!controlsNamed_ && !namingPending_) {
        namingPending_ = true;
        peer_->CallWhenIdle();
    }
    if (focusPending_) {
        focusPending_ = false;
        for (Control* control : TabOrder()) {
            if (control->TakesFocus() && control->Enabled()) {
                peer_->Focus(*control);
                break;
            }
        }
    }
}

void Window::ControlGreyed(Control& control) {
    // Greyed with the focus in it, the control would keep the focus and
    // take no key: the keyboard would be nowhere. The focus goes to the
    // first control in tab order that can take it, as Tab would find it.
    if (!peer_ || peer_->FocusedControl() != &control) return;
    for (Control* other : TabOrder()) {
        if (other != &control && other->TakesFocus() && other->Enabled()) {
            peer_->Focus(*other);
            return;
        }
    }
}

void Window::SystemIdle() {
    if (!loaded_ || controlsNamed_) return;
    namingPending_ = false;
    if (backend_.ScreenReaderRunning()) SystemAccessibilityWanted();
}

void Window::SystemAccessibilityWanted() {
    if (!loaded_ || controlsNamed_) return;
    controlsNamed_ = true;
    for (Control* control : controls_) control->GiveName();
}

void Window::Hide() {
    if (!loaded_) return;
    if (loading_) shownDuringLoad_ = true;
    visible_ = false;
    peer_->Hide();
}

void Window::Unload() {
    if (!loaded_) return;
    if (OnUnload) OnUnload();
    for (Control* control : controls_) control->Detach();
    peer_.reset();
    loaded_ = false;
    visible_ = false;
    backend_.WindowUnloaded(*this);
}

void Window::SystemDestroyed() {
    if (!loaded_) return;
    if (OnLost) OnLost();
    Unload();
}

void Window::BeginWork() {
    if (++works_ == 1 && peer_) peer_->ShowWorking(true);
}

void Window::EndWork() {
    if (works_ == 0) return;
    if (--works_ == 0 && peer_) peer_->ShowWorking(false);
}

void Window::SetEnabled(bool enabled) {
    if (!loaded_ || enabled == enabled_) return;
    enabled_ = enabled;
    peer_->Enable(enabled);
}

namespace {

// While a modal dialog of the system is open: every window of the program
// but its owner (which the dialog disables itself) disabled, and the
// backend told, so that nothing changes or unloads a window underneath it.
// A window that is not shown owns no dialog (DialogOwnerFor), so it is
// disabled with the others.
class ModalScope {
public:
    ModalScope(Backend& backend, Window& owner, int& open) : open_(open) {
        const bool owns = DialogOwnerFor(&owner).window != 0;
        for (Window* window : backend.Windows()) {
            if ((window == &owner && owns) || !window->IsEnabled()) continue;
            window->SetEnabled(false);
            disabled_.push_back(window);
        }
        ++open_;
    }
    ~ModalScope() {
        --open_;
        for (Window* window : disabled_) window->SetEnabled(true);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    int& open_;
    std::vector<Window*> disabled_;
};

}  // namespace

std::optional<std::wstring> Window::InputBox(const std::wstring& prompt, const std::wstring& title,
                                             const std::wstring& initial) {
    ModalScope modal(backend_, *this, backend_.promptsOpen_);
    return backend_.InputBox(this, prompt, title, initial);
}

bool Window::AskYesNo(const std::wstring& text, const std::wstring& caption) {
    ModalScope modal(backend_, *this, backend_.promptsOpen_);
    return backend_.AskYesNo(this, text, caption);
}

FileDialogResult Window::ChooseFile(const FileDialogRequest& request) {
    ModalScope modal(backend_, *this, backend_.promptsOpen_);
    return backend_.ChooseFile(this, request);
}

void Window::Refresh() {
    if (peer_) peer_->Refresh();
}

void Window::SetWindowState(WindowState state) {
    if (!loaded_) Load();
    if (state == state_) return;
    state_ = state;
    peer_->ApplyState();
    if (OnResize) OnResize();
}

void Window::PressEnter(Control* focused) {
    if (focused && focused->TakeEnter()) return;
    for (Control* control : controls_) {
        if (control->GetKind() == Kind::CommandButton && static_cast<CommandButton*>(control)->IsDefault()) {
            static_cast<CommandButton*>(control)->Click();
            return;
        }
    }
}

void Window::PressEscape() {
    for (Control* control : controls_) {
        if (control->GetKind() == Kind::CommandButton && static_cast<CommandButton*>(control)->IsCancel()) {
            static_cast<CommandButton*>(control)->Click();
            return;
        }
    }
}

bool Window::PressPaste(Control* focused) {
    if ((focused && focused->TakesTyping()) || !OnPaste) return false;
    OnPaste();
    return true;
}

void Window::PopupMenu(MenuItem& menu, MenuItem* defaultItem, const std::optional<ScreenPoint>& at) {
    // One pop-up menu at a time: the system's menu loop still hands the
    // window its messages (a hotkey, the tray icon's), and a second menu
    // asked for from inside the first would only fail or stack up.
    if (!loaded_ || menuOpen_) return;
    MenuItem* chosen = nullptr;
    {
        struct Open {
            bool& open;
            ~Open() { open = false; }
        } open{menuOpen_};
        menuOpen_ = true;
        chosen = backend_.PopupMenu(*this, menu, defaultItem, at);
    }
    if (chosen) chosen->Click();
}

void Window::SystemStateChanged(WindowState state) {
    if (state == state_) return;
    state_ = state;
    if (OnResize) OnResize();
}

}  // namespace pk::ui
