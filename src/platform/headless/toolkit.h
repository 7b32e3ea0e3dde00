#pragma once
// The headless window toolkit: windows and controls that are only their
// model, and the system's dialogs and menus answered as a test tells them.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/ui/toolkit.h"

namespace pk::headless {

// The window toolkit without windows: the controls keep their state in the
// model; this records what the program showed.
class HeadlessUi : public ui::Backend {
public:
    std::unique_ptr<ui::WindowPeer> CreateWindowPeer(ui::Window& window) override;
    std::unique_ptr<ui::ControlPeer> CreateControlPeer(ui::Control& control, ui::WindowPeer& parent) override;
    int Dpi() const override { return dpi; }
    // The system's screen-reader flag; ScreenReaderStarts turns it on as a
    // reader does, which every loaded window hears.
    bool screenReader = false;
    bool ScreenReaderRunning() const override { return screenReader; }
    void ScreenReaderStarts();
    ui::MenuItem* PopupMenu(ui::Window& owner, ui::MenuItem& menu, ui::MenuItem* defaultItem,
                            const std::optional<ui::ScreenPoint>& at) override;
    // Each prompt shown, with the windows that were disabled while it was
    // open (its owner, as the system's dialogs disable theirs, and any the
    // program disabled), and the answers the user gives, in turn (none:
    // Cancel).
    struct Prompt {
        std::wstring prompt, title, initial;
        std::set<platform::Handle> disabled;
    };
    std::vector<Prompt> prompts;
    // The n-th prompt's window (from 0) is kFirstPromptHandle + 0x10 * n,
    // apart from the windows' handles.
    static constexpr platform::Handle kFirstPromptHandle = 0x8000;
    std::vector<std::optional<std::wstring>> answers;
    // What the user does while a prompt is open, before answering it; and
    // while a file dialog or a Yes or No question is.
    std::function<void()> whilePromptOpen;
    std::function<void()> whileFileDialogOpen;
    std::function<void()> whileQuestionOpen;
    // Each Yes or No question, and the user's answers in turn (none left: No).
    std::vector<std::wstring> questions;
    std::vector<bool> yesNoAnswers;
    // Each file dialog, and what the user chooses in turn (none left, or
    // none: Cancel).
    std::vector<ui::FileDialogRequest> fileDialogs;
    std::vector<std::optional<std::wstring>> chosenFiles;
    // A click by the user on a button: the system gives none to a window
    // that is disabled, nor to a greyed button (nor to one that is not
    // loaded). True when it came through.
    bool UserClick(ui::CommandButton& button);
    // The windows, by handle, that are disabled now.
    std::set<platform::Handle> disabled;
    // The windows, by handle, over which the pointer shows the program at
    // work now.
    std::set<platform::Handle> working;

    // Each pop-up menu: the menu, its default item, and the point it opened
    // at (none: at the pointer).
    struct Popup {
        ui::MenuItem* menu;
        ui::MenuItem* defaultItem;
        std::optional<ui::ScreenPoint> at;
    };
    std::vector<Popup> popups;
    // What the user chooses in the next pop-up menus, in turn; none closes it.
    std::vector<ui::MenuItem*> choices;
    // What comes to the window while the next pop-up menu is open, before
    // the user chooses.
    std::function<void()> whileMenuOpen;

