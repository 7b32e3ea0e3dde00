// The request floor: the least that handing a request to a running copy and
// having it start Explorer costs. One program, two roles:
//
//   request_floor.exe /receive   the running copy: a message-only mailbox
//                                window and a message loop; a WM_COPYDATA of
//                                a folder's name (UTF-16) has it start
//                                explorer.exe on that folder with
//                                CreateProcess, within the message's handling,
//                                and answer TRUE once it started;
//   request_floor.exe FOLDER     the new process: finds the mailbox
//                                (FindWindowEx with HWND_MESSAGE), sends it
//                                FOLDER in one WM_COPYDATA and ends, with 0
//                                when it was answered TRUE.
//
// The benchmark sets "pathkite.exe /open NAME", to a running copy whose
// favourite NAME is the same command line, beside it. Only user32 and
// kernel32: nothing that a window, a list or a tray icon needs.

#include <windows.h>

#include <wchar.h>

namespace {

const wchar_t kMailboxClass[] = L"PathkiteRequestFloor";
constexpr ULONG_PTR kOpenTag = 1;

// The command line past the program's own name.
const wchar_t* Arguments() {
    const wchar_t* at = GetCommandLineW();
    if (*at == L'"') {
        for (++at; *at && *at != L'"'; ++at) {
        }
        if (*at) ++at;
    } else {
        while (*at && *at != L' ' && *at != L'\t') ++at;
    }
    while (*at == L' ' || *at == L'\t') ++at;
    return at;
}

// "WINDIR\explorer.exe" FOLDER, started as the options window's command
// lines are: the program named apart, its window shown normally.
bool StartExplorer(const wchar_t* folder, size_t length) {
    wchar_t program[MAX_PATH + 16];
    const UINT n = GetWindowsDirectoryW(program, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    wcscat(program, L"\\explorer.exe");
    wchar_t line[MAX_PATH * 2 + 64];
    if (length > MAX_PATH) return false;
    line[0] = L'"';
    wcscpy(line + 1, program);
    wcscat(line, L"\" ");
    const size_t at = wcslen(line);
    wmemcpy(line + at, folder, length);
    line[at + length] = 0;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

LRESULT CALLBACK MailboxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COPYDATA: {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (data->dwData != kOpenTag || !data->lpData) return FALSE;
            return StartExplorer(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

int Receive(HINSTANCE instance) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = MailboxProc;
    cls.hInstance = instance;
    cls.lpszClassName = kMailboxClass;
    if (!RegisterClassExW(&cls)) return 1;
    if (!CreateWindowExW(0, kMailboxClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr)) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

int Send(const wchar_t* folder) {
    HWND mailbox = FindWindowExW(HWND_MESSAGE, nullptr, kMailboxClass, nullptr);
    if (!mailbox) return 3;
    COPYDATASTRUCT data{kOpenTag, static_cast<DWORD>(wcslen(folder) * sizeof(wchar_t)),
                        const_cast<wchar_t*>(folder)};
    DWORD_PTR answer = FALSE;
    if (!SendMessageTimeoutW(mailbox, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK, 10000, &answer))
        return 3;
    return answer ? 0 : 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const wchar_t* arguments = Arguments();
    if (!wcscmp(arguments, L"/receive")) return Receive(instance);
    return *arguments ? Send(arguments) : 2;
}
