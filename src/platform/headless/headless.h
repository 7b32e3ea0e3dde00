#pragma once
// The headless backend: every service in memory, deterministic, recording
// what the program did, with fault injection. The host tests run the
// program's windows on it.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/faults.h"
#include "platform/platform.h"

namespace pk::headless {

// A single-byte code page: characters up to U+00FF are one byte each; others
// have no ANSI form and become "?", as the system's default character.
class HeadlessCodePage : public platform::CodePage {
public:
    std::string ToAnsi(const std::wstring& text) const override;
    std::wstring FromAnsi(const std::string& bytes) const override;
};

class HeadlessSystem : public platform::SystemInfo {
public:
    explicit HeadlessSystem(const platform::CodePage& codePage) : codePage_(codePage) {}
    unsigned GetWindowsDirectoryA(std::string& buffer) override;
    std::wstring windowsDirectory = L"C:\\WINDOWS";

private:
    const platform::CodePage& codePage_;
};

class HeadlessInstance : public platform::Instance {
public:
    bool PreviousInstanceRunning() override { return anotherRunning; }
    bool anotherRunning = false;
};

class HeadlessProcesses : public platform::Processes {
public:
    explicit HeadlessProcesses(Faults& faults) : faults_(faults) {}
    bool CreateProcessA(const std::wstring& applicationName, const std::wstring& commandLine,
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
    std::intptr_t ShellExecuteA(platform::Handle owner, const std::wstring& operation,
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

// Drives and folders in memory. Paths compare without regard to letter case.
class HeadlessFileSystem : public platform::FileSystem {
public:
    explicit HeadlessFileSystem(Faults& faults) : faults_(faults) {}
    // A drive ("d:") with its label; not ready drives fail every read.
    void AddDrive(const std::wstring& drive, const std::wstring& label, bool ready = true);
    void SetReady(const std::wstring& drive, bool ready);
    // Makes a folder and its ancestors.
    void AddFolder(const std::wstring& path);
    void RemoveFolder(const std::wstring& path);
    void SetDriveCurrentFolder(const std::wstring& drive, const std::wstring& folder);
    void SetCurrentDrive(const std::wstring& drive) { currentDrive_ = drive; }

    std::vector<std::wstring> LogicalDrives() override;
    bool VolumeLabel(const std::wstring& root, std::wstring& label) override;
    std::wstring CurrentDrive() override { return currentDrive_; }
    std::wstring DriveCurrentFolder(const std::wstring& drive) override;
    std::wstring FullPath(const std::wstring& path) override;
    bool ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names,
                        platform::SystemError& error) override;

private:
    struct Drive {
        std::wstring label;
        bool ready = true;
        std::wstring currentFolder;
    };
    static std::wstring Key(const std::wstring& path);
    Faults& faults_;
    std::map<wchar_t, Drive> drives_;
    std::map<std::wstring, std::wstring> folders_;  // key -> path as made
    std::wstring currentDrive_ = L"c:";
};

// The window toolkit without windows: the controls keep their state in the
// model; this records what the program showed.
class HeadlessUi : public ui::Backend {
public:
    explicit HeadlessUi(HeadlessFileSystem& fileSystem) : fileSystem_(fileSystem) {}
    std::unique_ptr<ui::WindowPeer> CreateWindowPeer(ui::Window& window) override;
    std::unique_ptr<ui::ControlPeer> CreateControlPeer(ui::Control& control, ui::WindowPeer& parent) override;
    int TwipsPerPixelX() const override { return twipsPerPixel; }
    int TwipsPerPixelY() const override { return twipsPerPixel; }
    void MessageBox(ui::Window* owner, const std::wstring& text, const std::wstring& caption,
                    unsigned style) override;
    platform::FileSystem& FileSystem() override { return fileSystem_; }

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
    // Each Refresh of a window, by handle.
    std::vector<platform::Handle> refreshed;

protected:
    void AllWindowsUnloaded() override { programEnded = true; }

private:
    HeadlessFileSystem& fileSystem_;
    platform::Handle nextHandle_ = 0x1000;
    friend class HeadlessWindowPeer;
};

// A whole headless machine: a Windows directory C:\WINDOWS on drive c:.
class HeadlessPlatform {
public:
    HeadlessPlatform();
    Faults faults;
    HeadlessCodePage codePage;
    HeadlessSystem system{codePage};
    HeadlessInstance instance;
    HeadlessProcesses processes{faults};
    HeadlessShell shell;
    HeadlessTray tray{faults};
    HeadlessLifetime lifetime;
    HeadlessFileSystem fileSystem{faults};
    HeadlessUi ui{fileSystem};
    platform::Platform os{ui, codePage, system, instance, processes, shell, tray, lifetime};
};

}  // namespace pk::headless
