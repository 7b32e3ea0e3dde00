// The window peer: a window of the toolkit's own class, laid out at its
// monitor's DPI, and its messages turned into the toolkit's events.

#include "platform/win32/peers.h"

#include <shellapi.h>

namespace pk::win32 {

namespace {

// The window's frame around a client area, at a DPI: AdjustWindowRectExForDpi
// where the system has it (Windows 10 1607), else at the screen's DPI.
void FrameAt(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    using ForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto forDpi = Lookup<ForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!forDpi || !forDpi(&rect, style, FALSE, exStyle, dpi)) AdjustWindowRectEx(&rect, style, FALSE, exStyle);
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

Win32WindowPeer::Win32WindowPeer(Win32Ui& ui, ui::Window& window) : ui_(ui), window_(window), dpi_(ui.Dpi()) {
    ui::TextSize client = window.ClientPixelsAt(dpi_);
    RECT frame{0, 0, client.width, client.height};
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
        client = window.ClientPixelsAt(dpi_);
        frame = {0, 0, client.width, client.height};
        FrameAt(frame, kStyle, kExStyle, static_cast<UINT>(dpi_));
        width = frame.right - frame.left;
        height = frame.bottom - frame.top;
        SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font(window.Font())), FALSE);
    // Run elevated, the program would not hear a lower Explorer announce a
    // new taskbar, and its tray icon would not come back.
    if (ui.TaskbarCreatedMessage()) ChangeWindowMessageFilterEx(hwnd_, ui.TaskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
    if (window.AcceptsFiles()) {
        DragAcceptFiles(hwnd_, TRUE);
        // Run elevated, the window would take no drop from an Explorer at a
        // lower integrity level: the drop and the copy of its data that
        // comes before it (WM_COPYGLOBALDATA) are let through. A drop only
        // opens a folder in the lists.
        constexpr UINT kCopyGlobalData = 0x0049;
        ChangeWindowMessageFilterEx(hwnd_, WM_DROPFILES, MSGFLT_ALLOW, nullptr);
        ChangeWindowMessageFilterEx(hwnd_, kCopyGlobalData, MSGFLT_ALLOW, nullptr);
    }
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
    // of that size or scaled down from a larger one. The large one (the
    // task switcher's) only once the window has been shown: a start that
    // goes to the tray needs none.
    const auto resource = MAKEINTRESOURCEW(window_.IconResource());
    if (bigIcon_) LoadBigIcon();
    HICON small = LoadIconAtSize(ui_.Instance(), resource, MetricAt(SM_CXSMICON, dpi_, ui_.Dpi()),
                                 MetricAt(SM_CYSMICON, dpi_, ui_.Dpi()));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (smallIcon_) DestroyIcon(smallIcon_);
    smallIcon_ = small;
}

void Win32WindowPeer::LoadBigIcon() {
    if (!window_.IconResource()) return;
    HICON big = LoadIconAtSize(ui_.Instance(), MAKEINTRESOURCEW(window_.IconResource()),
                               MetricAt(SM_CXICON, dpi_, ui_.Dpi()), MetricAt(SM_CYICON, dpi_, ui_.Dpi()));
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (bigIcon_) DestroyIcon(bigIcon_);
    bigIcon_ = big;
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
    // A label with a colour of its own shows the dark look's light blue.
    Win32ControlPeer* peer = message == WM_CTLCOLORSTATIC ? ByHwnd(control) : nullptr;
    return ui_.AnswerDarkColors(message, dc, peer && peer->TextColor());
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

void Win32WindowPeer::Relayout() {
    // The client area the layout now has, about the same centre, in the
    // frame the window has at its DPI.
    const ui::TextSize client = window_.ClientPixelsAt(dpi_);
    RECT now, inner;
    GetWindowRect(hwnd_, &now);
    GetClientRect(hwnd_, &inner);
    const int width = now.right - now.left + client.width - inner.right;
    const int height = now.bottom - now.top + client.height - inner.bottom;
    SetWindowPos(hwnd_, nullptr, now.left - (width - (now.right - now.left)) / 2,
                 now.top - (height - (now.bottom - now.top)) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    for (Win32ControlPeer* peer : controls_) peer->Place();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32WindowPeer::Show() {
    if (!bigIcon_) LoadBigIcon();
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

const ui::Control* Win32WindowPeer::FocusedControl() const {
    const Win32ControlPeer* peer = ByHwnd(GetFocus());
    return peer ? &peer->Model() : nullptr;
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
        auto* made = reinterpret_cast<Win32WindowPeer*>(create->lpCreateParams);
        made->hwnd_ = hwnd;
        // Every window of the class is top-level. Wine 8's call is there
        // and does nothing (it fails with ERROR_CALL_NOT_IMPLEMENTED).
        if (ui::AsksNonClientScaling(made->ui_.GetDpiOffer())) {
            using Enable = BOOL(WINAPI*)(HWND);
            static const auto enable = Lookup<Enable>(L"user32.dll", "EnableNonClientDpiScaling");
            if (enable) enable(hwnd);
        }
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
        case WM_DROPFILES: {
            // Items dragged from Explorer. None is taken while a prompt
            // or a message box holds the window disabled.
            const HANDLE drop = reinterpret_cast<HANDLE>(wParam);
            const std::vector<std::wstring> items = IsWindowEnabled(hwnd_) ? DroppedItems(drop) : std::vector<std::wstring>{};
            DragFinish(static_cast<HDROP>(drop));
            if (!items.empty()) window_.SystemFilesDropped(items);
            return 0;
        }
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
            // The user chose other colours, light or dark, or high contrast
            // came or went.
            if ((lParam && wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"ImmersiveColorSet") == 0) ||
                wParam == SPI_SETHIGHCONTRAST)
                ui_.SystemColorSetChanged();
            // The screen-reader flag changed: a reader started, as readers
            // set it when they do (or one stopped, when naming costs only
            // the libraries' memory). The change itself is taken, not the
            // flag read back, as Wine keeps each process's first reading.
            if (wParam == SPI_SETSCREENREADER) window_.SystemAccessibilityWanted();
            return DefDlgProcW(hwnd_, message, wParam, lParam);
        case WM_GETOBJECT:
            // A client asks for the window's own object, as screen readers
            // and UI Automation do before they look at its controls (for the
            // window that comes to the front, or walking down from the
            // desktop): the controls are named before it reaches them. The
            // object itself is the system's, as for any window.
            window_.SystemAccessibilityWanted();
            return DefDlgProcW(hwnd_, message, wParam, lParam);
        case WM_SYSCOLORCHANGE:
            // The system's colours changed (a contrast theme among them):
            // the common controls hear it only from their parent.
            for (Win32ControlPeer* peer : controls_) SendMessageW(peer->Hwnd(), message, wParam, lParam);
            ui_.SystemColorSetChanged();
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == NM_CUSTOMDRAW)
                if (Win32ControlPeer* peer = ById(static_cast<int>(header->idFrom)))
                    return peer->CustomDraw(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
            return DefDlgProcW(hwnd_, message, wParam, lParam);
        }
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
        case WM_TIMER:
            if (wParam == kIdleTimer) {
                KillTimer(hwnd_, kIdleTimer);
                window_.SystemIdle();
                return 0;
            }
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
        case ui::kTrayNotifyMessage: {
            // The event is lParam's low word. In notification version 4 the
            // high word is the icon's id and wParam the point the event names
            // on the screen (where the menu key's menu opens); before it,
            // wParam is the icon's id.
            //
            // The message's own time: a posted one's is GetMessageTime, but a
            // shell may send it from its thread instead (Wine's tray does,
            // with SendNotifyMessage), and GetMessageTime then still answers
            // the time of the last message this thread took from its queue,
            // which can be seconds old. A sent one's time is its arrival.
            const bool sent = InSendMessageEx(nullptr) != ISMEX_NOSEND;
            const DWORD time = sent ? GetTickCount() : static_cast<DWORD>(GetMessageTime());
            window_.SystemTrayNotify(LOWORD(lParam), static_cast<short>(LOWORD(wParam)),
                                     static_cast<short>(HIWORD(wParam)), time);
            return 0;
        }
        default:
            if (message == ui_.TaskbarCreatedMessage() && message != 0) {
                window_.SystemTaskbarCreated();
                return 0;
            }
            return DefDlgProcW(hwnd_, message, wParam, lParam);
    }
}

}  // namespace pk::win32
