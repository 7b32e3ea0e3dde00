// A quick check of the e2e harness under Wine, built and run by hand:
//     i686-w64-mingw32-g++-posix -std=c++17 -O1 -municode -static
//         -o harness_smoke.exe tests/e2e/harness_smoke.cpp tests/e2e/harness.cpp
//     bash -c 'source scripts/wine-session.sh && wine ./harness_smoke.exe'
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

// Check raises this count and wmain returns it as the exit code. The copy started with --fixture
// never uses it.
int failures = 0;

// Writes the text to standard output as UTF-8. A UTF-16 unit needs at most 3 bytes (a surrogate
// pair takes 4 for its 2 units), and the extra byte keeps the buffer non-empty for an empty text.
// The second resize cuts the buffer to what was written.
void Print(const std::wstring& text) {
    std::string bytes(text.size() * 3 + 1, '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()),
                                     &bytes[0], int(bytes.size()), nullptr,
                                     nullptr));
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    // Flushed at once, so that the lines already printed are not lost in a buffer when a later
    // check hangs or the run is stopped.
    fflush(stdout);
}

// The detail is passed as a function so that it shows the state after the
// check, not before it.
void Check(bool ok, const char* what,
           const std::function<std::wstring()>& detail = nullptr) {
    // ok was worked out before the call, so a detail that reads a window again may show a newer
    // state than the one that failed. It is printed for passed checks too.
    if (!ok) ++failures;
    std::wstring line = ok ? L"ok   " : L"FAIL ";
    // Widens char by char, which is right only for ASCII, so names of checks must stay ASCII.
    // Other text goes into the detail.
    line += std::wstring(what, what + strlen(what));
    if (detail) line += L": " + detail();
    Print(line + L"\n");
}

// Turns UTF-8 output of Linux programs into UTF-16. The result never has more units than the input
// has bytes, so s.size() is room enough: the two bytes C3 A9 become one unit, and resize drops the
// rest.
std::wstring Widen(const std::string& s) {
    std::wstring w(s.size(), L'\0');
    w.resize(MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), &w[0],
                                 int(w.size())));
    return w;
}

// ---- The fixture: a window with one control of each kind ----------------

const wchar_t kFixtureTitle[] = L"Harness Smoke Fixture";
// The control ids that arrive in WM_COMMAND. kPress is 2, the same value as IDCANCEL, so an Escape
// that IsDialogMessageW handles comes in as this command too.
enum { kEdit = 1, kPress, kCombo, kList, kLabel, kQuit };

// Each way out has its own exit code: 42 for the Quit button, 0 when the window is closed, which
// DefWindowProcW turns into WM_DESTROY.
LRESULT CALLBACK FixtureProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == kPress)
        SetWindowTextW(GetDlgItem(w, kLabel), L"pressed");
    // Ends the message loop without destroying the window, so the WM_DESTROY line below does not
    // get to post its 0 first. CheckFixture expects exactly 42.
    if (msg == WM_COMMAND && LOWORD(wp) == kQuit) PostQuitMessage(42);
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(w, msg, wp, lp);
}

