#pragma once
// What the toolkit asks of a backend: a peer for each window and control,
// the screen's DPI, the system's dialogs and pop-up menus, and the look;
// and what the backend keeps for the toolkit: the loaded windows, and
// whether a modal prompt is open.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/ui/control.h"
#include "platform/ui/geometry.h"

namespace pk::ui {

using platform::Handle;

class MenuItem;

// A text's size in pixels as the system draws it.
struct TextSize {
    int width = 0, height = 0;
    bool operator==(const TextSize&) const = default;
};

class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual Handle WindowHandle() const = 0;
    // The tray's icon, made from the window's TrayIconResource.
    virtual Handle TrayIconHandle() const = 0;
    // The DPI the window is laid out at: its monitor's.
    virtual int Dpi() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ApplyState() = 0;
    virtual void Refresh() = 0;
    virtual void Focus(Control& control) = 0;
    // The control of the window that has the keyboard focus; none when the
    // focus is elsewhere.
    virtual const Control* FocusedControl() const = 0;
    // A timer of the window that fires every `milliseconds` until stopped.
    virtual void StartTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void StopTimer(unsigned id) = 0;
    // A disabled window takes no input from the user: no click, no key.
    virtual void Enable(bool enabled) = 0;
    // The tray's icon is made again from the window's tray icon resource.
    virtual void ReloadTrayIcon() = 0;
    // The window's layout in pixels changed at the same DPI (a caption that
    // needs a wider layout): its client area and its controls take it.
    virtual void Relayout() = 0;
    // The pointer over the window shows that the program is at work
    // (IDC_APPSTARTING), or is the arrow again.
    virtual void ShowWorking(bool working) = 0;
    // Calls the window's SystemIdle once, as soon as the window has been
    // drawn and no message or input waits: work that need not hold up the
    // window's first picture or the user's first key.
    virtual void CallWhenIdle() = 0;
};

// How the windows look: the system's colours (light, or high contrast), or
// dark, in the colours below, with the system's dark themes for the lists,
// the combo boxes and the buttons where it has them (from Windows 10 1809).
struct Look {
    bool dark = false;
    bool systemDarkThemes = false;
    bool operator==(const Look&) const = default;
};
// The dark look's colours, as 0x00BBGGRR.
struct DarkColors {
    static constexpr std::uint32_t kFace = 0x00202020;       // the window and its labels' ground
    static constexpr std::uint32_t kText = 0x00F0F0F0;
    static constexpr std::uint32_t kField = 0x002B2B2B;      // the lists and the combo boxes' fields
    static constexpr std::uint32_t kHighlight = 0x00775A33;  // a highlighted row
    static constexpr std::uint32_t kLink = 0x00FFB060;       // a label's own blue, made light
    static constexpr std::uint32_t kEdge = 0x00808080;       // a field's border, a box's outline
    static constexpr std::uint32_t kDisabled = 0x00808080;   // a disabled control's text and glyph
    static constexpr std::uint32_t kFocus = 0x00FFB060;      // the focus mark
};

// How a control of a kind takes a look: the system's theme for its window
// and for a combo box's dropped list, by the name of the theme's
// application part ("DarkMode_CFD"; none: the class's own theme; the empty
// name: no theme, so that the window's colours show), and the parts the
// system has no dark drawing for, which the toolkit draws itself in the
// dark look's colours: a check box or an option button (its glyph) and a
// push button whole, and the 3-D border of a list or a field.
struct ControlLook {
    const wchar_t* theme = nullptr;
    const wchar_t* listTheme = nullptr;
    bool ownDrawing = false;
    bool ownBorder = false;
};
ControlLook ControlLookOf(Kind kind, const Look& look);

// Message box buttons, icon and modality, as the system numbers them.
enum MessageBoxStyle : unsigned {
    kIconExclamation = 0x30,
    kTaskModal = 0x2000,       // MB_TASKMODAL: with no owner, every window of the thread disabled meanwhile
    kSetForeground = 0x10000,  // MB_SETFOREGROUND: the box brought to the front as it opens
};

// What a dialog of the system is opened over: its owner's handle (0: none)
// and the MessageBoxStyle flags it is opened with. A message box adds the
// flags to its style; the name prompt and the file dialog, which have no
// such style, do the same themselves (kSetForeground).
struct DialogOwner {
    Handle window = 0;
    unsigned flags = 0;
    bool operator==(const DialogOwner&) const = default;
};
// The one rule for every dialog the program opens: it is owned by the
// window it is about only while that window is shown (loaded, visible and
// not minimized). A hidden owner (the options window in the tray) would
// keep the dialog out of sight, behind the active window or not shown at
// all, and every launch held while it waits; so then it has no owner, and
// is modal to the whole thread in its owner's stead (kTaskModal). Either
// way it comes to the front (kSetForeground), which the system allows a
// process that the user just acted on, or that the process in front
// allowed it (a request handed over by another process).
DialogOwner DialogOwnerFor(const Window* window);

