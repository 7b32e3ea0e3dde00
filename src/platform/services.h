#pragma once
// The narrow interface to Windows: one small interface per service, each
// operation a thin mirror of the Windows call it stands for, by its Unicode
// (W) name. Texts are UTF-16 here, as Windows takes them: a character
// outside the Basic Multilingual Plane is two units, a surrogate pair. Byte
// buffers (the data of a call that fills or reads a buffer) stay bytes: a
// registry value's bytes are its UTF-16LE units, which the logic decodes.
//
// Two backends implement these: win32/ makes the real calls, headless/ keeps
// everything in memory for the tests.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pk::platform {

// A window, icon or menu handle. The program is 32-bit, so a handle is 32 bits.
using Handle = std::uint32_t;

// What the system said when a call failed: its error number and its reason in
// words, as the system words it.
struct SystemError {
    std::uint32_t code = 0;
    std::wstring reason;
};

// The system's ANSI code page: the tray record's tip and the defaults file
// of the program's older copies are in it. ToAnsi gives the system's
// best-fit for a character the code page lacks (a look-alike letter, or
// "?"), as WideCharToMultiByte does by default.
class CodePage {
public:
    virtual ~CodePage() = default;
    virtual std::string ToAnsi(const std::wstring& text) const = 0;
    virtual std::wstring FromAnsi(const std::string& bytes) const = 0;
    // MultiByteToWideChar with MB_ERR_INVALID_CHARS: none when a byte is one
    // the code page does not define, or a double-byte character is broken
    // (a lead byte without its trail byte).
    virtual std::optional<std::wstring> FromAnsiStrict(const std::string& bytes) const = 0;
};

// What the system tells of itself, its folders, its errors and its
// environment, and how it compares names.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // GetWindowsDirectoryW: fills `buffer` (whose size, in characters, the
    // caller chose) and returns the count of characters it wrote, without
    // the terminating NUL.
    virtual unsigned GetWindowsDirectoryW(std::wstring& buffer) = 0;
    // GetModuleFileNameW of the program itself: its full path.
    virtual std::wstring GetModuleFileNameW() = 0;
    // FormatMessageW of a system error number: the system's words for it.
    virtual std::wstring FormatMessageW(std::uint32_t code) = 0;
    // SHGetFolderPathW of a folder of the user's (a CSIDL, kCsidlFlagCreate
    // added to have the system make it): its path. The result is the call's
    // HRESULT, 0 for success.
    virtual long SHGetFolderPathW(int folder, std::wstring& path) = 0;
    // ExpandEnvironmentStringsW: `source` with each %NAME% of the process's
    // environment replaced by its value (the name's letter case ignored; a
    // name the environment lacks left as it is), into `buffer`, whose size
    // in characters the caller chose. The count of characters the whole
    // result needs, its terminating NUL counted: no more than the buffer's
    // size when it fitted. 0 when the call failed, with the system's reason.
    virtual std::uint32_t ExpandEnvironmentStringsW(const std::wstring& source, std::wstring& buffer,
                                                    SystemError& error) = 0;
    // CompareStringOrdinal: kCstrEqual when the texts are the same, with
    // `ignoreCase` by the system's simple upper-case mapping of every script.
    virtual int CompareStringOrdinal(const std::wstring& a, const std::wstring& b, bool ignoreCase) = 0;
    // IsWow64Process of the program itself: whether it runs as a 32-bit
    // process on a 64-bit Windows, where %windir%\System32 is redirected to
    // SysWOW64 (platform/native_view).
    virtual bool IsWow64Process() = 0;
};

// CompareStringOrdinal's answer for two equal texts.
constexpr int kCstrEqual = 2;

// The time: GetTickCount, the milliseconds since the system started (it
// wraps after 49.7 days), and Sleep.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t GetTickCount() = 0;
    virtual void Sleep(unsigned milliseconds) = 0;
};

constexpr int kCsidlPersonal = 0x05;  // the user's Documents, FOLDERID_Documents
constexpr int kCsidlAppData = 0x1A;  // the user's roaming application data, %APPDATA%
constexpr int kCsidlLocalAppData = 0x1C;  // the user's local application data, %LOCALAPPDATA%
constexpr int kCsidlFlagCreate = 0x8000;

constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorAlreadyExists = 183;

