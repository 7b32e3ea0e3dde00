#pragma once
// The narrow interface to Windows: one small interface per service, each
// operation a thin mirror of the Windows call it stands for. Texts are 16-bit
// here; a backend converts them to the ANSI code page at the call. Byte
// buffers (the data of a call that fills or reads a buffer) stay bytes: the
// logic decodes them through CodePage.
//
// Two backends implement these: win32/ makes the real calls, headless/ keeps
// everything in memory for the tests.

#include <array>
#include <cstdint>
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

// The system's ANSI code page.
class CodePage {
public:
    virtual ~CodePage() = default;
    virtual std::string ToAnsi(const std::wstring& text) const = 0;
    virtual std::wstring FromAnsi(const std::string& bytes) const = 0;
};

// GetWindowsDirectoryA: fills `buffer` (whose size the caller chose) and
// returns the count of bytes it wrote, without the terminating NUL.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual unsigned GetWindowsDirectoryA(std::string& buffer) = 0;
};

// Whether another instance of the program is running. The answer stays the
// same for the whole life of the process.
class Instance {
public:
    virtual ~Instance() = default;
    virtual bool PreviousInstanceRunning() = 0;
};

// CreateProcessA with the program named explicitly, the first window's show
// command, and no waiting. The process and thread handles are closed at once.
class Processes {
public:
    virtual ~Processes() = default;
    virtual bool CreateProcessA(const std::wstring& applicationName,
                                const std::wstring& commandLine, int showWindow,
                                SystemError& error) = 0;
};

// ShellExecuteA. An absent optional is a null pointer, not an empty text.
class Shell {
public:
    virtual ~Shell() = default;
    virtual std::intptr_t ShellExecuteA(Handle owner, const std::wstring& operation,
                                        const std::wstring& file,
                                        const std::optional<std::wstring>& parameters,
                                        const std::optional<std::wstring>& directory,
                                        int showCommand) = 0;
};

// Shell_NotifyIconA with an 88-byte NOTIFYICONDATAA record, and
// SetForegroundWindow.
class Tray {
public:
    virtual ~Tray() = default;
    virtual bool Shell_NotifyIconA(std::uint32_t message,
                                   const std::array<std::uint8_t, 88>& data) = 0;
    virtual bool SetForegroundWindow(Handle window) = 0;
};

// Ending the process at once, without any window's unload step.
class Lifetime {
public:
    virtual ~Lifetime() = default;
    virtual void EndNow() = 0;
};

// What the drive list and the folder list read of the file system.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The roots of the system's drives, "C:\" and so on, in drive order.
    virtual std::vector<std::wstring> LogicalDrives() = 0;
    // The volume label of a drive root; false when the drive cannot be read.
    virtual bool VolumeLabel(const std::wstring& root, std::wstring& label) = 0;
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

}  // namespace pk::platform
