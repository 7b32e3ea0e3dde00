#pragma once
// A window of the toolkit: its controls, its menus, its state, and the
// entry points by which the backend reports what the system and the user did.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/control.h"
#include "platform/ui/geometry.h"

namespace pk::ui {

class MenuItem;

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// The message the tray icon reports to its window with: one of the program's
// own (WM_APP + 1), never a message the system sends for anything else.
constexpr std::uint32_t kTrayNotifyMessage = 0x8001;

// A window of the program. Its controls are members of the derived window and
// register themselves here; peers are made in tab order when it loads.
class Window {
public:
    Window(Backend& backend, std::wstring caption, int clientWidth, int clientHeight);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Backend& GetBackend() const { return backend_; }
    const std::wstring& Caption() const { return caption_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    const FontStyle& Font() const { return font_; }
    void SetFont(const FontStyle& font) { font_ = font; }
    int IconResource() const { return iconResource_; }
    void SetIconResource(int id) { iconResource_ = id; }
    // The icon resource of the tray's icon, the window's own when none is
    // set; a loaded window makes its tray icon again.
    int TrayIconResource() const { return trayIconResource_ ? trayIconResource_ : iconResource_; }
    void SetTrayIconResource(int id);
    const std::vector<Control*>& Controls() const { return controls_; }
    // Controls in tab order.
    std::vector<Control*> TabOrder() const;

    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const { return visible_; }
    WindowState GetWindowState() const { return state_; }
    Handle hWnd() const { return peer_ ? peer_->WindowHandle() : 0; }
    // The handle of the tray's icon, made from TrayIconResource (the
    // notification data's hIcon); 0 while the window is not loaded.
    Handle TrayIconHandle() const { return peer_ ? peer_->TrayIconHandle() : 0; }
    // The DPI the window is laid out at (the screen's until it is loaded),
    // and a place of its layout in pixels at that DPI.
    int Dpi() const { return peer_ ? peer_->Dpi() : backend_.Dpi(); }
    PixelBounds PixelsOf(const Bounds& bounds) const { return PixelsAt(bounds, Dpi()); }

    // The window's layout in pixels at a DPI: its client area and each
    // control's place are their twips, unless a caption does not fit its
    // control in the face the system really draws its font in (a system
    // without Microsoft Sans Serif substitutes another, often wider): then
    // every left edge and width is widened by the same factor, the least
    // that makes every caption fit (Widening), and the heights stay.
    PixelBounds PlaceAt(const Control& control, int dpi) const;
    TextSize ClientPixelsAt(int dpi) const;
    // How much the layout is widened at a DPI, in thousandths: 1000 while
    // every caption fits its twips; else the least of 1010, 1020, ... at
    // which every caption fits, up to kMostWidening.
    int Widening(int dpi) const;
    static constexpr int kMostWidening = 1500;
    // Whether a control's caption fits its place at a DPI: a label's
    // wrapped within it (its lines' height as far as more width could
    // help), a command button's on one line inside its edges, a check box's
    // or an option button's on one line after its glyph and the gap before
    // the text.
    bool CaptionFits(const Control& control, const PixelBounds& place, int dpi) const;

    // Loads the window when it is not loaded: controls from their initial
    // state, then the Load event.
    void Load();
    // Loads if needed, then shows the window (unless its Load already showed
    // or hid it).
    void Show();
    void Hide();
    // Runs the Unload event and destroys the window.
    void Unload();
    // A disabled window takes no input from the user. Every load enables it.
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Asks for a line of text (none for Cancel), modal to every window of
    // the program: while the prompt is open, none of them takes input, so
    // nothing can change or unload a window underneath it.
    std::optional<std::wstring> InputBox(const std::wstring& prompt, const std::wstring& title,
                                         const std::wstring& initial);
    // A Yes or No question, and the system's file dialog: modal to every
    // window of the program, as the name prompt is.
    bool AskYesNo(const std::wstring& text, const std::wstring& caption);
    FileDialogResult ChooseFile(const FileDialogRequest& request);
    void Refresh();
    // Sets the window state; raises Resize when it changes.
    void SetWindowState(WindowState state);

    // Entry points for the backend.
    void SystemStateChanged(WindowState state);  // the user minimized, restored, ...
    void SystemClose() { Unload(); }             // the title bar's close box
    // The system destroyed the window without the program's unloading it
    // (a WM_DESTROY the program did not ask for), or the desktop it was on
    // went with its windows: Lost runs, and the window is unloaded (its
    // Unload event runs too), as nothing of it can be reached any more.
    void SystemDestroyed();
    // The tray icon reported an event (kTrayNotifyMessage): the low word of
    // its lParam (a pointer message such as 514 for a left-button release, or
    // in notification version 4 NIN_SELECT, NIN_KEYSELECT, WM_CONTEXTMENU),
    // and in version 4 the point it names on the screen, in pixels; the
    // message's own time on the tick count's clock, in milliseconds (when it
    // was posted, or when a sent one came).
    void SystemTrayNotify(std::uint32_t event, int x = 0, int y = 0, std::uint32_t time = 0) {
        if (OnTrayNotify) OnTrayNotify(event, x, y, time);
    }
    // The window, shown, has been drawn and the program is idle
    // (WindowPeer::CallWhenIdle): with a screen reader at work, the
    // controls' windows get their names for it, off the start's path
    // (loading the accessibility libraries takes time and memory, and nobody
    // can read a window before it shows). With none, they wait for
    // SystemAccessibilityWanted: a start without one never loads them.
    void SystemIdle();
    // An accessibility client is at work at the window: a screen reader
    // started (its flag changed, which every top-level window hears), or a
    // client asked the window itself for its accessible object (WM_GETOBJECT),
    // as one does before it looks at the window's controls. The controls get
    // their names now, if they have none yet.
    void SystemAccessibilityWanted();
    // Whether the controls of this load have been named.
    bool ControlsNamed() const { return controlsNamed_; }
    // A timer started with StartTimer fired.
    void SystemTimer(unsigned id) {
        if (OnTimer) OnTimer(id);
    }
    void StartTimer(unsigned id, unsigned milliseconds) {
        if (peer_) peer_->StartTimer(id, milliseconds);
    }
    void StopTimer(unsigned id) {
        if (peer_) peer_->StopTimer(id);
    }
    // The pointer over the window shows that the program is at work while
    // any of the window's works is under way (each one counts).
    void BeginWork();
    void EndWork();
    bool Working() const { return works_ > 0; }
    // The taskbar was made anew (Explorer restarted).
    void SystemTaskbarCreated() {
        if (OnTaskbarCreated) OnTaskbarCreated();
    }
    // Opens a menu of the window as a pop-up; the chosen item's Click runs.
    void PopupMenu(MenuItem& menu, MenuItem* defaultItem, const std::optional<ScreenPoint>& at = std::nullopt);
    // The window's menu: its top-level items, hidden or not, reset on load.
    void AddMenu(MenuItem& menu) { menus_.push_back(&menu); }
    // Enter: opens the highlighted folder of a focused folder list, presses
    // a focused command button, and otherwise the default button.
    void PressEnter(Control* focused);
    // Escape: presses the cancel button, if the window has one.
    void PressEscape();
    // Ctrl+V: a focused control that takes typing keeps it (an edit field
    // pastes text); otherwise the window's Paste event, where it has one.
    // Whether the window took the key.
    bool PressPaste(Control* focused);
    // Whether the window takes files and folders dropped on it from
    // Explorer (DragAcceptFiles when it is made), and a drop's items, in
    // their order (WM_DROPFILES).
    bool AcceptsFiles() const { return acceptsFiles_; }
    void SetAcceptsFiles(bool accepts) { acceptsFiles_ = accepts; }
    void SystemFilesDropped(const std::vector<std::wstring>& paths) {
        if (OnFilesDropped) OnFilesDropped(paths);
    }
    // A global hotkey registered on the window was pressed (WM_HOTKEY).
    void SystemHotkey(int id) {
        if (OnHotkey) OnHotkey(id);
    }

    void Register(Control* control) { controls_.push_back(control); }
    // A control of the window is about to be greyed.
    void ControlGreyed(Control& control);
    // A control's caption changed: the layout follows it where it must.
    void CaptionChanged();

    std::function<void()> OnLoad;
    std::function<void()> OnResize;
    std::function<void()> OnUnload;
    // The window was lost to the system (SystemDestroyed), before its unload.
    std::function<void()> OnLost;
    // The tray icon's event, the point it names and its time (SystemTrayNotify).
    std::function<void(std::uint32_t event, int x, int y, std::uint32_t time)> OnTrayNotify;
    std::function<void(unsigned)> OnTimer;
    std::function<void()> OnTaskbarCreated;
    std::function<void(int id)> OnHotkey;
    std::function<void()> OnPaste;
    std::function<void(const std::vector<std::wstring>& paths)> OnFilesDropped;

protected:
    FontStyle font_;

private:
    Backend& backend_;
    std::wstring caption_;
    int clientWidth_, clientHeight_;
    int iconResource_ = 0;
    int trayIconResource_ = 0;
    std::vector<Control*> controls_;
    std::vector<MenuItem*> menus_;
    std::unique_ptr<WindowPeer> peer_;
    bool loaded_ = false;
    bool loading_ = false;
    bool shownDuringLoad_ = false;
    bool focusPending_ = false;
    bool namingPending_ = false;
    bool controlsNamed_ = false;
    bool visible_ = false;
    bool enabled_ = true;
    WindowState state_ = WindowState::Normal;
    bool menuOpen_ = false;
    int works_ = 0;
    bool acceptsFiles_ = false;
    // The last widening worked out, and its DPI; dropped when a caption
    // changes.
    mutable int wideningDpi_ = 0;
    mutable int widening_ = 1000;
};

}  // namespace pk::ui
