#include "harness.h"

#include "caption_probe.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <utility>

namespace e2e {

namespace {

bool SameText(const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

bool ContainsText(const std::wstring& haystack, const std::wstring& needle) {
    std::wstring h = haystack, n = needle;
    for (auto& c : h) c = towlower(c);
    for (auto& c : n) c = towlower(c);
    return h.find(n) != std::wstring::npos;
}

std::wstring FileNameOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// ---- Reading another process's memory --------------------------------

// The start of PROCESS_BASIC_INFORMATION as NtQueryInformationProcess fills
// it for class 0 (ProcessBasicInformation).
struct BasicInformation {
    LONG exitStatus;
    ULONG_PTR pebBaseAddress;
    ULONG_PTR affinityMask;
    LONG basePriority;
    ULONG_PTR uniqueProcessId;
    ULONG_PTR inheritedFromUniqueProcessId;
};

using NtQueryInformationProcessFn = LONG(NTAPI*)(HANDLE, ULONG, PVOID, ULONG,
                                                 PULONG);

// Offsets in the 32-bit PEB and RTL_USER_PROCESS_PARAMETERS.
constexpr ULONG_PTR kPebProcessParameters = 0x10;
constexpr ULONG_PTR kParamsMaximumLength = 0x00;
constexpr ULONG_PTR kParamsLength = 0x04;
constexpr ULONG_PTR kParamsFlags = 0x08;
constexpr ULONG_PTR kParamsCommandLine = 0x40;  // UNICODE_STRING
constexpr ULONG_PTR kParamsWindowFlags = 0x68;
constexpr ULONG_PTR kParamsShowWindowFlags = 0x6C;
constexpr ULONG_PTR kParamsEnd = 0x70;
// Flags bit: the string buffers hold addresses.  Without it (parameters of
// a process whose start-up has not normalised them yet) they hold offsets
// from the start of the parameters.
constexpr DWORD kParamsNormalized = 0x1;

bool ReadMemory(HANDLE process, ULONG_PTR address, void* to, SIZE_T size) {
    SIZE_T got = 0;
    return ReadProcessMemory(process, reinterpret_cast<LPCVOID>(address), to,
                             size, &got) &&
           got == size;
}

template <typename T>
T At(const unsigned char* block, ULONG_PTR offset) {
    T value;
    memcpy(&value, block + offset, sizeof value);
    return value;
}

// ---- A 64-bit process, read from this 32-bit one ----------------------
//
// Under WOW64 (a 64-bit prefix), NtQueryInformationProcess gives no PEB
// address for a 64-bit process (0), and Wine 8 has no
// NtWow64QueryInformationProcess64; thread queries give no TEB either. But
// NtWow64ReadVirtualMemory64 reads any 64-bit address, and Wine lays out
// every new 64-bit process alike: its PEB sits at the same address in each
// (0x67ff0000 in Wine 8 here). So the PEB is looked for once, from the top
// of the low 2 GB down in steps of 64 KiB (where Wine places it), by what
// it holds: a pointer to parameters whose command line lies in their own
// block. Every later 64-bit process is read at the address found.

using ReadVirtualMemory64Fn = LONG(NTAPI*)(HANDLE, ULONGLONG, PVOID, ULONGLONG,
                                           PULONGLONG);

// Offsets in the 64-bit PEB and RTL_USER_PROCESS_PARAMETERS.
constexpr ULONGLONG kPeb64ProcessParameters = 0x20;
constexpr ULONGLONG kParams64CommandLine = 0x70;  // UNICODE_STRING, buffer at +8
constexpr ULONGLONG kParams64WindowFlags = 0xA4;
constexpr ULONGLONG kParams64ShowWindowFlags = 0xA8;
constexpr ULONGLONG kParams64End = 0xB0;

bool ReadMemory64(HANDLE process, ULONGLONG address, void* to, ULONGLONG size) {
    static const auto read = reinterpret_cast<ReadVirtualMemory64Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"),
                                               "NtWow64ReadVirtualMemory64")));
    ULONGLONG got = 0;
    return read && read(process, address, to, size, &got) >= 0 && got == size;
}

