// The floor program: the least that a window like Pathkite's options window
// costs. It makes the same fifteen standard controls, of the same classes
// and styles, with the same texts, the same layout (in twips, converted with
// the screen's DPI) and the same fonts, in the same order (the tab order),
// and fills the drive list with the system's drives and the folder list with
// the Windows directory and its subfolders, drawn the same way, and adds one
// tray icon (id 1 on its window, as the options window's) once the window is
// shown and painted. Nothing else: no defaults file, no single-instance
// check, no notification version. Its start has ended when all of that is
// done and its thread waits for messages; the benchmark compares
// pathkite.exe's start with it to the same end.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <wctype.h>

namespace {

const wchar_t kClass[] = L"PathkiteFloorWindow";
const wchar_t kTitle[] = L"Pathkite Floor";
constexpr int kFirstId = 100;
constexpr int kClientWidth = 4860, kClientHeight = 4770;  // twips

enum class Kind { Label, DriveList, FolderList, Option, Combo, Check, Button };

struct LayoutRow {
    Kind kind;
    const wchar_t* text;
    int left, top, width, height;  // twips
    bool bold;
    bool isDefault;
};

// The options window's controls in tab order, which is also the order in
// which they are made (and so their Z order).
const LayoutRow kControls[] = {
    {Kind::Button, L"Exit", 3120, 3720, 1215, 375, false, false},
    {Kind::Button, L"Save as Default", 240, 3240, 1815, 375, false, false},
    {Kind::DriveList, L"", 240, 480, 2055, 315, false, false},
    {Kind::FolderList, L"", 2520, 480, 1935, 1440, false, false},
    {Kind::Label, L"Explore from this Directory:", 240, 120, 2775, 255, false, false},
    {Kind::Check, L"Show only this folder.", 2520, 2160, 1935, 255, false, false},
    {Kind::Button, L"Launch Now", 240, 2520, 1815, 375, true, false},
    {Kind::Option, L"Single-pane", 240, 960, 1935, 255, false, false},
    {Kind::Option, L"Double-pane", 240, 1200, 1935, 375, false, false},
    {Kind::Check, L"Collapse all drives.", 2520, 2520, 1935, 375, false, false},
    {Kind::Button, L"Minimize", 3120, 3240, 1215, 375, false, true},
    {Kind::Combo, L"", 240, 2040, 2055, 315, false, false},
    {Kind::Label, L"Window State:", 240, 1680, 1815, 255, false, false},
    {Kind::Button, L"Save as Favorite", 240, 3720, 1815, 375, false, false},
    {Kind::Button, L"Edit Favorites", 240, 4200, 1815, 375, false, false},
};

const wchar_t* const kWindowStates[] = {L"Maximized", L"Minimized", L"Normal"};

// The tray icon's id on the window, and the message it reports with: the
// options window's.
constexpr UINT kTrayIconId = 1;
constexpr UINT kTrayMessage = WM_APP + 1;

int g_dpiX = 96, g_dpiY = 96;

int Pixels(int twips, bool horizontal) {
    const int dpi = horizontal ? g_dpiX : g_dpiY;
    const int perPixel = dpi > 0 ? 1440 / dpi : 15;
    return (twips + perPixel / 2) / perPixel;
}

HFONT MakeFont(int weight) {
    const int height = -static_cast<int>(8.25 * g_dpiY / 72.0 + 0.5);
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Microsoft Sans Serif");
}

// ---- the drive list and the folder list ------------------------------------
// Plain arrays and the C library only: the floor carries no C++ runtime.

wchar_t Lower(wchar_t c) { return static_cast<wchar_t>(towlower(c)); }

void FillDrives(HWND combo) {
    wchar_t drives[26][3];
    int count = 0;
    wchar_t buffer[512];
    const DWORD n = GetLogicalDriveStringsW(512, buffer);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const wchar_t* at = buffer; n && n < 512 && *at && count < 26; at += wcslen(at) + 1) {
        if (wcslen(at) < 2 || at[1] != L':') continue;
        wchar_t text[MAX_PATH + 8] = {Lower(at[0]), L':', 0};
        drives[count][0] = text[0];
        drives[count][1] = L':';
        drives[count][2] = 0;
        ++count;
        const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
        const UINT type = GetDriveTypeW(at);
        if (type != DRIVE_REMOVABLE && type != DRIVE_CDROM && type != DRIVE_REMOTE) {
            wchar_t label[MAX_PATH + 1] = L"";
            if (GetVolumeInformationW(at, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) && *label) {
                wcscat(text, L" [");
                wcscat(text, label);
                wcscat(text, L"]");
            }
        }
        SetErrorMode(mode);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    wchar_t current[MAX_PATH];
    const DWORD c = GetCurrentDirectoryW(MAX_PATH, current);
    if (c < 2 || c >= MAX_PATH || current[1] != L':') GetWindowsDirectoryW(current, MAX_PATH);
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (drives[i][0] == Lower(current[0])) index = i;
    SendMessageW(combo, CB_SETCURSEL, index, 0);
}

constexpr int kMaxRows = 4096;
wchar_t* g_names[kMaxRows];  // on the process heap

int CompareNames(const void* a, const void* b) {
    const wchar_t* x = *static_cast<const wchar_t* const*>(a);
    const wchar_t* y = *static_cast<const wchar_t* const*>(b);
    for (;; ++x, ++y) {
        const wchar_t lx = Lower(*x), ly = Lower(*y);
        if (lx != ly || !lx) return lx < ly ? -1 : lx > ly ? 1 : 0;
    }
}

void AddRow(HWND list, const wchar_t* name, int level, bool open) {
    const auto index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageW(list, LB_SETITEMDATA, index, MAKELONG(level, open ? 1 : 0));
}

void FillFolders(HWND list, const wchar_t* folder) {
    wchar_t target[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(folder, MAX_PATH * 4, target, nullptr);
    if (n == 0 || n >= MAX_PATH * 4) wcscpy(target, folder);
    size_t length = wcslen(target);
    while (length > 3 && target[length - 1] == L'\\') target[--length] = 0;

    int count = 0;
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    wchar_t pattern[MAX_PATH * 4 + 2];
    wcscpy(pattern, target);
    wcscat(pattern, length && target[length - 1] == L'\\' ? L"*" : L"\\*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern, FindExInfoBasic, &found, FindExSearchLimitToDirectories, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            if (!wcscmp(found.cFileName, L".") || !wcscmp(found.cFileName, L"..")) continue;
            if (count == kMaxRows) break;
            const size_t bytes = (wcslen(found.cFileName) + 1) * sizeof(wchar_t);
            g_names[count] = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, bytes));
            if (!g_names[count]) break;
            memcpy(g_names[count++], found.cFileName, bytes);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    SetErrorMode(mode);
    qsort(g_names, count, sizeof g_names[0], CompareNames);

    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The root, the folders down to the open one, then its subfolders.
    wchar_t part[MAX_PATH * 4];
    const size_t rootEnd = length < 3 ? length : 3;
    wcsncpy(part, target, rootEnd);
    part[rootEnd] = 0;
    AddRow(list, part, 0, true);
    int level = 0;
    for (size_t at = rootEnd; at < length;) {
        if (target[at] == L'\\') ++at;
        size_t next = at;
        while (next < length && target[next] != L'\\') ++next;
        if (next > at) {
            wcsncpy(part, target + at, next - at);
            part[next - at] = 0;
            AddRow(list, part, ++level, true);
        }
        at = next;
    }
    for (int i = 0; i < count; ++i) AddRow(list, g_names[i], level + 1, false);
    SendMessageW(list, LB_SETCURSEL, level, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// A row of the folder list: a small folder, then the name.
void DrawRow(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1)) return;
    HDC dc = item.hDC;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int level = LOWORD(item.itemData);
    const bool open = HIWORD(item.itemData) != 0;
    const int rowHeight = item.rcItem.bottom - item.rcItem.top;
    const int fx = item.rcItem.left + 2 + level * (rowHeight / 2 + 2), fy = item.rcItem.top + (rowHeight - 10) / 2;
    HBRUSH body = CreateSolidBrush(open ? RGB(255, 255, 160) : RGB(255, 220, 80));
    HPEN edge = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
    HGDIOBJ oldBrush = SelectObject(dc, body), oldPen = SelectObject(dc, edge);
    Rectangle(dc, fx, fy + 2, fx + 14, fy + 11);
    Rectangle(dc, fx, fy, fx + 6, fy + 3);
    if (open) {
        MoveToEx(dc, fx + 1, fy + 10, nullptr);
        LineTo(dc, fx + 4, fy + 5);
        LineTo(dc, fx + 15, fy + 5);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(body);
    DeleteObject(edge);
    wchar_t text[MAX_PATH * 2] = L"";
    if (SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0) < MAX_PATH * 2)
        SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
    RECT r = item.rcItem;
    r.left = fx + 18;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

// ---- the window ------------------------------------------------------------

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM:
            DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_MEASUREITEM:
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = Pixels(240, false);
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY: {
            NOTIFYICONDATAW icon{};
            icon.cbSize = sizeof icon;
            icon.hWnd = hwnd;
            icon.uID = kTrayIconId;
            Shell_NotifyIconW(NIM_DELETE, &icon);
            PostQuitMessage(0);
            return 0;
        }
        default:
            return DefDlgProcW(hwnd, message, wParam, lParam);
    }
}