// The instance lock: the named mutex Local\Pathkite.Instance, which the
// running copy holds.
class Instance {
public:
    virtual ~Instance() = default;
    // CreateMutexW of the lock, made once a process: later calls give the
    // first one's answer. 0 when this process made it and holds it;
    // otherwise the system's error: kErrorAlreadyExists when another copy
    // had made it (this process holds a handle too), kErrorAccessDenied when
    // a copy at another integrity level holds it, whose lock this process
    // may not open (it holds none).
    virtual std::uint32_t CreateInstanceMutex() = 0;
    // CloseHandle of this process's handle of the lock, if it holds one:
    // with no other handle left, the lock is gone, and a new start finds no
    // copy running.
    virtual void CloseInstanceMutex() = 0;
};

// Whether the instance lock's answer means that another copy runs: the lock
// was there, or a copy at another integrity level (an elevated one, for a
// start at medium integrity) holds it.
inline bool PreviousInstanceRunning(Instance& instance) {
    const std::uint32_t error = instance.CreateInstanceMutex();
    return error == kErrorAlreadyExists || error == kErrorAccessDenied;
}

// CreateProcessW with the program named explicitly, the first window's show
// command, and no waiting. The process and thread handles are closed at once.
class Processes {
public:
    virtual ~Processes() = default;
    virtual bool CreateProcessW(const std::wstring& applicationName,
                                const std::wstring& commandLine, int showWindow,
                                SystemError& error) = 0;
};

// CoInitializeEx's flags for a single-threaded apartment without OLE 1.0's
// DDE, as ShellExecute's documentation asks of the thread that calls it, and
// its answers: S_FALSE for a thread in such an apartment already (a join all
// the same, to be left), RPC_E_CHANGED_MODE for a thread in another kind.
constexpr std::uint32_t kCoinitApartmentThreaded = 0x2, kCoinitDisableOle1Dde = 0x4;
constexpr std::int32_t kSFalse = 1;
constexpr std::int32_t kRpcEChangedMode = static_cast<std::int32_t>(0x80010106u);

// An Explorer window of the shell's list: its top-level window and the
// folder it shows, none for one that is no folder of the file system (This
// PC, a search, a library). A Windows 11 window lists each of its tabs
// with the window's handle; `shownTab` is false for a tab that another one
// hides (its browser window is not the window's first tab, the one shown).
struct ShellFolderWindow {
    Handle window = 0;
    std::optional<std::wstring> folder;
    bool shownTab = true;
};

// ShellExecuteW. An absent optional is a null pointer, not an empty text.
// CoInitializeEx(nullptr, flags) and CoUninitialize, on the calling thread:
// the shell may hand a request to extensions that COM makes, so its caller
// is to be in a COM apartment first.
class Shell {
public:
    virtual ~Shell() = default;
    virtual std::intptr_t ShellExecuteW(Handle owner, const std::wstring& operation,
                                        const std::wstring& file,
                                        const std::optional<std::wstring>& parameters,
                                        const std::optional<std::wstring>& directory,
                                        int showCommand) = 0;
    virtual std::int32_t CoInitializeEx(std::uint32_t flags) = 0;
    virtual void CoUninitialize() = 0;

    // The shell's list of its Explorer windows (IShellWindows, made with
    // CoCreateInstance of CLSID_ShellWindows, on a thread in the shell's
    // apartment): each window that shows a folder view, as
    // IWebBrowser2::get_HWND names it, with the folder it shows
    // (IServiceProvider, IShellBrowser, IFolderView, IPersistFolder2 and
    // SHGetPathFromIDListW). The HRESULT: 0 when the list was read, else the
    // call's refusal (Wine 8's get_Count answers E_NOTIMPL), `windows` then
    // empty.
    virtual std::int32_t ShellWindows(std::vector<ShellFolderWindow>& windows) = 0;
    // The top-level windows from the front: GetTopWindow(nullptr), then
    // GetWindow(GW_HWNDNEXT) of each; 0 after the last.
    virtual Handle GetTopWindow() = 0;
    virtual Handle GetWindowHwndNext(Handle window) = 0;
};

