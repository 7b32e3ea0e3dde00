#include "platform/headless/toolkit.h"

#include <algorithm>

namespace pk::headless {

class HeadlessWindowPeer : public ui::WindowPeer {
public:
    HeadlessWindowPeer(HeadlessUi& ui, ui::Window& window, platform::Handle handle)
        : ui_(ui), window_(window), handle_(handle), dpi_(ui.dpi), trayIcon_(window.TrayIconResource()) {
        if (window.AcceptsFiles()) ui_.acceptingFiles.insert(handle_);
    }
    ~HeadlessWindowPeer() override {
        ui_.acceptingFiles.erase(handle_);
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
    void Relayout() override { ui_.relayouts.push_back(handle_); }
    int Dpi() const override { return dpi_; }
    void Show() override {}
    void Hide() override {}
    void ApplyState() override {}
    void Refresh() override { ui_.refreshed.push_back(handle_); }
    void CallWhenIdle() override { ui_.idleWaiting[handle_] = &window_; }
    void Focus(ui::Control& control) override { ui_.focus[handle_] = &control; }
    const ui::Control* FocusedControl() const override {
        auto it = ui_.focus.find(handle_);
        return it == ui_.focus.end() ? nullptr : it->second;
    }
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

ui::TextSize HeadlessUi::MeasureText(const ui::FontStyle& font, int dpi, const std::wstring& text, int wrapWidth) {
    const double em = font.points * dpi / 72.0;
    const auto substituted = substitutedWidth.find(font.face);
    const double letter = em * 0.42 * (substituted != substitutedWidth.end() ? substituted->second : 1.0);
    const int lineHeight = static_cast<int>(em * 1.2 + 0.5);
    const auto width = [letter](std::size_t letters) { return static_cast<int>(letters * letter + 0.5); };
    ui::TextSize size;
    std::size_t start = 0;
    while (true) {
        // A paragraph, to the next line feed; its words fill lines greedily.
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        std::size_t line = 0;  // letters on the line so far
        std::size_t word = start;
        int lines = 1;
        while (word < end) {
            std::size_t next = text.find(L' ', word);
            if (next == std::wstring::npos || next > end) next = end;
            const std::size_t letters = next - word;
            if (line > 0 && wrapWidth > 0 && width(line + 1 + letters) > wrapWidth) {
                size.width = std::max(size.width, width(line));
                ++lines;
                line = letters;
            } else {
                line += (line > 0 ? 1 : 0) + letters;
            }
            word = next + 1;
        }
        size.width = std::max(size.width, width(line));
        size.height += lines * lineHeight;
        if (end >= text.size()) break;
        start = end + 1;
    }
    return size;
}

class HeadlessControlPeer : public ui::ControlPeer {
public:
    HeadlessControlPeer(HeadlessUi& ui, ui::Control& control) : ui_(ui), control_(control) {
        std::vector<platform::Handle>& windows = ui_.controlWindows[&control_];
        windows = {ui_.NewControlHandle()};
        // A combo box with an edit field (ui::ComboBox, CBS_DROPDOWN) has the
        // field as a child window; the drive list's field is the box itself.
        if (control_.GetKind() == ui::Kind::ComboBox) windows.push_back(windows[0] + 1);
        ui_.controlLooks[&control_] = ui::ControlLookOf(control_.GetKind(), ui_.GetLook());
    }
    ~HeadlessControlPeer() override {
        // An annotation is taken back before its window goes.
        if (named_) Name(L"");
        ui_.controlWindows.erase(&control_);
        ui_.controlLooks.erase(&control_);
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

void HeadlessUi::ScreenReaderStarts() {
    screenReader = true;
    const std::vector<ui::Window*> windows = Windows();
    for (ui::Window* window : windows) window->SystemAccessibilityWanted();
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

// A modal dialog of the system disables its owner until it closes, and a
// message box with no owner that is task-modal every window of the thread;
// a window that was disabled already stays so.
class OwnerDisabled {
public:
    OwnerDisabled(HeadlessUi& ui, const ui::DialogOwner& owner, bool taskModal) : disabled_(ui.disabled) {
        std::vector<platform::Handle> windows;
        if (owner.window) {
            windows.push_back(owner.window);
        } else if (taskModal && (owner.flags & ui::kTaskModal)) {
            for (const ui::Window* window : ui.Windows()) windows.push_back(window->hWnd());
        }
        for (platform::Handle window : windows)
            if (disabled_.insert(window).second) mine_.push_back(window);
    }
    ~OwnerDisabled() {
        for (platform::Handle window : mine_) disabled_.erase(window);
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    std::set<platform::Handle>& disabled_;
    std::vector<platform::Handle> mine_;
};

}  // namespace

void HeadlessUi::ShowMessageBox(const ui::DialogOwner& owner, const std::wstring& text, const std::wstring& caption,
                                unsigned style) {
    OwnerDisabled modal(*this, owner, /*taskModal=*/true);
    opened.push_back({DialogKind::Message, owner});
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

std::optional<std::wstring> HeadlessUi::ShowInputBox(const ui::DialogOwner& owner, const std::wstring& prompt,
                                                     const std::wstring& title, const std::wstring& initial) {
    OwnerDisabled modal(*this, owner, /*taskModal=*/false);
    opened.push_back({DialogKind::Prompt, owner});
    prompts.push_back({prompt, title, initial, disabled});
    DialogMade(kFirstPromptHandle + 0x10 * (prompts.size() - 1));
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

void HeadlessUi::SetLook(const ui::Look& look) {
    ui::Backend::SetLook(look);
    for (auto& [control, parts] : controlLooks) parts = ui::ControlLookOf(control->GetKind(), look);
}

bool HeadlessUi::ShowQuestion(const ui::DialogOwner& owner, const std::wstring& text, const std::wstring&) {
    OwnerDisabled modal(*this, owner, /*taskModal=*/true);
    opened.push_back({DialogKind::Question, owner});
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

ui::FileDialogResult HeadlessUi::ShowFileDialog(const ui::DialogOwner& owner, const ui::FileDialogRequest& request) {
    OwnerDisabled modal(*this, owner, /*taskModal=*/false);
    opened.push_back({DialogKind::FileDialog, owner});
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
        if (control->TakesFocus() && control->Enabled()) order.push_back(control);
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

bool HeadlessUi::PressPaste(ui::Window& window) {
    if (!window.IsLoaded() || disabled.count(window.hWnd())) return false;
    const auto it = focus.find(window.hWnd());
    return window.PressPaste(it != focus.end() ? const_cast<ui::Control*>(it->second) : nullptr);
}

bool HeadlessUi::DropFiles(ui::Window& window, const std::vector<std::wstring>& paths) {
    if (!window.IsLoaded() || disabled.count(window.hWnd()) || !acceptingFiles.count(window.hWnd())) return false;
    window.SystemFilesDropped(paths);
    return true;
}

bool HeadlessUi::UserClick(ui::CommandButton& button) {
    const ui::Window& window = button.Parent();
    if (!window.IsLoaded() || disabled.count(window.hWnd()) || !button.Enabled()) return false;
    button.Click();
    return true;
}

}  // namespace pk::headless
