#pragma once
// The headless backend: every service in memory, deterministic, recording
// what the program did, with fault injection. The host tests run the
// program's windows on it.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/faults.h"
#include "platform/platform.h"

namespace pk::headless {

// A code page of the system. Single-byte: characters up to U+00FF are one
// byte each. Double-byte: characters below U+0080 are one byte; the
// characters from U+4E00 are a lead byte (0x81 to 0xFE) and a trail byte
// (0x40 to 0xFE). Either way a character without an ANSI form takes its
// best fit where the system has one, as WideCharToMultiByte gives it by
// default: a look-alike ("Ł" as "L", "’" as "'"); else it becomes
// "?", the system's default character.
class HeadlessCodePage : public platform::CodePage {
public:
    std::string ToAnsi(const std::wstring& text) const override;
    std::wstring FromAnsi(const std::string& bytes) const override;
    bool doubleByte = false;
};

class HeadlessSystem : public platform::SystemInfo {
public:
    explicit HeadlessSystem(Faults& faults) : faults_(faults) {}
    unsigned GetWindowsDirectoryW(std::wstring& buffer) override;
    std::wstring FormatMessageW(std::uint32_t code) override;
    std::wstring GetModuleFileNameW() override { return modulePath; }
    // Knows the user's application data folder only.
    long SHGetFolderPathW(int folder, std::wstring& path) override;
    std::wstring windowsDirectory = L"C:\\WINDOWS";
    std::wstring modulePath = L"C:\\Program Files\\Pathkite\\pathkite.exe";
    std::wstring appDataFolder = L"C:\\Users\\user\\AppData\\Roaming";

private:
    Faults& faults_;
};

class HeadlessInstance : public platform::Instance {
public:
    bool PreviousInstanceRunning() override { return anotherRunning; }
    bool anotherRunning = false;
};

class HeadlessProcesses : public platform::Processes {
public:
    explicit HeadlessProcesses(Faults& faults) : faults_(faults) {}
    bool CreateProcessW(const std::wstring& applicationName, const std::wstring& commandLine,
                        int showWindow, platform::SystemError& error) override;
    struct Started {
        std::wstring applicationName;
        std::wstring commandLine;
        int showWindow;
    };
    std::vector<Started> started;

private:
    Faults& faults_;
};

class HeadlessShell : public platform::Shell {
public:
    explicit HeadlessShell(Faults& faults) : faults_(faults) {}
    std::intptr_t ShellExecuteW(platform::Handle owner, const std::wstring& operation,
                                const std::wstring& file, const std::optional<std::wstring>& parameters,
                                const std::optional<std::wstring>& directory, int showCommand) override;
    struct Request {
        platform::Handle owner;
        std::wstring operation;
        std::wstring file;
        std::optional<std::wstring> parameters;
        std::optional<std::wstring> directory;
        int showCommand;
    };
    std::vector<Request> requests;

private:
    Faults& faults_;
};

class HeadlessTray : public platform::Tray {
public:
    explicit HeadlessTray(Faults& faults) : faults_(faults) {}
    bool Shell_NotifyIconA(std::uint32_t message, const std::array<std::uint8_t, 88>& data) override;
    bool SetForegroundWindow(platform::Handle window) override;
    struct Call {
        std::uint32_t message;
        std::array<std::uint8_t, 88> data;
    };
    std::vector<Call> calls;
    std::vector<platform::Handle> foreground;

private:
    Faults& faults_;
};

// Ending at once: nothing after it runs, so the headless end throws this
// out of the handler that ended the program; tests catch it.
struct ProgramEnded {};

class HeadlessLifetime : public platform::Lifetime {
public:
    void EndNow() override {
        ended = true;
        throw ProgramEnded{};
    }
    bool ended = false;
};

// Runs an action of the program; true when it ended the program at once.
template <typename Action>
bool EndsProgram(Action&& action) {
    try {
        action();
    } catch (const ProgramEnded&) {
        return true;
    }
    return false;
}

// Keys and typed values in memory, under HKEY_LOCAL_MACHINE and
// HKEY_CURRENT_USER. Key paths and value names compare without regard to
// letter case, as the registry's do. Data is kept as the bytes that were set
// through the Unicode calls: a REG_SZ as UTF-16LE. What the ANSI calls set
// Windows keeps in the same way, converted from the code page (SetAnsi).
// As a standard user, every write under HKEY_LOCAL_MACHINE is refused with
// "access denied", as Windows refuses it (UAC virtualization never applies
// to the keys under Software\Microsoft\Windows).
class HeadlessRegistry : public platform::Registry {
public:
    HeadlessRegistry(Faults& faults, const platform::CodePage& codePage) : faults_(faults), codePage_(codePage) {}
    long RegOpenKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) override;
    long RegQueryValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t& type,
                          std::string* data, std::uint32_t& size) override;
    long RegCreateKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) override;
    long RegSetValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t type,
                        const std::string& data) override;
    long RegCloseKey(platform::RegKey key) override;

    struct Value {
        std::uint32_t type = 0;
        std::string data;
    };
    // For the tests: values set and read directly, under a root
    // (HKEY_LOCAL_MACHINE when none is named). Set keeps a text's UTF-16
    // units, every one given and no more (a terminating NUL is one of them
    // when the text holds it); SetBytes keeps the bytes as they are.
    void Set(platform::RegKey root, const std::wstring& subKey, const std::wstring& name, std::uint32_t type,
             const std::wstring& text);
    void Set(const std::wstring& subKey, const std::wstring& name, std::uint32_t type, const std::wstring& text) {
        Set(platform::kHKeyLocalMachine, subKey, name, type, text);
    }
    void SetBytes(platform::RegKey root, const std::wstring& subKey, const std::wstring& name, std::uint32_t type,
                  const std::string& data);
    void SetBytes(const std::wstring& subKey, const std::wstring& name, std::uint32_t type, const std::string& data) {
        SetBytes(platform::kHKeyLocalMachine, subKey, name, type, data);
    }
    // A value as RegSetValueExA sets it: the bytes of a text type (REG_SZ,
    // REG_EXPAND_SZ, REG_MULTI_SZ), as many as given, taken in the code page
    // and kept as UTF-16; the bytes of any other type as they are.
    void SetAnsi(platform::RegKey root, const std::wstring& subKey, const std::wstring& name, std::uint32_t type,
                 const std::string& bytes);
    std::optional<Value> Get(platform::RegKey root, const std::wstring& subKey, const std::wstring& name) const;
    std::optional<Value> Get(const std::wstring& subKey, const std::wstring& name) const {
        return Get(platform::kHKeyLocalMachine, subKey, name);
    }
    // A value's data read as UTF-16 units, every one of them (a NUL too).
    std::optional<std::wstring> GetText(platform::RegKey root, const std::wstring& subKey,
                                        const std::wstring& name) const;
    std::optional<std::wstring> GetText(const std::wstring& subKey, const std::wstring& name) const {
        return GetText(platform::kHKeyLocalMachine, subKey, name);
    }
    // A text value as RegQueryValueExA gives it to an older copy of the
    // program: its units in the code page, best fit and all.
    std::optional<std::string> GetAnsi(platform::RegKey root, const std::wstring& subKey,
                                       const std::wstring& name) const;
    void Remove(platform::RegKey root, const std::wstring& subKey, const std::wstring& name);
    bool KeyExists(platform::RegKey root, const std::wstring& subKey) const;
    bool KeyExists(const std::wstring& subKey) const { return KeyExists(platform::kHKeyLocalMachine, subKey); }
    int OpenHandles() const { return static_cast<int>(open_.size()); }
    bool standardUser = false;

