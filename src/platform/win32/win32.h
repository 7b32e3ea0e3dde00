#pragma once
// The win32 backend: the real calls. This is, with main, the only code that
// includes <windows.h>. It hands texts to the Unicode (W) calls as they are,
// and decides these things itself (services.cpp):
// - a folder listing that finds no entries at all (ERROR_FILE_NOT_FOUND, the
//   empty root of a drive) is an empty listing, not a failure; only folders
//   are listed, without "." and "..";
// - removable, CD-ROM and network drives are not asked for a volume label,
//   and neither a label nor a listing raises the system's "no disk" prompt;
// - the current drive is the current directory's, in lower case; where that
//   has no drive letter (a network path) or does not fit MAX_PATH, it is the
//   Windows directory's drive;
// - a path of MAX_PATH characters or more reaches the folder check's calls,
//   and a listing's pattern of that length reaches FindFirstFileExW, in its
//   "\\?\" (or "\\?\UNC\") form (platform/long_path, shared with the
//   headless backend); a short form comes back without it, and a full path
//   is given without it, as Windows names the folder;
// - the folder check asks for attributes on a thread of its own and waits
//   the time it is given, then fails with ERROR_TIMEOUT; with no thread to
//   spare, or no bound (a caller that is a worker already), it asks on the
//   caller's thread;
// - the program's path is asked again in larger buffers up to 32768
//   characters; a full path that does not fit 4 x MAX_PATH is left as given;
// - an error number the system has no words for reads "Error N.";
// - a process is started with STARTF_USESHOWWINDOW and the show command, its
//   handles closed at once.
// The window toolkit (toolkit.cpp and the files that peers.h lists) decides
// how the toolkit's controls map to real windows; its own comments say
// what. Among them: a WM_DESTROY that the program's own unload did not
// cause, and the end of the process that owns the desktop window (Wine's
// desktop process, which takes every window on its desktop along without a
// WM_DESTROY), each lose the windows to the
// program (ui::Window::SystemDestroyed), waited for by the message loop. A control the program names for
// a screen reader gets the name through the system's Dynamic Annotation
// once its window has been shown and drawn, and answers the accessibility
// interface itself only where the system refuses the annotation
// (accessible.cpp).

#include <windows.h>

#include <map>
#include <tuple>
#include <memory>

#include "platform/platform.h"

namespace pk::win32 {

std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& bytes);
// The system's words for an error number.
std::wstring ErrorText(DWORD code);
platform::SystemError LastError();
// Gives a control's window the name a screen reader reads for its client
// area's object (OBJID_CLIENT, CHILDID_SELF) through Dynamic Annotation
// (IAccPropServices::SetHwndPropStr, PROPID_ACC_NAME), or, where the system
// refuses that, by answering WM_GETOBJECT itself; the empty name takes
// either back (ClearHwndProps), as a window about to go should. The first
// call loads the accessibility libraries and joins the thread to COM.
void NameForScreenReader(HWND window, const std::wstring& name);

// The DPI a window is shown at (GetDpiForWindow, from Windows 10 1607), 0
// where the system cannot tell; and a system metric at a DPI
// (GetSystemMetricsForDpi), else the system's scaled from the screen's DPI.
// Both are looked up, as Windows 7 lacks them.
UINT DpiOfWindow(HWND window);
int MetricAt(int index, int dpi, int screenDpi);

inline HWND ToHwnd(platform::Handle h) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(h)); }
inline platform::Handle FromHandle(const void* h) {
    return static_cast<platform::Handle>(reinterpret_cast<UINT_PTR>(h));
}

class Win32CodePage : public platform::CodePage {
public:
    std::string ToAnsi(const std::wstring& text) const override { return win32::ToAnsi(text); }
    std::wstring FromAnsi(const std::string& bytes) const override { return win32::FromAnsi(bytes); }
    std::optional<std::wstring> FromAnsiStrict(const std::string& bytes) const override;
};

class Win32System : public platform::SystemInfo {
public:
    unsigned GetWindowsDirectoryW(std::wstring& buffer) override;
    std::wstring FormatMessageW(std::uint32_t code) override { return ErrorText(code); }
    std::wstring GetModuleFileNameW() override;
    long SHGetFolderPathW(int folder, std::wstring& path) override;
    std::uint32_t ExpandEnvironmentStringsW(const std::wstring& source, std::wstring& buffer,
                                            platform::SystemError& error) override;
    int CompareStringOrdinal(const std::wstring& a, const std::wstring& b, bool ignoreCase) override;
    bool IsWow64Process() override;
};

