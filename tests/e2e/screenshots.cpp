// Takes the screenshots in docs/ of the real program under Wine: the options
// window, the tray menu, Edit Favorites, the name prompt (as "Rename..."
// opens it), Keyboard Shortcut and About; with
// "dark" after the folder, the same in the apps' dark theme (the prefix
// reporting Windows 10, the apps' choice dark), named "...-dark.png", all but
// the menu. Run by scripts/screenshots.sh.

#include <cstdio>
#include <string>

#include "harness.h"
#include "installed.h"

using namespace e2e;

namespace {

std::wstring g_out;     // the Unix folder the pictures go to
std::wstring g_suffix;  // "-dark" for the dark theme's pictures

std::wstring Named(const wchar_t* name) { return name + g_suffix + L".png"; }

// Saves the part of the screen a window covers, with a margin.
bool Shoot(HWND window, const std::wstring& name, int margin = 0) {
    RECT r;
    GetWindowRect(window, &r);
    const std::wstring full = g_out + L"/screen.png";
    if (!Screenshot(full)) return false;
    const std::wstring geometry = std::to_wstring(r.right - r.left + 2 * margin) + L"x" +
                                  std::to_wstring(r.bottom - r.top + 2 * margin) + L"+" +
                                  std::to_wstring(r.left - margin) + L"+" + std::to_wstring(r.top - margin);
    const int rc = RunUnix(L"convert " + ShellQuote(full) + L" -crop " + geometry + L" +repage " +
                           ShellQuote(g_out + L"/" + name) + L" && rm -f " + ShellQuote(full));
    std::printf("%ls: %s\n", name.c_str(), rc == 0 ? "saved" : "failed");
    return rc == 0;
}

// Waits until the control has been drawn on the screen: until the face
// just inside its top left corner is no longer the black of an X window
// that nothing has painted yet.
void WaitDrawn(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    const std::wstring at = L"1x1+" + std::to_wstring(r.left + 4) + L"+" + std::to_wstring(r.top + 4);
    WaitUntil([&] {
        std::string rgb;
        return RunUnix(L"import -window root png:- | convert png:- -crop " + at + L" -depth 8 rgb:-", 10000, &rgb) ==
                   0 &&
               rgb.size() == 3 && rgb != std::string(3, '\0');
    }, 20000);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::printf("usage: screenshots <unix folder for the pictures> [dark]\n");
        return 2;
    }
    g_out = argv[1];
    if (argc > 2 && std::wstring(argv[2]) == L"dark") {
        g_suffix = L"-dark";
        Proc winecfg = Start(L"C:\\windows\\system32\\winecfg.exe", L"", L"-v win10");
        if (!winecfg.pid || !WaitExit(winecfg, 30000)) {
            std::printf("the prefix could not be set to Windows 10\n");
            return 1;
        }
        HKEY key = nullptr;
        const DWORD dark = 0;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                            0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS ||
            RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dark),
                           sizeof dark) != ERROR_SUCCESS) {
            std::printf("the dark theme could not be chosen\n");
            return 1;
        }
        RegCloseKey(key);
    }
    const std::wstring folder = L"C:\\pathkite";
    const auto before = ProcessIds();
    Uninstall(folder);
    const std::wstring exe = InstallProgram(folder);
    // Defaults to restore, and every favourite slot used, so that the
    // start-up leaves the window shown with a full Favorites menu.
    PutFile(folder + L"\\pathkite.dat", "\"C:\\windows\\system32\",1,0,#TRUE#,#FALSE#,\"3\"\r\n");
    const wchar_t* names[] = {L"Projects", L"Downloads", L"System", L"Fonts", L"Home",
                              L"Temp",     L"Drive C",   L"Windows", L"Help", L"Media"};
    for (int n = 0; n < 10; ++n) {
        const std::wstring d(1, static_cast<wchar_t>(L'0' + n));
        WriteRegText(L" " + d + L"name", names[n]);
        WriteRegText(L" " + d + L"path", L"C:\\windows");
        WriteRegText(L" " + d + L"dat", L"1");
        WriteRegText(L" " + d + L"new", L"True");
        WriteRegText(L" " + d + L"state", L"Explore");
    }
    Proc program = Start(exe, folder);
    HWND window = WaitForTopWindow(L"Pathkite Options", program.pid, 20000);
    int failed = 0;
    if (!window || !WaitUntil([&] { return IsVisible(window); })) {
        std::printf("the options window did not open\n");
        return 1;
    }
    WaitForInputIdle(program.handle, 10000);
    for (HWND control : ChildrenInZOrder(window)) WaitDrawn(control);
    failed += !Shoot(window, Named(L"options-window"));

    // The tray menu, opened as a right click on the icon opens it, with its
    // Favorites. Not in the dark theme: Wine's uxtheme has no entry point
    // for a dark menu, and its picture would show the light one.
    SetCursorPos(700, 300);
    if (g_suffix.empty()) {
        // A real right click on the icon: the program takes notification
        // version 4, where a posted button release opens nothing.
        if (OpenTrayMenu(window, program.pid)) {
            Xdotool(L"key Up");
            Xdotool(L"key Right");
            WaitUntil([&] { return OpenMenus(program.pid).size() == 2; });
            Sleep(300);  // let the submenu draw
            RECT a, b;
            const auto menus = OpenMenus(program.pid);
            GetWindowRect(menus[0], &a);
            GetWindowRect(menus.back(), &b);
            const std::wstring full = g_out + L"/screen.png";
            Screenshot(full);
            const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
            const int right = std::max(a.right, b.right), bottom = std::max(a.bottom, b.bottom);
            const int rc = RunUnix(L"convert " + ShellQuote(full) + L" -crop " + std::to_wstring(right - left) + L"x" +
                                   std::to_wstring(bottom - top) + L"+" + std::to_wstring(left) + L"+" +
                                   std::to_wstring(top) + L" +repage " + ShellQuote(g_out + L"/" + Named(L"tray-menu")) +
                                   L" && rm -f " + ShellQuote(full));
            std::printf("%ls: %s\n", Named(L"tray-menu").c_str(), rc == 0 ? "saved" : "failed");
            failed += rc != 0;
            Xdotool(L"key Escape Escape");
            WaitUntil([&] { return OpenMenus(program.pid).empty(); });
        } else {
            ++failed;
        }
    }

    // Edit Favorites.
    Click(ChildrenInZOrder(window)[14]);
    HWND edit = WaitForTopWindow(L"Edit Favorites", program.pid);
    if (edit && WaitUntil([&] { return IsVisible(edit); })) {
        WaitForInputIdle(program.handle, 5000);
        failed += !Shoot(edit, Named(L"edit-favorites"));
        // The name prompt, as "Rename..." opens it on the first favourite.
        const auto rows = ChildrenInZOrder(edit);
        SendMessageW(rows[0], LB_SETCURSEL, 0, 0);
        SendMessageW(edit, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(rows[0]), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(rows[0]));
        Click(rows[3]);
        HWND prompt = WaitForTopWindow(L"Rename Favorite", program.pid);
        if (prompt && WaitUntil([&] { return IsVisible(prompt); })) {
            WaitForInputIdle(program.handle, 5000);
            for (HWND control : ChildrenInZOrder(prompt)) WaitDrawn(control);
            failed += !Shoot(prompt, Named(L"name-prompt"));
            PostMessageW(prompt, WM_COMMAND, IDCANCEL, 0);
            WaitUntil([&] { return !IsWindow(prompt); });
        } else {
            ++failed;
        }
        PostMessageW(edit, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindow(edit); });
    } else {
        ++failed;
    }

    // Keyboard Shortcut, from the tray menu.
    OpenTrayMenu(window, program.pid);
    Xdotool(L"key k");
    HWND shortcut = WaitForTopWindow(L"Keyboard Shortcut", program.pid);
    if (shortcut && WaitUntil([&] { return IsVisible(shortcut); })) {
        WaitForInputIdle(program.handle, 5000);
        for (HWND control : ChildrenInZOrder(shortcut)) WaitDrawn(control);
        failed += !Shoot(shortcut, Named(L"keyboard-shortcut"));
        PostMessageW(shortcut, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindow(shortcut); });
    } else {
        ++failed;
    }

    // About, from the tray menu.
    OpenTrayMenu(window, program.pid);
    Xdotool(L"key a");
    HWND about = WaitForTopWindow(L"Pathkite", program.pid);
    if (about && WaitUntil([&] { return IsVisible(about); })) {
        WaitForInputIdle(program.handle, 5000);
        failed += !Shoot(about, Named(L"about"));
    } else {
        ++failed;
    }

    Kill(program);
    KillNewProcesses(before);
    Uninstall(folder);
    return failed ? 1 : 0;
}