// The child process's side of CheckFixture. That check relies on the order, positions, texts and
// ids set here, so change both together.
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
    // Makes one visible child of top. For a child window the menu parameter carries the control
    // id. CheckFixture picks the controls by their order of creation, so a new one belongs after
    // the others and changes the expected count of 6.
    auto add = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int x,
                   int y, int cx, int cy, int id) {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y,
                               cx, cy, top, reinterpret_cast<HMENU>(id), inst,
                               nullptr);
    };
    HWND edit = add(L"Edit", L"", WS_BORDER | WS_TABSTOP, 10, 10, 200, 24, kEdit);
    add(L"Button", L"&Press", WS_TABSTOP, 220, 10, 80, 24, kPress);
    // For a drop-down combo box the height of 120 includes the opened list; the closed box is
    // lower and sized by its font. That is why CheckFixture compares left, top and right but not
    // bottom.
    HWND combo = add(L"ComboBox", L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP,
                     10, 44, 200, 120, kCombo);
    HWND list = add(L"ListBox", L"", WS_BORDER | WS_TABSTOP, 220, 44, 150, 80,
                    kList);
    add(L"Static", L"idle", 0, 10, 140, 200, 20, kLabel);
    add(L"Button", L"Quit", WS_TABSTOP, 220, 140, 80, 24, kQuit);
    // The accented letters, and the Greek one in the list below, show whether text from another
    // process comes back as Unicode and not through a code page.
    for (const wchar_t* s : {L"\u00dcn\u00efcode \u00e9\u00e9n", L"two"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (const wchar_t* s : {L"alpha", L"\u03b2eta"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Shown only after the controls and their items exist: CheckFixture takes a visible window as
    // a sign that the fixture is complete.
    ShowWindow(top, SW_SHOWDEFAULT);
    // Comes after ShowWindow, because activating the window gives the focus to the top window
    // itself. FocusOf and the typing checks need it on the edit control.
    SetFocus(edit);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        // Gives the window dialog keys such as Tab and Shift+Tab, which the xdotool checks use. A
        // message it handles is already dealt with and must not be dispatched again.
        if (IsDialogMessageW(top, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // After WM_QUIT, wParam holds the value given to PostQuitMessage, and wmain passes it on as
    // the process's exit code.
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
    // line is a copy because CreateProcessW may write into the command-line buffer it gets.
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = show;
    PROCESS_INFORMATION pi{};
    // On failure the result is all zero, so a null hProcess tells the caller. Otherwise the caller
    // owns both handles, the process's and the thread's.
    if (!CreateProcessW(app.c_str(), &line[0], nullptr, nullptr, FALSE, flags,
                        nullptr, nullptr, &si, &pi))
        pi = PROCESS_INFORMATION{};
    return pi;
}

// ---- Checks ---------------------------------------------------------------

std::wstring RectText(const RECT& r) {
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," +
           std::to_wstring(r.right) + L"," + std::to_wstring(r.bottom);
}

void CheckProcessParameters() {
    const std::wstring winver = L"C:\\windows\\system32\\winver.exe";
    // The double space and the inner quotes would not survive if the line were rebuilt from
    // separate arguments, so only an exact copy passes.
    const std::wstring line = L"\"" + winver + L"\"  extra \"quoted arg\"";
    PROCESS_INFORMATION pi = StartShown(winver, line, SW_SHOWMAXIMIZED);
    Check(pi.hProcess != nullptr, "CreateProcessW winver");
    // Printed for information and not checked: whether the parameters can be read this early
    // depends on timing. The check below retries instead.
    ProcInfo atOnce;
    const bool readAtOnce = ReadProcessParameters(pi.dwProcessId, atOnce);
    Print(L"     read right after CreateProcessW: " +
          (readAtOnce ? atOnce.commandLine : L"(not readable)") + L"\n");
    ProcInfo info;
    // The result can be ignored: if the read never succeeds, commandLine stays empty and the next
    // check fails.
    WaitUntil([&] { return ReadProcessParameters(pi.dwProcessId, info); });
    Check(info.commandLine == line, "winver command line",
          [&] { return info.commandLine; });
    Check(info.useShowWindow && info.showWindow == SW_SHOWMAXIMIZED,
          "winver show command", [&] {
              return std::to_wstring(info.useShowWindow) + L"/" +
                     std::to_wstring(info.showWindow);
          });
    // Kill closes only the process handle it finds in the Proc, so the thread handle from
    // StartShown is closed separately.
    Proc p{pi.dwProcessId, pi.hProcess};
    CloseHandle(pi.hThread);
    Kill(p);

    // A suspended process: its start-up code has not run yet.
    const std::wstring self = SelfPath();
    // Ends in \\"q\", backslashes and quotes that argument parsing would change, so this too must
    // come back unparsed.
    const std::wstring selfLine =
        L"\"" + self + L"\" --fixture \"\u00fcn\u00ef c\u00f6de\" \\\\\"q\\\"";
    pi = StartShown(self, selfLine, SW_SHOWMINNOACTIVE, CREATE_SUSPENDED);
    ProcInfo suspended;
    // Read once, with no retry: the process cannot get any further while it is suspended, so
    // waiting would not help.
    const bool readSuspended = ReadProcessParameters(pi.dwProcessId, suspended);
    Check(readSuspended && suspended.commandLine == selfLine &&
              suspended.useShowWindow &&
              suspended.showWindow == SW_SHOWMINNOACTIVE,
          "suspended process parameters",
          [&] { return readSuspended ? suspended.commandLine : L"(not readable)"; });
    p = Proc{pi.dwProcessId, pi.hProcess};
    CloseHandle(pi.hThread);
    Kill(p);
    Check(p.handle == nullptr && p.pid == 0, "Kill empties the Proc");
    Kill(p);  // harmless on an empty one

    Proc plain = Start(winver);
    ProcInfo plainInfo;
    WaitUntil([&] { return ReadProcessParameters(plain.pid, plainInfo); });
    Check(plainInfo.paramsRead && !plainInfo.useShowWindow &&
              plainInfo.commandLine == L"\"" + winver + L"\"",
          "Start: no show flag, quoted path",
          [&] { return plainInfo.commandLine; });
    Kill(plain);
    // plainInfo still has paramsRead set from the successful read above, so the failing call must
    // also clear it.
    Check(!ReadProcessParameters(plain.pid, plainInfo) && !plainInfo.paramsRead,
          "ReadProcessParameters of an ended process fails");
}

void CheckNotepad(const std::set<DWORD>& before) {
    Proc np = Start(L"C:\\windows\\notepad.exe", L"C:\\windows");
    Check(np.pid != 0, "Start notepad");
    // The upper-case name tests that case is ignored. A notepad that ran before the test is in
    // before and does not count, so exactly one is expected.
    std::vector<ProcInfo> found = WaitForNewProcesses(before, L"NOTEPAD.EXE", 1);
    Check(found.size() == 1 && found[0].pid == np.pid && found[0].paramsRead &&
              found[0].parentPid == GetCurrentProcessId(),
          "WaitForNewProcesses notepad", [&] {
              return found.empty() ? L"" : found[0].image + L" | " + found[0].commandLine;
          });
    // Relies on CheckProcessParameters having run first and on its Kill calls having waited for
    // each winver to end.
    Check(NewProcesses(before, L"winver.exe").empty(),
          "NewProcesses filters by image");

    HWND top = WaitForTopWindow(L"Untitled - Notepad", np.pid);
    Check(top != nullptr, "WaitForTopWindow notepad");
    // The title matches but the process id is another one, so nothing may be found.
    Check(FindTopWindow(L"Untitled - Notepad", np.pid + 4) == nullptr,
          "FindTopWindow respects pid");
    Check(FindTopWindow(L"Untitled - Notepa") == nullptr,
          "FindTopWindow wants the exact title");
    std::vector<HWND> ofClass = TopWindowsOfClass(L"NOTEPAD", np.pid);
    Check(ofClass.size() == 1 && ofClass[0] == top, "TopWindowsOfClass",
          [&] { return ClassOf(top); });

    HWND edit = nullptr;
    std::wstring kids;
    for (HWND c : ChildrenInZOrder(top)) {
        kids += ClassOf(c) + L" ";
        if (ClassOf(c) == L"Edit") edit = c;
    }
    Check(edit != nullptr, "notepad children", [&] { return kids; });
    // Notepad is left running here. KillNewProcesses in wmain ends it later, since its id is not
    // in before.
    if (!edit) return;
    // Backspace acts through the WM_CHAR that notepad's TranslateMessage
    // makes of the key, which comes after anything posted before it: so
    // wait for it before posting more.
    TypeChars(edit, L"h\u00e9llo");
    Check(WaitUntil([&] { return TextOf(edit) == L"h\u00e9llo"; }, 5000),
          "TypeChars in notepad", [&] { return L"[" + TextOf(edit) + L"]"; });
    PostKey(edit, VK_BACK);
    Check(WaitUntil([&] { return TextOf(edit) == L"h\u00e9ll"; }, 5000),
          "TypeChars + PostKey(VK_BACK) in notepad",
          [&] { return L"[" + TextOf(edit) + L"]"; });
    PostKey(edit, VK_LEFT);
    TypeChars(edit, L"X");
    Check(WaitUntil([&] { return TextOf(edit) == L"h\u00e9lXl"; }, 5000),
          "PostKey(VK_LEFT) + TypeChars in notepad",
          [&] { return L"[" + TextOf(edit) + L"]"; });
    Check(FocusOf(top) == edit, "FocusOf notepad is its edit");
    Kill(np);
}

void CheckFixture() {
    Proc fx = Start(SelfPath(), L"", L"--fixture");
    HWND top = WaitForTopWindow(kFixtureTitle, fx.pid);
    Check(top != nullptr, "fixture window");
    if (!top) return;
    // WaitForTopWindow also finds hidden windows, so it can return before the fixture has made its
    // controls. The fixture shows itself last, so once it is visible the children and items below
    // can be relied on.
    Check(WaitUntil([&] { return IsVisible(top); }), "IsVisible fixture");
    std::vector<HWND> kids = ChildrenInZOrder(top);
    Check(kids.size() == 6 && ClassOf(kids[0]) == L"Edit" &&
              ClassOf(kids[2]) == L"ComboBox" && ClassOf(kids[3]) == L"ListBox",
          "ChildrenInZOrder is creation order", [&] {
              std::wstring classes;
              for (HWND c : kids) classes += ClassOf(c) + L" ";
              return classes;
          });
    // The handles below are taken by position, so any other count would mix them up or read past
    // the end.
    if (kids.size() != 6) return;
    HWND edit = kids[0], press = kids[1], combo = kids[2], list = kids[3],
         label = kids[4], quit = kids[5];

    const RECT r = RectInParentClient(combo);
    const SIZE client = ClientSize(top);
    // The fixture puts the combo box at 10,44 with width 200, so its right edge is 10 + 200 = 210
    // in client coordinates.
    Check(r.left == 10 && r.top == 44 && r.right == 210,
          "RectInParentClient combo", [&] {
              return RectText(r) + L" in " + std::to_wstring(client.cx) + L"x" +
                     std::to_wstring(client.cy);
          });
    const std::vector<std::wstring> items = ComboItems(combo);
    Check(items == std::vector<std::wstring>{L"\u00dcn\u00efcode \u00e9\u00e9n",
                                             L"two"},
          "ComboItems across processes",
          [&] { return items.empty() ? L"" : items[0]; });
    Check(ListItems(list) == std::vector<std::wstring>{L"alpha", L"\u03b2eta"},
          "ListItems across processes");
    Check(TextOf(press) == L"&Press", "TextOf button",
          [&] { return TextOf(press); });
    Check(FocusOf(top) == edit, "FocusOf fixture is the edit");

    // Real input through X.  Wine has made the window its foreground one,
    // but the X focus stays on the root window until it is set.
    std::string ids;
    // xdotool takes the name as a regular expression; ^ and $ keep out windows that only contain
    // the title. It prints one window id per line.
    Check(Xdotool(L"search --name " + ShellQuote(L"^Harness Smoke Fixture$"), &ids),
          "xdotool search", [&] { return Widen(ids); });
    // Keeps the first id only. Without a newline find gives npos, and substr then returns the
    // whole text.
    const std::wstring id = Widen(ids.substr(0, ids.find('\n')));
    // Only reported, not checked, because it needs a window manager that supports activation.
    // windowfocus below sets the X focus directly and must work.
    const bool activated = Xdotool(L"windowactivate --sync " + id);
    Print(std::wstring(L"     xdotool windowactivate: ") +
          (activated ? L"works" : L"fails") + L"\n");
    Check(Xdotool(L"windowfocus --sync " + id), "xdotool windowfocus");
    Check(Xdotool(L"key Tab") &&
              WaitUntil([&] { return FocusOf(top) == press; }, 5000),
          "xdotool key Tab moves the focus to the button");
    // shift+Tab takes the focus back from the button to the still empty edit control. The single
    // quotes are for the shell, which Xdotool's arguments pass through, and keep the space in one
    // argument.
    Check(Xdotool(L"key shift+Tab") && Xdotool(L"type --delay 20 'xy z'") &&
              WaitUntil([&] { return TextOf(edit) == L"xy z"; }, 5000),
          "xdotool shift+Tab, type", [&] { return L"[" + TextOf(edit) + L"]"; });

    // The click reaches FixtureProc as WM_COMMAND with kPress, which changes the label from "idle"
    // to "pressed".
    Click(press);
    Check(WaitUntil([&] { return TextOf(label) == L"pressed"; }, 5000),
          "Click(BM_CLICK)", [&] { return TextOf(label); });

    Check(Screenshot(L"/tmp/hs_shot.png"), "Screenshot");
    WIN32_FILE_ATTRIBUTE_DATA attrs{};
    // The same file seen from the Windows side, through drive Z:. attrs starts at zero, so a
    // failed call shows size 0 in the detail.
    Check(GetFileAttributesExW(L"Z:\\tmp\\hs_shot.png", GetFileExInfoStandard,
                               &attrs) &&
              attrs.nFileSizeLow > 1000,
          "screenshot file", [&] { return std::to_wstring(attrs.nFileSizeLow); });

    // A timeout of 0 only asks for the state now. This must come before the click on Quit, so that
    // the later exit is known to be caused by it.
    Check(!WaitExit(fx, 0) && ExitCode(fx) == STILL_ACTIVE, "fixture still runs");
    Click(quit);
    Check(WaitExit(fx, 5000) && ExitCode(fx) == 42, "WaitExit + ExitCode",
          [&] { return std::to_wstring(ExitCode(fx)); });
    // Kill empties fx, so the id is saved first for the check that the process has gone.
    const DWORD pid = fx.pid;
    Kill(fx);  // ended already: only closes the handle
    Check(ProcessIds().count(pid) == 0, "fixture gone");
}

void CheckRunUnix() {
    // A shell command and the exit code expected for it. "exit 7" shows that the program's own
    // code comes back and not merely success or failure.
    struct Case {
        const wchar_t* command;
        int code;
    } cases[] = {
        {L"true", 0},
        {L"exit 7", 7},
        {L"/nonexistent/program 2>/dev/null", 127},
        {L"test -n \"$DISPLAY\"", 0},  // DISPLAY reaches Linux programs
        {L"[ \"$(printf '%s' 'a \"b\" \\c')\" = 'a \"b\" \\c' ]", 0},
    };
    for (const Case& c : cases) {
        const int got = RunUnix(c.command);
        Check(got == c.code, "RunUnix",
              [&] { return std::wstring(c.command) + L" -> " + std::to_wstring(got); });
    }
    std::string out;
    const int code =
        RunUnix(L"printf '%s\\n' " + ShellQuote(L"it's \u00e9"), 10000, &out);
    Check(code == 0 && out == "it's \xc3\xa9\n", "RunUnix output", [&] {
        return std::to_wstring(code) + L" [" + Widen(out) + L"]";
    });
    const DWORD start = GetTickCount();
    const int late = RunUnix(L"sleep 30", 1000);
    // Unsigned subtraction stays right when the tick count wraps to 0: from 4294967290 to 10 gives
    // 16. The 5000 below allows 4 seconds beyond the limit for starting and cleaning up, far less
    // than the 30 the command asks for.
    const DWORD took = GetTickCount() - start;
    Check(late == 124 && took < 5000, "RunUnix time limit", [&] {
        return std::to_wstring(late) + L" after " + std::to_wstring(took) + L" ms";
    });
}

void ListProcesses(const std::set<DWORD>& ids) {
    // An empty before set and an empty name select every process that exists now. Ids that have
    // ended since the set was taken are therefore not listed.
    for (const ProcInfo& p : NewProcesses({}, L"")) {
        if (!ids.count(p.pid)) continue;
        Print(L"     " + std::to_wstring(p.pid) + L" <- " +
              std::to_wstring(p.parentPid) + L" " + p.image + L"  " +
              (p.paramsRead ? p.commandLine : L"(?)") +
              (IsWineService(p) ? L"   [wine service]" : L"") + L"\n");
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Must come first: the fixture copy must not run the checks, which would start further
    // fixtures.
    if (argc > 1 && std::wstring(argv[1]) == L"--fixture") return RunFixture();

    // Taken before anything is started, because whatever is not in this set counts as started by
    // the test and KillNewProcesses may end it.
    const std::set<DWORD> before = ProcessIds();
    Check(before.count(GetCurrentProcessId()) == 1, "ProcessIds has this process");
    Print(L"     processes at start:\n");
    ListProcesses(before);
    std::vector<DWORD> desktopAndServices;
    // Remembers the services that run now, to show at the end that they survived.
    // winemenubuilder.exe is left out because it ends by itself when its work is done.
    for (const ProcInfo& p : NewProcesses({}, L""))
        if (IsWineService(p) && p.image != L"winemenubuilder.exe")
            desktopAndServices.push_back(p.pid);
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
    Proc folder = Start(L"C:\\windows\\explorer.exe", L"", L"C:\\windows");
    // The folder window is titled with the folder's name. Process id 0 accepts it from any
    // process.
    Check(WaitForTopWindow(L"windows", 0) != nullptr &&
              !TopWindowsOfClass(L"ExplorerWClass").empty(),
          "explorer shows the folder");
    CloseHandle(folder.handle);  // KillNewProcesses must end it
    // Notepad, the fixture, winver and explorer make 4. The result is not used; the wait gives the
    // list below a chance to show their command lines.
    WaitForNewProcesses(before, L"", 4);
    Print(L"     processes before KillNewProcesses:\n");
    ListProcesses(ProcessIds());
    const DWORD start = GetTickCount();
    KillNewProcesses(before);
    const DWORD took = GetTickCount() - start;
    std::wstring left;
    // Wine may have started more services while the checks ran. They are not in before, but they
    // are allowed to stay.
    for (const ProcInfo& p : NewProcesses(before, L""))
        if (p.pid != GetCurrentProcessId() && !IsWineService(p))
            left += p.image + L" ";
    Check(left.empty(), "KillNewProcesses left only Wine's services",
          [&] { return left + L"(" + std::to_wstring(took) + L" ms)"; });
    std::wstring gone;
    for (DWORD pid : desktopAndServices)
        if (ProcessIds().count(pid) == 0) gone += std::to_wstring(pid) + L" ";
    // The list must not be empty, or the check would pass without having watched a single service.
    Check(!desktopAndServices.empty() && gone.empty(),
          "Wine's desktop and services still run", [&] { return gone; });

    Print(std::to_wstring(failures) + L" failure(s)\n");
    return failures;
}
