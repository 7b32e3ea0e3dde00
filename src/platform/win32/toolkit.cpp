// The toolkit's controls mirrored into real windows. Each window is a window
// of our own class run by the dialog manager (DefDlgProc), so Tab, the arrow
// keys in the option group, the default button and the focus behave as in
// any Windows dialog. Notifications come back as the toolkit's user actions.

#include "platform/win32/win32.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pk::win32 {

namespace {

const wchar_t kWindowClass[] = L"PathkiteWindow";
constexpr int kFirstControlId = 100;
constexpr int kFolderRowHeight = 240;  // twips: a row of the folder list

// An icon resource at cx x cy pixels: the image of that size, else one
// scaled down from a larger image, which stays sharper than one scaled up.
// LoadIconWithScaleDown is in version 6 of the common controls, which the
// manifest asks for; it is looked up, as the import library lacks it.
HICON LoadIconAtSize(HINSTANCE instance, const wchar_t* resource, int cx, int cy) {
    using ScaleDown = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
    static const auto scaleDown = reinterpret_cast<ScaleDown>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
    HICON icon = nullptr;
    if (scaleDown && SUCCEEDED(scaleDown(instance, resource, cx, cy, &icon)) && icon) return icon;
    return static_cast<HICON>(LoadImageW(instance, resource, IMAGE_ICON, cx, cy, 0));
}

template <class Fn>
Fn Lookup(const wchar_t* module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(module), name)));
}

constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED, from Windows 8.1

// The window's frame around a client area, at a DPI: AdjustWindowRectExForDpi
// where the system has it (Windows 10 1607), else at the screen's DPI.
void FrameAt(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    using ForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto forDpi = Lookup<ForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!forDpi || !forDpi(&rect, style, FALSE, exStyle, dpi)) AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

// SetWindowTheme of uxtheme.dll, looked up: a control's theme by the name of
// its application part ("DarkMode_Explorer"), none for its class's own, or
// the empty name for no theme at all (drawn in the colours it is given).
void ThemeOfControl(HWND control, const wchar_t* name, const wchar_t* ids) {
    using SetTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    static const auto set = [] {
        HMODULE uxtheme = GetModuleHandleW(L"uxtheme.dll");
        if (!uxtheme) uxtheme = LoadLibraryW(L"uxtheme.dll");
        return uxtheme ? reinterpret_cast<SetTheme>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "SetWindowTheme")))
                       : nullptr;
    }();
    if (set) set(control, name, ids);
}

std::wstring TextOfWindow(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(n + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(wcslen(text.c_str()));
    return text;
}

}  // namespace

UINT DpiOfWindow(HWND window) {
    using ForWindow = UINT(WINAPI*)(HWND);
    static const auto forWindow = Lookup<ForWindow>(L"user32.dll", "GetDpiForWindow");
    return forWindow ? forWindow(window) : 0;
}

