// Helpers for end-to-end tests that drive the real pathkite.exe from another
// process: starting and ending processes, reading what command line and show
// command a process was started with, finding and reading windows and
// controls, sending input, and running Linux programs (xdotool, import) when
// the tests run under Wine.
//
// Everything here is for a 32-bit test program. It looks at 32-bit
// processes, and, when it runs under WOW64 (a 64-bit prefix), at 64-bit
// ones too: their parameters are read through NtWow64ReadVirtualMemory64
// (see ReadProcessParameters).
// Nothing throws; failures come back as empty values, false or -1.
#pragma once

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Calls pred every 20 ms until it returns true (then true) or timeoutMs has
// passed (then false).  pred is called at least once, and once more at the
// end of the time.
bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs = 10000);

// ---- Processes ----------------------------------------------------------

struct Proc {
    DWORD pid = 0;
    HANDLE handle = nullptr;
};

// Starts exePath (quoted on the command line, followed by args if any) in
// workDir (empty: this process's current directory).  Returns an empty Proc
// when it cannot be started.  Release the handle with Kill, also after the
// process has ended by itself.
Proc Start(const std::wstring& exePath, const std::wstring& workDir = L"",
           const std::wstring& args = L"");
// True when the process has ended within timeoutMs.
bool WaitExit(const Proc& p, DWORD timeoutMs);
// The exit code; STILL_ACTIVE (259) while it runs, and also when it cannot be
// read.
DWORD ExitCode(const Proc& p);
// Ends the process (TerminateProcess) if it still runs, waits for it,
// closes the handle and empties p.  Harmless on an ended or empty Proc.
// For explorer.exe under Wine, close its window instead (see
// KillNewProcesses).
void Kill(Proc& p);

// The ids of all processes now.
std::set<DWORD> ProcessIds();

struct ProcInfo {
    DWORD pid = 0;
    DWORD parentPid = 0;
    std::wstring image;        // the executable's file name, e.g. explorer.exe
    std::wstring commandLine;  // exactly as the process was given it
    bool useShowWindow = false;  // STARTF_USESHOWWINDOW was set
    unsigned showWindow = 0;     // wShowWindow, e.g. SW_SHOWMAXIMIZED (3)
    bool paramsRead = false;     // commandLine and the show fields are valid
};

// Reads the command line and show command that process pid was started
// with, from its process parameters (a 64-bit process's too, under WOW64:
// harness.cpp says how its PEB is found).  Fills commandLine, useShowWindow,
// showWindow and paramsRead of out (and pid); leaves the other fields alone.
// False when the process cannot be opened or its parameters are not there
// yet: a process created a moment ago may need a retry.
bool ReadProcessParameters(DWORD pid, ProcInfo& out);

// The processes that exist now and are not in before, with image equal to
// imageName (case-insensitive; empty: any), each with its parameters read
// where that was possible (see paramsRead).  Ordered by process id.  A
// process whose id was in before and has been reused is not seen.
std::vector<ProcInfo> NewProcesses(const std::set<DWORD>& before,
                                   const std::wstring& imageName);

// Waits until at least count such processes exist and the parameters of
// each could be read, and returns them (all of them, maybe more than
// count).  On timeout, returns what there is, which may be fewer, or some
// with paramsRead false.
std::vector<ProcInfo> WaitForNewProcesses(const std::set<DWORD>& before,
                                          const std::wstring& imageName,
                                          size_t count,
                                          DWORD timeoutMs = 10000);

// True for Wine's own service processes, which Wine starts by itself (some
// only when first needed) and which must live as long as the prefix:
// services.exe, winedevice.exe, plugplay.exe, rpcss.exe, svchost.exe,
// conhost.exe, wineboot.exe, winemenubuilder.exe, and explorer.exe when its
// command line holds "/desktop" (it runs the desktop and the system tray).
bool IsWineService(const ProcInfo& p);

// Ends every process that is not in before, except this process and the
// ones IsWineService names, and waits until they have ended (up to 30 s in
// all).  A folder window's explorer.exe is waited for until its window
// (class ExplorerWClass) is there, up to 5 s, and that window gets WM_CLOSE
// and up to 15 s to end it; other processes with visible top-level windows
// get WM_CLOSE on those and up to 3 s.  The rest, and those still running
// then, are terminated.  (Under Wine, terminating a folder window's
// explorer.exe can take the desktop process down with the next folder
// window of the same folder; closed, it ends cleanly: see harness.cpp.)
// An explorer.exe whose command line cannot be read yet (and that has no
// folder window) is retried; one still unreadable after 3 s is left alone,
// since it may be the desktop.
void KillNewProcesses(const std::set<DWORD>& before);

// ---- Windows ------------------------------------------------------------

// The first top-level window, visible or hidden, whose title is exactly
// title and, when pid is not 0, that belongs to process pid.
HWND FindTopWindow(const std::wstring& title, DWORD pid = 0);
HWND WaitForTopWindow(const std::wstring& title, DWORD pid = 0,
                      DWORD timeoutMs = 10000);
// All top-level windows, visible or hidden, of class cls (case-insensitive,
// as Windows compares class names), of process pid unless pid is 0.
std::vector<HWND> TopWindowsOfClass(const std::wstring& cls, DWORD pid = 0);