// The clipboard: OpenClipboard (for the window that reads it), then
// GetClipboardData of one format, its data copied, and CloseClipboard.
// False, with the system's reason, when the clipboard could not be opened
// (another program holds it open); the data is none when the clipboard
// holds nothing in that format.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // CF_UNICODETEXT, up to its first NUL.
    virtual bool GetClipboardText(Handle owner, std::optional<std::wstring>& text, SystemError& error) = 0;
    // CF_HDROP: the items copied (DragQueryFileW of each), in their order.
    virtual bool GetClipboardFiles(Handle owner, std::optional<std::vector<std::wstring>>& files,
                                   SystemError& error) = 0;
};

// Shell_NotifyIconW's numbers: its messages, the record's flags, the
// notification version, the balloon's flags, and the events a notification
// names (the low word of its lParam).
constexpr std::uint32_t kNimAdd = 0, kNimModify = 1, kNimDelete = 2, kNimSetVersion = 4;
constexpr std::uint32_t kNifMessage = 0x01, kNifIcon = 0x02, kNifTip = 0x04, kNifInfo = 0x10, kNifShowTip = 0x80;
constexpr std::uint32_t kNotifyIconVersion4 = 4;
constexpr std::uint32_t kNiifInfo = 0x01, kNiifRespectQuietTime = 0x80;
constexpr std::uint32_t kWmContextMenu = 0x007B, kWmMouseMove = 0x0200, kWmLButtonDown = 0x0201,
                        kWmLButtonUp = 0x0202, kWmRButtonDown = 0x0204, kWmRButtonUp = 0x0205,
                        kNinSelect = 0x0400, kNinKeySelect = 0x0401, kNinBalloonShow = 0x0402,
                        kNinBalloonHide = 0x0403, kNinBalloonTimeout = 0x0404, kNinBalloonUserClick = 0x0405;

// The fields of NOTIFYICONDATAW that the program fills; the backend hands
// the shell the whole record, at its full size.
struct NotifyIconData {
    Handle hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    Handle hIcon = 0;
    std::wstring szTip;        // at most 127 characters
    std::wstring szInfo;       // a balloon's text, at most 255 characters
    std::uint32_t uVersion = 0;  // for NIM_SETVERSION
    std::wstring szInfoTitle;  // a balloon's title, at most 63 characters
    std::uint32_t dwInfoFlags = 0;
    bool operator==(const NotifyIconData&) const = default;
};

// Shell_NotifyIconW, SetForegroundWindow, and GetDoubleClickTime, the
// time within which a second click is one with the first.
class Tray {
public:
    virtual ~Tray() = default;
    virtual bool Shell_NotifyIconW(std::uint32_t message, const NotifyIconData& data) = 0;
    virtual bool SetForegroundWindow(Handle window) = 0;
    virtual unsigned GetDoubleClickTime() = 0;
};

// Ending the process at once, without any window's unload step.
class Lifetime {
public:
    virtual ~Lifetime() = default;
    virtual void EndNow() = 0;
};

// The registry through its Unicode calls. Key handles are 32 bits; the result
// of each call is the system's error number, 0 for success. The data of a
// REG_SZ value is its text in UTF-16LE, two bytes a unit, and its size is in
// bytes: Windows keeps every REG_SZ so, whichever calls wrote it, and gives
// the text that the ANSI calls wrote to the Unicode calls as UTF-16.
using RegKey = std::uint32_t;
constexpr RegKey kHKeyCurrentUser = 0x80000001;
constexpr RegKey kHKeyLocalMachine = 0x80000002;
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr long kErrorFileNotFound = 2;

class Registry {
public:
    virtual ~Registry() = default;
    virtual long RegOpenKeyW(RegKey root, const std::wstring& subKey, RegKey& key) = 0;
    // `type` and `size` are in-out receivers; `data` is the buffer, of the
    // size the caller made it, or none (a null pointer).
    virtual long RegQueryValueExW(RegKey key, const std::wstring& valueName, std::uint32_t& type,
                                  std::string* data, std::uint32_t& size) = 0;
    virtual long RegCreateKeyW(RegKey root, const std::wstring& subKey, RegKey& key) = 0;
    virtual long RegSetValueExW(RegKey key, const std::wstring& valueName, std::uint32_t type,
                                const std::string& data) = 0;
    // Removes the value from a key opened for writing (by RegCreateKeyW:
    // RegOpenKeyW's default access need not include it); a value that is
    // not there is error 2, ERROR_FILE_NOT_FOUND.
    virtual long RegDeleteValueW(RegKey key, const std::wstring& valueName) = 0;
    virtual long RegCloseKey(RegKey key) = 0;
};