private:
    static std::wstring Lower(const std::wstring& text);
    // The key's path as kept: the root's name, then the lowered subkey path.
    std::optional<std::wstring> Path(platform::RegKey root, const std::wstring& subKey) const;
    bool Refused(const std::wstring& path) const;
    Faults& faults_;
    const platform::CodePage& codePage_;
    // key path ("hklm\\..." or "hkcu\\...", lowered) -> value name (lowered) -> value
    std::map<std::wstring, std::map<std::wstring, Value>> keys_;
    std::map<platform::RegKey, std::wstring> open_;
    platform::RegKey nextKey_ = 0x100;
};

// One disk in memory: its drives, folders and files, serving the file
// calls, the folder lists' reads and the look at a launch's folder alike, so
// that a test makes a folder once. Paths compare without regard to letter
// case, and a path's doubled backslashes count as one.
// - Drives can be not ready: every read of them fails.
// - Folders can be made read-only (no file can be made or replaced in
//   them), files too (they cannot be opened for writing, replaced or
//   deleted, as Windows refuses them with "access denied").
// - Whole trees can be closed to writes, as the program's folder and the
//   Windows directory are to a standard user: no file or folder can be made,
//   replaced, changed or deleted anywhere in them.
// - Shares can be made to never answer (a look at them times out), and paths
//   given short forms.
class HeadlessDisk : public platform::Files, public platform::FileSystem, public platform::FolderProbe {
public:
    explicit HeadlessDisk(Faults& faults) : faults_(faults) {}

