#pragma once
// The toolkit's window peer and the base of its control peers, and what the
// toolkit's files share: the window class, the sizes, and a few helpers.
// Each window is a window of our own class run by the dialog manager
// (DefDlgProc), so Tab, the arrow keys in the option group, the default
// button and the focus behave as in any Windows dialog. Notifications come
// back as the toolkit's user actions.
//
// window_peer.cpp    the window peer: its window, icons, DPI and messages
// control_peers.cpp  one peer class for each class of control
// popup_menu.cpp     the pop-up menu built from the toolkit's menu
// name_prompt.cpp    the prompt for a line of text
// dialogs.cpp        the message box, the question and the file dialog
// message_loop.cpp   the message loop and the dialog manager's keys
// toolkit.cpp        the backend itself: fonts, brushes, the look

#include "platform/win32/win32.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

namespace pk::win32 {

inline constexpr wchar_t kWindowClass[] = L"PathkiteWindow";
constexpr int kFirstControlId = 100;
constexpr int kFolderRowHeight = 240;  // twips: a row of the folder list
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED, from Windows 8.1

// An icon resource at cx x cy pixels: the image of that size, else one
// scaled down from a larger image, which stays sharper than one scaled up.
// LoadIconWithScaleDown is in version 6 of the common controls, which the
// manifest asks for; it is looked up, as the import library lacks it.
HICON LoadIconAtSize(HINSTANCE instance, const wchar_t* resource, int cx, int cy);

// A call of a system DLL that is loaded already, looked up by its name.
template <class Fn>
Fn Lookup(const wchar_t* module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(module), name)));
}

// SetWindowTheme of uxtheme.dll, looked up: a control's theme by the name of
// its application part ("DarkMode_Explorer"), none for its class's own, or
// the empty name for no theme at all (drawn in the colours it is given).
void ThemeOfControl(HWND control, const wchar_t* name, const wchar_t* ids);

// What the toolkit draws itself where the system has nothing dark
// (dark_drawing.cpp):
// - a control takes the look of its kind (ui::ControlLookOf): the system's
//   themes for the control and a combo box's list, and its own border drawn
//   in the dark look's colours where it has one of its own to draw;
void ApplyControlLook(HWND control, ui::Kind kind, const ui::Look& look, Win32Ui& ui);
// - a field's border drawn in those colours while the look is dark;
void DrawDarkBorderOf(HWND control, Win32Ui& ui);
// - a check box, an option button or a push button drawn whole in those
//   colours, glyph, caption, focus and disabled state, at its custom draw's
//   prepaint stage: the answer to its NM_CUSTOMDRAW;
LRESULT DrawDarkButton(const NMCUSTOMDRAW& draw, Win32Ui& ui);
// - a ring around a combo box's edit field while it has the focus (the
//   caret alone is all an empty field shows otherwise), in light and dark;
//   FieldFocusChanged draws it again when the focus comes or goes.
void MarkFocusOfField(HWND combo, Win32Ui& ui);
void FieldFocusChanged(HWND combo);

// The text of a window (an edit field's, a combo box's).
std::wstring TextOfWindow(HWND hwnd);

class Win32ControlPeer;

class Win32WindowPeer : public ui::WindowPeer {
public:
    Win32WindowPeer(Win32Ui& ui, ui::Window& window);
    ~Win32WindowPeer() override;