class Win32Clock : public platform::Clock {
public:
    std::uint32_t GetTickCount() override { return ::GetTickCount(); }
    void Sleep(unsigned milliseconds) override { ::Sleep(milliseconds); }
};

class Win32Instance : public platform::Instance {
public:
    std::uint32_t CreateInstanceMutex() override;
    void CloseInstanceMutex() override;

private:
    bool asked_ = false;
    std::uint32_t answer_ = 0;
    HANDLE mutex_ = nullptr;
};

class Win32Processes : public platform::Processes {
public:
    bool CreateProcessW(const std::wstring& applicationName, const std::wstring& commandLine, int showWindow,
                        platform::SystemError& error) override;
};

class Win32Shell : public platform::Shell {
public:
    std::intptr_t ShellExecuteW(platform::Handle owner, const std::wstring& operation, const std::wstring& file,
                                const std::optional<std::wstring>& parameters,
                                const std::optional<std::wstring>& directory, int showCommand) override;
    std::int32_t CoInitializeEx(std::uint32_t flags) override;
    void CoUninitialize() override;
    // shell_windows.cpp: ole32.dll's calls looked up, as CoInitializeEx's are.
    std::int32_t ShellWindows(std::vector<platform::ShellFolderWindow>& windows) override;
    platform::Handle GetTopWindow() override { return FromHandle(::GetTopWindow(nullptr)); }
    platform::Handle GetWindowHwndNext(platform::Handle window) override {
        return FromHandle(::GetWindow(ToHwnd(window), GW_HWNDNEXT));
    }
};

// The clipboard (shell_windows.cpp). Another program may hold it open for a
// moment: it is asked again a few times, 20 ms apart, before that is told.
class Win32Clipboard : public platform::Clipboard {
public:
    bool GetClipboardText(platform::Handle owner, std::optional<std::wstring>& text,
                          platform::SystemError& error) override;
    bool GetClipboardFiles(platform::Handle owner, std::optional<std::vector<std::wstring>>& files,
                           platform::SystemError& error) override;
};

// The items of a drop or of the clipboard's CF_HDROP (DragQueryFileW of
// each, as long as each is).
std::vector<std::wstring> DroppedItems(HANDLE drop);

class Win32Tray : public platform::Tray {
public:
    bool Shell_NotifyIconW(std::uint32_t message, const platform::NotifyIconData& data) override;
    bool SetForegroundWindow(platform::Handle window) override;
    unsigned GetDoubleClickTime() override { return ::GetDoubleClickTime(); }
};

class Win32Lifetime : public platform::Lifetime {
public:
    void EndNow() override;
};

class Win32Registry : public platform::Registry {
public:
    long RegOpenKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) override;
    long RegQueryValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t& type,
                          std::string* data, std::uint32_t& size) override;
    long RegCreateKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) override;
    long RegSetValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t type,
                        const std::string& data) override;
    long RegDeleteValueW(platform::RegKey key, const std::wstring& valueName) override;
    long RegCloseKey(platform::RegKey key) override;
};

class Win32Files : public platform::Files {
public:
    bool CreateFileW(const std::wstring& path, platform::FileMode mode, platform::FileHandle& file,
                     platform::SystemError& error) override;
    bool ReadFile(platform::FileHandle file, std::string& bytes, std::size_t count,
                  platform::SystemError& error) override;
    bool WriteFile(platform::FileHandle file, const std::string& bytes, platform::SystemError& error) override;
    bool FlushFileBuffers(platform::FileHandle file, platform::SystemError& error) override;
    bool CloseHandle(platform::FileHandle file) override;
    bool MoveFileExW(const std::wstring& from, const std::wstring& to, platform::SystemError& error) override;
    bool DeleteFileW(const std::wstring& path) override;
    bool CreateDirectoryW(const std::wstring& path, platform::SystemError& error) override;
    std::uint32_t GetFileAttributesW(const std::wstring& path) override;
    bool SetFileAttributesW(const std::wstring& path, std::uint32_t attributes) override;
};