    // Files.
    bool CreateFileW(const std::wstring& path, platform::FileMode mode, platform::FileHandle& file,
                     platform::SystemError& error) override;
    bool ReadFile(platform::FileHandle file, std::string& bytes, std::size_t count,
                  platform::SystemError& error) override;
    bool WriteFile(platform::FileHandle file, const std::string& bytes, platform::SystemError& error) override;
    bool FlushFileBuffers(platform::FileHandle file, platform::SystemError& error) override;
    bool CloseHandle(platform::FileHandle file) override;
    bool MoveFileExW(const std::wstring& from, const std::wstring& to, platform::SystemError& error) override;
    bool DeleteFileW(const std::wstring& path) override;
    std::uint32_t GetFileAttributesW(const std::wstring& path) override;
    bool SetFileAttributesW(const std::wstring& path, std::uint32_t attributes) override;
    bool CreateDirectoryW(const std::wstring& path, platform::SystemError& error) override;

    // What the drive list and the folder list read.
    std::vector<std::wstring> LogicalDrives() override;
    bool VolumeLabel(const std::wstring& root, std::wstring& label) override;
    std::wstring CurrentDrive() override { return currentDrive_; }
    std::wstring DriveCurrentFolder(const std::wstring& drive) override;
    std::wstring FullPath(const std::wstring& path) override;
    bool ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names,
                        platform::SystemError& error) override;

    // A launch's folder looked at.
    bool GetFileAttributesW(const std::wstring& path, unsigned milliseconds, std::uint32_t& attributes,
                            platform::SystemError& error) override;
    bool GetShortPathNameW(const std::wstring& path, std::wstring& shortPath, platform::SystemError& error) override;

    // For the tests: the disk as they set it up and find it.
    // A drive ("d:") with its label.
    void AddDrive(const std::wstring& drive, const std::wstring& label, bool ready = true);
    void SetReady(const std::wstring& drive, bool ready);
    void SetDriveCurrentFolder(const std::wstring& drive, const std::wstring& folder);
    void SetCurrentDrive(const std::wstring& drive) { currentDrive_ = drive; }
    // Makes a folder and its ancestors.
    void AddFolder(const std::wstring& path, bool readOnly = false);
    // Removes a folder with everything in it.
    void RemoveFolder(const std::wstring& path);
    bool FolderExists(const std::wstring& path) const;
    void DenyWritesUnder(const std::wstring& folder);
    void Put(const std::wstring& path, const std::string& bytes, bool readOnly = false);
    std::optional<std::string> Contents(const std::wstring& path) const;
    std::vector<std::wstring> FileNames() const;  // as made, normalized
    int OpenHandles() const { return static_cast<int>(open_.size()); }
    // Paths at or below these never answer: a network share that is offline.
    std::vector<std::wstring> unanswering;
    // The short forms the file system keeps, by long path (any letter case).
    std::map<std::wstring, std::wstring> shortForms;
    // Each look at a launch's folder, and the longest wait allowed for it.
    struct Asked {
        std::wstring path;
        unsigned milliseconds;
    };
    std::vector<Asked> asked;

private:
    struct Drive {
        std::wstring label;
        bool ready = true;
        std::wstring currentFolder;
    };
    struct Folder {
        std::wstring path;  // as made
        bool readOnly = false;
    };
    struct File {
        std::string bytes;
        bool readOnly = false;
    };
    struct Open {
        std::wstring key;
        platform::FileMode mode;
        std::size_t position = 0;
    };
    static std::wstring Key(const std::wstring& path);
    static std::wstring FolderOf(const std::wstring& key);
    // The error of a path's drive: missing or not ready; none for a ready
    // drive or a path without a drive letter.
    std::optional<platform::SystemError> DriveError(const std::wstring& path) const;
    bool Denied(const std::wstring& key) const;
    Faults& faults_;
    std::map<wchar_t, Drive> drives_;
    std::map<std::wstring, Folder> folders_;
    std::map<std::wstring, File> files_;
    std::vector<std::wstring> deniedTrees_;
    std::map<platform::FileHandle, Open> open_;
    platform::FileHandle nextFile_ = 0x200;
    std::wstring currentDrive_ = L"c:";
};