int MetricAt(int index, int dpi, int screenDpi) {
    using ForDpi = int(WINAPI*)(int, UINT);
    static const auto forDpi = Lookup<ForDpi>(L"user32.dll", "GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
    return MulDiv(GetSystemMetrics(index), dpi, screenDpi > 0 ? screenDpi : 96);
}

class Win32ControlPeer;

class Win32WindowPeer : public ui::WindowPeer {
public:
    Win32WindowPeer(Win32Ui& ui, ui::Window& window);
    ~Win32WindowPeer() override;

    platform::Handle WindowHandle() const override { return FromHandle(hwnd_); }
    platform::Handle IconHandle() const override { return FromHandle(trayIcon_); }
    int Dpi() const override { return dpi_; }
    void Show() override;
    void Hide() override { ShowWindow(hwnd_, SW_HIDE); }
    void ApplyState() override;
    void Refresh() override { UpdateWindow(hwnd_); }
    void Focus(ui::Control& control) override;
    void StartTimer(unsigned id, unsigned milliseconds) override { SetTimer(hwnd_, id, milliseconds, nullptr); }
    void StopTimer(unsigned id) override { KillTimer(hwnd_, id); }
    void Enable(bool enabled) override { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
    void ShowWorking(bool working) override;

    HWND Hwnd() const { return hwnd_; }
    Win32Ui& Ui() const { return ui_; }
    // A font of the window's at its DPI.
    HFONT Font(const ui::FontStyle& style) const { return ui_.Font(style, dpi_); }
    void ReloadTrayIcon() override;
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
    // The window moved to a monitor of another DPI: to the place the system
    // suggests, with its fonts, controls and icons made again for that DPI.
    void MoveToDpi(int dpi, const RECT& suggested);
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
// its own below, which names the window class and styles, mirrors the
// control's properties, and turns its notifications into user actions.
class Win32ControlPeer : public ui::ControlPeer {
public:
    Win32ControlPeer(Win32WindowPeer& parent, ui::Control& control);
    ~Win32ControlPeer() override;
    // Makes the window; the factory calls it once the peer is whole.
    void Create();
    void Update(ui::Property) override {}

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
    // Takes the toolkit's look: the system's dark theme for the control's
    // class, or no theme, so that the colours the window gives it show.
    virtual void ApplyLook(const ui::Look&) {}
    // The system's dark theme for the control's class where it has one
    // (a list, a combo box, a push button), its light theme otherwise.
    void SystemTheme(const ui::Look& look) {
        ThemeOfControl(hwnd_, look.dark && look.systemDarkThemes ? L"DarkMode_Explorer" : nullptr, nullptr);
    }
    // No theme while dark, so that the window's colours show in it (an
    // option button, a check box); its light theme otherwise.
    void OwnColors(const ui::Look& look) {
        if (look.dark)
            ThemeOfControl(hwnd_, L"", L"");
        else
            ThemeOfControl(hwnd_, nullptr, nullptr);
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

private:
    // What the control's window hears before its class does: a screen
    // reader's request for the control's accessible object.
    static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR peer);
    Win32WindowPeer& parent_;
    ui::Control& control_;
    HWND hwnd_ = nullptr;
    int id_ = 0;
};

// ---- the window ----------------------------------------------------------------

Win32WindowPeer::Win32WindowPeer(Win32Ui& ui, ui::Window& window) : ui_(ui), window_(window), dpi_(ui.Dpi()) {
    RECT frame{0, 0, ui::PixelsAt(window.ClientWidth(), dpi_), ui::PixelsAt(window.ClientHeight(), dpi_)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Centred on the screen.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    hwnd_ = CreateWindowExW(kExStyle, kWindowClass, window.Caption().c_str(), kStyle, x, y, width, height, nullptr,
                            nullptr, ui.Instance(), this);
    // The primary monitor's scaling changed since the user signed in: the
    // window is at its monitor's DPI, not the screen's of that moment. Its
    // controls are made after it, at the window's DPI.
    if (const int shown = static_cast<int>(DpiOfWindow(hwnd_)); shown > 0 && shown != dpi_) {
        dpi_ = shown;
        frame = {0, 0, ui::PixelsAt(window.ClientWidth(), dpi_), ui::PixelsAt(window.ClientHeight(), dpi_)};
        FrameAt(frame, kStyle, kExStyle, static_cast<UINT>(dpi_));
        width = frame.right - frame.left;
        height = frame.bottom - frame.top;
        SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font(window.Font())), FALSE);
    // Run elevated, the program would not hear a lower Explorer announce a
    // new taskbar, and its tray icon would not come back.
    if (ui.TaskbarCreatedMessage()) ChangeWindowMessageFilterEx(hwnd_, ui.TaskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
    LoadIcons();
    ReloadTrayIcon();
}

Win32WindowPeer::~Win32WindowPeer() {
    if (hwnd_) {
        // Detached first: the window's own WM_DESTROY then never reaches
        // the peer, which tells the program's unload from any other.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        if (!destroyedBySystem_) DestroyWindow(hwnd_);
    }
    for (HICON icon : {bigIcon_, smallIcon_, trayIcon_})
        if (icon) DestroyIcon(icon);
}

void Win32WindowPeer::LoadIcons() {
    if (!window_.IconResource()) return;
    // At the system's icon sizes for the window's DPI, each from the image
    // of that size or scaled down from a larger one.
    const auto resource = MAKEINTRESOURCEW(window_.IconResource());
    HICON big = LoadIconAtSize(ui_.Instance(), resource, MetricAt(SM_CXICON, dpi_, ui_.Dpi()),
                               MetricAt(SM_CYICON, dpi_, ui_.Dpi()));
    HICON small = LoadIconAtSize(ui_.Instance(), resource, MetricAt(SM_CXSMICON, dpi_, ui_.Dpi()),
                                 MetricAt(SM_CYSMICON, dpi_, ui_.Dpi()));
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (bigIcon_) DestroyIcon(bigIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
    bigIcon_ = big;
    smallIcon_ = small;
}

void Win32WindowPeer::ReloadTrayIcon() {
    if (!window_.TrayIconResource()) return;
    HICON icon = LoadIconAtSize(ui_.Instance(), MAKEINTRESOURCEW(window_.TrayIconResource()),
                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    if (!icon) return;
    // The shell has its own copy of the icon it shows.
    if (trayIcon_) DestroyIcon(trayIcon_);
    trayIcon_ = icon;
}

void Win32WindowPeer::ApplyLook() {
    for (Win32ControlPeer* peer : controls_) peer->ApplyLook(ui_.GetLook());
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT Win32WindowPeer::DarkColors(UINT message, HDC dc, HWND control) {
    const bool field = message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLOREDIT;
    const COLORREF ground = field ? ui::DarkColors::kField : ui::DarkColors::kFace;
    COLORREF text = ui::DarkColors::kText;
    if (Win32ControlPeer* peer = message == WM_CTLCOLORSTATIC ? ByHwnd(control) : nullptr)
        if (peer->TextColor()) text = ui::DarkColors::kLink;
    SetTextColor(dc, text);
    SetBkColor(dc, ground);
    return reinterpret_cast<LRESULT>(ui_.DarkBrush(ground));
}

void Win32WindowPeer::MoveToDpi(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    // Exactly where the system suggests: anywhere else the window would
    // jump away from the pointer that drags it.
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font(window_.Font())), FALSE);
    for (Win32ControlPeer* peer : controls_) peer->Place();
    LoadIcons();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32WindowPeer::Show() {
    switch (window_.GetWindowState()) {
        case ui::WindowState::Minimized: ShowWindow(hwnd_, SW_SHOWMINIMIZED); break;
        case ui::WindowState::Maximized: ShowWindow(hwnd_, SW_SHOWMAXIMIZED); break;
        case ui::WindowState::Normal: ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOWNORMAL); break;
    }
}

void Win32WindowPeer::ApplyState() {
    // A hidden window keeps its new state until it is shown.
    if (!IsWindowVisible(hwnd_)) return;
    switch (window_.GetWindowState()) {
        case ui::WindowState::Minimized: ShowWindow(hwnd_, SW_MINIMIZE); break;
        case ui::WindowState::Maximized: ShowWindow(hwnd_, SW_MAXIMIZE); break;
        case ui::WindowState::Normal: ShowWindow(hwnd_, SW_RESTORE); break;
    }
}

void Win32WindowPeer::Focus(ui::Control& control) {
    for (Win32ControlPeer* peer : controls_) {
        if (&peer->Model() == &control) {
            // Through the dialog manager, so that the default button follows.
            SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(peer->Hwnd()), TRUE);
            return;
        }
    }
}

void Win32WindowPeer::Remove(Win32ControlPeer* peer) {
    for (auto it = controls_.begin(); it != controls_.end(); ++it) {
        if (*it == peer) {
            controls_.erase(it);
            return;
        }
    }
}

Win32ControlPeer* Win32WindowPeer::ById(int id) const {
    for (Win32ControlPeer* peer : controls_)
        if (peer->Id() == id) return peer;
    return nullptr;
}

Win32ControlPeer* Win32WindowPeer::ByHwnd(HWND hwnd) const {
    for (Win32ControlPeer* peer : controls_)
        if (peer->Hwnd() == hwnd || IsChild(peer->Hwnd(), hwnd)) return peer;
    return nullptr;
}

void Win32WindowPeer::ShowWorking(bool working) {
    working_ = working;
    // The pointer changes at once where it is over the window, not at its
    // next move.
    POINT at;
    if (!GetCursorPos(&at)) return;
    HWND under = WindowFromPoint(at);
    if (under == hwnd_ || IsChild(hwnd_, under))
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(working ? 32650 : 32512)));  // IDC_APPSTARTING, IDC_ARROW
}

LRESULT CALLBACK Win32WindowPeer::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        reinterpret_cast<Win32WindowPeer*>(create->lpCreateParams)->hwnd_ = hwnd;
    }
    auto* peer = reinterpret_cast<Win32WindowPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!peer) return DefDlgProcW(hwnd, message, wParam, lParam);
    return peer->Handle(message, wParam, lParam);
}