// The parameters of the 64-bit process whose PEB is at peb, checked as
// ReadParameters checks a 32-bit one's.
bool ReadParameters64At(HANDLE process, ULONGLONG peb, ProcInfo& out) {
    ULONGLONG params = 0;
    if (!ReadMemory64(process, peb + kPeb64ProcessParameters, &params, sizeof params) ||
        !params)
        return false;
    unsigned char block[kParams64End];
    if (!ReadMemory64(process, params, block, sizeof block)) return false;
    const DWORD flags = At<DWORD>(block, kParamsFlags);
    const USHORT bytes = At<USHORT>(block, kParams64CommandLine);
    ULONGLONG buffer = At<ULONGLONG>(block, kParams64CommandLine + 8);
    if (bytes == 0 || (bytes & 1) || !buffer) return false;
    if (!(flags & kParamsNormalized)) buffer += params;
    const ULONGLONG blockSize = std::max(At<ULONG32>(block, kParamsMaximumLength),
                                         At<ULONG32>(block, kParamsLength));
    if (blockSize > 0x100000 || buffer < params + kParams64End ||
        buffer + bytes > params + blockSize)
        return false;
    std::wstring line(bytes / sizeof(wchar_t), L'\0');
    if (!ReadMemory64(process, buffer, &line[0], bytes)) return false;
    ULONGLONG paramsAfter = 0;
    if (!ReadMemory64(process, peb + kPeb64ProcessParameters, &paramsAfter,
                      sizeof paramsAfter) ||
        paramsAfter != params)
        return false;
    out.commandLine = std::move(line);
    out.useShowWindow =
        (At<DWORD>(block, kParams64WindowFlags) & STARTF_USESHOWWINDOW) != 0;
    out.showWindow = At<DWORD>(block, kParams64ShowWindowFlags);
    out.paramsRead = true;
    return true;
}

ULONGLONG FindPeb64(HANDLE process) {
    ProcInfo ignored;
    for (ULONGLONG peb = 0x7fff0000; peb >= 0x10000; peb -= 0x10000)
        if (ReadParameters64At(process, peb, ignored)) return peb;
    return 0;
}

bool ReadParameters64(HANDLE process, ProcInfo& out) {
    static ULONGLONG knownPeb = 0;
    if (!knownPeb) {
        // Looked for first in Wine's desktop process, which has been there
        // all along (its parameters are in place), and then in this one.
        DWORD desktop = 0;
        GetWindowThreadProcessId(GetDesktopWindow(), &desktop);
        if (HANDLE h = desktop ? OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ,
                                             FALSE, desktop)
                               : nullptr) {
            knownPeb = FindPeb64(h);
            CloseHandle(h);
        }
        if (!knownPeb) knownPeb = FindPeb64(process);
        if (!knownPeb) return false;
    }
    return ReadParameters64At(process, knownPeb, out);
}

bool ReadParameters(HANDLE process, ProcInfo& out) {
    static const auto query = reinterpret_cast<NtQueryInformationProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"),
                                               "NtQueryInformationProcess")));
    if (!query) return false;

    BasicInformation basic{};
    ULONG length = 0;
    if (query(process, 0, &basic, sizeof basic, &length) < 0) return false;
    if (!basic.pebBaseAddress) {
        // A 64-bit process seen from WOW64, or none that can be read.
        BOOL wow64 = FALSE;
        return IsWow64Process(GetCurrentProcess(), &wow64) && wow64 &&
               ReadParameters64(process, out);
    }

    ULONG32 params = 0;
    if (!ReadMemory(process, basic.pebBaseAddress + kPebProcessParameters,
                    &params, sizeof params) ||
        !params)
        return false;

    unsigned char block[kParamsEnd];
    if (!ReadMemory(process, params, block, sizeof block)) return false;

    const DWORD flags = At<DWORD>(block, kParamsFlags);
    const USHORT bytes = At<USHORT>(block, kParamsCommandLine);
    ULONG_PTR buffer = At<ULONG32>(block, kParamsCommandLine + 4);
    if (bytes == 0 || !buffer) return false;
    if (!(flags & kParamsNormalized)) buffer += params;
    // The strings follow the structure in the same block.  A process that is
    // starting moves its parameters to a new block (Wine does) and frees the
    // old one; a read in between must not pass off what it found there.
    const ULONG_PTR blockSize = std::max(At<ULONG32>(block, kParamsMaximumLength),
                                         At<ULONG32>(block, kParamsLength));
    if (buffer < params + kParamsEnd || buffer + bytes > params + blockSize)
        return false;

    std::wstring line(bytes / sizeof(wchar_t), L'\0');
    if (!ReadMemory(process, buffer, &line[0], line.size() * sizeof(wchar_t)))
        return false;
    ULONG32 paramsAfter = 0;
    if (!ReadMemory(process, basic.pebBaseAddress + kPebProcessParameters,
                    &paramsAfter, sizeof paramsAfter) ||
        paramsAfter != params)
        return false;

    out.commandLine = std::move(line);
    out.useShowWindow =
        (At<DWORD>(block, kParamsWindowFlags) & STARTF_USESHOWWINDOW) != 0;
    out.showWindow = At<DWORD>(block, kParamsShowWindowFlags);
    out.paramsRead = true;
    return true;
}

