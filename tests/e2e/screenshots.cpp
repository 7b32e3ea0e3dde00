// Takes the screenshots in docs/ of the real program under Wine: the options
// window, the tray menu, Edit Favorites, Keyboard Shortcut and About. Run by scripts/screenshots.sh.

#include <cstdio>
#include <string>

#include "harness.h"
#include "installed.h"

using namespace e2e;

namespace {

std::wstring g_out;  // the Unix folder the pictures go to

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
        std::printf("usage: screenshots <unix folder for the pictures>\n");
        return 2;
    }
    g_out = argv[1];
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
    failed += !Shoot(window, L"options-window.png");

    // The tray menu, opened as a right click on the icon opens it (in
    // notification version 4), with its Favorites. Keys by SendInput reach
    // a menu that no real click opened, which keys by xdotool do not.
    PostTrayNotify4(window, WM_CONTEXTMENU, 700, 300);
    if (WaitUntil([&] { return OpenMenus(program.pid).size() == 1; })) {
        SendKeys({VK_UP});
        SendKeys({VK_RIGHT});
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
                               std::to_wstring(top) + L" +repage " + ShellQuote(g_out + L"/tray-menu.png") +
                               L" && rm -f " + ShellQuote(full));
        std::printf("tray-menu.png: %s\n", rc == 0 ? "saved" : "failed");
        failed += rc != 0;
        SendKeys({VK_ESCAPE});
        SendKeys({VK_ESCAPE});
        WaitUntil([&] { return OpenMenus(program.pid).empty(); });
    } else {
        ++failed;
    }

    // Edit Favorites.
    Click(ChildrenInZOrder(window)[14]);
    HWND edit = WaitForTopWindow(L"Edit Favorites", program.pid);
    if (edit && WaitUntil([&] { return IsVisible(edit); })) {
        WaitForInputIdle(program.handle, 5000);
        failed += !Shoot(edit, L"edit-favorites.png");
        PostMessageW(edit, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindow(edit); });
    } else {
        ++failed;
    }

    // Keyboard Shortcut, from the tray menu.
    PostTrayNotify4(window, WM_CONTEXTMENU, 700, 300);
    WaitUntil([&] { return OpenMenus(program.pid).size() == 1; });
    SendKeys({'K'});
    HWND shortcut = WaitForTopWindow(L"Keyboard Shortcut", program.pid);
    if (shortcut && WaitUntil([&] { return IsVisible(shortcut); })) {
        WaitForInputIdle(program.handle, 5000);
        for (HWND control : ChildrenInZOrder(shortcut)) WaitDrawn(control);
        failed += !Shoot(shortcut, L"keyboard-shortcut.png");
        PostMessageW(shortcut, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindow(shortcut); });
    } else {
        ++failed;
    }

    // About, from the tray menu.
    PostTrayNotify4(window, WM_CONTEXTMENU, 700, 300);
    WaitUntil([&] { return OpenMenus(program.pid).size() == 1; });
    SendKeys({'A'});
    HWND about = WaitForTopWindow(L"Pathkite", program.pid);
    if (about && WaitUntil([&] { return IsVisible(about); })) {
        WaitForInputIdle(program.handle, 5000);
        failed += !Shoot(about, L"about.png");
    } else {
        ++failed;
    }

    Kill(program);
    KillNewProcesses(before);
    Uninstall(folder);
    return failed ? 1 : 0;
}