class Win32FileSystem : public platform::FileSystem {
public:
    std::vector<std::wstring> LogicalDrives() override;
    bool VolumeLabel(const std::wstring& root, std::wstring& label) override;
    std::uint32_t GetDriveTypeW(const std::wstring& root) override;
    std::wstring CurrentDrive() override;
    std::wstring DriveCurrentFolder(const std::wstring& drive) override;
    std::wstring FullPath(const std::wstring& path) override;
    bool ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names,
                        platform::SystemError& error) override;
};

class Win32FolderProbe : public platform::FolderProbe {
public:
    bool GetFileAttributesW(const std::wstring& path, std::uint32_t& attributes, platform::SystemError& error) override;
    bool GetShortPathNameW(const std::wstring& path, std::wstring& shortPath, platform::SystemError& error) override;
};

// Questions off the window's thread (workers.cpp): a thread for each, never
// joined, and the answer posted to a message-only window of the class
// "Pathkite.Answers", made with the first question.
class Win32Workers : public platform::Workers {
public:
    explicit Win32Workers(HINSTANCE instance) : instance_(instance) {}
    ~Win32Workers() override;
    void Ask(const std::wstring& about, std::function<void()> work, std::function<void()> answered) override;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HINSTANCE instance_;
    HWND window_ = nullptr;
};

class Win32Hotkeys : public platform::Hotkeys {
public:
    std::uint32_t RegisterHotKey(platform::Handle window, int id, unsigned modifiers, unsigned virtualKey) override;
    bool UnregisterHotKey(platform::Handle window, int id) override;
};

// Requests between two copies (copies.cpp). The running copy's mailbox is
// a message-only window of its own class, "Pathkite.Requests" (the program's
// windows share one class, so that a search by it could find the wrong
// one); a sender's reply window is of the class "Pathkite.Reply". Both let
// their one message through the message filter, so that an elevated copy
// takes requests from an unelevated shortcut. The mailbox copies a
// WM_COPYDATA's bytes (refusing more than kMaxCopyDataBytes unread) and
// answers at once; its wake-up is a message posted to itself. The wait for
// a reply sleeps in MsgWaitForMultipleObjects until a message comes or the
// time is up.
class Win32Copies : public platform::Copies {
public:
    explicit Win32Copies(HINSTANCE instance) : instance_(instance) {}
    ~Win32Copies() override;
    std::wstring GetCommandLineW() override;
    std::uint32_t GetCurrentProcessId() override;
    platform::Handle FindMailbox() override;
    std::uint32_t ProcessOfWindow(platform::Handle window) override;
    platform::Handle OpenProcess(std::uint32_t processId) override;
    bool WaitForProcessEnd(platform::Handle process, unsigned milliseconds) override;
    bool CloseProcessHandle(platform::Handle process) override;
    bool AllowSetForegroundWindow(std::uint32_t processId) override;
    platform::Handle CreateReplyWindow() override;
    bool DestroyWindow(platform::Handle window) override;
    platform::CopyDataAnswer SendCopyData(platform::Handle to, platform::Handle from, std::uint32_t tag,
                                          const std::string& bytes, unsigned milliseconds) override;
    std::optional<std::uint32_t> WaitForReply(platform::Handle replyWindow, std::uint32_t token,
                                              unsigned milliseconds) override;
    bool PostReply(platform::Handle replyWindow, std::uint32_t token, std::uint32_t code) override;
    bool IsWindow(platform::Handle window) override;
    bool CreateMailbox(MailboxHandlers handlers) override;
    bool WakeMailbox() override;
    void DestroyMailbox() override;

private:
    static LRESULT CALLBACK MailboxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HINSTANCE instance_;
    HWND mailbox_ = nullptr;
    MailboxHandlers handlers_;
};

// The light and dark themes (theme.cpp). Every call but the build and high
// contrast is looked up when first made: dwmapi.dll and uxtheme.dll by
// name, uxtheme's unnamed entry points by their ordinal.
class Win32Theme : public platform::Theme {
public:
    std::uint32_t BuildNumber() override;
    bool HighContrastOn() override;
    bool DwmSetWindowAttribute(platform::Handle window, std::uint32_t attribute, std::uint32_t value) override;
    bool SetPreferredAppMode(int mode) override;
    bool AllowDarkModeForApp(bool allow) override;
    bool FlushMenuThemes() override;
    bool RefreshImmersiveColorPolicyState() override;
    platform::Handle ActiveWindow() override;
    void NcActivate(platform::Handle window, bool active) override;
    std::uint32_t WindowColor() override;
};