ULONGLONG CreationTime(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// ---- Toolhelp -----------------------------------------------------------

std::vector<PROCESSENTRY32W> Snapshot() {
    std::vector<PROCESSENTRY32W> all;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return all;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32FirstW(snap, &entry); ok;
         ok = Process32NextW(snap, &entry))
        all.push_back(entry);
    CloseHandle(snap);
    return all;
}

// ---- Windows ------------------------------------------------------------

BOOL CALLBACK VisitTopWindow(HWND w, LPARAM visit) {
    (*reinterpret_cast<const std::function<void(HWND)>*>(visit))(w);
    return TRUE;
}

void ForEachTopWindow(const std::function<void(HWND)>& visit) {
    EnumWindows(VisitTopWindow, reinterpret_cast<LPARAM>(&visit));
}

bool OfProcess(HWND w, DWORD pid) {
    if (pid == 0) return true;
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    return owner == pid;
}

std::wstring TitleOf(HWND w) {
    // GetWindowTextW reads a top-level window's title without sending it a
    // message, so a window that does not answer cannot hold us up.
    int length = GetWindowTextLengthW(w);
    std::wstring title(length + 1, L'\0');
    title.resize(GetWindowTextW(w, &title[0], length + 1));
    return title;
}

constexpr UINT kAnswerMs = 2000;

bool Send(HWND w, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR& result) {
    return SendMessageTimeoutW(w, msg, wp, lp, SMTO_ABORTIFHUNG, kAnswerMs,
                               &result) != 0;
}

std::vector<std::wstring> ItemTexts(HWND w, UINT countMsg, UINT lengthMsg,
                                    UINT textMsg) {
    std::vector<std::wstring> items;
    DWORD_PTR count = 0;
    if (!Send(w, countMsg, 0, 0, count) || LONG_PTR(count) < 0) return items;
    for (DWORD_PTR i = 0; i < count; ++i) {
        DWORD_PTR length = 0;
        if (!Send(w, lengthMsg, i, 0, length) || LONG_PTR(length) < 0) {
            items.emplace_back();
            continue;
        }
        std::wstring text(length + 1, L'\0');
        DWORD_PTR got = 0;
        if (!Send(w, textMsg, i, reinterpret_cast<LPARAM>(&text[0]), got) ||
            LONG_PTR(got) < 0)
            got = 0;
        text.resize(std::min<DWORD_PTR>(got, length));
        items.push_back(std::move(text));
    }
    return items;
}

// ---- Linux programs -----------------------------------------------------

// One argument quoted for a Windows command line, so that the usual
// splitting (CommandLineToArgvW, and Wine's for a Linux program) gives it
// back unchanged.
std::wstring QuoteArg(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

// The Windows path of a Linux path: Wine maps the Linux root to drive Z:.
std::wstring WindowsPathOf(const std::wstring& unixPath) {
    std::wstring path = L"Z:" + unixPath;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

bool ReadWholeFile(const std::wstring& path, std::string& out) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    out.clear();
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(f, chunk, sizeof chunk, &got, nullptr) && got > 0)
        out.append(chunk, got);
    CloseHandle(f);
    return true;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        const bool late = GetTickCount() - start >= timeoutMs;
        if (pred()) return true;
        if (late) return false;
        Sleep(20);
    }
}

// ---- Processes ----------------------------------------------------------

