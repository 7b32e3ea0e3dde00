// The benchmark: measures pathkite.exe against programs that do less, and
// prints the figures with their targets. A console program, run under Wine
// (scripts/bench.sh) or on Windows.
//
//   bench.exe [--pathkite PATH] [--floor PATH] [--bare PATH] [--request-floor PATH]
//             [--rounds N] [--warmup N] [--launch-rounds N] [--idle-seconds N]
//             [--request-rounds N] [--only requests]
//
// Without paths it takes pathkite.exe, floor.exe, bare.exe and
// request_floor.exe from its own folder. It copies them into a new folder of
// its own under %TEMP%, so that pathkite.exe finds no defaults file beside it
// (and so keeps its options window shown), and starts them there.
//
// What it measures:
//   - the start to its end: from CreateProcess until the main window is
//     shown, WaitForInputIdle has returned, the thread takes its posted
//     messages, the lists hold the rows the floor's hold, nothing is left to
//     paint and the tray icon is there, for pathkite.exe and floor.exe (the
//     options window's controls, lists and tray icon and nothing else),
//     alternating which goes first, and bare.exe (a window with no controls);
//     each ended before the next starts. Input-idle (WaitForInputIdle and the
//     window visible) beside it;
//   - the peak working set of each at the end of its start;
//   - the size of pathkite.exe;
//   - launch latency: from posting the tray icon's left-click message to
//     pathkite's options window until a new explorer.exe exists, against the
//     same from a ShellExecute "Explore" of the same folder made here (the
//     route pathkite takes with its default options);
//   - the processor time each of the three takes while it sits idle (under
//     Wine as Linux counts it: Wine's GetProcessTimes does not tell it);
//   - request latency: from CreateProcess of "pathkite.exe /open NAME", with
//     a copy running, until a new explorer.exe exists, against the request
//     floor: request_floor.exe handing the folder to its running receiver in
//     one WM_COPYDATA, the receiver starting the same command line; and
//     until the new process has ended, with its code. With "--only
//     requests" this is all that is measured.
// It asserts nothing: the exit code is 0 when every figure could be taken.

#include <windows.h>

#include <psapi.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "installed.h"