// The closed combo box is as high as the layout says: its selection field
// takes what the frame leaves.
void FitComboHeight(HWND combo, int height) {
    for (int round = 0; round < 3; ++round) {
        RECT r;
        GetWindowRect(combo, &r);
        const int off = height - (r.bottom - r.top);
        if (off == 0) return;
        const int field = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        if (field + off <= 0) return;
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field + off);
    }
}

HWND MakeControl(HWND parent, HINSTANCE instance, const LayoutRow& row, int id, bool groupStart, HFONT font) {
    const int x = Pixels(row.left, true), y = Pixels(row.top, false);
    const int w = Pixels(row.width, true), h = Pixels(row.height, false);
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | (groupStart ? WS_GROUP : 0);
    DWORD exStyle = 0;
    int createHeight = h;
    switch (row.kind) {
        case Kind::Label:
            style |= SS_LEFT;
            break;
        case Kind::Button:
            cls = L"BUTTON";
            style |= WS_TABSTOP | (row.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            break;
        case Kind::Option:
            cls = L"BUTTON";
            style |= WS_TABSTOP | BS_AUTORADIOBUTTON;
            break;
        case Kind::Check:
            cls = L"BUTTON";
            style |= WS_TABSTOP | BS_3STATE;
            break;
        case Kind::Combo:
            cls = L"COMBOBOX";
            style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
            createHeight = h + Pixels(1500, false);
            break;
        case Kind::DriveList:
            cls = L"COMBOBOX";
            style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
            createHeight = h + Pixels(1500, false);
            break;
        case Kind::FolderList:
            cls = L"LISTBOX";
            style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
    }
    HWND hwnd = CreateWindowExW(exStyle, cls, row.text, style, x, y, w, createHeight, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    switch (row.kind) {
        case Kind::Combo:
            FitComboHeight(hwnd, h);
            for (const wchar_t* item : kWindowStates)
                SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SetWindowTextW(hwnd, L"");
            break;
        case Kind::DriveList:
            FitComboHeight(hwnd, h);
            FillDrives(hwnd);
            break;
        case Kind::Option:
            SendMessageW(hwnd, BM_SETCHECK, 0, 0);
            SetWindowLongW(hwnd, GWL_STYLE, GetWindowLongW(hwnd, GWL_STYLE) | WS_TABSTOP);
            break;
        case Kind::Check:
            SendMessageW(hwnd, BM_SETCHECK, 0, 0);
            break;
        case Kind::Button:
            if (row.isDefault) SendMessageW(parent, DM_SETDEFID, id, 0);
            break;
        default:
            break;
    }
    return hwnd;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    HDC screen = GetDC(nullptr);
    g_dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    g_dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = Proc;
    cls.cbWndExtra = DLGWINDOWEXTRA;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = kClass;
    RegisterClassExW(&cls);

    const HFONT font = MakeFont(FW_NORMAL), bold = MakeFont(FW_BOLD);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    RECT frame{0, 0, Pixels(kClientWidth, true), Pixels(kClientHeight, false)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HWND window = CreateWindowExW(exStyle, kClass, kTitle, style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                  (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr,
                                  instance, nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HICON big = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    HICON small = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

    HWND first = nullptr, folders = nullptr;
    for (int i = 0; i < static_cast<int>(sizeof kControls / sizeof kControls[0]); ++i) {
        const LayoutRow& row = kControls[i];
        // Option buttons in a row make one group; every other control starts one.
        const bool groupStart = !(row.kind == Kind::Option && i > 0 && kControls[i - 1].kind == Kind::Option);
        HWND control = MakeControl(window, instance, row, kFirstId + i, groupStart, row.bold ? bold : font);
        if (!first) first = control;
        if (row.kind == Kind::FolderList) folders = control;
    }

    // The folder list opens on the Windows directory, as the options window's does.
    char windows[MAX_PATH] = "";
    const UINT n = GetWindowsDirectoryA(windows, MAX_PATH);
    wchar_t wide[MAX_PATH] = L"";
    MultiByteToWideChar(CP_ACP, 0, windows, n < MAX_PATH ? static_cast<int>(n) : 0, wide, MAX_PATH - 1);
    FillFolders(folders, wide);

    ShowWindow(window, SW_SHOWNORMAL);
    SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    UpdateWindow(window);

    // The tray icon, as the options window adds it: its small icon, a tip,
    // and its own callback message.
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uID = kTrayIconId;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    icon.uCallbackMessage = kTrayMessage;
    icon.hIcon = small;
    wcscpy(icon.szTip, L"Pathkite Floor");
    Shell_NotifyIconW(NIM_ADD, &icon);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DeleteObject(font);
    DeleteObject(bold);
    DestroyIcon(big);
    DestroyIcon(small);
    return static_cast<int>(msg.wParam);
}