Proc Start(const std::wstring& exePath, const std::wstring& workDir,
           const std::wstring& args) {
    std::wstring line = QuoteArg(exePath);
    if (!args.empty()) line += L" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exePath.c_str(), &line[0], nullptr, nullptr, FALSE, 0,
                        nullptr, workDir.empty() ? nullptr : workDir.c_str(),
                        &si, &pi))
        return {};
    CloseHandle(pi.hThread);
    Proc p;
    p.pid = pi.dwProcessId;
    p.handle = pi.hProcess;
    return p;
}

bool WaitExit(const Proc& p, DWORD timeoutMs) {
    return p.handle && WaitForSingleObject(p.handle, timeoutMs) == WAIT_OBJECT_0;
}

DWORD ExitCode(const Proc& p) {
    DWORD code = STILL_ACTIVE;
    if (!p.handle || !GetExitCodeProcess(p.handle, &code)) return STILL_ACTIVE;
    return code;
}

void Kill(Proc& p) {
    if (p.handle) {
        if (WaitForSingleObject(p.handle, 0) != WAIT_OBJECT_0) {
            TerminateProcess(p.handle, 1);
            WaitForSingleObject(p.handle, 10000);
        }
        CloseHandle(p.handle);
    }
    p = Proc{};
}

std::set<DWORD> ProcessIds() {
    std::set<DWORD> ids;
    for (const auto& entry : Snapshot()) ids.insert(entry.th32ProcessID);
    return ids;
}

bool ReadProcessParameters(DWORD pid, ProcInfo& out) {
    out.pid = pid;
    out.paramsRead = false;
    HANDLE process =
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return false;
    const bool ok = ReadParameters(process, out);
    CloseHandle(process);
    return ok;
}

std::vector<ProcInfo> NewProcesses(const std::set<DWORD>& before,
                                   const std::wstring& imageName) {
    std::vector<std::pair<ULONGLONG, ProcInfo>> found;
    for (const auto& entry : Snapshot()) {
        if (before.count(entry.th32ProcessID)) continue;
        ProcInfo info;
        info.pid = entry.th32ProcessID;
        info.parentPid = entry.th32ParentProcessID;
        info.image = FileNameOf(entry.szExeFile);
        if (!imageName.empty() && !SameText(info.image, imageName)) continue;
        ULONGLONG created = 0;
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ,
                                     FALSE, info.pid);
        if (process) {
            ReadParameters(process, info);
            created = CreationTime(process);
            CloseHandle(process);
        }
        found.emplace_back(created, std::move(info));
    }
    // Oldest first; process ids where the times are equal.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first
                                  : a.second.pid < b.second.pid;
    });
    std::vector<ProcInfo> result;
    for (auto& f : found) result.push_back(std::move(f.second));
    return result;
}

std::vector<ProcInfo> WaitForNewProcesses(const std::set<DWORD>& before,
                                          const std::wstring& imageName,
                                          size_t count, DWORD timeoutMs) {
    std::vector<ProcInfo> found;
    WaitUntil(
        [&] {
            found = NewProcesses(before, imageName);
            return found.size() >= count &&
                   std::all_of(found.begin(), found.end(),
                               [](const ProcInfo& p) { return p.paramsRead; });
        },
        timeoutMs);
    return found;
}

bool IsWineService(const ProcInfo& p) {
    static const wchar_t* const kServices[] = {
        L"services.exe", L"winedevice.exe", L"plugplay.exe",
        L"rpcss.exe",    L"svchost.exe",    L"conhost.exe",
        L"wineboot.exe", L"winemenubuilder.exe",
    };
    for (const wchar_t* name : kServices)
        if (SameText(p.image, name)) return true;
    return SameText(p.image, L"explorer.exe") &&
           ContainsText(p.commandLine, L"/desktop");
}

