// The benchmark: measures pathkite.exe against two programs that do less,
// and prints the figures with their targets. A console program, run under
// Wine (scripts/bench.sh) or on Windows.
//
//   bench.exe [--pathkite PATH] [--floor PATH] [--bare PATH]
//             [--rounds N] [--warmup N] [--launch-rounds N] [--idle-seconds N]
//             [--request-rounds N] [--only requests]
//
// Without paths it takes pathkite.exe, floor.exe and bare.exe from its own
// folder. It copies them into a new folder of its own under %TEMP%, so that
// pathkite.exe finds no defaults file beside it (and so keeps its options
// window shown), and starts them there.
//
// What it measures:
//   - start to idle: from CreateProcess until WaitForInputIdle has returned
//     and the program's main window is visible, for pathkite.exe, floor.exe
//     (the options window's controls and nothing else) and bare.exe (a window
//     with no controls), in turn, each ended before the next starts;
//   - the peak working set of each when it is idle after its start;
//   - the size of pathkite.exe;
//   - launch latency: from posting the tray icon's left-click message to
//     pathkite's options window until a new explorer.exe exists, against the
//     same from a ShellExecute "Explore" of the same folder made here (the
//     route pathkite takes with its default options);
//   - the processor time each of the three takes while it sits idle (under
//     Wine as Linux counts it: Wine's GetProcessTimes does not tell it);
//   - request latency: from CreateProcess of "pathkite.exe /open NAME", with
//     a copy running, until a new explorer.exe exists, against the same
//     ShellExecute "Explore" made here (the favourite is that folder and
//     verb); and until that new process has ended, with its code. With
//     "--only requests" this is all that is measured.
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
};

struct Running {
    PROCESS_INFORMATION pi{};
    HWND window = nullptr;
    double idleMs = 0;     // from CreateProcess to WaitForInputIdle's return
    double visibleMs = 0;  // from CreateProcess to the window being visible
    double readyMs = 0;    // the later of the two
    DWORD idleResult = WAIT_FAILED;
};