LRESULT Win32WindowPeer::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (lParam) {
                if (Win32ControlPeer* peer = ById(LOWORD(wParam))) peer->Command(HIWORD(wParam));
            } else if (LOWORD(wParam) == IDCANCEL) {
                // Escape, as the dialog manager passes it on.
                window_.PressEscape();
            }
            return 0;
        case WM_HOTKEY:
            window_.SystemHotkey(static_cast<int>(wParam));
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (Win32ControlPeer* peer = ById(static_cast<int>(item->CtlID))) peer->DrawItem(*item);
            return TRUE;
        }
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLOREDIT:
            if (ui_.GetLook().dark) return DarkColors(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
            return DefDlgProcW(hwnd_, message, wParam, lParam);
        case WM_SETTINGCHANGE:
            // The user chose other colours, light or dark.
            if (lParam && wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"ImmersiveColorSet") == 0)
                ui_.SystemColorSetChanged();
            return DefDlgProcW(hwnd_, message, wParam, lParam);
        case WM_CTLCOLORSTATIC: {
            if (ui_.GetLook().dark) return DarkColors(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
            // A label with a colour of its own.
            HDC dc = reinterpret_cast<HDC>(wParam);
            Win32ControlPeer* peer = ByHwnd(reinterpret_cast<HWND>(lParam));
            if (auto color = peer ? peer->TextColor() : std::nullopt) {
                SetTextColor(dc, *color);
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            return DefDlgProcW(hwnd_, message, wParam, lParam);
        }
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            item->itemHeight = ui::PixelsAt(kFolderRowHeight, dpi_);
            return TRUE;
        }
        case kDpiChanged:
            // The new DPI is wParam's (GetDpiForWindow may not know it yet);
            // lParam points at the rectangle the system suggests. Only this
            // message scales the window: a move never does, or a restored
            // window would shrink a little at every move.
            if (lParam) MoveToDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED)
                window_.SystemStateChanged(ui::WindowState::Minimized);
            else if (wParam == SIZE_MAXIMIZED)
                window_.SystemStateChanged(ui::WindowState::Maximized);
            else if (wParam == SIZE_RESTORED && IsWindowVisible(hwnd_))
                window_.SystemStateChanged(ui::WindowState::Normal);
            return 0;
        case WM_CLOSE:
            window_.SystemClose();
            return 0;
        case WM_DESTROY: {
            // Not the program's own unload, which detaches the peer before
            // it destroys the window: the window is lost to the program,
            // whose model may unload it and so delete this peer, which is
            // not touched after.
            destroyedBySystem_ = true;
            HWND hwnd = hwnd_;
            window_.SystemDestroyed();
            return DefDlgProcW(hwnd, message, wParam, lParam);
        }
        case WM_GETMINMAXINFO: {
            // The window has no sizing border: its size is its layout's at
            // its DPI, however small, and never the system's least size for
            // a window that the user drags to size (which may be larger
            // than a small window moved to a monitor of a lower DPI).
            DefDlgProcW(hwnd_, message, wParam, lParam);
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {1, 1};
            return 0;
        }
        case WM_MOUSEMOVE:
            window_.SystemMouseMove(static_cast<int>(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)),
                                    static_cast<int>(wParam & (MK_SHIFT | MK_CONTROL)),
                                    static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_TIMER:
            window_.SystemTimer(static_cast<unsigned>(wParam));
            return 0;
        case WM_SETCURSOR:
            // Over the window and its controls (each control's default
            // handling asks its parent first) while the program is at work.
            if (working_ && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32650)));  // IDC_APPSTARTING
                return TRUE;
            }
            return DefDlgProcW(hwnd_, message, wParam, lParam);
        case ui::kTrayNotifyMessage:
            // The event is lParam's low word. In notification version 4 the
            // high word is the icon's id and wParam the point the event names
            // on the screen (where the menu key's menu opens); before it,
            // wParam is the icon's id.
            window_.SystemTrayNotify(LOWORD(lParam), static_cast<short>(LOWORD(wParam)),
                                     static_cast<short>(HIWORD(wParam)));
            return 0;
        default:
            if (message == ui_.TaskbarCreatedMessage() && message != 0) {
                window_.SystemTaskbarCreated();
                return 0;
            }
            return DefDlgProcW(hwnd_, message, wParam, lParam);
    }
}

// ---- the controls ----------------------------------------------------------------

Win32ControlPeer::Win32ControlPeer(Win32WindowPeer& parent, ui::Control& control)
    : parent_(parent), control_(control), id_(parent.NextId()) {}

void Win32ControlPeer::Create() {
    const int dpi = parent_.Dpi();
    const ui::PixelBounds b = ui::PixelsAt(control_.GetBounds(), dpi);
    const WindowClass cls = Class();
    DWORD style = WS_CHILD | WS_VISIBLE | cls.style;
    if (control_.StartsGroup()) style |= WS_GROUP;
    if (control_.TakesFocus()) style |= WS_TABSTOP;
    hwnd_ = CreateWindowExW(cls.exStyle, cls.name, control_.Caption().c_str(), style, b.left, b.top, b.width,
                            b.height + ui::PixelsAt(cls.listHeight, dpi), parent_.Hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), parent_.Ui().Instance(), nullptr);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.Font(control_.ShownFont())), FALSE);
    // Only a control named when its window is made hears the requests
    // itself; the others keep their class's procedure alone.
    if (!control_.AccessibleName().empty()) SetWindowSubclass(hwnd_, &Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
    parent_.Add(this);
    Created();
    Placed();
    if (parent_.Ui().GetLook().dark) ApplyLook(parent_.Ui().GetLook());
    Update(ui::Property::Items);
    Update(ui::Property::Value);
    Update(ui::Property::Text);
}