class Win32WindowPeer;

// The window toolkit on real windows.
class Win32Ui : public ui::Backend {
public:
    explicit Win32Ui(HINSTANCE instance);
    ~Win32Ui() override;
    std::unique_ptr<ui::WindowPeer> CreateWindowPeer(ui::Window& window) override;
    std::unique_ptr<ui::ControlPeer> CreateControlPeer(ui::Control& control, ui::WindowPeer& parent) override;
    int Dpi() const override { return dpi_; }
    bool ScreenReaderRunning() const override {
        BOOL running = FALSE;
        return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
    }
    // What the system offers the windows for their monitor's DPI, as this
    // thread runs.
    ui::DpiOffer GetDpiOffer() const { return dpiOffer_; }
    // The pop-up menu (popup_menu.cpp).
    ui::MenuItem* PopupMenu(ui::Window& owner, ui::MenuItem& menu, ui::MenuItem* defaultItem,
                            const std::optional<ui::ScreenPoint>& at) override;
    UINT TaskbarCreatedMessage() const { return taskbarCreated_; }

    // Runs the message loop until the program ends; returns its exit code
    // (message_loop.cpp).
    int Run();

    void SetLook(const ui::Look& look) override;
    // A brush of one of the dark look's colours, made once.
    HBRUSH DarkBrush(COLORREF color);
    // The dark look's answer to a WM_CTLCOLOR message of a window or a
    // dialog: the text in the dark look's light text colour (its light blue
    // for a label with a colour of its own, `link`), on the ground of a
    // field for a list or an edit field and of the face for the others;
    // the ground's brush is the answer.
    LRESULT AnswerDarkColors(UINT message, HDC dc, bool link);

    HINSTANCE Instance() const { return instance_; }
    // The font at a DPI (the screen's when none is given), made once.
    HFONT Font(const ui::FontStyle& wanted, int dpi = 0);
    // DrawText's measure (DT_CALCRECT) in that font, in the face the system
    // draws it in; wrapped as a label wraps (DT_WORDBREAK, DT_EXPANDTABS).
    ui::TextSize MeasureText(const ui::FontStyle& font, int dpi, const std::wstring& text, int wrapWidth) override;

protected:
    void AllWindowsUnloaded() override { PostQuitMessage(0); }
    // The name prompt (name_prompt.cpp).
    std::optional<std::wstring> ShowInputBox(const ui::DialogOwner& owner, const std::wstring& prompt,
                                             const std::wstring& title, const std::wstring& initial) override;
    // The message box, the question box and the file dialog (dialogs.cpp).
    void ShowMessageBox(const ui::DialogOwner& owner, const std::wstring& text, const std::wstring& caption,
                        unsigned style) override;
    bool ShowQuestion(const ui::DialogOwner& owner, const std::wstring& text, const std::wstring& caption) override;
    ui::FileDialogResult ShowFileDialog(const ui::DialogOwner& owner, const ui::FileDialogRequest& request) override;

private:
    bool PreTranslate(MSG& msg);
    HINSTANCE instance_;
    int dpi_ = 96;
    ui::DpiOffer dpiOffer_ = ui::DpiOffer::NotPerMonitor;
    UINT taskbarCreated_ = 0;
    // face, points x 100, weight, underline, DPI
    std::map<std::tuple<std::wstring, int, int, bool, int>, HFONT> fonts_;
    std::map<COLORREF, HBRUSH> brushes_;
    // The captions measured (the font, the text, the width to wrap in), on
    // one memory DC of the screen's kept for them: a layout asks the same
    // ones again for every widening it tries.
    HDC measureDc_ = nullptr;
    std::map<std::tuple<HFONT, std::wstring, int>, ui::TextSize> measured_;
    // The process of the desktop window, while it is waited for (Run).
    HANDLE desktopProcess_ = nullptr;
};

}  // namespace pk::win32