// Files through CreateFileW and the calls on its handle.
using FileHandle = std::uint32_t;
enum class FileMode {
    Read,   // an existing file, for reading
    Write,  // emptied first when it exists, made when it does not
};

class Files {
public:
    virtual ~Files() = default;
    virtual bool CreateFileW(const std::wstring& path, FileMode mode, FileHandle& file, SystemError& error) = 0;
    // Reads up to `count` bytes into `bytes`; fewer at the end of the file.
    virtual bool ReadFile(FileHandle file, std::string& bytes, std::size_t count, SystemError& error) = 0;
    virtual bool WriteFile(FileHandle file, const std::string& bytes, SystemError& error) = 0;
    virtual bool FlushFileBuffers(FileHandle file, SystemError& error) = 0;
    virtual bool CloseHandle(FileHandle file) = 0;
    // MoveFileExW with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH:
    // the file takes the place of `to` in one step.
    virtual bool MoveFileExW(const std::wstring& from, const std::wstring& to, SystemError& error) = 0;
    virtual bool DeleteFileW(const std::wstring& path) = 0;
    // CreateDirectoryW: one folder, in a folder that exists. A folder that is
    // there already fails with kErrorAlreadyExists.
    virtual bool CreateDirectoryW(const std::wstring& path, SystemError& error) = 0;
    static constexpr std::uint32_t kErrorAlreadyExists = 183;
    // The file's attributes; kNoFile when it does not exist.
    virtual std::uint32_t GetFileAttributesW(const std::wstring& path) = 0;
    virtual bool SetFileAttributesW(const std::wstring& path, std::uint32_t attributes) = 0;
    static constexpr std::uint32_t kNoFile = 0xFFFFFFFF;
    static constexpr std::uint32_t kReadOnly = 0x1;
    static constexpr std::uint32_t kDirectory = 0x10;
    static constexpr std::uint32_t kNormal = 0x80;
};

// What the drive list and the folder list read of the file system.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The roots of the system's drives, "C:\" and so on, in drive order.
    virtual std::vector<std::wstring> LogicalDrives() = 0;
    // The volume label of a drive root; false when the drive cannot be read.
    virtual bool VolumeLabel(const std::wstring& root, std::wstring& label) = 0;
    // GetDriveTypeW of a drive root (kDriveFixed and the others), asked only
    // of a drive whose device is a volume of this machine: any other (a
    // share's redirector, a folder given a letter of its own) is
    // kDriveRemote without asking, as the call could wait for a server.
    virtual std::uint32_t GetDriveTypeW(const std::wstring& root) = 0;
    static constexpr std::uint32_t kDriveRemovable = 2, kDriveFixed = 3, kDriveRemote = 4, kDriveCdRom = 5;
    // The drive of the process's current folder, as "c:".
    virtual std::wstring CurrentDrive() = 0;
    // The folder that the system keeps as current on a drive ("d:"): its root
    // when no other folder is current there.
    virtual std::wstring DriveCurrentFolder(const std::wstring& drive) = 0;
    // The full form of a folder's path, relative parts resolved.
    virtual std::wstring FullPath(const std::wstring& path) = 0;
    // The names of a folder's subfolders, in the order the system lists them;
    // false, with the system's reason, when the folder cannot be read.
    virtual bool ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names,
                                SystemError& error) = 0;
};

// A launch's folder, looked at before Explorer is handed it.
class FolderProbe {
public:
    virtual ~FolderProbe() = default;
    // GetFileAttributesW of a path, with the system's prompt for a missing
    // medium turned off (SEM_FAILCRITICALERRORS). It takes as long as the
    // drive or share does to answer, so it is asked on a worker's thread
    // (Workers), never on the window's.
    virtual bool GetFileAttributesW(const std::wstring& path, std::uint32_t& attributes, SystemError& error) = 0;
    // GetShortPathNameW: the short form of an existing path; false when the
    // file system keeps none.
    virtual bool GetShortPathNameW(const std::wstring& path, std::wstring& shortPath, SystemError& error) = 0;
};