// The system's file dialog (GetSaveFileNameW or GetOpenFileNameW): what it
// offers, and what came of it.
struct FileDialogRequest {
    bool save = false;           // Save As, which asks before it replaces a file; else Open, of a file that exists
    std::wstring title;
    std::wstring fileName;       // the name offered at first
    std::wstring filterName;     // "Registration entries (*.reg)"
    std::wstring pattern;        // "*.reg"
    std::wstring defaultExtension;  // "reg", added to a name typed without one
    std::wstring initialFolder;     // the folder it opens in; empty: the system's choice
    bool operator==(const FileDialogRequest&) const = default;
};
struct FileDialogResult {
    std::optional<std::wstring> path;  // none: cancelled, or the dialog failed
    std::uint32_t error = 0;           // CommDlgExtendedError's number when it failed
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::unique_ptr<WindowPeer> CreateWindowPeer(Window& window) = 0;
    virtual std::unique_ptr<ControlPeer> CreateControlPeer(Control& control, WindowPeer& parent) = 0;
    // The screen's DPI when the program started: the DPI a new window is
    // laid out at until the system says its monitor has another.
    virtual int Dpi() const = 0;
    // Whether a screen reader is at work: the system's screen-reader flag,
    // which readers set while they run (SPI_GETSCREENREADER).
    virtual bool ScreenReaderRunning() const = 0;
    // Twips as whole pixels at the screen's DPI.
    int Pixels(int twips) const { return PixelsAt(twips, Dpi()); }
    // A text's size in a font at a DPI, in the face the system really draws
    // that font in (which may not be the one asked for): on one line when
    // wrapWidth is 0, else broken between words into lines of at most
    // wrapWidth pixels where it can be, as a label breaks its caption.
    virtual TextSize MeasureText(const FontStyle& font, int dpi, const std::wstring& text, int wrapWidth) = 0;
    // A message box over `owner` (or none), placed by DialogOwnerFor.
    void MessageBox(Window* owner, const std::wstring& text, const std::wstring& caption, unsigned style) {
        ShowMessageBox(DialogOwnerFor(owner), text, caption, style);
    }
    // Pops up a menu at a point of the screen (in pixels), or at the pointer,
    // its left edge there, answering the left button, with a default item
    // shown in bold; returns when it closes, with the chosen item or none.
    virtual MenuItem* PopupMenu(Window& owner, MenuItem& menu, MenuItem* defaultItem,
                                const std::optional<ScreenPoint>& at) = 0;
    // A prompt for a line of text, with OK and Cancel, the focus in the
    // input line; none for Cancel. Modal to its owner, as the system's
    // dialogs are: Window::InputBox makes it modal to the whole program.
    std::optional<std::wstring> InputBox(Window* owner, const std::wstring& prompt, const std::wstring& title,
                                         const std::wstring& initial) {
        return ShowInputBox(DialogOwnerFor(owner), prompt, title, initial);
    }
    // A message box with Yes and No and the question icon (MB_YESNO |
    // MB_ICONQUESTION), No the default: whether Yes was chosen.
    bool AskYesNo(Window* owner, const std::wstring& text, const std::wstring& caption) {
        return ShowQuestion(DialogOwnerFor(owner), text, caption);
    }
    // The system's file dialog, modal to its owner.
    FileDialogResult ChooseFile(Window* owner, const FileDialogRequest& request) {
        return ShowFileDialog(DialogOwnerFor(owner), request);
    }

    // How the windows look from now on, the open ones at once.
    virtual void SetLook(const Look& look) { look_ = look; }
    const Look& GetLook() const { return look_; }
    // A window has been made, its controls with it, before its Load event.
    std::function<void(Window&)> OnWindowLoaded;
    // Windows says the user chose other colours (WM_SETTINGCHANGE with
    // "ImmersiveColorSet" or SPI_SETHIGHCONTRAST, WM_SYSCOLORCHANGE), which
    // every top-level window hears.
    void SystemColorSetChanged() {
        if (OnColorSetChanged) OnColorSetChanged();
    }
    std::function<void()> OnColorSetChanged;
    // A dialog of the backend's own (the name prompt) has been made, before
    // it shows: its title bar takes the look as a window's does.
    std::function<void(Handle)> OnDialogMade;
    void DialogMade(Handle dialog) {
        if (OnDialogMade) OnDialogMade(dialog);
    }

    // The program's loaded windows; it ends when none of them stays loaded.
    void WindowLoaded(Window& window) {
        loaded_.push_back(&window);
        if (OnWindowLoaded) OnWindowLoaded(window);
    }
    void WindowUnloaded(Window& window);
    const std::vector<Window*>& Windows() const { return loaded_; }
    // The desktop that the windows are on went, and its windows with it
    // (under Wine, when its desktop process ends): every loaded window is
    // lost (Window::SystemDestroyed), the first loaded first.
    void SystemDesktopGone();
    // Whether a name prompt is open (or a question, or the file dialog,
    // which Window opens the same way): until it closes, no window of the
    // program takes the user's input.
    bool PromptOpen() const { return promptsOpen_ > 0; }

protected:
    virtual void AllWindowsUnloaded() = 0;
    // The system's dialogs, over the owner and with the flags that
    // DialogOwnerFor chose (the message box's and the question's added to
    // their styles).
    virtual void ShowMessageBox(const DialogOwner& owner, const std::wstring& text, const std::wstring& caption,
                                unsigned style) = 0;
    virtual std::optional<std::wstring> ShowInputBox(const DialogOwner& owner, const std::wstring& prompt,
                                                     const std::wstring& title, const std::wstring& initial) = 0;
    virtual bool ShowQuestion(const DialogOwner& owner, const std::wstring& text, const std::wstring& caption) = 0;
    virtual FileDialogResult ShowFileDialog(const DialogOwner& owner, const FileDialogRequest& request) = 0;

private:
    friend class Window;
    std::vector<Window*> loaded_;
    int promptsOpen_ = 0;
    Look look_;
};

}  // namespace pk::ui
