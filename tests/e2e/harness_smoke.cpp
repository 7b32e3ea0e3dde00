// A quick check of the e2e harness under Wine, run by hand:
//     wine harness_smoke.exe
// It drives Wine's notepad and winver and a small window of its own (the
// same program started with --fixture), and prints one line per check.
// The exit code is the number of failed checks.
#include "harness.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace e2e;

namespace {

int failures = 0;

void Print(const std::wstring& text) {
    std::string bytes(text.size() * 3 + 1, '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()),
                                     &bytes[0], int(bytes.size()), nullptr,
                                     nullptr));
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
}

// The detail is passed as a function so that it shows the state after the
// check, not before it.
void Check(bool ok, const char* what,
           const std::function<std::wstring()>& detail = nullptr) {
    if (!ok) ++failures;
    std::wstring line = ok ? L"ok   " : L"FAIL ";
    line += std::wstring(what, what + strlen(what));
    if (detail) line += L": " + detail();
    Print(line + L"\n");
}

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// ---- The fixture: a window with one control of each kind ----------------

const wchar_t kFixtureTitle[] = L"Harness Smoke Fixture";
enum { kEdit = 1, kPress, kCombo, kList, kLabel, kQuit };

LRESULT CALLBACK FixtureProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == kPress)
        SetWindowTextW(GetDlgItem(w, kLabel), L"pressed");
    if (msg == WM_COMMAND && LOWORD(wp) == kQuit) PostQuitMessage(42);
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(w, msg, wp, lp);
}

