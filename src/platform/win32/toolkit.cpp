// The window toolkit on real windows: the backend's own part (the screen's
// DPI, the fonts, the dark look's brushes, the look applied to the open
// windows), and the helpers its files share. peers.h lists the others.

#include "platform/win32/peers.h"

#include <cmath>

namespace pk::win32 {

namespace {

// Whether the icon resource holds an image of exactly this size: its group's
// directory (GRPICONDIR, a 6-byte head and 14-byte entries whose first two
// bytes are the width and height, 0 standing for 256), read from the image
// in memory.
bool HoldsSize(HINSTANCE instance, const wchar_t* resource, int cx, int cy) {
    HRSRC found = FindResourceW(instance, resource, MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    const auto* dir = found ? static_cast<const BYTE*>(LockResource(LoadResource(instance, found))) : nullptr;
    const DWORD size = found ? SizeofResource(instance, found) : 0;
    if (!dir || size < 6) return false;
    const int count = dir[4] | dir[5] << 8;
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(size); ++i) {
        const BYTE* entry = dir + 6 + 14 * i;
        if ((entry[0] ? entry[0] : 256) == cx && (entry[1] ? entry[1] : 256) == cy) return true;
    }
    return false;
}

}  // namespace

HICON LoadIconAtSize(HINSTANCE instance, const wchar_t* resource, int cx, int cy) {
    // The image drawn for the size, as it is, where there is one; any other
    // size scaled down from a larger one, which stays crisp where LoadImage
    // would scale the nearest one up or down.
    if (HoldsSize(instance, resource, cx, cy))
        if (HICON icon = static_cast<HICON>(LoadImageW(instance, resource, IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR)))
            return icon;
    using ScaleDown = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
    static const auto scaleDown = reinterpret_cast<ScaleDown>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
    HICON icon = nullptr;
    if (scaleDown && SUCCEEDED(scaleDown(instance, resource, cx, cy, &icon)) && icon) return icon;
    return static_cast<HICON>(LoadImageW(instance, resource, IMAGE_ICON, cx, cy, 0));
}

std::wstring TextOfWindow(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(n + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(wcslen(text.c_str()));
    return text;
}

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

// The thread's DPI awareness (GetThreadDpiAwarenessContext, Windows 10 1607
// on, looked up), compared with per-monitor v2's and v1's. Where the calls
// are missing the system has no EnableNonClientDpiScaling either, and the
// windows count as not per monitor here.
ui::DpiOffer DpiOfferOfThisThread() {
    using GetContext = HANDLE(WINAPI*)();
    using Equal = BOOL(WINAPI*)(HANDLE, HANDLE);
    static const auto context = Lookup<GetContext>(L"user32.dll", "GetThreadDpiAwarenessContext");
    static const auto equal = Lookup<Equal>(L"user32.dll", "AreDpiAwarenessContextsEqual");
    if (!context || !equal) return ui::DpiOffer::NotPerMonitor;
    const HANDLE current = context();
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 and _PER_MONITOR_AWARE.
    if (equal(current, reinterpret_cast<HANDLE>(-4))) return ui::DpiOffer::PerMonitorV2;
    if (equal(current, reinterpret_cast<HANDLE>(-3))) return ui::DpiOffer::PerMonitorV1Only;
    return ui::DpiOffer::NotPerMonitor;
}

}  // namespace

Win32Ui::Win32Ui(HINSTANCE instance) : instance_(instance) {
    dpiOffer_ = DpiOfferOfThisThread();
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
    if (measureDc_) DeleteDC(measureDc_);
    for (auto& [key, font] : fonts_) DeleteObject(font);
    for (auto& [color, brush] : brushes_) DeleteObject(brush);
}

HBRUSH Win32Ui::DarkBrush(COLORREF color) {
    HBRUSH& brush = brushes_[color];
    if (!brush) brush = CreateSolidBrush(color);
    return brush;
}

LRESULT Win32Ui::AnswerDarkColors(UINT message, HDC dc, bool link) {
    const bool field = message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLOREDIT;
    const COLORREF ground = field ? ui::DarkColors::kField : ui::DarkColors::kFace;
    SetTextColor(dc, link ? ui::DarkColors::kLink : ui::DarkColors::kText);
    SetBkColor(dc, ground);
    return reinterpret_cast<LRESULT>(DarkBrush(ground));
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

ui::TextSize Win32Ui::MeasureText(const ui::FontStyle& font, int dpi, const std::wstring& text, int wrapWidth) {
    HFONT hfont = Font(font, dpi);
    auto [it, fresh] = measured_.try_emplace({hfont, text, wrapWidth > 0 ? wrapWidth : 0});
    if (!fresh) return it->second;
    if (!measureDc_) measureDc_ = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(measureDc_, hfont);
    RECT r{0, 0, wrapWidth, 0};
    DrawTextW(measureDc_, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK | DT_EXPANDTABS : DT_SINGLELINE));
    SelectObject(measureDc_, old);
    it->second = {r.right - r.left, r.bottom - r.top};
    return it->second;
}

std::unique_ptr<ui::WindowPeer> Win32Ui::CreateWindowPeer(ui::Window& window) {
    return std::make_unique<Win32WindowPeer>(*this, window);
}

}  // namespace pk::win32