// The window toolkit without windows: the controls keep their state in the
// model; this records what the program showed.
class HeadlessUi : public ui::Backend {
public:
    std::unique_ptr<ui::WindowPeer> CreateWindowPeer(ui::Window& window) override;
    std::unique_ptr<ui::ControlPeer> CreateControlPeer(ui::Control& control, ui::WindowPeer& parent) override;
    int TwipsPerPixelX() const override { return twipsPerPixel; }
    int TwipsPerPixelY() const override { return twipsPerPixel; }
    void MessageBox(ui::Window* owner, const std::wstring& text, const std::wstring& caption,
                    unsigned style) override;
    ui::MenuItem* PopupMenu(ui::Window& owner, ui::MenuItem& menu, ui::MenuItem* defaultItem) override;
    std::optional<std::wstring> InputBox(ui::Window* owner, const std::wstring& prompt, const std::wstring& title,
                                         const std::wstring& initial) override;
    // Each prompt shown, with the windows that were disabled while it was
    // open (its owner, as the system's dialogs disable theirs, and any the
    // program disabled), and the answers the user gives, in turn (none:
    // Cancel).
    struct Prompt {
        std::wstring prompt, title, initial;
        std::set<platform::Handle> disabled;
    };
    std::vector<Prompt> prompts;
    std::vector<std::optional<std::wstring>> answers;
    // What the user does while a prompt is open, before answering it.
    std::function<void()> whilePromptOpen;
    // A click by the user on a button: the system gives none to a window
    // that is disabled (nor to one that is not loaded). True when it came
    // through.
    bool UserClick(ui::CommandButton& button);
    // The windows, by handle, that are disabled now.
    std::set<platform::Handle> disabled;

    // Each pop-up menu: the menu and its default item.
    struct Popup {
        ui::MenuItem* menu;
        ui::MenuItem* defaultItem;
    };
    std::vector<Popup> popups;
    // What the user chooses in the next pop-up menus, in turn; none closes it.
    std::vector<ui::MenuItem*> choices;

    struct Message {
        std::wstring text;
        std::wstring caption;
        unsigned style;
    };
    std::vector<Message> messages;
    int twipsPerPixel = 15;
    bool programEnded = false;  // the last window was unloaded
    // The control that has the focus, per window handle.
    std::map<platform::Handle, const ui::Control*> focus;
    // The running timers, per window handle: id -> milliseconds.
    std::map<platform::Handle, std::map<unsigned, unsigned>> timers;
    // Tab (or Shift+Tab) in a window, as the dialog manager takes it: the
    // focus moves to the next control in tab order that takes it. As on
    // Windows, an automatic option button that takes the focus is clicked,
    // unless it was told not to click on focus.
    void PressTab(ui::Window& window, bool backwards = false);
    // Each Refresh of a window, by handle.
    std::vector<platform::Handle> refreshed;

protected:
    void AllWindowsUnloaded() override { programEnded = true; }

private:
    platform::Handle nextHandle_ = 0x1000;
    friend class HeadlessWindowPeer;
};

// A whole headless machine: a Windows directory C:\WINDOWS on drive c:.
class HeadlessPlatform {
public:
    HeadlessPlatform();
    // From here on the machine refuses what Windows refuses a standard user
    // (or an administrator without elevation): every write under
    // HKEY_LOCAL_MACHINE, in the program's folder, in Program Files and in
    // the Windows directory, with "access denied".
    void ActAsStandardUser();
    Faults faults;
    HeadlessCodePage codePage;
    HeadlessSystem system{faults};
    HeadlessInstance instance;
    HeadlessProcesses processes{faults};
    HeadlessShell shell{faults};
    HeadlessTray tray{faults};
    HeadlessLifetime lifetime;
    HeadlessRegistry registry{faults, codePage};
    HeadlessDisk disk{faults};
    HeadlessUi ui;
    platform::Platform os{ui, codePage, system, instance, processes, shell, tray, lifetime, registry, disk, disk, disk};
};

}  // namespace pk::headless