// How folder windows are ended, as tried under Wine 8 here with a probe
// that opened folder windows and ended them in each way, over and over:
// - Wine's explorer.exe started on a folder without "/n" (the shell's Open
//   and Explore give "explorer.exe <folder>") first looks for a window that
//   shows that folder already, through the list of shell windows that the
//   desktop process keeps, hands the folder to it and exits at once with 0.
// - A folder window's explorer.exe ended by TerminateProcess stays on that
//   list. The next "explorer.exe <that folder>" then exits at once without
//   a window, and the desktop process (explorer.exe /desktop), which it
//   asked, ends with it: the tray and every later test's icon are gone.
//   With "/n" there is no such hand-off, and terminating did no harm in 36
//   rounds; nor did terminating one whose window had not come yet.
// - Closed with WM_CLOSE (about 2 s with managed windows, the usual stall
//   of a window that is destroyed), it leaves the list, and the desktop
//   lived through every round.
// So an explorer.exe is ended by closing its window: once the window is
// there, and with time for the close to end it even on a busy machine.
// TerminateProcess stays the last resort for one that will not go.
void KillNewProcesses(const std::set<DWORD>& before) {
    const DWORD self = GetCurrentProcessId();
    const DWORD start = GetTickCount();
    const DWORD kLimitMs = 30000, kUnreadableExplorerMs = 3000,
                kCloseMs = 3000, kExplorerCloseMs = 15000,
                kExplorerWindowMs = 5000;
    auto remaining = [&] {
        const DWORD elapsed = GetTickCount() - start;
        return elapsed < kLimitMs ? kLimitMs - elapsed : 0;
    };
    struct Target {
        DWORD pid;
        HANDLE handle;
        bool explorer;
    };
    auto ended = [](const Target& t) {
        return WaitForSingleObject(t.handle, 0) == WAIT_OBJECT_0;
    };
    std::set<DWORD> done;
    for (;;) {
        bool waiting = false;
        std::vector<Target> targets;
        for (const ProcInfo& p : NewProcesses(before, L"")) {
            if (p.pid == self || done.count(p.pid) || IsWineService(p))
                continue;
            const bool explorer = SameText(p.image, L"explorer.exe");
            // One that stays unreadable (a 64-bit explorer.exe whose PEB was
            // not found) but has a folder window is a folder window's all
            // the same.
            if (explorer && !p.paramsRead && TopWindowsOfClass(L"ExplorerWClass", p.pid).empty()) {
                waiting |= GetTickCount() - start < kUnreadableExplorerMs;
                continue;
            }
            done.insert(p.pid);
            HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, p.pid);
            if (h) targets.push_back({p.pid, h, explorer});
        }
        if (targets.empty() && !waiting) return;

        // A folder window that is still coming is waited for, so that it
        // can be closed rather than terminated.
        auto folderWindowsOf = [](DWORD pid) {
            return TopWindowsOfClass(L"ExplorerWClass", pid);
        };
        WaitUntil(
            [&] {
                return std::all_of(targets.begin(), targets.end(), [&](const Target& t) {
                    return !t.explorer || ended(t) || !folderWindowsOf(t.pid).empty();
                });
            },
            std::min(kExplorerWindowMs, remaining()));

        // Ask first: the folder windows, shown or not, and every other
        // process's visible top-level windows.
        bool asked = false, explorerAsked = false;
        ForEachTopWindow([&](HWND w) {
            for (const auto& t : targets) {
                if (!OfProcess(w, t.pid)) continue;
                const bool folder = t.explorer && SameText(ClassOf(w), L"ExplorerWClass");
                if (!folder && !IsWindowVisible(w)) continue;
                PostMessageW(w, WM_CLOSE, 0, 0);
                asked = true;
                explorerAsked |= t.explorer;
            }
        });
        if (asked)
            WaitUntil(
                [&] { return std::all_of(targets.begin(), targets.end(), ended); },
                std::min(explorerAsked ? kExplorerCloseMs : kCloseMs, remaining()));
        for (const auto& t : targets) {
            if (!ended(t)) {
                TerminateProcess(t.handle, 1);
                WaitForSingleObject(t.handle, std::max<DWORD>(remaining(), 1000));
            }
            CloseHandle(t.handle);
        }
        // Another round: an ended process may have started others just
        // before, and an explorer.exe may have become readable.
        if (remaining() == 0) return;
        if (targets.empty()) Sleep(20);
    }
}

// ---- Windows ------------------------------------------------------------

HWND FindTopWindow(const std::wstring& title, DWORD pid) {
    HWND found = nullptr;
    ForEachTopWindow([&](HWND w) {
        if (!found && OfProcess(w, pid) && TitleOf(w) == title) found = w;
    });
    return found;
}

HWND WaitForTopWindow(const std::wstring& title, DWORD pid, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindTopWindow(title, pid)) != nullptr; },
              timeoutMs);
    return found;
}