namespace {

// ---- time ------------------------------------------------------------------

double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which a share q of the values lie (linear between them).
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const std::size_t low = static_cast<std::size_t>(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

// "1.046 (quartiles 1.010 to 1.090)": the spread says how far to trust it.
std::string RatioText(const std::vector<double>& ratios) {
    char text[80];
    std::snprintf(text, sizeof text, "%.3f (quartiles %.3f to %.3f)", Median(ratios), Quantile(ratios, 0.25),
                  Quantile(ratios, 0.75));
    return text;
}

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// ---- files -----------------------------------------------------------------

std::wstring ModuleFolder() {
    wchar_t path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring folder(path, n);
    const auto slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : folder.substr(0, slash);
}

std::wstring FileName(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

long long FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A new empty folder under %TEMP%.
std::wstring MakeScratchFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    for (unsigned n = 0; n < 1000; ++n) {
        const std::wstring folder =
            std::wstring(temp) + L"pathkite-bench-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n);
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    }
    return L"";
}

// ---- processes and windows -------------------------------------------------

struct Program {
    std::wstring label;   // as printed
    std::wstring exe;     // the copy that is started
    std::wstring title;   // of its main window
    bool hasExitButton;   // ended with its "Exit" button (pathkite) or WM_CLOSE
    bool hasLists;        // a drive list, a window-state list and a folder list
    bool hasTrayIcon;     // a tray icon, id 1 on its main window
};

// The checks that say a start has ended, in the order they are made: each
// one is made only when those before it hold, so that a start still under
// way is not asked more than it must.
enum Check { kShown, kInputIdle, kAnswering, kRows, kPainted, kTrayIcon, kChecks };
const char* const kCheckNames[kChecks] = {"shown", "input-idle", "answering", "rows", "painted", "tray icon"};

// What the lists hold once a start has ended: taken from the floor, which
// fills them before it shows its window.
struct Rows {
    bool known = false;
    std::vector<std::wstring> drives;  // the drive list's rows, labels and all
    std::vector<std::wstring> folders;  // the folder list's rows
    int states = 0;                     // the window-state list's rows
};

struct Running {
    PROCESS_INFORMATION pi{};
    HWND window = nullptr;
    double idleMs = 0;     // from CreateProcess to WaitForInputIdle's return
    double visibleMs = 0;  // from CreateProcess to the window first seen visible
    double readyMs = 0;    // input-idle: the later of the two
    double endMs = 0;      // from CreateProcess to the start's end: every check held
    double lookMs = 0;     // how long the look that found the end took
    DWORD idleResult = WAIT_FAILED;
    Check limit = kShown;  // the last check that did not hold before the end
    Check failed = kShown;  // the check that did not hold when it timed out
};

HWND VisibleWindowOf(const std::wstring& title, DWORD pid) {
    for (HWND w = FindWindowW(nullptr, title.c_str()); w; w = FindWindowExW(nullptr, w, nullptr, title.c_str())) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// WaitForInputIdle, on a thread of its own, so that the start's end is
// watched for meanwhile.
struct IdleWatch {
    HANDLE process = nullptr;
    double t0 = 0;
    double ms = 0;
    DWORD result = WAIT_FAILED;
    volatile LONG done = 0;
};

DWORD WINAPI WatchInputIdle(void* p) {
    auto* watch = static_cast<IdleWatch*>(p);
    watch->result = WaitForInputIdle(watch->process, 20000);
    watch->ms = NowMs() - watch->t0;
    InterlockedExchange(&watch->done, 1);
    return 0;
}

BOOL CALLBACK AddChild(HWND w, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

bool IsClass(HWND w, const wchar_t* name) {
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    return _wcsicmp(cls, name) == 0;
}

// A message sent to the program's thread, answered within timeoutMs.
bool Ask(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer, DWORD timeoutMs = 5000) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(w, message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result)) return false;
    answer = static_cast<LRESULT>(result);
    return true;
}

// The rows of a list box or combo box of another process (both marshal
// their texts across), or false when one of them could not be read.
bool ItemsOf(HWND w, UINT count, UINT textLength, UINT text, std::vector<std::wstring>& items) {
    items.clear();
    LRESULT n = 0;
    if (!Ask(w, count, 0, 0, n) || n < 0) return false;
    for (LRESULT i = 0; i < n; ++i) {
        LRESULT length = 0;
        if (!Ask(w, textLength, i, 0, length) || length < 0 || length > 4096) return false;
        std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
        LRESULT got = 0;
        if (!Ask(w, text, i, reinterpret_cast<LPARAM>(&item[0]), got) || got < 0) return false;
        item.resize(static_cast<std::size_t>(got));
        items.push_back(item);
    }
    return true;
}

// The options window's three lists among the window's children, told
// apart by their classes and styles: the drive list is the drop-down list,
// the window-state list the editable drop-down, the folder list the
// owner-drawn list box.
struct Lists {
    HWND drives = nullptr, states = nullptr, folders = nullptr;
};

Lists ListsOf(const std::vector<HWND>& children) {
    Lists lists;
    for (HWND w : children) {
        const LONG style = GetWindowLongW(w, GWL_STYLE);
        if (IsClass(w, L"ComboBox")) {
            if ((style & 3) == CBS_DROPDOWNLIST) lists.drives = w;
            if ((style & 3) == CBS_DROPDOWN) lists.states = w;
        } else if (IsClass(w, L"ListBox") && (style & LBS_OWNERDRAWFIXED)) {
            lists.folders = w;
        }
    }
    return lists;
}

// Reads the three lists; false when one is missing or does not answer.
bool ReadRows(const Lists& lists, Rows& rows) {
    rows = Rows{};
    if (!lists.drives || !lists.states || !lists.folders) return false;
    LRESULT states = 0;
    if (!Ask(lists.states, CB_GETCOUNT, 0, 0, states)) return false;
    rows.states = static_cast<int>(states);
    if (!ItemsOf(lists.drives, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, rows.drives)) return false;
    if (!ItemsOf(lists.folders, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, rows.folders)) return false;
    rows.known = true;
    return true;
}

// The lists hold their rows: the floor's drive rows (their labels too),
// as many window states and folder rows as the floor's; or, before those
// are known, at least a row each and the three states. The counts first:
// three quick answers while the lists are still filling. The drive rows'
// texts are read until they have matched once (drivesSeen): a label, once
// there, stays, and the look that finds the end is the shorter for it.
bool RowsFilled(const Lists& lists, const Rows& want, bool& drivesSeen) {
    if (!lists.drives || !lists.states || !lists.folders) return false;
    LRESULT drives = 0, states = 0, folders = 0;
    if (!Ask(lists.drives, CB_GETCOUNT, 0, 0, drives) || !Ask(lists.states, CB_GETCOUNT, 0, 0, states) ||
        !Ask(lists.folders, LB_GETCOUNT, 0, 0, folders))
        return false;
    if (!want.known) return drives > 0 && states == 3 && folders > 0;
    if (drives != static_cast<LRESULT>(want.drives.size()) || states != want.states ||
        folders != static_cast<LRESULT>(want.folders.size()))
        return false;
    if (drivesSeen) return true;
    std::vector<std::wstring> have;
    drivesSeen = ItemsOf(lists.drives, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, have) && have == want.drives;
    return drivesSeen;
}

// Nothing of the window or of its visible children waits to be painted.
bool Painted(HWND window, const std::vector<HWND>& children) {
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    for (HWND w : children)
        if (IsWindowVisible(w) && GetUpdateRect(w, nullptr, FALSE)) return false;
    return true;
}

// The tray icon with id 1 on window exists: the shell takes a change of
// nothing to it only then.
bool TrayIconPresent(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = 0;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// Whether the program's thread is back in a loop that takes its posted
// messages. A sent message is answered inside any wait of the thread's
// (a SendMessage of its own to the shell's tray, say, half-way through its
// start), a posted one only where messages are taken from the queue. So a
// marker is posted: the text limit of the window-state list's edit field,
// EM_SETLIMITTEXT, a number of the benchmark's own; it has been taken once
// EM_GETLIMITTEXT answers it. The first is posted once WaitForInputIdle has
// returned, and a new one after every look that finds the start not ended
// past it, so that the end is seen only in a look after the thread has
// taken its queue since; none is posted while one is under way, so that
// the start is not flooded with them. Programs without the list (bare.exe)
// are asked a sent WM_NULL instead. What the looks at one start keep:
struct LookState {
    HWND edit = nullptr;
    LRESULT original = 0;  // the limit the program set, given back at the end
    LRESULT posted = 0;    // the marker under way, 0 for none
    unsigned count = 0;
    bool drivesSeen = false;  // the drive rows matched the floor's once
    Lists lists;              // once all three are found: they live as long as the window
};

HWND EditOf(HWND combo) {
    for (HWND w = GetWindow(combo, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsClass(w, L"Edit")) return w;
    return nullptr;
}

// Posts the next marker; false when the edit field is not there yet.
bool PostMarker(LookState& marker, const Lists& lists) {
    if (!marker.edit) {
        HWND edit = lists.states ? EditOf(lists.states) : nullptr;
        LRESULT limit = 0;
        if (!edit || !Ask(edit, EM_GETLIMITTEXT, 0, 0, limit) || limit <= 64) return false;
        marker.edit = edit;
        marker.original = limit;
    }
    marker.posted = marker.original - 1 - static_cast<LRESULT>(marker.count++ % 64);
    if (PostMessageW(marker.edit, EM_SETLIMITTEXT, static_cast<WPARAM>(marker.posted), 0)) return true;
    marker.posted = 0;
    return false;
}

bool MarkerTaken(const LookState& marker) {
    LRESULT limit = 0;
    return marker.posted && Ask(marker.edit, EM_GETLIMITTEXT, 0, 0, limit) && limit == marker.posted;
}

// The first check that does not hold now, or kChecks when all do. A look
// that finds the thread's queue taken but the start not ended posts the
// next marker at once, for the next look.
Check FirstUnmet(const Program& program, Running& run, const IdleWatch& idle, const Rows& want, LookState& marker) {
    if (!run.window) {
        run.window = VisibleWindowOf(program.title, run.pi.dwProcessId);
        if (!run.window) return kShown;
        run.visibleMs = NowMs() - idle.t0;
    }
    if (!IsWindowVisible(run.window)) return kShown;
    if (!idle.done) return kInputIdle;
    const std::vector<HWND> children = Descendants(run.window);
    if (!marker.lists.drives || !marker.lists.states || !marker.lists.folders) marker.lists = ListsOf(children);
    const Lists& lists = marker.lists;
    auto again = [&](Check unmet) {
        if (program.hasLists) PostMarker(marker, lists);
        return unmet;
    };
    if (program.hasLists) {
        if (!marker.posted) return again(kAnswering);
        if (!MarkerTaken(marker)) return kAnswering;
        if (!RowsFilled(lists, want, marker.drivesSeen)) return again(kRows);
    } else {
        LRESULT answer = 0;
        if (!Ask(run.window, WM_NULL, 0, 0, answer)) return kAnswering;
    }
    if (!Painted(run.window, children)) return again(kPainted);
    if (program.hasTrayIcon && !TrayIconPresent(run.window)) return again(kTrayIcon);
    return kChecks;
}

// Starts the program in folder and watches its start to its end (up to
// 20 s): its main window shown, WaitForInputIdle returned, its thread
// answering a sent message, its lists holding their rows, nothing left to
// paint in the window and its children, its tray icon there; all of them
// at once, looked at about every millisecond. The time of the look that
// finds them all is the start's end. False when they did not all hold.
bool StartToEnd(const Program& program, const std::wstring& folder, const Rows& want, Running& run) {
    std::wstring line = L"\"" + program.exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    IdleWatch idle;
    idle.t0 = NowMs();
    if (!CreateProcessW(program.exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                        &run.pi))
        return false;
    idle.process = run.pi.hProcess;
    HANDLE watcher = CreateThread(nullptr, 64 * 1024, WatchInputIdle, &idle, STACK_SIZE_PARAM_IS_A_RESERVATION,
                                  nullptr);
    Check last = kShown;
    bool ended = false;
    LookState marker;
    for (;;) {
        const double lookStart = NowMs();
        const Check unmet = FirstUnmet(program, run, idle, want, marker);
        const double now = NowMs();
        if (unmet == kChecks) {
            run.endMs = now - idle.t0;
            run.lookMs = now - lookStart;
            ended = true;
            break;
        }
        last = unmet;
        if (now - idle.t0 > 20000 || WaitForSingleObject(run.pi.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    if (marker.edit) {
        LRESULT ignored = 0;
        Ask(marker.edit, EM_SETLIMITTEXT, static_cast<WPARAM>(marker.original), 0, ignored);
    }
    if (watcher) {
        WaitForSingleObject(watcher, 25000);
        CloseHandle(watcher);
    }
    run.idleMs = idle.ms;
    run.idleResult = idle.result;
    // The input-idle figure as the benchmark took it before: the later of
    // WaitForInputIdle's return and the window first seen visible.
    run.readyMs = std::max(run.idleMs, run.visibleMs);
    run.limit = last;
    run.failed = ended ? kChecks : last;
    return ended && run.idleResult == 0;
}

// Ends the program: pathkite with its Exit button (the first child in Z
// order), the others by closing their window; terminated if that fails.
void End(const Program& program, Running& run) {
    if (!run.pi.hProcess) return;
    if (run.window) {
        if (program.hasExitButton) {
            if (HWND exit = GetWindow(run.window, GW_CHILD)) PostMessageW(exit, BM_CLICK, 0, 0);
        } else {
            PostMessageW(run.window, WM_CLOSE, 0, 0);
        }
    }
    if (WaitForSingleObject(run.pi.hProcess, 10000) != WAIT_OBJECT_0) {
        std::fwprintf(stderr, L"bench: %ls did not end by itself; terminating it\n", program.label.c_str());
        TerminateProcess(run.pi.hProcess, 1);
        WaitForSingleObject(run.pi.hProcess, 10000);
    }
    CloseHandle(run.pi.hThread);
    CloseHandle(run.pi.hProcess);
    run = Running{};
}

PROCESS_MEMORY_COUNTERS Memory(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(process, &counters, sizeof counters)) counters = PROCESS_MEMORY_COUNTERS{};
    return counters;
}

// Kernel plus user time of a process, in milliseconds.
double CpuMs(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
    auto ticks = [](const FILETIME& f) { return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

bool IsExplorer(const wchar_t* image) { return _wcsicmp(FileName(image).c_str(), L"explorer.exe") == 0; }

std::set<DWORD> ExplorerIds() {
    std::set<DWORD> ids;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32FirstW(snap, &entry); ok; ok = Process32NextW(snap, &entry))
        if (IsExplorer(entry.szExeFile)) ids.insert(entry.th32ProcessID);
    CloseHandle(snap);
    return ids;
}

// The system time now, in 100 ns units since 1601, as precisely as the
// system tells it (GetSystemTimePreciseAsFileTime where there is one).
ULONGLONG SystemTime() {
    using Precise = VOID(WINAPI*)(LPFILETIME);
    static const auto precise = reinterpret_cast<Precise>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    FILETIME now;
    if (precise)
        precise(&now);
    else
        GetSystemTimeAsFileTime(&now);
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// When process pid was created, in the same units; 0 if that cannot be read.
ULONGLONG CreationTime(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return 0;
    FILETIME created{}, exited, kernel, user;
    const BOOL ok = GetProcessTimes(process, &created, &exited, &kernel, &user);
    CloseHandle(process);
    return ok ? (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime : 0;
}

// Polls (every millisecond or so) until a process snapshot lists an
// explorer.exe not in before; its id, or 0 after timeoutMs.
DWORD WaitForNewExplorer(const std::set<DWORD>& before, double t0, double timeoutMs, double& foundMs) {
    for (;;) {
        for (DWORD pid : ExplorerIds()) {
            if (!before.count(pid)) {
                foundMs = NowMs() - t0;
                return pid;
            }
        }
        if (NowMs() - t0 > timeoutMs) return 0;
        Sleep(1);
    }
}

struct WindowSearch {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK AddVisibleWindowOf(HWND w, LPARAM p) {
    auto* search = reinterpret_cast<WindowSearch*>(p);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == search->pid && IsWindowVisible(w)) search->found.push_back(w);
    return TRUE;
}

std::vector<HWND> VisibleTopWindowsOf(DWORD pid) {
    WindowSearch search{pid, {}};
    EnumWindows(AddVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits for the new Explorer's folder window, closes it and waits for the
// process to end; anything else that was started since before is ended
// too (closed first: Wine's Explorer must not be terminated while it runs).
// The time from t0 until the window was there goes to windowMs.
void CloseExplorer(DWORD pid, const std::set<DWORD>& allBefore, double t0, double& windowMs) {
    windowMs = 0;
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    std::vector<HWND> windows;
    while (NowMs() - t0 < 20000) {
        if (!e2e::TopWindowsOfClass(L"ExplorerWClass", pid).empty()) {
            windows = VisibleTopWindowsOf(pid);
            if (!windows.empty()) {
                windowMs = NowMs() - t0;
                break;
            }
        }
        if (process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0) break;
        Sleep(2);
    }
    for (HWND w : windows) PostMessageW(w, WM_CLOSE, 0, 0);
    if (process) {
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
    e2e::KillNewProcesses(allBefore);
}

// ---- the Linux side, under Wine ---------------------------------------------
// Wine 8 answers GetProcessTimes on another process's handle with the times
// of the calling process, so under Wine the processor time of a program is
// read where Linux keeps it: /proc/<pid>/task/<tid>/schedstat (nanoseconds
// on a processor, per thread) and /proc/<pid>/stat (user and system ticks),
// through drive Z:, which is the Linux root. A Wine process's command line
// there begins with its Windows path, which finds it.

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::string ReadAll(const std::wstring& path) {
    std::string text;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return text;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(f, chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
    CloseHandle(f);
    return text;
}

std::vector<std::wstring> NumberedEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (found.cFileName[0] >= L'0' && found.cFileName[0] <= L'9') names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// The Linux process id of the Wine process started from exe, or 0.
std::wstring LinuxProcessOf(const std::wstring& exe) {
    std::string want;
    for (wchar_t c : exe) want += static_cast<char>(c < 128 ? towlower(c) : '?');
    for (const std::wstring& pid : NumberedEntries(L"Z:\\proc")) {
        std::string line = ReadAll(L"Z:\\proc\\" + pid + L"\\cmdline");
        line = line.substr(0, line.find('\0'));
        for (char& c : line) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (line == want) return pid;
    }
    return L"";
}

struct LinuxCpu {
    double onCpuMs = -1;  // the threads' schedstat, summed
    double ticksMs = -1;  // utime + stime of the process, at 100 ticks a second
    int threads = 0;
};

LinuxCpu ReadLinuxCpu(const std::wstring& pid) {
    LinuxCpu cpu;
    if (pid.empty()) return cpu;
    const std::wstring base = L"Z:\\proc\\" + pid;
    const std::string stat = ReadAll(base + L"\\stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return cpu;
    // After the name: state (field 3) ... utime (14), stime (15).
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < stat.size()) {
        const auto space = stat.find(' ', at);
        fields.push_back(stat.substr(at, space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    if (fields.size() > 12) cpu.ticksMs = (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) * 10.0;
    double ns = 0;
    for (const std::wstring& tid : NumberedEntries(base + L"\\task")) {
        const std::string s = ReadAll(base + L"\\task\\" + tid + L"\\schedstat");
        if (s.empty()) continue;
        ns += std::atof(s.c_str());
        ++cpu.threads;
    }
    if (cpu.threads) cpu.onCpuMs = ns / 1e6;
    return cpu;
}

// VmHWM, the peak resident set Linux counts for the process, in KiB.
double LinuxPeakKiB(const std::wstring& pid) {
    if (pid.empty()) return -1;
    const std::string status = ReadAll(L"Z:\\proc\\" + pid + L"\\status");
    const auto at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::atof(status.c_str() + at + 6);
}

// The load on the machine: Linux's load averages under Wine (other work
// shares the processors with the programs measured, and the figures are
// read beside it); nothing elsewhere.
void PrintLoad(bool wine) {
    if (!wine) return;
    std::string load = ReadAll(L"Z:\\proc\\loadavg");
    while (!load.empty() && (load.back() == '\n' || load.back() == '\r')) load.pop_back();
    if (!load.empty()) std::printf("  load average (1, 5, 15 min; /proc/loadavg): %s\n", load.c_str());
}

// ---- the shell call made here ----------------------------------------------

struct DirectLaunch {
    HANDLE go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::wstring folder;
    volatile bool quit = false;
};

// A thread of its own makes the call, so that the main thread watches for
// Explorer in the same way as when pathkite makes it.
DWORD WINAPI DirectLaunchThread(void* p) {
    auto* d = static_cast<DirectLaunch*>(p);
    for (;;) {
        WaitForSingleObject(d->go, INFINITE);
        if (d->quit) return 0;
        ShellExecuteW(nullptr, L"Explore", d->folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        SetEvent(d->done);
    }
}

// ---- output ----------------------------------------------------------------

std::string Verdict(bool measured, bool met) { return !measured ? "not measured" : met ? "met" : "MISSED"; }

struct Options {
    std::wstring pathkite, floor, bare, requestFloor;
    int rounds = 15, warmup = 2, launchRounds = 25, launchWarmup = 2, idleSeconds = 10;
    int requestRounds = 15;
    bool requestsOnly = false;
};

bool ParseOptions(int argc, wchar_t** argv, Options& o) {
    const std::wstring here = ModuleFolder();
    o.pathkite = here + L"\\pathkite.exe";
    o.floor = here + L"\\floor.exe";
    o.bare = here + L"\\bare.exe";
    o.requestFloor = here + L"\\request_floor.exe";
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (i + 1 >= argc) return false;
        const std::wstring v = argv[++i];
        if (a == L"--pathkite") o.pathkite = v;
        else if (a == L"--floor") o.floor = v;
        else if (a == L"--bare") o.bare = v;
        else if (a == L"--request-floor") o.requestFloor = v;
        else if (a == L"--rounds") o.rounds = _wtoi(v.c_str());
        else if (a == L"--warmup") o.warmup = o.launchWarmup = _wtoi(v.c_str());
        else if (a == L"--launch-rounds") o.launchRounds = _wtoi(v.c_str());
        else if (a == L"--idle-seconds") o.idleSeconds = _wtoi(v.c_str());
        else if (a == L"--request-rounds") o.requestRounds = _wtoi(v.c_str());
        else if (a == L"--only" && v == L"requests") o.requestsOnly = true;
        else return false;
    }
    return o.rounds > 0 && o.warmup >= 0 && o.launchRounds > 0 && o.idleSeconds > 0 && o.requestRounds > 0;
}

// ---- a request handed to the running copy ----------------------------------

// The favourite the requests open: the command line that the request
// floor's receiver starts, so that the running copy makes the same call.
const wchar_t kBenchFavorite[] = L"Bench";
const wchar_t kRequestFloorClass[] = L"PathkiteRequestFloor";

void PutBenchFavorite(const std::wstring& commandLine) {
    e2e::WriteRegText(HKEY_CURRENT_USER, e2e::kUserKey, L" 0name", kBenchFavorite);
    e2e::WriteRegText(HKEY_CURRENT_USER, e2e::kUserKey, L" 0path", commandLine);
    e2e::WriteRegText(HKEY_CURRENT_USER, e2e::kUserKey, L" 0dat", L"1");
    e2e::WriteRegText(HKEY_CURRENT_USER, e2e::kUserKey, L" 0new", L"False");
    e2e::WriteRegText(HKEY_CURRENT_USER, e2e::kUserKey, L" 0state", L"Explore");
}

bool StartProcess(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder,
                  PROCESS_INFORMATION& pi) {
    std::wstring line = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    return CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi) !=
           FALSE;
}

// Measures and prints the request latency; the median ratio, request over
// request floor, of the creation times (0 when nothing could be measured).
double MeasureRequests(const Program& pathkite, const std::wstring& requestFloor, const std::wstring& folder,
                       const Rows& rows, int warmup, int rounds, bool& complete) {
    wchar_t windows[MAX_PATH] = L"";
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring commandLine = std::wstring(windows) + L"\\explorer.exe " + windows;
    PutBenchFavorite(commandLine);
    std::printf("Request latency: until a new explorer.exe exists (its creation time), from\n");
    std::printf("  request: CreateProcess of \"pathkite.exe /open %ls\" while a copy runs (its favourite:\n",
                kBenchFavorite);
    std::printf("           the command line %ls, shown normally)\n", commandLine.c_str());
    std::printf("  floor:   CreateProcess of \"request_floor.exe %ls\" while \"request_floor.exe /receive\" runs:\n",
                windows);
    std::printf("           FindWindowEx(HWND_MESSAGE) and one WM_COPYDATA, the receiver's CreateProcess of the\n");
    std::printf("           same command line within its handling\n");
    std::printf("  %d warm-up rounds, then %d rounds, request / floor in turn, the first of the two alternating;\n",
                warmup, rounds);
    std::printf("  Explorer closed after each. Per route: created / first seen / its process ended, in ms, and its code.\n");
    std::vector<double> created[2], ended[2], ratio, alone;
    // The new process's own cost: "/exit" with no copy running reads the
    // command line, finds no copy and ends, handing nothing to anyone.
    for (int round = 0; round < warmup + rounds; ++round) {
        PROCESS_INFORMATION p{};
        const double t0 = NowMs();
        if (!StartProcess(pathkite.exe, L"/exit", folder, p)) break;
        const bool done = WaitForSingleObject(p.hProcess, 20000) == WAIT_OBJECT_0;
        const double ms = NowMs() - t0;
        CloseHandle(p.hThread);
        CloseHandle(p.hProcess);
        if (done && round >= warmup) alone.push_back(ms);
    }
    std::printf("  the process alone, \"pathkite.exe /exit\" with no copy running, ended after %.1f ms "
                "(median; min %.1f, max %.1f)\n",
                Median(alone), Min(alone), Max(alone));
    Running copy;
    PROCESS_INFORMATION receiver{};
    bool receiving = StartProcess(requestFloor, L"/receive", folder, receiver);
    receiving = receiving && e2e::WaitUntil([] {
                    return FindWindowExW(HWND_MESSAGE, nullptr, kRequestFloorClass, nullptr) != nullptr;
                });
    if (!receiving) {
        std::fprintf(stderr, "bench: the request floor's receiver did not start\n");
        complete = false;
    } else if (!StartToEnd(pathkite, folder, rows, copy)) {
        std::fprintf(stderr, "bench: pathkite.exe did not start for the request rounds\n");
        complete = false;
    } else {
        for (int round = 0; round < warmup + rounds; ++round) {
            double figures[2] = {}, seen[2] = {}, endedMs[2] = {};
            DWORD code[2] = {STILL_ACTIVE, STILL_ACTIVE};
            bool ok = true;
            for (int turn = 0; turn < 2; ++turn) {
                const int way = (turn + round) % 2;  // 0 the request, 1 the floor
                const std::set<DWORD> allBefore = e2e::ProcessIds();
                const std::set<DWORD> before = ExplorerIds();
                PROCESS_INFORMATION sender{};
                const ULONGLONG t0System = SystemTime();
                const double t0 = NowMs();
                const bool started =
                    way == 0 ? StartProcess(pathkite.exe, std::wstring(L"/open ") + kBenchFavorite, folder, sender)
                             : StartProcess(requestFloor, windows, folder, sender);
                if (!started) {
                    ok = false;
                    continue;
                }
                const DWORD pid = WaitForNewExplorer(before, t0, 20000, seen[way]);
                if (WaitForSingleObject(sender.hProcess, 20000) == WAIT_OBJECT_0) endedMs[way] = NowMs() - t0;
                GetExitCodeProcess(sender.hProcess, &code[way]);
                CloseHandle(sender.hThread);
                CloseHandle(sender.hProcess);
                if (code[way] != 0) ok = false;
                const ULONGLONG made = pid ? CreationTime(pid) : 0;
                if (!pid || !made) {
                    std::fprintf(stderr, "bench: no new explorer.exe (%s)\n", way == 0 ? "request" : "floor");
                    ok = false;
                    e2e::KillNewProcesses(allBefore);
                    continue;
                }
                figures[way] = (static_cast<double>(made) - static_cast<double>(t0System)) / 10000.0;
                double windowMs = 0;
                CloseExplorer(pid, allBefore, t0, windowMs);
            }
            std::printf("  round %2d%s:  request %6.2f / %5.1f / %6.1f, code %lu   floor %6.2f / %5.1f / %6.1f, code %lu\n",
                        round + 1, round < warmup ? " (warm-up)" : "          ", figures[0], seen[0], endedMs[0],
                        code[0], figures[1], seen[1], endedMs[1], code[1]);
            if (!ok) {
                complete = false;
                continue;
            }
            if (round < warmup) continue;
            for (int way = 0; way < 2; ++way) {
                created[way].push_back(figures[way]);
                ended[way].push_back(endedMs[way]);
            }
            ratio.push_back(figures[0] / figures[1]);
        }
    }
    End(pathkite, copy);
    if (receiver.hProcess) {
        if (HWND mailbox = FindWindowExW(HWND_MESSAGE, nullptr, kRequestFloorClass, nullptr))
            PostMessageW(mailbox, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(receiver.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(receiver.hProcess, 1);
        CloseHandle(receiver.hThread);
        CloseHandle(receiver.hProcess);
    }
    e2e::RemoveUserData();
    std::printf("\n  %-10s %12s %8s %8s %17s\n", "", "created, ms", "min ms", "max ms", "process ended, ms");
    const char* const routes[] = {"request", "floor"};
    for (int way = 0; way < 2; ++way)
        std::printf("  %-10s %12.2f %8.2f %8.2f %17.1f\n", routes[way], Median(created[way]), Min(created[way]),
                    Max(created[way]), Median(ended[way]));
    std::printf("  the rounds' ratios, request/floor: created %s\n\n", RatioText(ratio).c_str());
    if (ratio.empty()) complete = false;
    return ratio.empty() ? 0 : Median(ratio);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: bench.exe [--pathkite PATH] [--floor PATH] [--bare PATH] [--request-floor PATH]\n"
                     "                 [--rounds N] [--warmup N] [--launch-rounds N] [--idle-seconds N]\n"
                     "                 [--request-rounds N]\n"
                     "                 [--only requests]\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IONBF, 0);

    // Without defaults Pathkite's start-up leaves its window on the screen,
    // where the rounds see it.
    const std::wstring folder = MakeScratchFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "bench: cannot make a folder under %%TEMP%%\n");
        return 1;
    }
    std::vector<Program> programs = {
        {L"pathkite.exe", folder + L"\\pathkite.exe", L"Pathkite Options", true, true, true},
        {L"floor.exe", folder + L"\\floor.exe", L"Pathkite Floor", false, true, true},
        {L"bare.exe", folder + L"\\bare.exe", L"Pathkite Bare", false, false, false},
    };
    const std::wstring requestFloor = folder + L"\\request_floor.exe";
    const std::wstring sources[] = {options.pathkite, options.floor, options.bare, options.requestFloor};
    const std::wstring copies[] = {programs[0].exe, programs[1].exe, programs[2].exe, requestFloor};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!CopyFileW(sources[i].c_str(), copies[i].c_str(), TRUE)) {
            std::fwprintf(stderr, L"bench: cannot copy %ls (error %lu)\n", sources[i].c_str(), GetLastError());
            return 1;
        }
    }
    auto removeCopies = [&] {
        for (const std::wstring& copy : copies) DeleteFileW(copy.c_str());
        RemoveDirectoryW(folder.c_str());
        e2e::RemoveProgramKey();
    };
    bool complete = true;
    const bool wine = UnderWine();

    std::printf("Pathkite benchmark\n");
    std::printf("  programs copied to %ls\n", folder.c_str());
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    DWORD_PTR mine = 0, all = 0;
    int usable = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &all))
        for (; mine; mine &= mine - 1) ++usable;
    std::printf("  processors: %lu, of which this process may use %d\n", system.dwNumberOfProcessors, usable);
    if (wine) {
        using Version = const char*(CDECL*)();
        const auto version = reinterpret_cast<Version>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
        std::printf("  under Wine %s\n", version ? version() : "(version unknown)");
    }
    PrintLoad(wine);
    std::printf("\n");

    // What the lists hold when a start has ended: the floor's, which fills
    // them before it shows its window. Both programs' starts end only when
    // their lists hold these rows.
    Rows rows;
    {
        Running run;
        if (StartToEnd(programs[1], folder, rows, run)) ReadRows(ListsOf(Descendants(run.window)), rows);
        End(programs[1], run);
    }
    if (!rows.known) {
        std::fprintf(stderr, "bench: the floor's lists could not be read\n");
        removeCopies();
        return 1;
    }
    std::printf("The lists when filled (the floor's): %zu drive rows (", rows.drives.size());
    for (std::size_t i = 0; i < rows.drives.size(); ++i)
        std::printf("%s\"%ls\"", i ? ", " : "", rows.drives[i].c_str());
    std::printf("), %d window states, %zu folder rows\n\n", rows.states, rows.folders.size());

    if (options.requestsOnly) {
        MeasureRequests(programs[0], requestFloor, folder, rows, options.launchWarmup, options.requestRounds,
                        complete);
        removeCopies();
        return complete ? 0 : 1;
    }

    // ---- the start to its end, and the working set then ----------------------
    std::printf("Start to its end: from CreateProcess until, all at once, the main window is visible,\n");
    std::printf("  WaitForInputIdle has returned, the thread has taken a message posted to it after the last\n");
    std::printf("  look that found the start under way (EM_SETLIMITTEXT to the window-state list's edit,\n");
    std::printf("  read back; bare.exe: a sent WM_NULL answered), the lists hold the rows above, GetUpdateRect\n");
    std::printf("  is false for the window and each visible child, and the tray icon is there (NIM_MODIFY\n");
    std::printf("  of id 1 on the window succeeds; not for bare.exe, which has none); looked at every ms or so.\n");
    std::printf("  Input-idle, beside it: until WaitForInputIdle has returned and the window is visible.\n");
    std::printf("  %d warm-up rounds, then %d rounds, each round pathkite and floor in turn (the first of\n",
                options.warmup, options.rounds);
    std::printf("  the two alternating), then bare; every program is ended before the next starts.\n");
    std::printf("  Per program: end / input-idle, in ms.\n");
    const std::size_t n = programs.size();
    std::vector<std::vector<double>> ends(n), looks(n), ready(n), idle(n), visible(n), peak(n), linuxPeak(n),
        privateBytes(n), startCpu(n);
    std::vector<std::vector<int>> limits(n, std::vector<int>(kChecks + 1, 0));
    std::vector<double> ratioFloor, ratioLookStart, ratioIdle, ratioBare, ratioPeak;
    for (int round = 0; round < options.warmup + options.rounds; ++round) {
        std::vector<double> thisEnd(n, 0), thisLook(n, 0), thisReady(n, 0), thisPeak(n, 0);
        bool roundOk = true;
        const std::size_t order[] = {static_cast<std::size_t>(round % 2), static_cast<std::size_t>(1 - round % 2),
                                     2};
        for (std::size_t p : order) {
            Running run;
            const bool ok = StartToEnd(programs[p], folder, rows, run);
            if (!ok) {
                std::fwprintf(stderr, L"bench: %ls: its start did not end: %hs did not hold (input idle %lu)\n",
                              programs[p].label.c_str(), kCheckNames[run.failed], run.idleResult);
                if (run.failed == kRows) {
                    Rows have;
                    ReadRows(ListsOf(Descendants(run.window)), have);
                    std::fwprintf(stderr, L"bench:   its lists: %zu drive rows (%ls), %d states, %zu folder rows\n",
                                  have.drives.size(), have.drives.empty() ? L"" : have.drives[0].c_str(), have.states,
                                  have.folders.size());
                }
                roundOk = false;
            }
            const PROCESS_MEMORY_COUNTERS m = Memory(run.pi.hProcess);
            const std::wstring linuxPid = wine ? LinuxProcessOf(programs[p].exe) : L"";
            const double hwm = LinuxPeakKiB(linuxPid);
            const double cpu = wine ? ReadLinuxCpu(linuxPid).onCpuMs : CpuMs(run.pi.hProcess);
            thisEnd[p] = run.endMs;
            thisLook[p] = run.lookMs;
            thisReady[p] = run.readyMs;
            const double idleMs = run.idleMs, visibleMs = run.visibleMs, lookMs = run.lookMs;
            const Check limit = run.limit;
            End(programs[p], run);
            if (!ok || round < options.warmup) continue;
            thisPeak[p] = static_cast<double>(m.PeakWorkingSetSize);
            ends[p].push_back(thisEnd[p]);
            looks[p].push_back(lookMs);
            ready[p].push_back(thisReady[p]);
            idle[p].push_back(idleMs);
            visible[p].push_back(visibleMs);
            peak[p].push_back(thisPeak[p]);
            linuxPeak[p].push_back(hwm);
            privateBytes[p].push_back(static_cast<double>(m.PagefileUsage));
            startCpu[p].push_back(cpu);
            ++limits[p][limit];
        }
        std::printf("  round %2d%s:", round + 1, round < options.warmup ? " (warm-up)" : "          ");
        for (std::size_t p = 0; p < n; ++p)
            std::printf("  %ls %6.1f / %6.1f", programs[p].label.c_str(), thisEnd[p], thisReady[p]);
        std::printf("%s\n", round % 2 ? "  (floor first)" : "");
        if (!roundOk) {
            complete = false;
            continue;
        }
        if (round < options.warmup) continue;
        ratioFloor.push_back(thisEnd[0] / thisEnd[1]);
        ratioLookStart.push_back((thisEnd[0] - thisLook[0]) / (thisEnd[1] - thisLook[1]));
        ratioIdle.push_back(thisReady[0] / thisReady[1]);
        ratioBare.push_back(thisEnd[0] / thisEnd[2]);
        if (thisPeak[1] > 0) ratioPeak.push_back(thisPeak[0] / thisPeak[1]);
    }
    // The median time of each to its end, and how long the look that found
    // it took (the end lies within it); then to input-idle and its two
    // parts (when WaitForInputIdle returned, when the window was first seen
    // visible); the memory at the end (the peak working set as Windows
    // reports it, the peak resident set as Linux counts it, the private
    // bytes); and the processor time the start took (under Wine, as Linux
    // counts it).
    std::printf("\n  %-13s %7s %7s %7s %7s %10s %8s %8s %11s %10s %11s %7s\n", "", "end ms", "min ms", "max ms",
                "look ms", "input-idle", "idle ms", "shown ms", "peak WS KiB", "VmHWM KiB", "private KiB", "CPU ms");
    for (std::size_t p = 0; p < n; ++p)
        std::printf("  %-13ls %7.1f %7.1f %7.1f %7.2f %10.1f %8.1f %8.1f %11.0f %10.0f %11.0f %7.1f\n",
                    programs[p].label.c_str(), Median(ends[p]), Min(ends[p]), Max(ends[p]), Median(looks[p]),
                    Median(ready[p]),
                    Median(idle[p]), Median(visible[p]), Median(peak[p]) / 1024, Median(linuxPeak[p]),
                    Median(privateBytes[p]) / 1024, Median(startCpu[p]));
    // Which check held last, round by round (the first, in the order
    // above, that the last look before the end found not holding): what the
    // start was still busy with at its end.
    std::printf("  the check that held last:");
    for (std::size_t p = 0; p < n; ++p) {
        std::printf("%s %ls", p ? ";" : "", programs[p].label.c_str());
        for (int c = 0; c < kChecks; ++c)
            if (limits[p][c]) std::printf(" %s %d", kCheckNames[c], limits[p][c]);
    }
    std::printf("\n");
    std::printf("  the rounds' ratios, pathkite/floor, to the end: %s; ratio of the medians %.3f\n",
                RatioText(ratioFloor).c_str(), Median(ends[0]) / Median(ends[1]));
    std::printf("                      pathkite/floor, to the start of the look that found the end: %s\n",
                RatioText(ratioLookStart).c_str());
    std::printf("                      pathkite/floor, to input-idle: %s\n", RatioText(ratioIdle).c_str());
    std::printf("                      pathkite/bare, to the end: %s\n", RatioText(ratioBare).c_str());
    std::printf("  the rounds' peak working set ratios, pathkite/floor: %s\n\n", RatioText(ratioPeak).c_str());

    // ---- size ----------------------------------------------------------------
    const long long size = FileSize(options.pathkite);
    std::printf("Size of %ls: %lld bytes, %.1f KiB\n\n", options.pathkite.c_str(), size, size / 1024.0);
    if (size < 0) complete = false;

    // ---- launch latency ------------------------------------------------------
    // A process exists from the moment it is created; Wine's process lists
    // (and so Toolhelp) show it only once its first thread runs, some
    // milliseconds later and with much more scatter. So the latency is taken
    // to the new explorer.exe's creation time, which the system stamps on it,
    // and the time it was first seen in a snapshot is shown beside it.
    wchar_t windows[MAX_PATH] = L"";
    GetWindowsDirectoryW(windows, MAX_PATH);
    std::printf("Launch latency: until a new explorer.exe exists (its creation time), from\n");
    std::printf("  pathkite: posting its tray icon's message for a click (NIN_SELECT, notification version 4)\n");
    std::printf("  direct:   ShellExecuteW(\"Explore\", \"%ls\", SW_SHOWNORMAL) from this program\n", windows);
    std::printf("  %d warm-up rounds, then %d rounds, each pathkite / direct in turn; Explorer closed after each.\n",
                options.launchWarmup, options.launchRounds);
    std::printf("  Per route: created / first seen in a process snapshot / its window shown, in ms.\n");
    enum { kCreated, kSeen, kWindow, kFigures };
    std::vector<double> launch[2][kFigures], launchRatio, seenRatio;
    DirectLaunch direct;
    direct.folder = windows;
    HANDLE directThread = CreateThread(nullptr, 0, DirectLaunchThread, &direct, 0, nullptr);
    Running pk;
    if (!StartToEnd(programs[0], folder, rows, pk)) {
        std::fprintf(stderr, "bench: pathkite.exe did not start for the launch rounds\n");
        complete = false;
    } else {
        for (int round = 0; round < options.launchWarmup + options.launchRounds; ++round) {
            double figures[2][kFigures] = {};
            bool ok = true;
            for (int way = 0; way < 2; ++way) {
                const std::set<DWORD> allBefore = e2e::ProcessIds();
                const std::set<DWORD> before = ExplorerIds();
                const ULONGLONG t0System = SystemTime();
                const double t0 = NowMs();
                if (way == 0)
                    e2e::PostTrayNotify4(pk.window, NIN_SELECT);
                else
                    SetEvent(direct.go);
                const DWORD pid = WaitForNewExplorer(before, t0, 20000, figures[way][kSeen]);
                if (way == 1) WaitForSingleObject(direct.done, 20000);
                const ULONGLONG created = pid ? CreationTime(pid) : 0;
                if (!pid || !created) {
                    std::fprintf(stderr, "bench: no new explorer.exe (%s)\n", way == 0 ? "pathkite" : "direct");
                    ok = false;
                    e2e::KillNewProcesses(allBefore);
                    continue;
                }
                figures[way][kCreated] = (static_cast<double>(created) - static_cast<double>(t0System)) / 10000.0;
                CloseExplorer(pid, allBefore, t0, figures[way][kWindow]);
            }
            std::printf("  round %2d%s:  pathkite %6.2f / %5.1f / %6.1f   direct %6.2f / %5.1f / %6.1f\n", round + 1,
                        round < options.launchWarmup ? " (warm-up)" : "          ", figures[0][kCreated],
                        figures[0][kSeen], figures[0][kWindow], figures[1][kCreated], figures[1][kSeen],
                        figures[1][kWindow]);
            if (!ok) {
                complete = false;
                continue;
            }
            if (round < options.launchWarmup) continue;
            for (int way = 0; way < 2; ++way)
                for (int f = 0; f < kFigures; ++f) launch[way][f].push_back(figures[way][f]);
            launchRatio.push_back(figures[0][kCreated] / figures[1][kCreated]);
            seenRatio.push_back(figures[0][kSeen] / figures[1][kSeen]);
        }
    }
    direct.quit = true;
    SetEvent(direct.go);
    WaitForSingleObject(directThread, 5000);
    std::printf("\n  %-10s %12s %8s %8s %14s %14s\n", "", "created, ms", "min ms", "max ms", "first seen, ms",
                "window, ms");
    const char* const routes[] = {"pathkite", "direct"};
    for (int way = 0; way < 2; ++way)
        std::printf("  %-10s %12.2f %8.2f %8.2f %14.1f %14.1f\n", routes[way], Median(launch[way][kCreated]),
                    Min(launch[way][kCreated]), Max(launch[way][kCreated]), Median(launch[way][kSeen]),
                    Median(launch[way][kWindow]));
    std::printf("  (medians; created: the creation time of the new explorer.exe)\n");
    std::printf("  the rounds' ratios, pathkite/direct: created %s\n", RatioText(launchRatio).c_str());
    std::printf("                                       first seen %s\n\n", RatioText(seenRatio).c_str());
    const std::vector<double>& launchPathkite = launch[0][kCreated];
    const std::vector<double>& launchDirect = launch[1][kCreated];

    // ---- processor time while idle -------------------------------------------
    // All three programs sit idle at the same time, so that what Wine itself
    // wakes a process for shows in the other two as well.
    End(programs[0], pk);
    std::printf("Processor time while idle: each program started, then left alone for %d s (kernel + user).\n",
                options.idleSeconds);
    std::vector<Running> idlers(n);
    std::vector<double> idleCpu(n, -1), idleProcessTimes(n, -1);
    std::vector<int> idleThreads(n, 0);
    bool allIdle = true;
    for (std::size_t p = 0; p < n; ++p) allIdle &= StartToEnd(programs[p], folder, rows, idlers[p]);
    if (allIdle) {
        std::vector<std::wstring> linuxPid(n);
        std::vector<LinuxCpu> before(n);
        std::vector<double> timesBefore(n);
        for (std::size_t p = 0; p < n; ++p) {
            linuxPid[p] = wine ? LinuxProcessOf(programs[p].exe) : L"";
            before[p] = ReadLinuxCpu(linuxPid[p]);
            timesBefore[p] = CpuMs(idlers[p].pi.hProcess);
        }
        Sleep(static_cast<DWORD>(options.idleSeconds) * 1000);
        for (std::size_t p = 0; p < n; ++p) {
            const LinuxCpu after = ReadLinuxCpu(linuxPid[p]);
            if (after.onCpuMs >= 0 && before[p].onCpuMs >= 0) idleCpu[p] = after.onCpuMs - before[p].onCpuMs;
            idleThreads[p] = after.threads;
            const double timesAfter = CpuMs(idlers[p].pi.hProcess);
            if (timesBefore[p] >= 0 && timesAfter >= 0) idleProcessTimes[p] = timesAfter - timesBefore[p];
            if (!wine) idleCpu[p] = idleProcessTimes[p];
        }
    } else {
        std::fprintf(stderr, "bench: the programs did not all start for the idle measurement\n");
    }
    for (std::size_t p = 0; p < n; ++p) End(programs[p], idlers[p]);
    std::printf("  %-13s %16s %18s\n", "", "CPU ms", "GetProcessTimes ms");
    for (std::size_t p = 0; p < n; ++p)
        std::printf("  %-13ls %16.3f %18.1f\n", programs[p].label.c_str(), idleCpu[p], idleProcessTimes[p]);
    if (wine)
        std::printf("  (under Wine: CPU is the threads' time on a processor as Linux counts it, in /proc/<pid>/task;\n"
                    "   GetProcessTimes on another process answers with this program's own times there)\n");
    std::printf("\n");
    if (idleCpu[0] < 0) complete = false;

    // ---- request latency -------------------------------------------------------
    // Last: its many Explorer windows come and go after the other figures.
    const double requestRatio = MeasureRequests(programs[0], requestFloor, folder, rows, options.launchWarmup,
                                                options.requestRounds, complete);
    PrintLoad(wine);
    std::printf("\n");

    // ---- the figures against their targets -------------------------------------
    const double startRatio = Median(ratioFloor), lookStartRatio = Median(ratioLookStart), idleRatio = Median(ratioIdle), peakRatio = Median(ratioPeak),
                 latency = Median(launchRatio);
    const double kib = size / 1024.0;
    char buf[8][96];
    std::snprintf(buf[0], sizeof buf[0], "%.3f x (medians %.1f / %.1f ms)", startRatio, Median(ends[0]),
                  Median(ends[1]));
    std::snprintf(buf[1], sizeof buf[1], "%.3f x (medians %.1f / %.1f ms)", idleRatio, Median(ready[0]),
                  Median(ready[1]));
    std::snprintf(buf[2], sizeof buf[2], "%.3f x (%.0f / %.0f KiB)", peakRatio, Median(peak[0]) / 1024,
                  Median(peak[1]) / 1024);
    std::snprintf(buf[3], sizeof buf[3], "%.3f x", requestRatio);
    std::snprintf(buf[4], sizeof buf[4], "%.1f KiB (%lld bytes)", kib, size);
    std::snprintf(buf[5], sizeof buf[5], "%.3f x (medians %.2f / %.2f ms)", latency, Median(launchPathkite),
                  Median(launchDirect));
    std::snprintf(buf[6], sizeof buf[6], "%.3f ms in %d s", idleCpu[0], options.idleSeconds);
    std::snprintf(buf[7], sizeof buf[7], "%.3f x (looks %.1f / %.1f ms)", lookStartRatio, Median(looks[0]),
                  Median(looks[1]));
    std::printf("Summary\n");
    std::printf("  ratios are medians of the rounds' ratios\n");
    std::printf("  %-38s %-36s %-12s %s\n", "figure", "measured", "target", "result");
    std::printf("  %-38s %-36s %-12s %s\n", "start to its end, pathkite/floor", buf[0], "<= 1.10 x",
                Verdict(!ratioFloor.empty(), startRatio <= 1.10).c_str());
    std::printf("  %-38s %-36s %-12s %s\n", "  (to the start of that last look)", buf[7], "", "");
    std::printf("  %-38s %-36s %-12s %s\n", "start to input-idle, pathkite/floor", buf[1], "",
                ratioIdle.empty() ? "not measured" : "");
    std::printf("  %-38s %-36s %-12s %s\n", "peak working set, pathkite/floor", buf[2], "<= 1.05 x",
                Verdict(!ratioPeak.empty(), peakRatio <= 1.05).c_str());
    std::printf("  %-38s %-36s %-12s %s\n", "/open to a running copy, request/floor", buf[3], "<= 1.10 x",
                Verdict(requestRatio > 0, requestRatio <= 1.10).c_str());
    std::printf("  %-38s %-36s %-12s %s\n", "size of pathkite.exe", buf[4], "<= 320 KiB",
                Verdict(size >= 0, kib <= 320).c_str());
    std::printf("  %-38s %-36s %-12s %s\n", "launch latency, pathkite/direct", buf[5], "<= 1.05 x",
                Verdict(!launchRatio.empty(), latency <= 1.05).c_str());
    std::printf("  %-38s %-36s %-12s %s\n", "CPU while idle", buf[6], "0 ms",
                Verdict(idleCpu[0] >= 0, idleCpu[0] == 0).c_str());
    std::printf("  (also: start to its end pathkite/bare %.3f x, %.1f / %.1f ms)\n", Median(ratioBare),
                Median(ends[0]), Median(ends[2]));

    removeCopies();
    if (!complete) std::printf("\nSome figures could not be taken: see the messages above.\n");
    return complete ? 0 : 1;
}