void Win32ControlPeer::Place() {
    const int dpi = parent_.Dpi();
    const ui::PixelBounds b = ui::PixelsAt(control_.GetBounds(), dpi);
    SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height + ui::PixelsAt(Class().listHeight, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.Font(control_.ShownFont())), TRUE);
    Placed();
}

Win32ControlPeer::~Win32ControlPeer() {
    parent_.Remove(this);
    if (IsWindow(hwnd_)) {
        RemoveWindowSubclass(hwnd_, &Subclass, 0);
        DestroyWindow(hwnd_);
    }
}

LRESULT CALLBACK Win32ControlPeer::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR peer) {
    // The name is the model's as it stands when asked. The object id is a
    // DWORD: compared as one, whatever the width of lParam.
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        const std::wstring& name = reinterpret_cast<Win32ControlPeer*>(peer)->control_.AccessibleName();
        if (!name.empty()) {
            if (const LRESULT answer = AnswerAccessibleName(hwnd, wParam, name)) return answer;
        }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

namespace {

class LabelPeer : public Win32ControlPeer {
public:
    LabelPeer(Win32WindowPeer& parent, ui::Label& label) : Win32ControlPeer(parent, label), label_(label) {}
    WindowClass Class() const override {
        return {L"STATIC", static_cast<DWORD>((label_.Centered() ? SS_CENTER : SS_LEFT) |
                                              (label_.OnClick ? SS_NOTIFY : 0))};
    }
    void Update(ui::Property property) override {
        if (property == ui::Property::Caption) SetText(label_.Caption());
    }
    void Command(int code) override {
        if (code == STN_CLICKED) label_.Click();
    }
    std::optional<COLORREF> TextColor() const override { return label_.TextColor(); }

private:
    ui::Label& label_;
};

class PictureBoxPeer : public Win32ControlPeer {
public:
    PictureBoxPeer(Win32WindowPeer& parent, ui::PictureBox& box) : Win32ControlPeer(parent, box), box_(box) {}
    WindowClass Class() const override { return {L"STATIC", SS_OWNERDRAW}; }
    void DrawItem(const DRAWITEMSTRUCT& item) override {
        // The picture at the box's top left, at the system's large icon
        // size for the window's DPI (a third of an inch: 32 px at 96 DPI),
        // loaded at that size rather than stretched.
        const ui::Look& look = Parent().Ui().GetLook();
        FillRect(item.hDC, &item.rcItem,
                 look.dark ? Parent().Ui().DarkBrush(ui::DarkColors::kFace) : GetSysColorBrush(COLOR_BTNFACE));
        const int side = std::min(item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top);
        const int size = std::min(side, MetricAt(SM_CXICON, Parent().Dpi(), Parent().Ui().Dpi()));
        if (HICON picture = LoadIconAtSize(Parent().Ui().Instance(), MAKEINTRESOURCEW(box_.PictureResource()), size,
                                           size)) {
            DrawIconEx(item.hDC, item.rcItem.left, item.rcItem.top, picture, size, size, 0, nullptr, DI_NORMAL);
            DestroyIcon(picture);
        }
    }

private:
    ui::PictureBox& box_;
};

class ListBoxPeer : public Win32ControlPeer {
public:
    ListBoxPeer(Win32WindowPeer& parent, ui::ListBox& list) : Win32ControlPeer(parent, list), list_(list) {}
    void ApplyLook(const ui::Look& look) override { SystemTheme(look); }
    WindowClass Class() const override {
        return {L"LISTBOX", WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
    }
    void Update(ui::Property property) override {
        if (property == ui::Property::ListIndex) {
            SendMessageW(Hwnd(), LB_SETCURSEL, list_.ListIndex(), 0);
            return;
        }
        if (property != ui::Property::Items) return;
        // Filled anew, scrolled as it was.
        const LRESULT top = SendMessageW(Hwnd(), LB_GETTOPINDEX, 0, 0);
        SendMessageW(Hwnd(), LB_RESETCONTENT, 0, 0);
        for (const auto& row : list_.Rows())
            SendMessageW(Hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.text.c_str()));
        SendMessageW(Hwnd(), LB_SETCURSEL, list_.ListIndex(), 0);
        if (top > 0) SendMessageW(Hwnd(), LB_SETTOPINDEX, top, 0);
    }
    void Command(int code) override {
        if (code == LBN_SELCHANGE) list_.UserSelect(static_cast<int>(SendMessageW(Hwnd(), LB_GETCURSEL, 0, 0)));
    }

private:
    ui::ListBox& list_;
};

class CommandButtonPeer : public Win32ControlPeer {
public:
    CommandButtonPeer(Win32WindowPeer& parent, ui::CommandButton& button)
        : Win32ControlPeer(parent, button), button_(button) {}
    void ApplyLook(const ui::Look& look) override { SystemTheme(look); }
    WindowClass Class() const override {
        return {L"BUTTON", static_cast<DWORD>(button_.IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)};
    }
    void Created() override {
        if (button_.IsDefault()) SendMessageW(Parent().Hwnd(), DM_SETDEFID, Id(), 0);
    }
    void Update(ui::Property property) override {
        if (property == ui::Property::Caption) SetText(button_.Caption());
    }
    void Command(int code) override {
        if (code == BN_CLICKED) button_.Click();
    }

private:
    ui::CommandButton& button_;
};

class OptionButtonPeer : public Win32ControlPeer {
public:
    OptionButtonPeer(Win32WindowPeer& parent, ui::OptionButton& option)
        : Win32ControlPeer(parent, option), option_(option) {}
    void ApplyLook(const ui::Look& look) override { OwnColors(look); }
    WindowClass Class() const override { return {L"BUTTON", BS_AUTORADIOBUTTON}; }
    void Created() override {
        // Windows clicks an automatic radio button that takes the keyboard
        // focus; Tab passing through must not choose the pane.
        SendMessageW(Hwnd(), BM_SETDONTCLICK, TRUE, 0);
    }
    void Update(ui::Property property) override {
        if (property == ui::Property::Value) {
            SendMessageW(Hwnd(), BM_SETCHECK, option_.Value() ? BST_CHECKED : 0, 0);
            // A radio button drops its tab stop when it is cleared; each
            // option button keeps its own place in the tab order.
            SetWindowLongW(Hwnd(), GWL_STYLE, GetWindowLongW(Hwnd(), GWL_STYLE) | WS_TABSTOP);
        } else if (property == ui::Property::Caption) {
            SetText(option_.Caption());
        }
    }
    void Command(int code) override {
        if (code == BN_CLICKED) option_.UserClick();
    }

private:
    ui::OptionButton& option_;
};

class CheckBoxPeer : public Win32ControlPeer {
public:
    CheckBoxPeer(Win32WindowPeer& parent, ui::CheckBox& box) : Win32ControlPeer(parent, box), box_(box) {}
    void ApplyLook(const ui::Look& look) override { OwnColors(look); }
    WindowClass Class() const override { return {L"BUTTON", BS_3STATE}; }
    void Update(ui::Property property) override {
        if (property == ui::Property::Value)
            SendMessageW(Hwnd(), BM_SETCHECK, box_.Value(), 0);
        else if (property == ui::Property::Caption)
            SetText(box_.Caption());
    }
    void Command(int code) override {
        if (code == BN_CLICKED) box_.UserClick();
    }

private:
    ui::CheckBox& box_;
};

// A combo box: a field with a list that drops below it.
class DropDownPeer : public Win32ControlPeer {
public:
    using Win32ControlPeer::Win32ControlPeer;
    // An open drop-down takes Enter itself.
    bool WantsEnterItself() const override { return SendMessageW(Hwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0; }
    void ApplyLook(const ui::Look& look) override { SystemTheme(look); }

protected:
    static constexpr int kListHeight = 1500;  // room for the dropped list

    void Placed() override {
        // The closed combo box is as high as its selection field and its
        // frame: the field takes what the frame leaves of the layout's height.
        const int height = ui::PixelsAt(Model().GetBounds().height, Parent().Dpi());
        for (int round = 0; round < 3; ++round) {
            RECT r;
            GetWindowRect(Hwnd(), &r);
            const int off = height - (r.bottom - r.top);
            if (off == 0) return;
            const int field = static_cast<int>(SendMessageW(Hwnd(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
            if (field + off <= 0) return;
            SendMessageW(Hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field + off);
        }
    }
    void Fill(const std::vector<std::wstring>& items) {
        SendMessageW(Hwnd(), CB_RESETCONTENT, 0, 0);
        for (const std::wstring& item : items)
            SendMessageW(Hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    int Chosen() const { return static_cast<int>(SendMessageW(Hwnd(), CB_GETCURSEL, 0, 0)); }
};

class ComboBoxPeer : public DropDownPeer {
public:
    ComboBoxPeer(Win32WindowPeer& parent, ui::ComboBox& combo) : DropDownPeer(parent, combo), combo_(combo) {}
    WindowClass Class() const override {
        return {L"COMBOBOX", WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, kListHeight};
    }
    void Update(ui::Property property) override {
        if (property == ui::Property::Items) Fill(combo_.Items());
        if (property == ui::Property::Text || property == ui::Property::Items) SetText(combo_.Text());
    }
    void Command(int code) override {
        if (code == CBN_EDITCHANGE) combo_.UserEdit(TextOfWindow(Hwnd()));
        if (code == CBN_SELCHANGE) combo_.UserSelect(Chosen());
    }

private:
    ui::ComboBox& combo_;
};

class DriveListPeer : public DropDownPeer {
public:
    DriveListPeer(Win32WindowPeer& parent, ui::DriveList& drives) : DropDownPeer(parent, drives), drives_(drives) {}
    WindowClass Class() const override { return {L"COMBOBOX", WS_VSCROLL | CBS_DROPDOWNLIST, 0, kListHeight}; }
    void Update(ui::Property property) override {
        if (property == ui::Property::Items) Fill(drives_.Items());
        if (property == ui::Property::Items || property == ui::Property::ListIndex)
            SendMessageW(Hwnd(), CB_SETCURSEL, drives_.ListIndex(), 0);
    }
    void Command(int code) override {
        // While the list is dropped, the choice is made when it closes.
        if ((code == CBN_SELCHANGE && !SendMessageW(Hwnd(), CB_GETDROPPEDSTATE, 0, 0)) || code == CBN_SELENDOK)
            drives_.UserSelect(Chosen());
    }

private:
    ui::DriveList& drives_;
};

class FolderListPeer : public Win32ControlPeer {
public:
    FolderListPeer(Win32WindowPeer& parent, ui::FolderList& folders)
        : Win32ControlPeer(parent, folders), folders_(folders) {}
    WindowClass Class() const override {
        return {L"LISTBOX", WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                WS_EX_CLIENTEDGE};
    }
    void Update(ui::Property property) override {
        if (property != ui::Property::Items) return;
        SendMessageW(Hwnd(), WM_SETREDRAW, FALSE, 0);
        SendMessageW(Hwnd(), LB_RESETCONTENT, 0, 0);
        for (const auto& entry : folders_.Entries()) {
            const auto index = SendMessageW(Hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
            SendMessageW(Hwnd(), LB_SETITEMDATA, index, MAKELONG(entry.level, entry.open ? 1 : 0));
        }
        SendMessageW(Hwnd(), LB_SETCURSEL, folders_.ListIndex(), 0);
        SendMessageW(Hwnd(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Hwnd(), nullptr, TRUE);
    }
    void Command(int code) override {
        const int index = Highlighted();
        if (code == LBN_SELCHANGE) folders_.UserHighlight(index);
        if (code == LBN_DBLCLK) folders_.UserOpen(index);
    }
    void SyncHighlight() override { folders_.UserHighlight(Highlighted()); }
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    void ApplyLook(const ui::Look& look) override { SystemTheme(look); }
    void Placed() override {
        SendMessageW(Hwnd(), LB_SETITEMHEIGHT, 0, ui::PixelsAt(kFolderRowHeight, Parent().Dpi()));
    }

private:
    int Highlighted() const { return static_cast<int>(SendMessageW(Hwnd(), LB_GETCURSEL, 0, 0)); }
    ui::FolderList& folders_;
};

void FolderListPeer::DrawItem(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1)) return;
    HDC dc = item.hDC;
    const bool selected = item.itemState & ODS_SELECTED;
    Win32Ui& ui = Parent().Ui();
    const bool dark = ui.GetLook().dark;
    if (dark)
        FillRect(dc, &item.rcItem, ui.DarkBrush(selected ? ui::DarkColors::kHighlight : ui::DarkColors::kField));
    else
        FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int level = LOWORD(item.itemData);
    const bool open = HIWORD(item.itemData) != 0;
    const int rowHeight = item.rcItem.bottom - item.rcItem.top;
    const int indent = level * (rowHeight / 2 + 2);
    // A small folder: yellow, with its tab; an open one has its front lifted.
    // It is drawn for a 16 px row, in proportion to the row's height at the
    // window's DPI: drawn at that size, not stretched.
    const auto at = [rowHeight](int pixelsIn16) { return MulDiv(pixelsIn16, rowHeight, 16); };
    const int fx = item.rcItem.left + at(2) + indent, fy = item.rcItem.top + (rowHeight - at(10)) / 2;
    HBRUSH body = CreateSolidBrush(open ? RGB(255, 255, 160) : RGB(255, 220, 80));
    HPEN edge = CreatePen(PS_INSIDEFRAME, std::max(1, at(1)), RGB(128, 96, 0));
    HGDIOBJ oldBrush = SelectObject(dc, body), oldPen = SelectObject(dc, edge);
    Rectangle(dc, fx, fy + at(2), fx + at(14), fy + at(11));
    Rectangle(dc, fx, fy, fx + at(6), fy + at(3));
    if (open) {
        MoveToEx(dc, fx + at(1), fy + at(10), nullptr);
        LineTo(dc, fx + at(4), fy + at(5));
        LineTo(dc, fx + at(15), fy + at(5));
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(body);
    DeleteObject(edge);
    wchar_t text[MAX_PATH * 2] = L"";
    if (SendMessageW(Hwnd(), LB_GETTEXTLEN, item.itemID, 0) < MAX_PATH * 2)
        SendMessageW(Hwnd(), LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
    RECT r = item.rcItem;
    r.left = fx + at(18);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, dark ? ui::DarkColors::kText : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

// The system's hotkey control. It numbers its modifiers in a way of its own
// (HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4) and marks the keys of
// the extended block (HOTKEYF_EXT), which it needs to name them: Home, not
// "Num 7".
class HotkeyBoxPeer : public Win32ControlPeer {
public:
    HotkeyBoxPeer(Win32WindowPeer& parent, ui::HotkeyBox& box) : Win32ControlPeer(parent, box), box_(box) {}
    WindowClass Class() const override { return {HOTKEY_CLASSW, 0, WS_EX_CLIENTEDGE}; }
    void Update(ui::Property property) override {
        if (property != ui::Property::Value) return;
        const unsigned m = box_.Modifiers();
        WORD flags = (m & MOD_SHIFT ? HOTKEYF_SHIFT : 0) | (m & MOD_CONTROL ? HOTKEYF_CONTROL : 0) |
                     (m & MOD_ALT ? HOTKEYF_ALT : 0);
        if (IsExtended(box_.Key())) flags |= HOTKEYF_EXT;
        SendMessageW(Hwnd(), HKM_SETHOTKEY, MAKEWORD(box_.Key(), flags), 0);
    }
    void Command(int code) override {
        if (code != EN_CHANGE) return;
        const WORD value = LOWORD(SendMessageW(Hwnd(), HKM_GETHOTKEY, 0, 0));
        const BYTE flags = HIBYTE(value);
        box_.UserSetKey((flags & HOTKEYF_SHIFT ? MOD_SHIFT : 0) | (flags & HOTKEYF_CONTROL ? MOD_CONTROL : 0) |
                            (flags & HOTKEYF_ALT ? MOD_ALT : 0),
                        LOBYTE(value));
    }

private:
    static bool IsExtended(unsigned key) {
        return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE;
    }
    ui::HotkeyBox& box_;
};

// The one place that knows which peer serves which class of control.
class PeerFactory : public ui::ControlVisitor {
public:
    explicit PeerFactory(Win32WindowPeer& parent) : parent_(parent) {}
    void Visit(ui::Label& control) override { Make<LabelPeer>(control); }
    void Visit(ui::CommandButton& control) override { Make<CommandButtonPeer>(control); }
    void Visit(ui::OptionButton& control) override { Make<OptionButtonPeer>(control); }
    void Visit(ui::CheckBox& control) override { Make<CheckBoxPeer>(control); }
    void Visit(ui::ComboBox& control) override { Make<ComboBoxPeer>(control); }
    void Visit(ui::DriveList& control) override { Make<DriveListPeer>(control); }
    void Visit(ui::FolderList& control) override { Make<FolderListPeer>(control); }
    void Visit(ui::ListBox& control) override { Make<ListBoxPeer>(control); }
    void Visit(ui::PictureBox& control) override { Make<PictureBoxPeer>(control); }
    void Visit(ui::HotkeyBox& control) override { Make<HotkeyBoxPeer>(control); }
    std::unique_ptr<Win32ControlPeer> Take() { return std::move(peer_); }

private:
    template <class Peer, class Model>
    void Make(Model& control) {
        peer_ = std::make_unique<Peer>(parent_, control);
        peer_->Create();
    }
    Win32WindowPeer& parent_;
    std::unique_ptr<Win32ControlPeer> peer_;
};

}  // namespace

// ---- the toolkit ---------------------------------------------------------------

namespace {

// The process of the desktop window, to wait for. Under Wine it is the
// desktop process (explorer.exe /desktop), whose end takes the desktop
// along with every window on it, sending none of them WM_DESTROY: the
// program would run on with nothing on the screen, holding its
// single-instance lock. On Windows it is the system's own, which a program
// cannot open (none is waited for then) and which does not end while the
// session lasts.
HANDLE OpenDesktopProcess() {
    DWORD owner = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &owner);
    if (!owner || owner == GetCurrentProcessId()) return nullptr;
    return OpenProcess(SYNCHRONIZE, FALSE, owner);
}

}  // namespace

Win32Ui::Win32Ui(HINSTANCE instance) : instance_(instance) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (dpi > 0) dpi_ = dpi;
    // Opened before any window is made, so that a desktop that goes during
    // the start-up is noticed too.
    desktopProcess_ = OpenDesktopProcess();

    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");

    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = &Win32WindowPeer::Proc;
    cls.cbWndExtra = DLGWINDOWEXTRA;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = kWindowClass;
    RegisterClassExW(&cls);
}

Win32Ui::~Win32Ui() {
    if (desktopProcess_) CloseHandle(desktopProcess_);
    for (auto& [key, font] : fonts_) DeleteObject(font);
    for (auto& [color, brush] : brushes_) DeleteObject(brush);
}

HBRUSH Win32Ui::DarkBrush(COLORREF color) {
    HBRUSH& brush = brushes_[color];
    if (!brush) brush = CreateSolidBrush(color);
    return brush;
}

void Win32Ui::SetLook(const ui::Look& look) {
    if (look == GetLook()) return;
    ui::Backend::SetLook(look);
    for (ui::Window* window : Windows())
        if (auto* peer = reinterpret_cast<Win32WindowPeer*>(GetWindowLongPtrW(ToHwnd(window->hWnd()), GWLP_USERDATA)))
            peer->ApplyLook();
}

HFONT Win32Ui::Font(const ui::FontStyle& wanted, int dpi) {
    if (dpi <= 0) dpi = dpi_;
    // The system's own font at the screen's DPI is its stock object; at
    // another DPI it is made anew in the stock font's face.
    if (wanted.face.empty() && dpi == dpi_) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const auto key = std::make_tuple(wanted.face, static_cast<int>(std::lround(wanted.points * 100)), wanted.weight,
                                     wanted.underline, dpi);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::wstring face = wanted.face;
    int height = -static_cast<int>(std::lround(wanted.points * dpi / 72.0));
    if (face.empty()) {
        // As the system scales its own font: its height at the screen's DPI
        // in proportion.
        LOGFONTW stock{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
        face = stock.lfFaceName;
        if (stock.lfHeight) height = MulDiv(stock.lfHeight, dpi, dpi_);
    }
    HFONT font = CreateFontW(height, 0, 0, 0, wanted.weight, FALSE, wanted.underline, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             face.c_str());
    fonts_[key] = font;
    return font;
}

std::unique_ptr<ui::WindowPeer> Win32Ui::CreateWindowPeer(ui::Window& window) {
    return std::make_unique<Win32WindowPeer>(*this, window);
}

std::unique_ptr<ui::ControlPeer> Win32Ui::CreateControlPeer(ui::Control& control, ui::WindowPeer& parent) {
    PeerFactory factory(static_cast<Win32WindowPeer&>(parent));
    control.Accept(factory);
    return factory.Take();
}

void Win32Ui::MessageBox(ui::Window* owner, const std::wstring& text, const std::wstring& caption, unsigned style) {
    HWND hwnd = owner && owner->IsLoaded() ? ToHwnd(owner->hWnd()) : nullptr;
    MessageBoxW(hwnd, text.c_str(), caption.c_str(), style);
}

namespace {

// Builds a real menu from the model's entries: hidden items are left out,
// greyed items are disabled, each command carries its entry's number.
void BuildMenu(HMENU target, const std::vector<ui::MenuEntry>& entries, std::size_t& at,
               std::vector<ui::MenuItem*>& commands) {
    while (at < entries.size()) {
        const ui::MenuEntry& entry = entries[at++];
        if (entry.kind == ui::MenuEntry::Kind::SubmenuEnd) return;
        if (entry.kind == ui::MenuEntry::Kind::Separator) {
            AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT state = entry.item->Enabled() ? MF_ENABLED : MF_GRAYED;
        if (entry.kind == ui::MenuEntry::Kind::SubmenuBegin) {
            HMENU sub = CreatePopupMenu();
            BuildMenu(sub, entries, at, commands);
            AppendMenuW(target, MF_POPUP | state, reinterpret_cast<UINT_PTR>(sub), entry.item->Caption().c_str());
            continue;
        }
        commands.push_back(entry.item);
        AppendMenuW(target, MF_STRING | state, entry.command, entry.item->Caption().c_str());
        if (entry.isDefault) SetMenuDefaultItem(target, entry.command, FALSE);
    }
}

}  // namespace

ui::MenuItem* Win32Ui::PopupMenu(ui::Window& owner, ui::MenuItem& menu, ui::MenuItem* defaultItem,
                                 const std::optional<ui::ScreenPoint>& where) {
    HMENU popup = CreatePopupMenu();
    std::vector<ui::MenuItem*> commands;
    const std::vector<ui::MenuEntry> entries = ui::MenuEntries(menu, defaultItem);
    std::size_t next = 0;
    BuildMenu(popup, entries, next, commands);
    POINT at;
    if (where) {
        at = {where->x, where->y};
    } else {
        GetCursorPos(&at);
    }
    HWND hwnd = ToHwnd(owner.hWnd());
    // No alignment flags: the menu opens at the point, its left edge there,
    // and answers the left button. The choice comes back here.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr));
    // Lets the menu close properly when the window was not in the foreground.
    PostMessageW(hwnd, WM_NULL, 0, 0);
    DestroyMenu(popup);
    return chosen >= 1 && chosen <= commands.size() ? commands[chosen - 1] : nullptr;
}

namespace {

// The prompt for a line of text: a dialog made in memory, its controls in
// dialog units: the prompt at the top left, OK and Cancel on the right, the
// input line along the bottom.
struct PromptState {
    const std::wstring* prompt;
    std::wstring answer;
    Win32Ui* ui;
};

constexpr int kPromptText = 100, kPromptEdit = 101;
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18, "dialog templates are packed");

// The prompt's controls in dialog units, in tab order. The input line is
// the first tab stop, so the dialog manager gives it the focus when the
// prompt opens and whenever it is activated again.
struct PromptItem {
    DWORD style;
    short x, y, cx, cy;
    WORD id, cls;
    const wchar_t* text;
};
constexpr PromptItem kPromptItems[] = {
    {SS_LEFT, 7, 7, 170, 48, kPromptText, 0x0082, L""},
    {ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 62, 226, 13, kPromptEdit, 0x0081, L""},
    {BS_DEFPUSHBUTTON | WS_TABSTOP, 186, 7, 48, 14, IDOK, 0x0080, L"OK"},
    {BS_PUSHBUTTON | WS_TABSTOP, 186, 25, 48, 14, IDCANCEL, 0x0080, L"Cancel"},
};
const ui::FontStyle kPromptFont{L"MS Shell Dlg", 8, 400, false};

// The prompt moved to a monitor of another DPI: to the place the system
// suggests, its font made for that DPI and its controls laid out again from
// their dialog units in that font, as the dialog manager lays out a new one.
void MovePromptToDpi(HWND dialog, Win32Ui& ui, int dpi, const RECT& suggested) {
    SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    HFONT font = ui.Font(kPromptFont, dpi);
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE letters{};
    GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    const int unitX = (letters.cx / 26 + 1) / 2, unitY = metrics.tmHeight;
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const PromptItem& item : kPromptItems) {
        HWND control = GetDlgItem(dialog, item.id);
        SetWindowPos(control, nullptr, MulDiv(item.x, unitX, 4), MulDiv(item.y, unitY, 8), MulDiv(item.cx, unitX, 4),
                     MulDiv(item.cy, unitY, 8), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    InvalidateRect(dialog, nullptr, TRUE);
}

INT_PTR CALLBACK PromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            state = reinterpret_cast<PromptState*>(lParam);
            SetDlgItemTextW(dialog, kPromptText, state->prompt->c_str());
            SetDlgItemTextW(dialog, kPromptEdit, state->answer.c_str());
            {
                // The prompt scales itself on WM_DPICHANGED, as the windows
                // do, where the dialog manager of Windows 10 1703 on would.
                using Behavior = BOOL(WINAPI*)(HWND, int, int);
                if (const auto behavior = Lookup<Behavior>(L"user32.dll", "SetDialogDpiChangeBehavior"))
                    behavior(dialog, 1, 1);  // DDC_DISABLE_ALL
            }
            return TRUE;  // the focus goes to the input line
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT: {
            // The dark look's colours, as the toolkit's windows have them.
            if (!state || !state->ui->GetLook().dark) return FALSE;
            const COLORREF ground = message == WM_CTLCOLOREDIT ? ui::DarkColors::kField : ui::DarkColors::kFace;
            SetTextColor(reinterpret_cast<HDC>(wParam), ui::DarkColors::kText);
            SetBkColor(reinterpret_cast<HDC>(wParam), ground);
            return reinterpret_cast<INT_PTR>(state->ui->DarkBrush(ground));
        }
        case kDpiChanged:
            if (state && lParam) MovePromptToDpi(dialog, *state->ui, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                state->answer = TextOfWindow(GetDlgItem(dialog, kPromptEdit));
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

void Append(std::vector<WORD>& t, const std::wstring& text) {
    for (wchar_t c : text) t.push_back(static_cast<WORD>(c));
    t.push_back(0);
}

void AddItem(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls,
             const std::wstring& text) {
    while (t.size() % 2) t.push_back(0);  // DWORD aligned
    DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
    const WORD* raw = reinterpret_cast<const WORD*>(&item);
    t.insert(t.end(), raw, raw + sizeof item / sizeof(WORD));
    t.push_back(0xFFFF);
    t.push_back(cls);
    Append(t, text);
    t.push_back(0);  // no creation data
}

}  // namespace

std::optional<std::wstring> Win32Ui::InputBox(ui::Window* owner, const std::wstring& prompt, const std::wstring& title,
                                              const std::wstring& initial) {
    std::vector<WORD> t;
    DLGTEMPLATE dialog{DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 4, 0, 0, 240, 84};
    const WORD* raw = reinterpret_cast<const WORD*>(&dialog);
    t.insert(t.end(), raw, raw + sizeof dialog / sizeof(WORD));
    t.push_back(0);  // no menu
    t.push_back(0);  // the standard class
    Append(t, title);
    t.push_back(8);
    Append(t, L"MS Shell Dlg");
    for (const PromptItem& item : kPromptItems)
        AddItem(t, item.style, item.x, item.y, item.cx, item.cy, item.id, item.cls, item.text);
    PromptState state{&prompt, initial, this};
    HWND hwnd = owner && owner->IsLoaded() && owner->IsVisible() ? ToHwnd(owner->hWnd()) : nullptr;
    const INT_PTR result = DialogBoxIndirectParamW(instance_, reinterpret_cast<const DLGTEMPLATE*>(t.data()), hwnd,
                                                   &PromptProc, reinterpret_cast<LPARAM>(&state));
    if (result != IDOK) return std::nullopt;
    return state.answer;
}

bool Win32Ui::PreTranslate(MSG& msg) {
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!root) return false;
    wchar_t cls[64] = L"";
    GetClassNameW(root, cls, 64);
    if (wcscmp(cls, kWindowClass) != 0) return false;
    auto* window = reinterpret_cast<Win32WindowPeer*>(GetWindowLongPtrW(root, GWLP_USERDATA));
    if (!window) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        // The key goes to the focused control (or to the one it was posted to).
        Win32ControlPeer* focused = window->ByHwnd(msg.hwnd);
        if (!focused || !focused->WantsEnterItself()) {
            if (focused) focused->SyncHighlight();
            window->Model().PressEnter(focused ? &focused->Model() : nullptr);
            return true;
        }
    }
    return IsDialogMessageW(root, &msg) != FALSE;
}

int Win32Ui::Run() {
    // The messages, and the end of the desktop's process, waited for
    // together: nothing polls. (A modal loop, a message box's or a menu's,
    // waits for messages only: a desktop that goes meanwhile is noticed once
    // it has ended.)
    MSG msg{};
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjectsEx(desktopProcess_ ? 1 : 0, &desktopProcess_, INFINITE,
                                                       QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (desktopProcess_ && (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED)) {
            CloseHandle(desktopProcess_);
            desktopProcess_ = nullptr;
            if (woke == WAIT_OBJECT_0) SystemDesktopGone();
            continue;
        }
        if (woke == WAIT_FAILED) WaitMessage();
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            if (PreTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace pk::win32