    platform::Handle WindowHandle() const override { return FromHandle(hwnd_); }
    platform::Handle TrayIconHandle() const override { return FromHandle(trayIcon_); }
    int Dpi() const override { return dpi_; }
    void Show() override;
    void Hide() override { ShowWindow(hwnd_, SW_HIDE); }
    void ApplyState() override;
    void Refresh() override { UpdateWindow(hwnd_); }
    void Focus(ui::Control& control) override;
    const ui::Control* FocusedControl() const override;
    void StartTimer(unsigned id, unsigned milliseconds) override { SetTimer(hwnd_, id, milliseconds, nullptr); }
    void StopTimer(unsigned id) override { KillTimer(hwnd_, id); }
    void Enable(bool enabled) override { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
    void ShowWorking(bool working) override;
    // A timer of the toolkit's own, whose WM_TIMER the system hands over only
    // once no other message, input or painting waits.
    void CallWhenIdle() override { SetTimer(hwnd_, kIdleTimer, USER_TIMER_MINIMUM, nullptr); }

    HWND Hwnd() const { return hwnd_; }
    Win32Ui& Ui() const { return ui_; }
    // A font of the window's at its DPI.
    HFONT Font(const ui::FontStyle& style) const { return ui_.Font(style, dpi_); }
    void ReloadTrayIcon() override;
    void Relayout() override;
    // Every control takes the toolkit's look, and the window is drawn again.
    void ApplyLook();
    ui::Window& Model() const { return window_; }
    void Add(Win32ControlPeer* peer) { controls_.push_back(peer); }
    void Remove(Win32ControlPeer* peer);
    Win32ControlPeer* ById(int id) const;
    Win32ControlPeer* ByHwnd(HWND hwnd) const;
    int NextId() { return kFirstControlId + static_cast<int>(nextId_++); }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's icons at the system's sizes for its DPI.
    void LoadIcons();
    void LoadBigIcon();
    // The window moved to a monitor of another DPI: to the place the system
    // suggests, with its fonts, controls and icons made again for that DPI.
    void MoveToDpi(int dpi, const RECT& suggested);
    // Far above the program's own timers' numbers (ui::Window::StartTimer).
    static constexpr UINT_PTR kIdleTimer = 0x7FFF0001;
    static constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    static constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
    Win32Ui& ui_;
    ui::Window& window_;
    HWND hwnd_ = nullptr;
    // The system is destroying the window without the program's asking:
    // there is nothing left for the peer to destroy.
    bool destroyedBySystem_ = false;
    int dpi_;
    HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
    // The tray's icon: a small icon at the screen's DPI, which the
    // notification area shows whatever monitor the window is on.
    HICON trayIcon_ = nullptr;
    // The colours the window's controls are given, while the look is dark.
    LRESULT DarkColors(UINT message, HDC dc, HWND control);
    std::vector<Win32ControlPeer*> controls_;
    unsigned nextId_ = 0;
    bool working_ = false;
};

// What the window of every control has: its id, its place and size, its
// font, its group and tab stop. Each class of control has a peer class of
// its own (control_peers.cpp), which names the window class and styles,
// mirrors the control's properties, and turns its notifications into user
// actions.
class Win32ControlPeer : public ui::ControlPeer {
public:
    Win32ControlPeer(Win32WindowPeer& parent, ui::Control& control);
    ~Win32ControlPeer() override;
    // Makes the window; the factory calls it once the peer is whole.
    void Create();
    void Update(ui::Property) override {}
    void Enable(bool enabled) override { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
    // Names the control's windows (NamedWindows) for a screen reader.
    void Name(const std::wstring& name) override;

    HWND Hwnd() const { return hwnd_; }
    int Id() const { return id_; }
    ui::Control& Model() const { return control_; }
    // A notification from the control (WM_COMMAND).
    virtual void Command(int) {}
    // An owner-drawn control draws itself (WM_DRAWITEM).
    virtual void DrawItem(const DRAWITEMSTRUCT&) {}
    // Takes the highlighted row from the list itself, which may have been
    // moved without a notification.
    virtual void SyncHighlight() {}
    // Whether the control keeps Enter for itself, as an open drop-down does.
    virtual bool WantsEnterItself() const { return false; }
    // A colour of the control's own for its text.
    virtual std::optional<COLORREF> TextColor() const { return std::nullopt; }
    // Puts the control at its place and in its font at the window's DPI.
    void Place();
    // Takes the toolkit's look, as its kind of control takes it.
    void ApplyLook(const ui::Look& look) { ApplyControlLook(hwnd_, control_.GetKind(), look, parent_.Ui()); }
    // Its answer to its custom draw (NM_CUSTOMDRAW).
    LRESULT CustomDraw(const NMCUSTOMDRAW& draw) {
        if (!ui::ControlLookOf(control_.GetKind(), parent_.Ui().GetLook()).ownDrawing) return CDRF_DODEFAULT;
        return DrawDarkButton(draw, parent_.Ui());
    }

protected:
    // The window class and the styles of the kind of control; the child,
    // group and tab stop styles are added to them.
    struct WindowClass {
        const wchar_t* name;
        DWORD style;
        DWORD exStyle = 0;
        int listHeight = 0;  // twips below the field for a dropped list
    };
    virtual WindowClass Class() const = 0;
    // The window is made, its properties not yet mirrored.
    virtual void Created() {}
    // The control stands at its place in its font, after it was made and
    // after every move to another DPI.
    virtual void Placed() {}
    Win32WindowPeer& Parent() const { return parent_; }
    void SetText(const std::wstring& text) { SetWindowTextW(hwnd_, text.c_str()); }
    // The windows a screen reader meets the control by: its own, and those
    // inside it that take the keyboard focus.
    virtual std::vector<HWND> NamedWindows() const { return {hwnd_}; }

private:
    Win32WindowPeer& parent_;
    // The windows named, whose names are taken back before they go.
    std::vector<HWND> named_;
    ui::Control& control_;
    HWND hwnd_ = nullptr;
    int id_ = 0;
};

}  // namespace pk::win32