// ERROR_TIMEOUT: the error of a question that did not answer in time.
constexpr std::uint32_t kErrorTimeout = 1460;

// Work off the window's thread: CreateThread for each question. An answer
// that comes within a frame (16 ms, WaitForSingleObject on the thread) is
// handed back within the call that asks, as a local disk answers; a later
// one comes to the window's thread as a message posted to a message-only
// window of the program's (PostMessageW), which every message loop
// dispatches, a modal one's too. A thread is never waited for longer nor
// joined: one stuck in a call that does not return is left to it, and ends
// with the process. Nothing runs while no question is out.
class Workers {
public:
    virtual ~Workers() = default;
    // `work` runs on a thread of its own and touches nothing of the windows;
    // `answered` runs afterwards on the window's thread. `about` names the
    // folder or drive the question reads.
    virtual void Ask(const std::wstring& about, std::function<void()> work, std::function<void()> answered) = 0;
};

// A global hotkey: RegisterHotKey on a window of the program, which then
// hears WM_HOTKEY with the id whichever program has the keyboard, and
// UnregisterHotKey. The modifiers and the key are the system's numbers
// (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN, MOD_NOREPEAT; a virtual key).
// The result of RegisterHotKey is the system's error number, 0 for success:
// kErrorHotkeyAlreadyRegistered when another program holds the keys.
class Hotkeys {
public:
    virtual ~Hotkeys() = default;
    virtual std::uint32_t RegisterHotKey(Handle window, int id, unsigned modifiers, unsigned virtualKey) = 0;
    virtual bool UnregisterHotKey(Handle window, int id) = 0;
};

constexpr std::uint32_t kErrorHotkeyAlreadyRegistered = 1409;

// ---- requests handed from one copy of the program to the running one ----

// The reply of the running copy to a request: posted to the sender's reply
// window with the request's token as wParam and the exit code as lParam.
constexpr std::uint32_t kRequestReplyMessage = 0x8000 + 0x40;  // WM_APP + 0x40
// The most bytes of a WM_COPYDATA that the mailbox takes in at all.
constexpr std::uint32_t kMaxCopyDataBytes = 64 * 1024;
// A mailbox's answer to a WM_COPYDATA: TRUE when it took the request,
// FALSE when it is none it knows, and kCopyDataBusy when it holds as many
// requests as it takes, for now; and a send that got no answer in time.
enum class CopyDataAnswer { NoAnswer, Refused, Taken, Busy };
constexpr std::uint32_t kCopyDataBusy = 0x504B4259;  // "PKBY"
// What a new process needs to hand its request to the running copy, and
// what the running copy needs to take requests in: the command line, the
// running copy's mailbox (a message-only window of its own class) and the
// reply window of a sender.
class Copies {
public:
    virtual ~Copies() = default;
    virtual std::wstring GetCommandLineW() = 0;
    virtual std::uint32_t GetCurrentProcessId() = 0;

    // The sender's side.
    // FindWindowExW(HWND_MESSAGE, none, the mailbox's class, none): the
    // running copy's mailbox; 0 while there is none.
    virtual Handle FindMailbox() = 0;
    // GetWindowThreadProcessId: the process of a window, 0 for none.
    virtual std::uint32_t ProcessOfWindow(Handle window) = 0;
    // OpenProcess(SYNCHRONIZE): a handle to wait on the process's end; 0
    // when it cannot be opened (it has ended, or the system refuses it).
    virtual Handle OpenProcess(std::uint32_t processId) = 0;
    // WaitForSingleObject on a process's handle for at most `milliseconds`:
    // true when the process has ended.
    virtual bool WaitForProcessEnd(Handle process, unsigned milliseconds) = 0;
    virtual bool CloseProcessHandle(Handle process) = 0;
    virtual bool AllowSetForegroundWindow(std::uint32_t processId) = 0;
    // A message-only window of this process that takes kRequestReplyMessage,
    // let through the message filter; 0 when none could be made.
    virtual Handle CreateReplyWindow() = 0;
    virtual bool DestroyWindow(Handle window) = 0;
    // SendMessageTimeoutW(to, WM_COPYDATA, from, {tag, bytes}, SMTO_BLOCK,
    // milliseconds): what the window answered (TRUE, kCopyDataBusy, or
    // anything else as Refused); NoAnswer when it did not answer in time.
    virtual CopyDataAnswer SendCopyData(Handle to, Handle from, std::uint32_t tag, const std::string& bytes,
                                        unsigned milliseconds) = 0;
    // Waits for at most `milliseconds` for kRequestReplyMessage with
    // `token` at the reply window: its code; none when the time ran out.
    // Replies with another token are dropped.
    virtual std::optional<std::uint32_t> WaitForReply(Handle replyWindow, std::uint32_t token,
                                                      unsigned milliseconds) = 0;