std::vector<HWND> TopWindowsOfClass(const std::wstring& cls, DWORD pid) {
    std::vector<HWND> found;
    ForEachTopWindow([&](HWND w) {
        if (OfProcess(w, pid) && SameText(ClassOf(w), cls)) found.push_back(w);
    });
    return found;
}

std::vector<HWND> ChildrenInZOrder(HWND parent) {
    std::vector<HWND> children;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        children.push_back(w);
    return children;
}

std::wstring ClassOf(HWND w) {
    wchar_t name[256];
    int length = GetClassNameW(w, name, 256);
    return std::wstring(name, length > 0 ? length : 0);
}

std::wstring TextOf(HWND w) {
    DWORD_PTR length = 0;
    if (!Send(w, WM_GETTEXTLENGTH, 0, 0, length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    if (!Send(w, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]),
              got))
        return {};
    text.resize(std::min<DWORD_PTR>(got, length));
    return text;
}

RECT RectInParentClient(HWND child) {
    RECT r{};
    if (!GetWindowRect(child, &r)) return r;
    HWND parent = GetAncestor(child, GA_PARENT);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

SIZE ClientSize(HWND top) {
    RECT r{};
    GetClientRect(top, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

HWND FocusOf(HWND top) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(top, nullptr);
    if (!thread || !GetGUIThreadInfo(thread, &info)) return nullptr;
    return info.hwndFocus;
}

std::vector<std::wstring> ComboItems(HWND combo) {
    return ItemTexts(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

std::vector<std::wstring> ListItems(HWND list) {
    return ItemTexts(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

bool IsVisible(HWND w) { return IsWindowVisible(w) != FALSE; }

// ---- Wine's desktop -----------------------------------------------------

namespace {

bool UnderWine() {
    static const bool wine =
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

DWORD DesktopOwner() {
    DWORD owner = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &owner);
    return owner;
}

}  // namespace

bool DesktopGone() { return UnderWine() && DesktopOwner() == 0; }

std::wstring DesktopProblem(DWORD timeoutMs) {
    if (!UnderWine()) return {};
    std::wstring problem;
    DWORD ownerless = 0;  // when the desktop window was first seen without a process
    bool seenOwnerless = false;
    WaitUntil(
        [&] {
            const DWORD owner = DesktopOwner();
            if (!owner) {
                problem =
                    L"Wine's desktop process (explorer.exe /desktop) has ended: the "
                    L"desktop window belongs to no process, the notification area "
                    L"(\"Wine System Tray\") went with it, and nothing in this Wine "
                    L"session starts it again";
                if (!seenOwnerless) {
                    seenOwnerless = true;
                    ownerless = GetTickCount();
                }
                return GetTickCount() - ownerless >= 1000;
            }
            seenOwnerless = false;
            const std::wstring desktop =
                L"Wine's desktop process (explorer.exe /desktop, process " +
                std::to_wstring(owner) + L")";
            HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
            if (!tray) {
                problem = desktop + L" runs, but its notification area (Shell_TrayWnd, "
                                    L"\"Wine System Tray\") is not there";
                return false;
            }
            // A desktop that hangs keeps its windows and takes no icon.
            DWORD_PTR answer = 0;
            if (!SendMessageTimeoutW(tray, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs,
                                     &answer)) {
                problem = desktop + L" does not answer: its notification area "
                                    L"(Shell_TrayWnd) takes no message, and no icon";
                return false;
            }
            problem.clear();
            return true;
        },
        timeoutMs);
    return problem;
}

// ---- Input from outside ------------------------------------------------

void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void TypeChars(HWND edit, const std::wstring& text) {
    for (wchar_t c : text) PostMessageW(edit, WM_CHAR, c, 1);
}

void PostKey(HWND target, UINT vk) {
    bool extended = false;
    switch (vk) {
        case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        case VK_INSERT: case VK_DELETE: case VK_DIVIDE: case VK_NUMLOCK:
        case VK_RCONTROL: case VK_RMENU: case VK_LWIN: case VK_RWIN:
        case VK_APPS:
            extended = true;
            break;
        default:
            break;
    }
    const LPARAM scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) & 0xFF;
    const LPARAM down = 1 | (scan << 16) | (extended ? (1 << 24) : 0);
    const LPARAM up = down | (LPARAM(1) << 30) | (LPARAM(1) << 31);
    PostMessageW(target, WM_KEYDOWN, vk, down);
    PostMessageW(target, WM_KEYUP, vk, up);
}

bool SendKeys(const std::vector<WORD>& keys) {
    std::vector<INPUT> events;
    auto add = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        events.push_back(input);
    };
    for (WORD vk : keys) add(vk, false);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) add(*it, true);
    return SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT)) == events.size();
}

// ---- Linux programs -----------------------------------------------------

// Wine starts a Linux program given to CreateProcessW (as a path on drive
// Z:), splitting the command line as Windows does, but gives back no
// process handle to wait on or read an exit code from.  So the program runs
// under a shell that writes its exit code to a file, which is polled for.
int RunUnix(const std::wstring& commandLine, DWORD timeoutMs,
            std::string* output) {
    // The base name is taken by making a file of that name that did not
    // exist: test programs of other Wine sessions write their results into
    // the same /tmp, and their process ids, counters and tick counts can
    // all be ours (each session's numbers start alike).
    static LONG counter = 0;
    std::wstring base;
    for (int tries = 0; base.empty() && tries < 100; ++tries) {
        const std::wstring name = L"/tmp/pathkite-e2e-" +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(InterlockedIncrement(&counter)) +
                                  L"-" + std::to_wstring(GetTickCount());
        HANDLE reserved = CreateFileW(WindowsPathOf(name).c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_NEW, 0, nullptr);
        if (reserved == INVALID_HANDLE_VALUE) continue;
        CloseHandle(reserved);
        base = name;
    }
    if (base.empty()) return -1;
    const std::wstring seconds = std::to_wstring((timeoutMs + 999) / 1000);
    // $1 the command, $2 the base of the result files, $3 the time limit.
    std::wstring script = L"timeout -k 2 \"$3\" /bin/sh -c \"$1\" </dev/null";
    if (output) script += L" >\"$2.out\"";
    script += L"; echo $? >\"$2.part\"; mv -f \"$2.part\" \"$2.rc\"";

    std::wstring line = QuoteArg(L"Z:\\bin\\sh") + L" -c " + QuoteArg(script) +
                        L" sh " + QuoteArg(commandLine) + L" " + QuoteArg(base) +
                        L" " + seconds;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi))
        return -1;
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);

    const std::wstring rcFile = WindowsPathOf(base + L".rc");
    const std::wstring outFile = WindowsPathOf(base + L".out");
    std::string rcText;
    // The limit inside, the time "timeout -k 2" may take to end it, and a
    // margin for the shell to start.
    const bool done = WaitUntil([&] { return ReadWholeFile(rcFile, rcText); },
                                timeoutMs + 5000);
    if (output && !ReadWholeFile(outFile, *output)) output->clear();
    DeleteFileW(rcFile.c_str());
    DeleteFileW(outFile.c_str());
    DeleteFileW(WindowsPathOf(base).c_str());
    if (!done || rcText.empty()) return -1;
    return atoi(rcText.c_str());
}

