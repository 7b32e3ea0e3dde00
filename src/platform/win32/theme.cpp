// The light and dark themes on real Windows. uxtheme's entry points for the
// menus have no names; each is looked up by its ordinal, and which meaning
// an ordinal has on which build is the caller's to know (theme/).

#include "platform/win32/win32.h"

namespace pk::win32 {

namespace {

FARPROC EntryPoint(const wchar_t* dll, const char* name) {
    HMODULE module = GetModuleHandleW(dll);
    if (!module) module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) module = LoadLibraryW(dll);  // Windows 7 without KB2533623
    return module ? GetProcAddress(module, name) : nullptr;
}

template <class Fn>
Fn Ordinal(int ordinal) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(
        EntryPoint(L"uxtheme.dll", reinterpret_cast<const char*>(static_cast<ULONG_PTR>(ordinal)))));
}

}  // namespace

std::uint32_t Win32Theme::BuildNumber() {
    // GetVersionEx answers what the manifest names at most; RtlGetVersion
    // answers the system's own.
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto get = reinterpret_cast<GetVersion>(reinterpret_cast<void*>(EntryPoint(L"ntdll.dll", "RtlGetVersion")));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!get || get(&info) != 0) return 0;
    return info.dwBuildNumber;
}

bool Win32Theme::HighContrastOn() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

bool Win32Theme::DwmSetWindowAttribute(platform::Handle window, std::uint32_t attribute, std::uint32_t value) {
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    static const auto set =
        reinterpret_cast<SetAttribute>(reinterpret_cast<void*>(EntryPoint(L"dwmapi.dll", "DwmSetWindowAttribute")));
    const BOOL flag = value ? TRUE : FALSE;
    return set && set(ToHwnd(window), attribute, &flag, sizeof flag) == S_OK;
}

bool Win32Theme::SetPreferredAppMode(int mode) {
    using SetMode = int(WINAPI*)(int);
    static const auto set = Ordinal<SetMode>(135);
    if (!set) return false;
    set(mode);
    return true;
}

bool Win32Theme::AllowDarkModeForApp(bool allow) {
    using Allow = BOOL(WINAPI*)(BOOL);
    static const auto set = Ordinal<Allow>(135);
    if (!set) return false;
    set(allow ? TRUE : FALSE);
    return true;
}

bool Win32Theme::FlushMenuThemes() {
    using Flush = void(WINAPI*)();
    static const auto flush = Ordinal<Flush>(136);
    if (!flush) return false;
    flush();
    return true;
}

bool Win32Theme::RefreshImmersiveColorPolicyState() {
    using Refresh = void(WINAPI*)();
    static const auto refresh = Ordinal<Refresh>(104);
    if (!refresh) return false;
    refresh();
    return true;
}

platform::Handle Win32Theme::ActiveWindow() { return FromHandle(GetActiveWindow()); }

void Win32Theme::NcActivate(platform::Handle window, bool active) {
    SendMessageW(ToHwnd(window), WM_NCACTIVATE, active ? TRUE : FALSE, 0);
}

std::uint32_t Win32Theme::WindowColor() { return GetSysColor(COLOR_WINDOW); }

}  // namespace pk::win32