    // The running copy's side.
    // PostMessageW(replyWindow, kRequestReplyMessage, token, code), only to
    // a reply window (of the class CreateReplyWindow makes): false, posting
    // nothing, for any other window.
    virtual bool PostReply(Handle replyWindow, std::uint32_t token, std::uint32_t code) = 0;
    virtual bool IsWindow(Handle window) = 0;
    // The mailbox: a message-only window of the mailbox's class that lets
    // WM_COPYDATA through the message filter. `received` is handed each
    // WM_COPYDATA's tag and bytes (at most kMaxCopyDataBytes; a larger one is
    // refused unread) and answers it; `woken` runs, from the message loop,
    // once for each WakeMailbox. False when it could not be made.
    struct MailboxHandlers {
        std::function<CopyDataAnswer(std::uint32_t tag, const std::string& bytes)> received;
        std::function<void()> woken;
    };
    virtual bool CreateMailbox(MailboxHandlers handlers) = 0;
    // PostMessageW to the mailbox; false when there is none.
    virtual bool WakeMailbox() = 0;
    // DestroyWindow of the mailbox, when the program ends: a new process
    // finds none from here on.
    virtual void DestroyMailbox() = 0;
};

// What the light and dark themes of Windows 10 and 11 reach: the build of
// Windows, high contrast, a window's title bar, and the menus' theme through
// uxtheme.dll's unnamed entry points, which are looked up by their ordinal
// (a call whose entry point is missing fails). Which call has which meaning
// on which build is the caller's to know.
class Theme {
public:
    virtual ~Theme() = default;
    // RtlGetVersion's build number: 7601 for Windows 7 SP1, 17763 for
    // Windows 10 1809, 22000 and on for Windows 11.
    virtual std::uint32_t BuildNumber() = 0;
    // SystemParametersInfoW(SPI_GETHIGHCONTRAST): whether HCF_HIGHCONTRASTON is set.
    virtual bool HighContrastOn() = 0;
    // DwmSetWindowAttribute with a BOOL's four bytes; true for S_OK.
    virtual bool DwmSetWindowAttribute(Handle window, std::uint32_t attribute, std::uint32_t value) = 0;
    // uxtheme's ordinal 135 from build 18362 on: SetPreferredAppMode.
    virtual bool SetPreferredAppMode(int mode) = 0;
    // uxtheme's ordinal 135 on build 17763: AllowDarkModeForApp.
    virtual bool AllowDarkModeForApp(bool allow) = 0;
    // uxtheme's ordinal 136 from build 17763 on: FlushMenuThemes.
    virtual bool FlushMenuThemes() = 0;
    // uxtheme's ordinal 104 from build 17763 on:
    // RefreshImmersiveColorPolicyState, which makes 1809 take the mode
    // AllowDarkModeForApp chose.
    virtual bool RefreshImmersiveColorPolicyState() = 0;
    // GetActiveWindow: the thread's active window, 0 for none.
    virtual Handle ActiveWindow() = 0;
    // SendMessageW(window, WM_NCACTIVATE, active, 0): the title bar drawn
    // again as active or inactive.
    virtual void NcActivate(Handle window, bool active) = 0;
    // GetSysColor(COLOR_WINDOW), as 0x00BBGGRR: in high contrast, the
    // contrast theme's window colour.
    virtual std::uint32_t WindowColor() = 0;
};

constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kDwmwaUseImmersiveDarkMode = 20;        // from build 19041
constexpr std::uint32_t kDwmwaUseImmersiveDarkModeBefore20h1 = 19;  // builds 17763 to 19040
constexpr int kAppModeDefault = 0, kAppModeForceDark = 2;

}  // namespace pk::platform