std::wstring ShellQuote(const std::wstring& text) {
    std::wstring quoted = L"'";
    for (wchar_t c : text) {
        if (c == L'\'')
            quoted += L"'\\''";
        else
            quoted += c;
    }
    return quoted + L"'";
}

bool Xdotool(const std::wstring& args, std::string* output) {
    return RunUnix(L"xdotool " + args, 10000, output) == 0;
}

std::vector<std::pair<std::string, std::string>> PrefixProcesses() {
    std::string output;
    const int status = RunUnix(
        L"for d in /proc/[0-9]*; do "
        L"{ tr '\\0' '\\n' <\"$d/environ\"; } 2>/dev/null | grep -qxF \"WINEPREFIX=$WINEPREFIX\" || continue; "
        L"printf '%s\\t' \"${d#/proc/}\"; { tr '\\0\\n\\t' '   ' <\"$d/cmdline\"; } 2>/dev/null; echo; done",
        10000, &output);
    std::vector<std::pair<std::string, std::string>> found;
    if (status != 0) return found;
    std::size_t at = 0;
    while (at < output.size()) {
        std::size_t end = output.find('\n', at);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(at, end - at);
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            std::string command = line.substr(tab + 1);
            while (!command.empty() && command.back() == ' ') command.pop_back();
            found.emplace_back(line.substr(0, tab), command);
        }
        at = end + 1;
    }
    return found;
}

