#include "platform/headless/toolkit.h"

namespace pk::headless {

class HeadlessWindowPeer : public ui::WindowPeer {
public:
    HeadlessWindowPeer(HeadlessUi& ui, ui::Window& window, platform::Handle handle)
        : ui_(ui), window_(window), handle_(handle), dpi_(ui.dpi), trayIcon_(window.TrayIconResource()) {}
    ~HeadlessWindowPeer() override {
        ui_.focus.erase(handle_);
        ui_.timers.erase(handle_);
        ui_.disabled.erase(handle_);
        ui_.working.erase(handle_);
        ui_.idleWaiting.erase(handle_);
    }
    platform::Handle WindowHandle() const override { return handle_; }
    // The tray icon's handle tells its resource: the window's handle plus it.
    platform::Handle TrayIconHandle() const override { return handle_ + trayIcon_; }
    void ReloadTrayIcon() override { trayIcon_ = window_.TrayIconResource(); }
    int Dpi() const override { return dpi_; }
    void Show() override {}
    void Hide() override {}
    void ApplyState() override {}
    void Refresh() override { ui_.refreshed.push_back(handle_); }
    void CallWhenIdle() override { ui_.idleWaiting[handle_] = &window_; }
    void Focus(ui::Control& control) override { ui_.focus[handle_] = &control; }
    void StartTimer(unsigned id, unsigned milliseconds) override { ui_.timers[handle_][id] = milliseconds; }
    void StopTimer(unsigned id) override {
        auto it = ui_.timers.find(handle_);
        if (it == ui_.timers.end()) return;
        it->second.erase(id);
        if (it->second.empty()) ui_.timers.erase(it);
    }
    void ShowWorking(bool working) override {
        if (working)
            ui_.working.insert(handle_);
        else
            ui_.working.erase(handle_);
    }
    void Enable(bool enabled) override {
        if (enabled)
            ui_.disabled.erase(handle_);
        else
            ui_.disabled.insert(handle_);
    }

private:
    HeadlessUi& ui_;
    ui::Window& window_;
    platform::Handle handle_;
    int dpi_;
    int trayIcon_;
};

class HeadlessControlPeer : public ui::ControlPeer {
public:
    HeadlessControlPeer(HeadlessUi& ui, ui::Control& control) : ui_(ui), control_(control) {
        std::vector<platform::Handle>& windows = ui_.controlWindows[&control_];
        windows = {ui_.NewControlHandle()};
        // A combo box with an edit field (ui::ComboBox, CBS_DROPDOWN) has the
        // field as a child window; the drive list's field is the box itself.
        if (control_.GetKind() == ui::Kind::ComboBox) windows.push_back(windows[0] + 1);
    }
    ~HeadlessControlPeer() override {
        // An annotation is taken back before its window goes.
        if (named_) Name(L"");
        ui_.controlWindows.erase(&control_);
    }
    void Update(ui::Property) override {}
    void Name(const std::wstring& name) override {
        for (platform::Handle window : ui_.controlWindows[&control_]) ui_.annotations.push_back({window, name});
        named_ = !name.empty();
    }

private:
    HeadlessUi& ui_;
    ui::Control& control_;
    bool named_ = false;
};

std::unique_ptr<ui::WindowPeer> HeadlessUi::CreateWindowPeer(ui::Window& window) {
    return std::make_unique<HeadlessWindowPeer>(*this, window, NewHandle());
}

std::wstring HeadlessUi::AnnotatedName(platform::Handle window) const {
    for (auto it = annotations.rbegin(); it != annotations.rend(); ++it)
        if (it->window == window) return it->name;
    return L"";
}

void HeadlessUi::Idle() {
    auto waiting = std::move(idleWaiting);
    idleWaiting.clear();
    for (auto& [handle, window] : waiting) window->SystemIdle();
}

std::unique_ptr<ui::ControlPeer> HeadlessUi::CreateControlPeer(ui::Control& control, ui::WindowPeer&) {
    return std::make_unique<HeadlessControlPeer>(*this, control);
}

namespace {

// A modal dialog of the system disables its owner (by handle, 0 for none)
// until it closes; an owner that was disabled already stays so.
class OwnerDisabled {
public:
    OwnerDisabled(std::set<platform::Handle>& disabled, platform::Handle owner)
        : disabled_(disabled), owner_(owner && !disabled.count(owner) ? owner : 0) {
        if (owner_) disabled_.insert(owner_);
    }
    ~OwnerDisabled() {
        if (owner_) disabled_.erase(owner_);
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    std::set<platform::Handle>& disabled_;
    platform::Handle owner_;
};

}  // namespace

void HeadlessUi::MessageBox(ui::Window* owner, const std::wstring& text, const std::wstring& caption,
                            unsigned style) {
    // Its owner, hidden or shown, is disabled until it closes.
    OwnerDisabled modal(disabled, owner && owner->IsLoaded() ? owner->hWnd() : 0);
    messages.push_back({text, caption, style});
    if (whileMessageOpen) {
        auto during = std::move(whileMessageOpen);
        whileMessageOpen = nullptr;
        during();
    }
}

ui::MenuItem* HeadlessUi::PopupMenu(ui::Window&, ui::MenuItem& menu, ui::MenuItem* defaultItem,
                                     const std::optional<ui::ScreenPoint>& at) {
    popups.push_back({&menu, defaultItem, at});
    if (whileMenuOpen) {
        auto during = std::move(whileMenuOpen);
        whileMenuOpen = nullptr;
        during();
    }
    if (choices.empty()) return nullptr;
    ui::MenuItem* chosen = choices.front();
    choices.erase(choices.begin());
    return chosen;
}

std::optional<std::wstring> HeadlessUi::InputBox(ui::Window* owner, const std::wstring& prompt,
                                                 const std::wstring& title, const std::wstring& initial) {
    // A hidden owner is not made the dialog's owner.
    OwnerDisabled modal(disabled, owner && owner->IsLoaded() && owner->IsVisible() ? owner->hWnd() : 0);
    prompts.push_back({prompt, title, initial, disabled});
    if (whilePromptOpen) {
        auto during = std::move(whilePromptOpen);
        whilePromptOpen = nullptr;
        during();
    }
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

bool HeadlessUi::AskYesNo(ui::Window*, const std::wstring& text, const std::wstring&) {
    questions.push_back(text);
    if (whileQuestionOpen) {
        auto during = std::move(whileQuestionOpen);
        whileQuestionOpen = nullptr;
        during();
    }
    if (yesNoAnswers.empty()) return false;
    const bool yes = yesNoAnswers.front();
    yesNoAnswers.erase(yesNoAnswers.begin());
    return yes;
}

ui::FileDialogResult HeadlessUi::ChooseFile(ui::Window*, const ui::FileDialogRequest& request) {
    fileDialogs.push_back(request);
    if (whileFileDialogOpen) {
        auto during = std::move(whileFileDialogOpen);
        whileFileDialogOpen = nullptr;
        during();
    }
    if (chosenFiles.empty()) return {};
    auto chosen = chosenFiles.front();
    chosenFiles.erase(chosenFiles.begin());
    return {chosen, 0};
}

void HeadlessUi::PressTab(ui::Window& window, bool backwards) {
    std::vector<ui::Control*> order;
    for (ui::Control* control : window.TabOrder())
        if (control->TakesFocus()) order.push_back(control);
    if (order.empty() || !window.IsLoaded()) return;
    const ui::Control* now = focus.count(window.hWnd()) ? focus[window.hWnd()] : nullptr;
    std::size_t at = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == now) at = i;
    const std::size_t n = order.size();
    ui::Control* next = order[now ? (backwards ? at + n - 1 : at + 1) % n : 0];
    // An option button taking the focus is not clicked: every one is told
    // not to click on focus, as the win32 backend tells Windows.
    focus[window.hWnd()] = next;
}

bool HeadlessUi::UserClick(ui::CommandButton& button) {
    const ui::Window& window = button.Parent();
    if (!window.IsLoaded() || disabled.count(window.hWnd())) return false;
    button.Click();
    return true;
}

}  // namespace pk::headless
