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
        control->Reset();
    }
    for (MenuItem* menu : menus_) menu->Reset();
    peer_ = backend_.CreateWindowPeer(*this);
    for (Control* control : TabOrder()) control->Attach(backend_.CreateControlPeer(*control, *peer_));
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
            if (control->TakesFocus()) {
                peer_->Focus(*control);
                break;
            }
        }
    }
}

void Window::SystemIdle() {
    if (!loaded_ || controlsNamed_) return;
    namingPending_ = false;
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
class ModalScope {
public:
    ModalScope(Backend& backend, Window& owner, int& open) : open_(open) {
        for (Window* window : backend.Windows()) {
            if (window == &owner || !window->IsEnabled()) continue;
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