// The direct children of parent, top of the Z order first (for dialogs and
// windows made in order, that is the order of creation and of Tab).
std::vector<HWND> ChildrenInZOrder(HWND parent);
std::wstring ClassOf(HWND w);
// The window's text as WM_GETTEXT gives it, also for controls of another
// process (edit controls included).  Empty if the window does not answer
// within 2 s.
std::wstring TextOf(HWND w);
// The child's window rectangle in its parent's client coordinates.
RECT RectInParentClient(HWND child);
SIZE ClientSize(HWND top);
// The window that has the keyboard focus in top's thread, or null.
HWND FocusOf(HWND top);
// The item texts of a combo box or a list box (of any process).
std::vector<std::wstring> ComboItems(HWND combo);
std::vector<std::wstring> ListItems(HWND list);
bool IsVisible(HWND w);

// ---- Captions as the program draws them ----------------------------------

// A control's caption as the program's own process draws it: the face the
// system draws the control's font in (WM_GETFONT: GetTextFace), the
// caption's size on one line and wrapped at the control's client width
// (DrawText with DT_CALCRECT), and the width of "0" in that font.
struct CaptionMeasure {
    HWND control = nullptr;
    std::wstring face;
    SIZE line{}, wrapped{};
    int zeroWidth = 0;
};
// Measures every child of window, top of the Z order first, inside the
// program's process, on the window's own thread: caption_probe.dll (beside
// this test program) is set as a hook on that thread, which the system
// loads into the program, and measures when the message it waits for is
// sent to the window (the send waits at most 10 s). Empty when that could
// not be done, and then problem (when given) says what did not come.
std::vector<CaptionMeasure> MeasureCaptions(const Proc& program, HWND window,
                                            std::string* problem = nullptr);

// ---- Wine's desktop -----------------------------------------------------
// Under Wine, one process of the prefix, "explorer.exe /desktop", owns the
// desktop window and runs the notification area (the shell's tray window
// Shell_TrayWnd, shown as "Wine System Tray").  Once it has ended, the
// desktop window's handle stays valid but belongs to no process, no tray
// icon can be added, and nothing in that Wine session starts a new one: a
// program started later does not either.

// Empty while Wine's desktop process and its notification area are there
// and answer (always when not under Wine); else what is wrong, as a
// sentence.  Waits
// up to timeoutMs for them, since a new prefix's first window starts the
// desktop; a desktop window that has belonged to no process for a second
// is taken as ended, without waiting longer.
std::wstring DesktopProblem(DWORD timeoutMs = 10000);
// True when the desktop window belongs to no process now: Wine's desktop
// process has ended (see above).  A quick check for loops that wait for
// something only the desktop gives, such as a tray icon.
bool DesktopGone();

// ---- Input from outside ------------------------------------------------
// These post to the window's queue; they do not change the keyboard state
// that GetKeyState sees, so they cannot hold Shift or Ctrl.  For input as a
// user makes it, use Xdotool.

// Presses a button, even in a hidden window.
void Click(HWND button);
// One WM_CHAR per UTF-16 unit of text.
void TypeChars(HWND edit, const std::wstring& text);
// WM_KEYDOWN then WM_KEYUP for virtual key vk, with repeat count 1, the
// key's scan code and the extended-key bit where the key has it.  For a key
// that makes a character (Backspace, Return, Escape, Tab), the WM_CHAR that
// the program's TranslateMessage makes of it is queued after everything
// already posted: wait for its effect before posting more.
void PostKey(HWND target, UINT vk);

// Presses the keys with SendInput, as the keyboard would: each one down in
// turn, then all up in the reverse order ({VK_CONTROL, VK_SHIFT, VK_F11} is
// Ctrl+Shift+F11). Under Wine such input reaches a global hotkey whichever
// window has the X keyboard focus, which keys from xdotool do only while a
// Wine window has it. True when the system took every event.
bool SendKeys(const std::vector<WORD>& keys);

// ---- Linux programs (under Wine only) ----------------------------------

// Runs commandLine with /bin/sh -c (so it is shell syntax: quote as in a
// shell; ShellQuote helps), with no standard input, waits for it and
// returns its exit code: 127 when the shell finds no such program.  It is
// ended after timeoutMs, and then the code is 124 (coreutils timeout).  When
// output is given, the program's standard output is put there (as bytes)
// instead of going to this process's.  -1 when it could not be started or
// its result did not arrive (not under Wine, for one).  The result passes
// through files /tmp/pathkite-e2e-*, removed afterwards; Wine's drive Z:
// must be the Linux root, as it is in a new prefix.
int RunUnix(const std::wstring& commandLine, DWORD timeoutMs = 10000,
            std::string* output = nullptr);
// The text quoted for a shell as one word.
std::wstring ShellQuote(const std::wstring& text);
// Runs "xdotool <args>" on the display in DISPLAY; true when it exits with 0.
bool Xdotool(const std::wstring& args, std::string* output = nullptr);
// Saves the whole X screen as a PNG file at a Linux path.
bool Screenshot(const std::wstring& unixPngPath);
// The screen's pixels in a rectangle, as 0xRRGGBB values, top row first;
// none when the screen could not be read.
std::vector<unsigned> ScreenPixels(const RECT& r);

// The processes of this Wine session's prefix as Linux sees them: each
// Linux process whose WINEPREFIX (/proc/PID/environ) is this one's, by its
// Linux process id, with its Windows command line as Linux keeps it
// (/proc/PID/cmdline: the arguments as Windows split them, joined by
// blanks): Linux's view, which needs no access to the process's memory.
// Empty when the list could not be read.
std::vector<std::pair<std::string, std::string>> PrefixProcesses();

}  // namespace e2e
