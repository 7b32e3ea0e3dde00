// Takes the screenshots in docs/ of the real program under Wine: the options
// window, the tray menu, Edit Favorites, the name prompt (as "Rename..."
// opens it), Keyboard Shortcut and About; with
// "dark" after the folder, the same in the apps' dark theme (the prefix
// reporting Windows 10, the apps' choice dark), named "...-dark.png", all but
// the menu. Each window is taken whole, its title bar and frame included, by
// its window rectangle: the session's windows are unmanaged, so Wine draws
// their frames itself, as Windows does, where a window manager would draw
// its own around them. The menu and its Favorites submenu are taken on a
// transparent ground. Run by scripts/screenshots.sh.

#include <cstdio>
#include <cwctype>
#include <string>

#include "harness.h"
#include "installed.h"

using namespace e2e;

namespace {

std::wstring g_out;     // the Unix folder the pictures go to
std::wstring g_suffix;  // "-dark" for the dark theme's pictures

std::wstring Named(const wchar_t* name) { return name + g_suffix + L".png"; }

// The colour of one pixel of the screen as 3 bytes (red, green, blue), or
// nothing when it cannot be read.
std::string PixelAt(int x, int y) {
    std::string rgb;
    const std::wstring at = L"1x1+" + std::to_wstring(x) + L"+" + std::to_wstring(y);
    if (RunUnix(L"import -window root png:- | convert png:- -crop " + at + L" -depth 8 rgb:-", 10000, &rgb) != 0 ||
        rgb.size() != 3)
        return {};
    return rgb;
}

// Waits until the control has been drawn on the screen: until the face
// just inside its top left corner is no longer the black of an X window
// that nothing has painted yet.
void WaitDrawn(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    WaitUntil([&] {
        const std::string rgb = PixelAt(r.left + 4, r.top + 4);
        return !rgb.empty() && rgb != std::string(3, '\0');
    }, 20000);
}

// Waits until the window's title bar shows it active: Wine paints the
// caption of a window that has just been activated a moment later. Its
// first pixel, inside the frame, left of the icon, is the active caption's
// colour (where the caption's gradient starts).
void WaitActiveCaption(HWND window) {
    WINDOWINFO info{};
    info.cbSize = sizeof info;
    if (!GetWindowInfo(window, &info)) return;
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    const std::string want{static_cast<char>(GetRValue(active)), static_cast<char>(GetGValue(active)),
                           static_cast<char>(GetBValue(active))};
    const int x = info.rcWindow.left + static_cast<int>(info.cxWindowBorders);
    const int y = info.rcWindow.top + static_cast<int>(info.cyWindowBorders);
    if (!WaitUntil([&] { return PixelAt(x, y) == want; }, 5000))
        std::printf("the title bar of a window did not show it active\n");
}

// ImageMagick's geometry of a rectangle of the screen.
std::wstring Geometry(const RECT& r) {
    return std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) + L"+" +
           std::to_wstring(r.left) + L"+" + std::to_wstring(r.top);
}

// Saves the parts of the screen that the windows cover, on a transparent
// ground as large as their bounding rectangle: nothing else of the screen
// shows. One window is its window rectangle exactly.
bool Shoot(const std::vector<HWND>& windows, const std::wstring& name) {
    std::vector<RECT> rects;
    RECT all{};
    for (HWND w : windows) {
        RECT r;
        if (!GetWindowRect(w, &r)) {
            std::printf("%ls: failed (no window)\n", name.c_str());
            return false;
        }
        rects.push_back(r);
        UnionRect(&all, &all, &r);
    }
    const std::wstring full = g_out + L"/screen.png";
    if (!Screenshot(full)) return false;
    std::wstring command = L"convert -size " + std::to_wstring(all.right - all.left) + L"x" +
                           std::to_wstring(all.bottom - all.top) + L" xc:none";
    for (const RECT& r : rects)
        command += L" \\( " + ShellQuote(full) + L" -crop " + Geometry(r) + L" +repage \\) -geometry +" +
                   std::to_wstring(r.left - all.left) + L"+" + std::to_wstring(r.top - all.top) + L" -composite";
    const int rc = RunUnix(command + L" " + ShellQuote(g_out + L"/" + name) + L" && rm -f " + ShellQuote(full));
    std::printf("%ls: %s\n", name.c_str(), rc == 0 ? "saved" : "failed");
    return rc == 0;
}

bool Shoot(HWND window, const std::wstring& name) {
    WaitActiveCaption(window);
    return Shoot(std::vector<HWND>{window}, name);
}

// Chooses an item of the tray menu by its access key and waits for the
// window it opens. Under Wine, with the session's unmanaged windows, a
// menu was seen to miss every key that X delivered (the menu opened after
// Edit Favorites had closed, and now and then the first one): then the key
// is posted to the menu's window, as the e2e tests do.
HWND FromTrayMenu(HWND window, DWORD pid, wchar_t key, const std::wstring& title) {
    if (!OpenTrayMenu(window, pid)) return nullptr;
    for (int tries = 0; tries < 6; ++tries) {
        if (tries < 2) {
            Xdotool(std::wstring(L"key ") + key);
        } else {
            const auto menus = OpenMenus(pid);
            if (!menus.empty()) PostKey(menus[0], static_cast<UINT>(towupper(key)));
        }
        if (WaitUntil([&] { return OpenMenus(pid).empty(); }, 1000)) break;
    }
    HWND opened = WaitForTopWindow(title, pid);
    return opened && WaitUntil([&] { return IsVisible(opened); }) ? opened : nullptr;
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
            // End chooses the last item, Favorites, whatever is chosen;
            // Right opens it. Keys X delivers can miss the menu (see
            // FromTrayMenu): then they are posted to it.
            for (int tries = 0; tries < 4 && OpenMenus(program.pid).size() == 1; ++tries) {
                if (tries < 2) {
                    Xdotool(L"key End Right");
                } else {
                    PostKey(OpenMenus(program.pid)[0], VK_END);
                    PostKey(OpenMenus(program.pid)[0], VK_RIGHT);
                }
                WaitUntil([&] { return OpenMenus(program.pid).size() == 2; }, 1000);
            }
            Sleep(300);  // let the submenu draw
            failed += !Shoot(OpenMenus(program.pid), Named(L"tray-menu"));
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
        for (HWND control : ChildrenInZOrder(edit)) WaitDrawn(control);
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
    if (HWND shortcut = FromTrayMenu(window, program.pid, L'k', L"Keyboard Shortcut")) {
        WaitForInputIdle(program.handle, 5000);
        for (HWND control : ChildrenInZOrder(shortcut)) WaitDrawn(control);
        failed += !Shoot(shortcut, Named(L"keyboard-shortcut"));
        PostMessageW(shortcut, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindow(shortcut); });
    } else {
        ++failed;
    }

    // About, from the tray menu.
    if (HWND about = FromTrayMenu(window, program.pid, L'a', L"Pathkite")) {
        WaitForInputIdle(program.handle, 5000);
        for (HWND control : ChildrenInZOrder(about)) WaitDrawn(control);
        failed += !Shoot(about, Named(L"about"));
    } else {
        ++failed;
    }

    Kill(program);
    KillNewProcesses(before);
    Uninstall(folder);
    return failed ? 1 : 0;
}