bool Screenshot(const std::wstring& unixPngPath) {
    return RunUnix(L"import -window root " + ShellQuote(unixPngPath), 30000) ==
           0;
}

std::vector<unsigned> ScreenPixels(const RECT& r) {
    std::vector<unsigned> pixels;
    std::string rgb;
    const std::wstring geometry = std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) +
                                  L"+" + std::to_wstring(r.left) + L"+" + std::to_wstring(r.top);
    if (RunUnix(L"import -window root png:- | convert png:- -crop " + geometry + L" +repage -depth 8 rgb:-", 20000,
                &rgb) != 0)
        return pixels;
    for (std::size_t i = 0; i + 3 <= rgb.size(); i += 3)
        pixels.push_back(static_cast<unsigned char>(rgb[i]) << 16 | static_cast<unsigned char>(rgb[i + 1]) << 8 |
                         static_cast<unsigned char>(rgb[i + 2]));
    return pixels;
}

// ---- Captions as the program draws them ----------------------------------

namespace {

// How long the program's window thread may take to run the probe.
constexpr UINT kProbeAnswerMs = 10000;

}  // namespace

std::vector<CaptionMeasure> MeasureCaptions(const Proc& program, HWND window, std::string* problem) {
    std::vector<CaptionMeasure> measures;
    std::string why;
    auto fail = [&](const std::string& what) {
        why = what;
        if (problem) *problem = why;
        return measures;
    };
    if (problem) problem->clear();
    DWORD owner = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &owner);
    if (!thread || owner != program.pid) return fail("the window is not the program's");
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dll = self;
    dll = dll.substr(0, dll.find_last_of(L'\\') + 1) + L"caption_probe.dll";
    HMODULE local = LoadLibraryW(dll.c_str());
    const auto hook = local ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                  GetProcAddress(local, "CaptionProbeHook")))
                            : nullptr;
    if (!hook) {
        if (local) FreeLibrary(local);
        return fail("caption_probe.dll or its CaptionProbeHook could not be loaded here");
    }
    const UINT message = RegisterWindowMessageW(kCaptionProbeMessage);
    const std::wstring name = kCaptionProbeBlockPrefix + std::to_wstring(GetCurrentProcessId());
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(CaptionProbeBlock), name.c_str());
    auto* block = mapping ? static_cast<CaptionProbeBlock*>(MapViewOfFile(
                                mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(CaptionProbeBlock)))
                          : nullptr;
    HHOOK hooked = nullptr;
    if (!block) {
        why = "the block the probe fills could not be made";
    } else {
        block->window = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(window));
        block->count = -1;
        // The system loads the probe into the program and calls it on the
        // window's thread, for the message sent to the window; the wait for
        // that thread to take it is bounded.
        hooked = SetWindowsHookExW(WH_CALLWNDPROC, hook, local, thread);
        DWORD_PTR answer = 0;
        if (!message || !hooked)
            why = "the probe's hook could not be set on the program's window thread (error " +
                  std::to_string(GetLastError()) + ")";
        else if (!SendMessageTimeoutW(window, message, GetCurrentProcessId(), 0, SMTO_NORMAL, kProbeAnswerMs,
                                      &answer))
            why = "the program's window thread did not take the probe's message within " +
                  std::to_string(kProbeAnswerMs / 1000) + " s";
        else if (block->count < 0)
            why = "the probe's hook did not run in the program (caption_probe.dll not loaded there)";
        if (hooked) UnhookWindowsHookEx(hooked);
        if (why.empty()) {
            for (int i = 0; i < block->count && i < kCaptionProbeRows; ++i) {
                const CaptionProbeRow& row = block->rows[i];
                CaptionMeasure m;
                m.control = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(row.control));
                m.face.assign(row.face, wcsnlen(row.face, kCaptionProbeFace));
                m.line = {row.lineWidth, row.lineHeight};
                m.wrapped = {row.wrappedWidth, row.wrappedHeight};
                m.zeroWidth = row.zeroWidth;
                measures.push_back(m);
            }
        }
        UnmapViewOfFile(block);
    }
    if (mapping) CloseHandle(mapping);
    FreeLibrary(local);
    if (problem) *problem = why;
    return measures;
}

}  // namespace e2e