HWND VisibleWindowOf(const std::wstring& title, DWORD pid) {
    for (HWND w = FindWindowW(nullptr, title.c_str()); w; w = FindWindowExW(nullptr, w, nullptr, title.c_str())) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// Starts the program in folder and waits until it is idle with its window
// shown (up to 20 s); false when either did not happen.
bool StartToIdle(const Program& program, const std::wstring& folder, Running& run) {
    std::wstring line = L"\"" + program.exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    const double t0 = NowMs();
    if (!CreateProcessW(program.exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                        &run.pi))
        return false;
    run.idleResult = WaitForInputIdle(run.pi.hProcess, 20000);
    run.idleMs = NowMs() - t0;
    for (;;) {
        run.window = VisibleWindowOf(program.title, run.pi.dwProcessId);
        const double now = NowMs();
        if (run.window) {
            run.visibleMs = now - t0;
            break;
        }
        if (now - t0 > 20000) break;
        Sleep(1);
    }
    // The window is looked for once WaitForInputIdle has returned: the time
    // is that of the first look that finds it visible.
    run.readyMs = std::max(run.idleMs, run.visibleMs);
    return run.idleResult == 0 && run.window;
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
    std::wstring pathkite, floor, bare;
    int rounds = 15, warmup = 2, launchRounds = 25, launchWarmup = 2, idleSeconds = 10;
    int requestRounds = 15;
    bool requestsOnly = false;
};

bool ParseOptions(int argc, wchar_t** argv, Options& o) {
    const std::wstring here = ModuleFolder();
    o.pathkite = here + L"\\pathkite.exe";
    o.floor = here + L"\\floor.exe";
    o.bare = here + L"\\bare.exe";
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (i + 1 >= argc) return false;
        const std::wstring v = argv[++i];
        if (a == L"--pathkite") o.pathkite = v;
        else if (a == L"--floor") o.floor = v;
        else if (a == L"--bare") o.bare = v;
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

// The favourite the requests open: the Windows folder with the verb
// "Explore", so that the copy makes the same shell call as the direct route.
const wchar_t kBenchFavorite[] = L"Bench";

void PutBenchFavorite(const std::wstring& folder) {
    e2e::WriteRegText(HKEY_CURRENT_USER, e2e::kUserKey, L" 0name", kBenchFavorite);
    e2e::WriteRegText(HKEY_CURRENT_USER, e2e::kUserKey, L" 0path", folder);
    e2e::WriteRegText(HKEY_CURRENT_USER, e2e::kUserKey, L" 0dat", L"1");
    e2e::WriteRegText(HKEY_CURRENT_USER, e2e::kUserKey, L" 0new", L"True");
    e2e::WriteRegText(HKEY_CURRENT_USER, e2e::kUserKey, L" 0state", L"Explore");
}

// Measures and prints the request latency; the median ratio, request over
// direct, of the creation times (0 when nothing could be measured).
double MeasureRequests(const Program& pathkite, const std::wstring& folder, int warmup, int rounds, bool& complete) {
    wchar_t windows[MAX_PATH] = L"";
    GetWindowsDirectoryW(windows, MAX_PATH);
    PutBenchFavorite(windows);
    std::printf("Request latency: until a new explorer.exe exists (its creation time), from\n");
    std::printf("  request: CreateProcess of \"pathkite.exe /open %ls\" while a copy runs (its favourite:\n",
                kBenchFavorite);
    std::printf("           \"Explore\" on %ls)\n", windows);
    std::printf("  direct:  ShellExecuteW(\"Explore\", \"%ls\", SW_SHOWNORMAL) from this program\n", windows);
    std::printf("  %d warm-up rounds, then %d rounds, each request / direct in turn; Explorer closed after each.\n",
                warmup, rounds);
    std::printf("  Per route: created / first seen, in ms; for the request also its process ended, in ms, and its code.\n");
    DirectLaunch direct;
    direct.folder = windows;
    HANDLE directThread = CreateThread(nullptr, 0, DirectLaunchThread, &direct, 0, nullptr);
    std::vector<double> created[2], ended, ratio, alone;
    // The new process's own cost: "/exit" with no copy running reads the
    // command line, finds no copy and ends, handing nothing to anyone.
    for (int round = 0; round < warmup + rounds; ++round) {
        std::wstring line = L"\"" + pathkite.exe + L"\" /exit";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION p{};
        const double t0 = NowMs();
        if (!CreateProcessW(pathkite.exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                            &p))
            break;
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
    if (!StartToIdle(pathkite, folder, copy)) {
        std::fprintf(stderr, "bench: pathkite.exe did not start for the request rounds\n");
        complete = false;
    } else {
        for (int round = 0; round < warmup + rounds; ++round) {
            double figures[2] = {}, seen[2] = {}, endedMs = 0;
            DWORD code = STILL_ACTIVE;
            bool ok = true;
            for (int way = 0; way < 2; ++way) {
                const std::set<DWORD> allBefore = e2e::ProcessIds();
                const std::set<DWORD> before = ExplorerIds();
                PROCESS_INFORMATION sender{};
                const ULONGLONG t0System = SystemTime();
                const double t0 = NowMs();
                if (way == 0) {
                    std::wstring line = L"\"" + pathkite.exe + L"\" /open " + kBenchFavorite;
                    STARTUPINFOW si{};
                    si.cb = sizeof si;
                    if (!CreateProcessW(pathkite.exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                                        folder.c_str(), &si, &sender)) {
                        ok = false;
                        continue;
                    }
                } else {
                    SetEvent(direct.go);
                }
                const DWORD pid = WaitForNewExplorer(before, t0, 20000, seen[way]);
                if (way == 0) {
                    if (WaitForSingleObject(sender.hProcess, 20000) == WAIT_OBJECT_0) endedMs = NowMs() - t0;
                    GetExitCodeProcess(sender.hProcess, &code);
                    CloseHandle(sender.hThread);
                    CloseHandle(sender.hProcess);
                    if (code != 0) ok = false;
                } else {
                    WaitForSingleObject(direct.done, 20000);
                }
                const ULONGLONG made = pid ? CreationTime(pid) : 0;
                if (!pid || !made) {
                    std::fprintf(stderr, "bench: no new explorer.exe (%s)\n", way == 0 ? "request" : "direct");
                    ok = false;
                    e2e::KillNewProcesses(allBefore);
                    continue;
                }
                figures[way] = (static_cast<double>(made) - static_cast<double>(t0System)) / 10000.0;
                double windowMs = 0;
                CloseExplorer(pid, allBefore, t0, windowMs);
            }
            std::printf("  round %2d%s:  request %6.2f / %5.1f, ended %6.1f, code %lu   direct %6.2f / %5.1f\n",
                        round + 1, round < warmup ? " (warm-up)" : "          ", figures[0], seen[0], endedMs, code,
                        figures[1], seen[1]);
            if (!ok) {
                complete = false;
                continue;
            }
            if (round < warmup) continue;
            for (int way = 0; way < 2; ++way) created[way].push_back(figures[way]);
            ended.push_back(endedMs);
            ratio.push_back(figures[0] / figures[1]);
        }
    }
    End(pathkite, copy);
    direct.quit = true;
    SetEvent(direct.go);
    WaitForSingleObject(directThread, 5000);
    e2e::RemoveUserData();
    std::printf("\n  %-10s %12s %8s %8s\n", "", "created, ms", "min ms", "max ms");
    const char* const routes[] = {"request", "direct"};
    for (int way = 0; way < 2; ++way)
        std::printf("  %-10s %12.2f %8.2f %8.2f\n", routes[way], Median(created[way]), Min(created[way]),
                    Max(created[way]));
    std::printf("  the request's process ended after %.1f ms (median; min %.1f, max %.1f)\n", Median(ended),
                Min(ended), Max(ended));
    std::printf("  the rounds' ratios, request/direct: created %s\n\n", RatioText(ratio).c_str());
    if (ratio.empty()) complete = false;
    return Median(ratio);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: bench.exe [--pathkite PATH] [--floor PATH] [--bare PATH] [--rounds N] [--warmup N]\n"
                     "                 [--launch-rounds N] [--idle-seconds N] [--request-rounds N]\n"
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
        {L"pathkite.exe", folder + L"\\pathkite.exe", L"Pathkite Options", true},
        {L"floor.exe", folder + L"\\floor.exe", L"Pathkite Floor", false},
        {L"bare.exe", folder + L"\\bare.exe", L"Pathkite Bare", false},
    };
    const std::wstring sources[] = {options.pathkite, options.floor, options.bare};
    for (std::size_t i = 0; i < programs.size(); ++i) {
        if (!CopyFileW(sources[i].c_str(), programs[i].exe.c_str(), TRUE)) {
            std::fwprintf(stderr, L"bench: cannot copy %ls (error %lu)\n", sources[i].c_str(), GetLastError());
            return 1;
        }
    }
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
    std::printf("\n");

    if (options.requestsOnly) {
        MeasureRequests(programs[0], folder, options.launchWarmup, options.requestRounds, complete);
        for (const Program& p : programs) DeleteFileW(p.exe.c_str());
        RemoveDirectoryW(folder.c_str());
        e2e::RemoveProgramKey();
        return complete ? 0 : 1;
    }

    // ---- start to idle, and the working set when idle ------------------------
    std::printf("Start to idle: CreateProcess until WaitForInputIdle has returned and the main window is visible.\n");
    std::printf("  %d warm-up rounds, then %d rounds, each round pathkite / floor / bare in turn;\n", options.warmup,
                options.rounds);
    std::printf("  every program is ended before the next starts.\n");
    const std::size_t n = programs.size();
    std::vector<std::vector<double>> ready(n), idle(n), visible(n), peak(n), linuxPeak(n), privateBytes(n),
        startCpu(n);
    std::vector<double> ratioFloor, ratioBare, ratioPeak;
    for (int round = 0; round < options.warmup + options.rounds; ++round) {
        std::vector<double> thisRound(n, 0), thisPeak(n, 0);
        bool roundOk = true;
        for (std::size_t p = 0; p < n; ++p) {
            Running run;
            const bool ok = StartToIdle(programs[p], folder, run);
            if (!ok) {
                std::fwprintf(stderr, L"bench: %ls: idle %lu, window %ls after %.0f ms\n", programs[p].label.c_str(),
                              run.idleResult, run.window ? L"shown" : L"not shown", run.readyMs);
                roundOk = false;
            }
            const PROCESS_MEMORY_COUNTERS m = Memory(run.pi.hProcess);
            const std::wstring linuxPid = wine ? LinuxProcessOf(programs[p].exe) : L"";
            const double hwm = LinuxPeakKiB(linuxPid);
            const double cpu = wine ? ReadLinuxCpu(linuxPid).onCpuMs : CpuMs(run.pi.hProcess);
            thisRound[p] = run.readyMs;
            const double idleMs = run.idleMs, visibleMs = run.visibleMs;
            End(programs[p], run);
            if (!ok || round < options.warmup) continue;
            thisPeak[p] = static_cast<double>(m.PeakWorkingSetSize);
            ready[p].push_back(thisRound[p]);
            idle[p].push_back(idleMs);
            visible[p].push_back(visibleMs);
            peak[p].push_back(thisPeak[p]);
            linuxPeak[p].push_back(hwm);
            privateBytes[p].push_back(static_cast<double>(m.PagefileUsage));
            startCpu[p].push_back(cpu);
        }
        std::printf("  round %2d%s:", round + 1, round < options.warmup ? " (warm-up)" : "          ");
        for (std::size_t p = 0; p < n; ++p) std::printf("  %ls %7.1f ms", programs[p].label.c_str(), thisRound[p]);
        std::printf("\n");
        if (!roundOk) {
            complete = false;
            continue;
        }
        if (round < options.warmup) continue;
        ratioFloor.push_back(thisRound[0] / thisRound[1]);
        ratioBare.push_back(thisRound[0] / thisRound[2]);
        if (thisPeak[1] > 0) ratioPeak.push_back(thisPeak[0] / thisPeak[1]);
    }
    // The median time of each, then (the two parts of it) when WaitForInputIdle
    // returned and when the window was first seen visible; the memory when
    // idle (the peak working set as Windows reports it, the peak resident
    // set as Linux counts it, the private bytes); and the processor time the
    // start took (under Wine, as Linux counts it).
    std::printf("\n  %-13s %9s %7s %7s %8s %8s %11s %10s %11s %8s\n", "", "median ms", "min ms", "max ms",
                "idle ms", "shown ms", "peak WS KiB", "VmHWM KiB", "private KiB", "CPU ms");
    for (std::size_t p = 0; p < n; ++p)
        std::printf("  %-13ls %9.1f %7.1f %7.1f %8.1f %8.1f %11.0f %10.0f %11.0f %8.1f\n", programs[p].label.c_str(),
                    Median(ready[p]), Min(ready[p]), Max(ready[p]), Median(idle[p]), Median(visible[p]),
                    Median(peak[p]) / 1024, Median(linuxPeak[p]), Median(privateBytes[p]) / 1024,
                    Median(startCpu[p]));
    std::printf("  the rounds' ratios, pathkite/floor: %s; ratio of the medians %.3f\n", RatioText(ratioFloor).c_str(),
                Median(ready[0]) / Median(ready[1]));
    std::printf("                      pathkite/bare:  %s\n", RatioText(ratioBare).c_str());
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
    if (!StartToIdle(programs[0], folder, pk)) {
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
    for (std::size_t p = 0; p < n; ++p) allIdle &= StartToIdle(programs[p], folder, idlers[p]);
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
    const double requestRatio =
        MeasureRequests(programs[0], folder, options.launchWarmup, options.requestRounds, complete);

    // ---- the figures against their targets -------------------------------------
    const double startRatio = Median(ratioFloor), peakRatio = Median(ratioPeak), latency = Median(launchRatio);
    const double kib = size / 1024.0;
    char buf[5][96];
    std::snprintf(buf[0], sizeof buf[0], "%.3f x (medians %.1f / %.1f ms)", startRatio, Median(ready[0]),
                  Median(ready[1]));
    std::snprintf(buf[1], sizeof buf[1], "%.3f x (%.0f / %.0f KiB)", peakRatio, Median(peak[0]) / 1024,
                  Median(peak[1]) / 1024);
    std::snprintf(buf[2], sizeof buf[2], "%.1f KiB (%lld bytes)", kib, size);
    std::snprintf(buf[3], sizeof buf[3], "%.3f x (medians %.2f / %.2f ms)", latency, Median(launchPathkite),
                  Median(launchDirect));
    std::snprintf(buf[4], sizeof buf[4], "%.3f ms in %d s", idleCpu[0], options.idleSeconds);
    std::printf("Summary\n");
    std::printf("  ratios are medians of the rounds' ratios\n");
    std::printf("  %-34s %-36s %-12s %s\n", "figure", "measured", "target", "result");
    std::printf("  %-34s %-36s %-12s %s\n", "start to idle, pathkite/floor", buf[0], "<= 1.10 x",
                Verdict(!ratioFloor.empty(), startRatio <= 1.10).c_str());
    std::printf("  %-34s %-36s %-12s %s\n", "peak working set, pathkite/floor", buf[1], "<= 1.15 x",
                Verdict(!ratioPeak.empty(), peakRatio <= 1.15).c_str());
    std::printf("  %-34s %-36s %-12s %s\n", "size of pathkite.exe", buf[2], "<= 320 KiB",
                Verdict(size >= 0, kib <= 320).c_str());
    std::printf("  %-34s %-36s %-12s %s\n", "launch latency, pathkite/direct", buf[3], "<= 1.05 x",
                Verdict(!launchRatio.empty(), latency <= 1.05).c_str());
    std::printf("  %-34s %-36s %-12s %s\n", "CPU while idle", buf[4], "0 ms",
                Verdict(idleCpu[0] >= 0, idleCpu[0] == 0).c_str());
    std::printf("  (also: a request handed to the running copy, request/direct %.3f x)\n", requestRatio);
    std::printf("  (also: start to idle pathkite/bare %.3f x, %.1f / %.1f ms)\n", Median(ratioBare),
                Median(ready[0]), Median(ready[2]));

    for (const Program& p : programs) DeleteFileW(p.exe.c_str());
    RemoveDirectoryW(folder.c_str());
    e2e::RemoveProgramKey();
    if (!complete) std::printf("\nSome figures could not be taken: see the messages above.\n");
    return complete ? 0 : 1;
}
