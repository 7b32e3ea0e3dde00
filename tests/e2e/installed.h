#pragma once
// Setting up pathkite.exe as an installer would, in the test prefix, and
// reading back what it stored.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

// The program under test, as built (a path on drive Z:).
std::wstring BuiltProgram();

// The program's key under HKEY_LOCAL_MACHINE.
extern const wchar_t kProgramKey[];

// Copies the built program into `folder` (made if needed) and records its
// full path in the key's default value, with a terminating NUL, as an
// installer does. Gives the installed program's path.
std::wstring InstallProgram(const std::wstring& folder);
// Removes the key's values and the installed folder's files.
void Uninstall(const std::wstring& folder);

// The program's key removed, with the favourites put there.
void RemoveProgramKey();
// The user's flag that says the icon's balloon, which tells where the
// window went the first time it goes to the tray, was shown: the tests that
// are not about the balloon start with it set, so that no balloon lies over
// the notification area while they click there.
void MarkTrayHintShown();

// The user's own key under HKEY_CURRENT_USER, where the program keeps the
// favourites it saves.
extern const wchar_t kUserKey[];

// A REG_SZ value as text, and one written as Windows documents it (with its
// NUL); by default under the program's key.
std::optional<std::wstring> ReadRegText(HKEY root, const std::wstring& path, const std::wstring& name);
bool WriteRegText(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text);
std::optional<std::wstring> ReadRegText(const std::wstring& name);
bool WriteRegText(const std::wstring& name, const std::wstring& text);

// %APPDATA%\Pathkite, the user's own data folder, and the defaults file in it.
std::wstring UserDataFolder();
std::wstring UserDefaultsFile();
// Removes the user's own key and data folder, as if the program had never saved.
void RemoveUserData();

// A value as the ANSI calls see it: its type and its bytes, all of them.
struct RegBytes {
    DWORD type = 0;
    std::string bytes;
    bool operator==(const RegBytes&) const = default;
};
std::optional<RegBytes> ReadRegBytes(HKEY root, const std::wstring& path, const std::wstring& name);

std::optional<std::string> FileBytes(const std::wstring& path);
bool PutFile(const std::wstring& path, const std::string& bytes);

// The program running: its process, its options window (shown, or hidden
// in the tray) and that window's controls in Z order, once its start-up has
// ended. An empty window when it did not come.
struct Running {
    Proc proc;
    HWND window = nullptr;
    std::vector<HWND> controls;
};
Running StartPathkite(const std::wstring& exe, const std::wstring& workDir = L"");

// The message the program's tray icon reports with, as the shell sends it:
// the icon's id 1 and a pointer message number (WM_LBUTTONUP, ...). Posting
// it skips the shell; where the shell's path matters, use ClickTrayIcon.
constexpr UINT kTrayNotify = WM_APP + 1;
void PostTrayNotify(HWND window, UINT pointerMessage);
// The same in notification version 4, which the program asks for: the event
// (NIN_SELECT for a click, NIN_KEYSELECT, WM_CONTEXTMENU, ...) and the
// icon's id in lParam, the point the event names on the screen in wParam.
void PostTrayNotify4(HWND window, UINT event, int x = 0, int y = 0);
// A real click, by xdotool, on the first icon of Wine's notification area
// ("Wine System Tray"): the left button, or the right one.
bool ClickTrayIcon(bool right);

// The tray menu of a program's options window, opened as a user opens it:
// a real right click on its icon. True once it is open.
bool OpenTrayMenu(HWND window, DWORD pid);
// A window the tray menu opens, as a user opens it: the menu, then its
// item's access key (L'k' for "Keyboard Shortcut", say). Given by its title
// once it is visible; nullptr when it does not come.
HWND OpenFromTrayMenu(HWND window, DWORD pid, wchar_t key, const std::wstring& title);
// Chooses, by keys, the item `down` rows below the first of the tray menu's
// Favorites submenu; true once the menu has closed.
bool ChooseFavorite(HWND window, DWORD pid, int down = 0);
// Brings the options window back from the tray by the menu's Options;
// true once it shows.
bool ShowOptionsFromTray(HWND window, DWORD pid);

// Programs started from now on see the screen at this DPI, as Wine reads it
// from the registry when a program starts.
bool SetDpi(DWORD dpi);
// Programs started from now on draw Microsoft Sans Serif and MS Sans Serif
// in the face the test prefix puts in their place (DejaVu Sans Condensed, of
// their widths: HKCU\Software\Wine\Fonts\Replacements, as
// scripts/wine-session.sh sets it), or, not replaced, in Wine's own
// fallback for them, as a system without a face of those metrics would.
bool SetFontReplacement(bool replaced);

// The captions of a window's labels and buttons that are not whole in their
// controls, each said in a sentence, as the program draws them in its own
// fonts (MeasureCaptions): a label's wrapped within its rectangle, a
// button's on one line inside its edges (4 px a side at 96 DPI), a check
// box's or an option button's on one line after its glyph (13 px at 96 DPI,
// as Windows' theme draws it; Wine's is no wider) and the gap of half a "0"
// that both leave before the text. One sentence, too, when the window's
// captions could not be measured or it has none.
std::vector<std::string> CaptionsCut(const Proc& program, HWND window, int dpi);

// The pop-up menus a process has open.
std::vector<HWND> OpenMenus(DWORD pid);
// Removes a window's tray icon (id 1) as the shell would for a window that
// is gone: a program that is ended from outside leaves its icon behind,
// where it would take the place of the next program's.
void RemoveIconFromOutside(HWND window);
// Whether a window's tray icon (id 1) exists: another process can modify it
// only then. Both ask the shell only while its tray answers (within 2 s);
// false while it does not.
bool IconExists(HWND window);

// A real click of the left button, by xdotool, at the middle of a window.
bool ClickAtMiddle(HWND w);

// A message box of a process, and its text.
HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs = 10000);
std::wstring MessageBoxText(HWND box);
void CloseMessageBox(HWND box);

// ---- Real input on controls ----------------------------------------------

// A real click of the left button, by xdotool, at a point of the screen;
// `clicks` of them in a row make a double click.
bool ClickAt(POINT screen, int clicks = 1);
// The middle of row `index` of a list box (of any process) on the screen;
// false when the row is not in view.
bool ListRowMiddle(HWND list, int index, POINT& screen);
// Opens a combo box's list with a real click on its button, then chooses
// row `index` of the list with a real click, or by keys (the arrows from
// the row the list highlights, then Return); true once the list has closed.
bool ChooseFromDropDown(HWND combo, DWORD pid, int index, bool byKeys = false);

// Wine's window settings for one program, by its file name: with
// `managed` false, Wine leaves the windows of that program, started from
// now on, to no window manager and draws their title bars itself (there is
// no window manager on the tests' display, so a managed window has none).
// Undone when the object goes.
class WineWindowsOfProgram {
public:
    WineWindowsOfProgram(std::wstring exeName, bool managed);
    ~WineWindowsOfProgram();
    WineWindowsOfProgram(const WineWindowsOfProgram&) = delete;
    WineWindowsOfProgram& operator=(const WineWindowsOfProgram&) = delete;

private:
    std::wstring key_;
};

}  // namespace e2e