int RunFixture() {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = FixtureProc;
    wc.hInstance = inst;
    wc.lpszClassName = L"HarnessSmokeFixture";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    HWND top = CreateWindowExW(0, wc.lpszClassName, kFixtureTitle,
                               WS_OVERLAPPEDWINDOW, 100, 100, 420, 300, nullptr,
                               nullptr, inst, nullptr);
    auto add = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int x,
                   int y, int cx, int cy, int id) {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y,
                               cx, cy, top, reinterpret_cast<HMENU>(id), inst,
                               nullptr);
    };
    HWND edit = add(L"Edit", L"", WS_BORDER | WS_TABSTOP, 10, 10, 200, 24, kEdit);
    add(L"Button", L"&Press", WS_TABSTOP, 220, 10, 80, 24, kPress);
    HWND combo = add(L"ComboBox", L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP,
                     10, 44, 200, 120, kCombo);
    HWND list = add(L"ListBox", L"", WS_BORDER | WS_TABSTOP, 220, 44, 150, 80,
                    kList);
    add(L"Static", L"idle", 0, 10, 140, 200, 20, kLabel);
    add(L"Button", L"Quit", WS_TABSTOP, 220, 140, 80, 24, kQuit);
    for (const wchar_t* s : {L"\u00dcn\u00efcode \u00e9\u00e9n", L"two"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (const wchar_t* s : {L"alpha", L"\u03b2eta"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    ShowWindow(top, SW_SHOWDEFAULT);
    SetFocus(edit);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(top, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return static_cast<int>(m.wParam);
}

std::wstring SelfPath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// CreateProcessW with STARTF_USESHOWWINDOW; returns the process handle.
PROCESS_INFORMATION StartShown(const std::wstring& app, std::wstring line,
                               WORD show, DWORD flags = 0) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = show;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(app.c_str(), &line[0], nullptr, nullptr, FALSE, flags,
                        nullptr, nullptr, &si, &pi))
        pi = PROCESS_INFORMATION{};
    return pi;
}

// ---- Checks ---------------------------------------------------------------

void CheckProcessParameters() {
    const std::wstring winver = L"C:\\windows\\system32\\winver.exe";
    const std::wstring line = L"\"" + winver + L"\"  extra \"quoted arg\"";
    PROCESS_INFORMATION pi = StartShown(winver, line, SW_SHOWMAXIMIZED);
    Check(pi.hProcess != nullptr, "CreateProcessW winver");
    ProcInfo at_once;
    const bool readAtOnce = ReadProcessParameters(pi.dwProcessId, at_once);
    wprintf(L"     read right after CreateProcessW: %ls\n",
            readAtOnce ? at_once.commandLine.c_str() : L"(not readable)");
    ProcInfo info;
    WaitUntil([&] { return ReadProcessParameters(pi.dwProcessId, info); });
    Check(info.commandLine == line, "winver command line", info.commandLine);
    Check(info.useShowWindow && info.showWindow == SW_SHOWMAXIMIZED,
          "winver show command",
          std::to_wstring(info.useShowWindow) + L"/" +
              std::to_wstring(info.showWindow));
    Proc p{pi.dwProcessId, pi.hProcess};
    CloseHandle(pi.hThread);
    Kill(p);

    // A suspended process: its loader has not run yet.
    const std::wstring self = SelfPath();
    const std::wstring selfLine =
        L"\"" + self + L"\" --fixture \"\u00fcn\u00ef c\u00f6de\" \\\\\"q\\\"";
    pi = StartShown(self, selfLine, SW_SHOWMINNOACTIVE, CREATE_SUSPENDED);
    ProcInfo suspended;
    const bool readSuspended = ReadProcessParameters(pi.dwProcessId, suspended);
    Check(readSuspended && suspended.commandLine == selfLine &&
              suspended.useShowWindow && suspended.showWindow == SW_SHOWMINNOACTIVE,
          "suspended process parameters",
          readSuspended ? suspended.commandLine : L"(not readable)");
    p = Proc{pi.dwProcessId, pi.hProcess};
    CloseHandle(pi.hThread);
    Kill(p);
    Check(p.handle == nullptr && p.pid == 0, "Kill empties the Proc");
    Kill(p);  // harmless on an empty one

    // Without the flag.
    Proc plain = Start(winver);
    ProcInfo plainInfo;
    WaitUntil([&] { return ReadProcessParameters(plain.pid, plainInfo); });
    Check(plainInfo.paramsRead && !plainInfo.useShowWindow &&
              plainInfo.commandLine == L"\"" + winver + L"\"",
          "Start: no show flag, quoted path", plainInfo.commandLine);
    Kill(plain);
}

void CheckNotepad(const std::set<DWORD>& before) {
    Proc np = Start(L"C:\\windows\\notepad.exe", L"C:\\windows");
    Check(np.pid != 0, "Start notepad");
    std::vector<ProcInfo> found = WaitForNewProcesses(before, L"NOTEPAD.EXE", 1);
    Check(found.size() == 1 && found[0].pid == np.pid && found[0].paramsRead &&
              found[0].parentPid == GetCurrentProcessId(),
          "WaitForNewProcesses notepad",
          found.empty() ? L"" : found[0].image + L" | " + found[0].commandLine);
    Check(NewProcesses(before, L"winver.exe").empty(),
          "NewProcesses filters by image");

    HWND top = WaitForTopWindow(L"Untitled - Notepad", np.pid);
    Check(top != nullptr, "WaitForTopWindow notepad");
    Check(FindTopWindow(L"Untitled - Notepad", np.pid + 4) == nullptr,
          "FindTopWindow respects pid");
    Check(FindTopWindow(L"Untitled - Notepa") == nullptr,
          "FindTopWindow wants the exact title");
    std::vector<HWND> ofClass = TopWindowsOfClass(ClassOf(top), np.pid);
    Check(ofClass.size() == 1 && ofClass[0] == top, "TopWindowsOfClass",
          ClassOf(top));

    std::wstring kids;
    for (HWND c : ChildrenInZOrder(top)) kids += ClassOf(c) + L" ";
    Check(!kids.empty(), "ChildrenInZOrder notepad", kids);
    HWND edit = nullptr;
    for (HWND c : ChildrenInZOrder(top))
        if (ClassOf(c) == L"Edit") edit = c;
    Check(edit != nullptr, "notepad edit control");
    if (!edit) return;
    TypeChars(edit, L"hello \u00e9");
    PostKey(edit, VK_BACK);
    Check(WaitUntil([&] { return TextOf(edit) == L"hello "; }, 5000),
          "TypeChars + PostKey(VK_BACK) in notepad", TextOf(edit));
    Check(FocusOf(top) == edit, "FocusOf notepad is its edit");
    Kill(np);
}

void CheckFixture() {
    Proc fx = Start(SelfPath(), L"", L"--fixture");
    HWND top = WaitForTopWindow(kFixtureTitle, fx.pid);
    Check(top != nullptr, "fixture window");
    if (!top) return;
    Check(WaitUntil([&] { return IsVisible(top); }), "IsVisible fixture");
    std::vector<HWND> kids = ChildrenInZOrder(top);
    std::wstring classes;
    for (HWND c : kids) classes += ClassOf(c) + L" ";
    Check(kids.size() == 6 && ClassOf(kids[0]) == L"Edit" &&
              ClassOf(kids[2]) == L"ComboBox" && ClassOf(kids[3]) == L"ListBox",
          "ChildrenInZOrder is creation order", classes);
    if (kids.size() != 6) return;
    HWND edit = kids[0], press = kids[1], combo = kids[2], list = kids[3],
         label = kids[4], quit = kids[5];

    const SIZE client = ClientSize(top);
    RECT r = RectInParentClient(combo);
    Check(r.left == 10 && r.top == 44 && r.right == 210,
          "RectInParentClient combo",
          std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," +
              std::to_wstring(r.right) + L"," + std::to_wstring(r.bottom) +
              L" in " + std::to_wstring(client.cx) + L"x" +
              std::to_wstring(client.cy));

    const std::vector<std::wstring> items = ComboItems(combo);
    Check(items == std::vector<std::wstring>{L"\u00dcn\u00efcode \u00e9\u00e9n",
                                             L"two"},
          "ComboItems across processes", items.empty() ? L"" : items[0]);
    Check(ListItems(list) == std::vector<std::wstring>{L"alpha", L"\u03b2eta"},
          "ListItems across processes");
    Check(TextOf(press) == L"&Press", "TextOf button", TextOf(press));

    Check(FocusOf(top) == edit, "FocusOf fixture is the edit");
    Click(press);
    Check(WaitUntil([&] { return TextOf(label) == L"pressed"; }, 5000),
          "Click(BM_CLICK)", TextOf(label));

    // Real input through X.
    std::string ids;
    Check(Xdotool(L"search --name " + ShellQuote(L"^Harness Smoke Fixture$"), &ids),
          "xdotool search", Widen(ids));
    const std::wstring id = Widen(ids.substr(0, ids.find('\n')));
    const bool activated = Xdotool(L"windowactivate --sync " + id);
    wprintf(L"     xdotool windowactivate: %ls\n", activated ? L"works" : L"fails");
    Check(Xdotool(L"windowfocus --sync " + id), "xdotool windowfocus");
    Check(Xdotool(L"key Tab"), "xdotool key Tab");
    Check(WaitUntil([&] { return FocusOf(top) == press; }, 5000),
          "focus moved to the button after Tab");
    Check(Xdotool(L"key shift+Tab") && Xdotool(L"type --delay 20 'xy z'"),
          "xdotool shift+Tab, type");
    Check(WaitUntil([&] { return TextOf(edit) == L"xy z"; }, 5000),
          "typed text arrived", TextOf(edit));

    Check(Screenshot(L"/tmp/hs_shot.png"), "Screenshot");
    WIN32_FILE_ATTRIBUTE_DATA attrs{};
    Check(GetFileAttributesExW(L"Z:\\tmp\\hs_shot.png", GetFileExInfoStandard,
                               &attrs) &&
              attrs.nFileSizeLow > 1000,
          "screenshot file", std::to_wstring(attrs.nFileSizeLow));

    Check(!WaitExit(fx, 0) && ExitCode(fx) == STILL_ACTIVE, "fixture still runs");
    Click(quit);
    Check(WaitExit(fx, 5000) && ExitCode(fx) == 42, "WaitExit + ExitCode",
          std::to_wstring(ExitCode(fx)));
    const DWORD pid = fx.pid;
    Kill(fx);  // ended already: only closes the handle
    Check(ProcessIds().count(pid) == 0, "fixture gone");
}

void CheckRunUnix() {
    struct Case {
        const wchar_t* command;
        int code;
    } cases[] = {
        {L"true", 0},
        {L"exit 7", 7},
        {L"/nonexistent/program", 127},
        {L"test \"$DISPLAY\" != ''", 0},  // DISPLAY reaches Linux programs
        {L"[ \"$(printf '%s' 'a \"b\" \\c')\" = 'a \"b\" \\c' ]", 0},
    };
    for (const Case& c : cases) {
        const int got = RunUnix(c.command);
        Check(got == c.code, "RunUnix", std::wstring(c.command) + L" -> " +
                                            std::to_wstring(got));
    }
    std::string out;
    Check(RunUnix(L"printf '%s\\n' " + ShellQuote(L"it's") + L" \u00e9", 10000,
                  &out) == 0 &&
              out == "it's \xc3\xa9\n",
          "RunUnix output", Widen(out));
    const DWORD start = GetTickCount();
    const int late = RunUnix(L"sleep 30", 1000);
    const DWORD took = GetTickCount() - start;
    Check(late == 124 && took < 5000, "RunUnix time limit",
          std::to_wstring(late) + L" after " + std::to_wstring(took) + L" ms");
}

void ListProcesses(const std::set<DWORD>& ids) {
    std::set<DWORD> none;
    for (const ProcInfo& p : NewProcesses(none, L"")) {
        if (!ids.count(p.pid)) continue;
        wprintf(L"     %5lu <- %5lu %-20ls %ls%ls\n", p.pid, p.parentPid,
                p.image.c_str(), p.paramsRead ? p.commandLine.c_str() : L"(?)",
                IsWineService(p) ? L"   [wine service]" : L"");
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wstring(argv[1]) == L"--fixture") return RunFixture();

    const std::set<DWORD> before = ProcessIds();
    Check(before.count(GetCurrentProcessId()) == 1, "ProcessIds has this process");
    wprintf(L"     processes at start:\n");
    ListProcesses(before);
    Check(GetFileAttributesW(L"C:\\windows\\explorer.exe") != INVALID_FILE_ATTRIBUTES,
          "C:\\windows\\explorer.exe exists");

    CheckProcessParameters();
    CheckNotepad(before);
    CheckFixture();
    CheckRunUnix();

    // Leave some running, and let KillNewProcesses end them.
    Start(L"C:\\windows\\notepad.exe");
    Start(SelfPath(), L"", L"--fixture");
    Start(L"C:\\windows\\system32\\winver.exe");
    WaitForNewProcesses(before, L"", 3);
    std::set<DWORD> now = ProcessIds();
    wprintf(L"     processes before KillNewProcesses:\n");
    ListProcesses(now);
    const DWORD start = GetTickCount();
    KillNewProcesses(before);
    const DWORD took = GetTickCount() - start;
    std::wstring left;
    for (const ProcInfo& p : NewProcesses(before, L""))
        if (p.pid != GetCurrentProcessId() && !IsWineService(p))
            left += p.image + L" ";
    Check(left.empty(), "KillNewProcesses left only Wine's services",
          left + L"(" + std::to_wstring(took) + L" ms)");
    bool servicesAlive = false;
    for (const ProcInfo& p : NewProcesses({}, L""))
        servicesAlive |= IsWineService(p);
    Check(servicesAlive, "Wine's services still run");

    wprintf(L"%d failure(s)\n", failures);
    return failures;
}
