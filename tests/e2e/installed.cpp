#include "installed.h"

#include <shellapi.h>
#include <shlobj.h>

#include <vector>

namespace e2e {

const wchar_t kProgramKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\pathkite.exe";
const wchar_t kUserKey[] = L"Software\\Pathkite";

std::wstring BuiltProgram() {
    const wchar_t* path = _wgetenv(L"PATHKITE_EXE");
    return path ? path : L"pathkite.exe";
}

std::wstring InstallProgram(const std::wstring& folder) {
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring target = folder + L"\\pathkite.exe";
    CopyFileW(BuiltProgram().c_str(), target.c_str(), FALSE);
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProgramKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(target.c_str()),
                       static_cast<DWORD>((target.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    return target;
}

void Uninstall(const std::wstring& folder) {
    RemoveProgramKey();
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring path = folder + L"\\" + found.cFileName;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

void RemoveProgramKey() { RegDeleteKeyW(HKEY_LOCAL_MACHINE, kProgramKey); }

void MarkTrayHintShown() { WriteRegText(HKEY_CURRENT_USER, kUserKey, L"TrayHintShown", L"1"); }

bool ClickAtMiddle(HWND w) {
    RECT r;
    if (!GetWindowRect(w, &r)) return false;
    return Xdotool(L"mousemove " + std::to_wstring((r.left + r.right) / 2) + L" " +
                   std::to_wstring((r.top + r.bottom) / 2) + L" click 1");
}

std::optional<std::wstring> ReadRegText(HKEY root, const std::wstring& path, const std::wstring& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    std::optional<std::wstring> text;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
            ERROR_SUCCESS)
            text = std::wstring(buffer.data(), wcsnlen(buffer.data(), size / sizeof(wchar_t)));
    }
    RegCloseKey(key);
    return text;
}

bool WriteRegText(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

std::optional<std::wstring> ReadRegText(const std::wstring& name) {
    return ReadRegText(HKEY_LOCAL_MACHINE, kProgramKey, name);
}

bool WriteRegText(const std::wstring& name, const std::wstring& text) {
    return WriteRegText(HKEY_LOCAL_MACHINE, kProgramKey, name, text);
}

std::wstring UserDataFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return L"";
    return std::wstring(path) + L"\\Pathkite";
}

std::wstring UserDefaultsFile() { return UserDataFolder() + L"\\pathkite.dat"; }

void RemoveUserData() {
    RegDeleteKeyW(HKEY_CURRENT_USER, kUserKey);
    const std::wstring folder = UserDataFolder();
    for (const wchar_t* name : {L"\\pathkite.dat", L"\\pathkite.dat.new"}) {
        SetFileAttributesW((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW((folder + name).c_str());
    }
    RemoveDirectoryW(folder.c_str());
}

std::optional<RegBytes> ReadRegBytes(HKEY root, const std::wstring& path, const std::wstring& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    std::string ansiName(name.size(), '\0');
    for (std::size_t i = 0; i < name.size(); ++i) ansiName[i] = static_cast<char>(name[i]);
    std::optional<RegBytes> value;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, ansiName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::string bytes(size, '\0');
        if (RegQueryValueExA(key, ansiName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) ==
            ERROR_SUCCESS) {
            bytes.resize(size);
            value = RegBytes{type, bytes};
        }
    }
    RegCloseKey(key);
    return value;
}

std::optional<std::string> FileBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got) bytes.append(block, got);
    CloseHandle(file);
    return bytes;
}

bool PutFile(const std::wstring& path, const std::string& bytes) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

Running StartPathkite(const std::wstring& exe, const std::wstring& workDir) {
    Running running;
    running.proc = Start(exe, workDir);
    if (!running.proc.pid) return running;
    running.window = WaitForTopWindow(L"Pathkite Options", running.proc.pid, 20000);
    if (!running.window) return running;
    // Its fifteen controls are made before its start-up goes on; the
    // start-up has ended when the program waits for input after that. (A
    // program that waits for the display while making its controls, as a
    // first start in a fresh prefix does, looks idle earlier.)
    WaitUntil([&] { return ChildrenInZOrder(running.window).size() == 15; }, 20000);
    WaitForInputIdle(running.proc.handle, 10000);
    running.controls = ChildrenInZOrder(running.window);
    // The saved folder is read off the window's thread, and the start-up
    // goes on once it answers: while its row says that it waits, the
    // start-up has not ended, though the program waits for input.
    WaitUntil(
        [&] {
            for (HWND control : running.controls)
                if (ClassOf(control) == L"ListBox")
                    for (const std::wstring& row : ListItems(control))
                        if (row.find(L"(waiting for an answer") != std::wstring::npos) return false;
            return true;
        },
        5000);
    WaitForInputIdle(running.proc.handle, 10000);
    return running;
}

std::vector<HWND> OpenMenus(DWORD pid) {
    std::vector<HWND> open;
    for (HWND w : TopWindowsOfClass(L"#32768", pid))
        if (IsVisible(w)) open.push_back(w);
    return open;
}

bool SetDpi(DWORD dpi) {
    const struct {
        HKEY root;
        const wchar_t* path;
    } keys[] = {{HKEY_CURRENT_USER, L"Control Panel\\Desktop"},
                {HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts"}};
    bool ok = true;
    for (const auto& k : keys) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(k.root, k.path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
            ok = false;
            continue;
        }
        ok = RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) ==
                 ERROR_SUCCESS && ok;
        RegCloseKey(key);
    }
    return ok;
}

bool SetFontReplacement(bool replaced) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Fonts\\Replacements", 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    const std::wstring with = L"DejaVu Sans Condensed";
    for (const wchar_t* face : {L"Microsoft Sans Serif", L"MS Sans Serif"}) {
        if (replaced) {
            ok = RegSetValueExW(key, face, 0, REG_SZ, reinterpret_cast<const BYTE*>(with.c_str()),
                                static_cast<DWORD>((with.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS && ok;
        } else {
            const LSTATUS status = RegDeleteValueW(key, face);
            ok = (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) && ok;
        }
    }
    RegCloseKey(key);
    return ok;
}

std::vector<std::string> CaptionsCut(const Proc& program, HWND window, int dpi) {
    const auto scaled = [dpi](int pixelsAt96) { return MulDiv(pixelsAt96, dpi, 96); };
    const auto narrow = [](const std::wstring& w) {
        std::string s;
        for (wchar_t c : w) s += c < 128 ? static_cast<char>(c) : '?';
        return s;
    };
    std::vector<std::string> cut;
    int checked = 0;
    std::string problem;
    for (const CaptionMeasure& m : MeasureCaptions(program, window, &problem)) {
        const std::wstring cls = ClassOf(m.control);
        const bool button = _wcsicmp(cls.c_str(), L"Button") == 0;
        if (!button && _wcsicmp(cls.c_str(), L"Static") != 0) continue;
        const std::wstring text = TextOf(m.control);
        if (text.empty()) continue;
        ++checked;
        RECT client{};
        GetClientRect(m.control, &client);
        const LONG type = GetWindowLongW(m.control, GWL_STYLE) & BS_TYPEMASK;
        const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
        const int room = !button ? client.right
                         : push  ? client.right - scaled(2 * 4)
                                 : client.right - scaled(13) - m.zeroWidth / 2;
        const SIZE need = button ? m.line : m.wrapped;
        const std::string what = "\"" + narrow(text) + "\" in " + narrow(m.face) + " is ";
        if (need.cx > room)
            cut.push_back(what + std::to_string(need.cx) + " px wide; its control leaves " + std::to_string(room) +
                          " of " + std::to_string(client.right));
        if (need.cy > client.bottom)
            cut.push_back(what + std::to_string(need.cy) + " px high; its control is " + std::to_string(client.bottom));
    }
    if (checked == 0)
        cut.push_back("no caption of the window could be measured in the program" +
                      (problem.empty() ? std::string() : ": " + problem));
    return cut;
}

void PostTrayNotify(HWND window, UINT pointerMessage) { PostMessageW(window, kTrayNotify, 1, pointerMessage); }

void PostTrayNotify4(HWND window, UINT event, int x, int y) {
    PostMessageW(window, kTrayNotify, MAKEWPARAM(x, y), MAKELPARAM(event, 1));
}

bool ClickTrayIcon(bool right) {
    std::string geometry;
    if (!Xdotool(L"search --name '^Wine System Tray$' getwindowgeometry --shell", &geometry)) return false;
    geometry = "\n" + geometry;
    auto field = [&](const char* name) {
        const std::string key = std::string("\n") + name + "=";
        const std::size_t at = geometry.find(key);
        return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + key.size());
    };
    const int x = field("X"), y = field("Y"), height = field("HEIGHT");
    if (x < 0 || y < 0 || height <= 0) return false;
    // The first icon is a square as high as the tray, at its left end.
    const std::wstring at = L"mousemove " + std::to_wstring(x + height / 2) + L" " + std::to_wstring(y + height / 2);
    // A plain right click can come too fast for Wine's tray.
    return Xdotool(at + (right ? L" mousedown 3 sleep 0.15 mouseup 3" : L" click 1"));
}

namespace {

// Wine's Shell_NotifyIcon sends the tray its record and waits with no time
// limit: asked first, a tray that does not answer costs 2 s, not the test.
bool TrayAnswers() {
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    DWORD_PTR answer = 0;
    return tray && SendMessageTimeoutW(tray, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer) != 0;
}

}  // namespace

void RemoveIconFromOutside(HWND window) {
    if (!TrayAnswers()) return;
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = 1;
    Shell_NotifyIconA(NIM_DELETE, &data);
}

bool OpenTrayMenu(HWND window, DWORD pid) {
    // Without Wine's desktop no icon comes: no use waiting for it.
    WaitUntil([&] { return IconExists(window) || DesktopGone(); });
    if (!IconExists(window)) return false;
    if (!ClickTrayIcon(/*right=*/true)) return false;
    return WaitUntil([&] { return OpenMenus(pid).size() == 1; });
}

HWND OpenFromTrayMenu(HWND window, DWORD pid, wchar_t key, const std::wstring& title) {
    if (!OpenTrayMenu(window, pid)) return nullptr;
    Xdotool(std::wstring(L"key ") + key);
    HWND opened = WaitForTopWindow(title, pid);
    return opened && WaitUntil([&] { return IsVisible(opened); }) ? opened : nullptr;
}

bool ChooseFavorite(HWND window, DWORD pid, int down) {
    if (!OpenTrayMenu(window, pid)) return false;
    // Up from no choice is the last item, Favorites; Right opens it.
    Xdotool(L"key Up");
    Xdotool(L"key Right");
    if (!WaitUntil([&] { return OpenMenus(pid).size() == 2; })) return false;
    for (int i = 0; i < down; ++i) Xdotool(L"key Down");
    Xdotool(L"key Return");
    return WaitUntil([&] { return OpenMenus(pid).empty(); });
}

bool ShowOptionsFromTray(HWND window, DWORD pid) {
    if (!OpenTrayMenu(window, pid)) return false;
    Xdotool(L"key o");
    return WaitUntil([&] { return IsVisible(window); });
}

bool IconExists(HWND window) {
    if (!TrayAnswers()) return false;
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = 0;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs) {
    HWND box = nullptr;
    WaitUntil(
        [&] {
            for (HWND w : TopWindowsOfClass(L"#32770", pid))
                if (IsVisible(w)) box = w;
            return box != nullptr;
        },
        timeoutMs);
    return box;
}

std::wstring MessageBoxText(HWND box) {
    std::wstring text;
    for (HWND child : ChildrenInZOrder(box))
        if (ClassOf(child) == L"Static") text += TextOf(child);
    return text;
}

void CloseMessageBox(HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }

// ---- Real input on controls ----------------------------------------------

bool ClickAt(POINT screen, int clicks) {
    std::wstring args = L"mousemove " + std::to_wstring(screen.x) + L" " + std::to_wstring(screen.y) + L" click";
    // Well within the system's double-click time.
    if (clicks > 1) args += L" --repeat " + std::to_wstring(clicks) + L" --delay 60";
    return Xdotool(args + L" 1");
}

bool ListRowMiddle(HWND list, int index, POINT& screen) {
    DWORD_PTR height = 0, top = 0;
    if (!SendMessageTimeoutW(list, LB_GETITEMHEIGHT, index, 0, SMTO_ABORTIFHUNG, 2000, &height) ||
        !SendMessageTimeoutW(list, LB_GETTOPINDEX, 0, 0, SMTO_ABORTIFHUNG, 2000, &top) || LONG_PTR(height) <= 0)
        return false;
    RECT client{};
    GetClientRect(list, &client);
    const int row = index - static_cast<int>(top);
    const int y = row * static_cast<int>(height);
    if (row < 0 || y + static_cast<int>(height) > client.bottom) return false;
    screen = POINT{client.right / 2, y + static_cast<int>(height) / 2};
    return ClientToScreen(list, &screen) != FALSE;
}

bool ChooseFromDropDown(HWND combo, DWORD pid, int index, bool byKeys) {
    auto dropped = [&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; };
    RECT r{};
    if (!GetWindowRect(combo, &r)) return false;
    // The button is at the right end, as wide as a scroll bar.
    const POINT button{r.right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 1, (r.top + r.bottom) / 2};
    if (!ClickAt(button) || !WaitUntil(dropped, 5000)) return false;
    if (byKeys) {
        // The keyboard to the combo box's window, as a window manager gives
        // it to a window clicked (there is none on this display).
        const std::wstring title = TextOf(GetAncestor(combo, GA_ROOT));
        if (!Xdotool(L"search --name " + ShellQuote(L"^" + title + L"$") + L" windowfocus --sync")) return false;
        const int from = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
        std::wstring keys = L"key";
        for (int i = from; i < index; ++i) keys += L" Down";
        for (int i = from; i > index; --i) keys += L" Up";
        if (!Xdotool(keys + L" Return")) return false;
        return WaitUntil([&] { return !dropped(); }, 5000);
    }
    HWND list = nullptr;
    for (HWND w : TopWindowsOfClass(L"ComboLBox", pid))
        if (IsVisible(w)) list = w;
    POINT row{};
    if (!list || !ListRowMiddle(list, index, row) || !ClickAt(row)) return false;
    return WaitUntil([&] { return !dropped(); }, 5000);
}

WineWindowsOfProgram::WineWindowsOfProgram(std::wstring exeName, bool managed)
    : key_(L"Software\\Wine\\AppDefaults\\" + exeName + L"\\X11 Driver") {
    WriteRegText(HKEY_CURRENT_USER, key_, L"Managed", managed ? L"Y" : L"N");
}

WineWindowsOfProgram::~WineWindowsOfProgram() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, L"Managed");
    RegCloseKey(key);
}

}  // namespace e2e