    struct Message {
        std::wstring text;
        std::wstring caption;
        unsigned style;  // as the program asked: buttons and icon, without the owner's flags
    };
    // Each message box, recorded as it opens. It is modal to its owner, as
    // the system's are, and its own loop still hands the owner the tray
    // icon's notifications: what the user does while it is open, before
    // closing it.
    std::vector<Message> messages;
    std::function<void()> whileMessageOpen;
    // Every dialog of the system as it opens, whatever its kind: the owner
    // and the flags it was given (ui::DialogOwnerFor). A message box has no
    // owner but its owner's handle, and disables it until it closes; one
    // with no owner and kTaskModal disables every window of the program.
    enum class DialogKind { Message, Question, Prompt, FileDialog };
    struct Opened {
        DialogKind kind;
        ui::DialogOwner owner;
    };
    std::vector<Opened> opened;
    // The screen's DPI, at which every window is laid out.
    int dpi = 96;
    // Texts are measured in a model of a face: every character is 0.42 of
    // the font's height in pixels wide (Microsoft Sans Serif's captions
    // come out about as wide as its real ones, "Show only this folder." 102 px at
    // 8.25 pt and 96 DPI), a line is 1.2 of it high, and a line breaks
    // between words. A face the system draws in another, wider face (as
    // Wine's fallback for Microsoft Sans Serif is some 17 % wider) has its
    // widths times the factor given here, by the face asked for.
    std::map<std::wstring, double> substitutedWidth;
    ui::TextSize MeasureText(const ui::FontStyle& font, int dpi, const std::wstring& text, int wrapWidth) override;
    // Each window, by handle, whose layout changed at the same DPI.
    std::vector<platform::Handle> relayouts;
    bool programEnded = false;  // the last window was unloaded
    // The control that has the focus, per window handle.
    std::map<platform::Handle, const ui::Control*> focus;
    // The running timers, per window handle: id -> milliseconds.
    std::map<platform::Handle, std::map<unsigned, unsigned>> timers;
    // Tab (or Shift+Tab) in a window, as the dialog manager takes it: the
    // focus moves to the next control in tab order that takes it and is
    // not greyed. Windows
    // clicks an automatic option button that takes the focus unless it was
    // told not to; the program tells every one not to, so none is clicked.
    void PressTab(ui::Window& window, bool backwards = false);
    // Ctrl+V in a window, with the focus where it is: whether the window
    // took it (false: the focused control had it, or the window none).
    bool PressPaste(ui::Window& window);
    // Items dragged from Explorer and dropped on a window: only a loaded,
    // enabled window that took files when it was made hears of it. True
    // when it came through.
    bool DropFiles(ui::Window& window, const std::vector<std::wstring>& paths);
    // The windows, by handle, that take dropped files (DragAcceptFiles).
    std::set<platform::Handle> acceptingFiles;
    // Each Refresh of a window, by handle.
    std::vector<platform::Handle> refreshed;
    // The windows of each loaded control, as the system makes them: the
    // control's own, and for a combo box with an edit field (ui::ComboBox)
    // that field, a window of its own where the keyboard focus sits.
    std::map<const ui::Control*, std::vector<platform::Handle>> controlWindows;
    // Each call of the system's Dynamic Annotation on a control's window
    // (IAccPropServices::SetHwndPropStr with OBJID_CLIENT, CHILDID_SELF and
    // PROPID_ACC_NAME), in turn; an empty name is its ClearHwndProps.
    struct Annotation {
        platform::Handle window;
        std::wstring name;
        bool operator==(const Annotation&) const = default;
    };
    std::vector<Annotation> annotations;
    // The name a screen reader reads for a window by its annotation: the
    // last one given to it (empty: none, or taken back).
    std::wstring AnnotatedName(platform::Handle window) const;
    // The windows that wait to be told that the program is idle
    // (ui::WindowPeer::CallWhenIdle), and the message loop going idle: each
    // of them is told, once.
    std::map<platform::Handle, ui::Window*> idleWaiting;
    void Idle();
    // How each control of a loaded window takes the look now, as the real
    // backend gives it: its system themes, and what the toolkit draws itself.
    std::map<const ui::Control*, ui::ControlLook> controlLooks;
    void SetLook(const ui::Look& look) override;

protected:
    void AllWindowsUnloaded() override { programEnded = true; }
    void ShowMessageBox(const ui::DialogOwner& owner, const std::wstring& text, const std::wstring& caption,
                        unsigned style) override;
    std::optional<std::wstring> ShowInputBox(const ui::DialogOwner& owner, const std::wstring& prompt,
                                             const std::wstring& title, const std::wstring& initial) override;
    bool ShowQuestion(const ui::DialogOwner& owner, const std::wstring& text, const std::wstring& caption) override;
    ui::FileDialogResult ShowFileDialog(const ui::DialogOwner& owner, const ui::FileDialogRequest& request) override;

private:
    platform::Handle nextHandle_ = 0x1000;
    // Windows' handles, and apart from them the controls' (so that a
    // window's handle does not hang on how many controls came before it).
    platform::Handle NewHandle() { return nextHandle_ += 0x10; }
    platform::Handle NewControlHandle() { return nextControlHandle_ += 0x10; }
    platform::Handle nextControlHandle_ = 0x100000;
    friend class HeadlessWindowPeer;
    friend class HeadlessControlPeer;
};


}  // namespace pk::headless
