#pragma once
// The headless disk: the file calls, the drive and folder lists' reads and
// the look at a launch's folder.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/faults.h"
#include "platform/services.h"

namespace pk::headless {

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
// - Shares can be made to never answer (the workers hold every question
//   about them, HeadlessWorkers), and paths given short forms.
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
    std::uint32_t GetDriveTypeW(const std::wstring& root) override;
    std::wstring CurrentDrive() override { return currentDrive_; }
    std::wstring DriveCurrentFolder(const std::wstring& drive) override;
    std::wstring FullPath(const std::wstring& path) override;
    // A folder listed as the real backend lists it (platform::ListingPattern):
    // a pattern of MAX_PATH characters or more fails with
    // kErrorFilenameExcedRange unless it is in its "\\?\" form, as on
    // Windows without long-path support.
    bool ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names,
                        platform::SystemError& error) override;
    static constexpr std::uint32_t kErrorFilenameExcedRange = 206;

    // A launch's folder looked at.
    bool GetFileAttributesW(const std::wstring& path, std::uint32_t& attributes,
                            platform::SystemError& error) override;
    bool GetShortPathNameW(const std::wstring& path, std::wstring& shortPath, platform::SystemError& error) override;

    // For the tests: the disk as they set it up and find it.
    // A drive ("d:") with its label, a fixed one unless its type says
    // otherwise (platform::FileSystem::kDriveRemote and the others).
    void AddDrive(const std::wstring& drive, const std::wstring& label, bool ready = true,
                  std::uint32_t type = platform::FileSystem::kDriveFixed);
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
    // The workers hold the questions about them until a test lets them go.
    std::vector<std::wstring> unanswering;
    bool Unanswering(const std::wstring& path) const;
    // Set by the workers while a question's work runs, off the window's
    // thread.
    bool onAWorker = false;
    // The drives whose labels were read on the window's thread while they
    // did not answer: on Windows each would have held the window.
    std::vector<std::wstring> heldTheWindow;
    // The short forms the file system keeps, by long path (any letter case).
    std::map<std::wstring, std::wstring> shortForms;
    // Each look at a launch's folder: the path looked at.
    std::vector<std::wstring> asked;
    // From here on the disk answers a 32-bit process under WOW64: its
    // listings and looks at folders reach `windowsDirectory`\SysWOW64 where
    // they name System32, and the real System32 where they name Sysnative
    // (which no listing of the Windows directory shows). What the tests make
    // and find is the disk itself, as a 64-bit process sees it.
    void RedirectAsWow64(const std::wstring& windowsDirectory);

private:
    struct Drive {
        std::wstring label;
        bool ready = true;
        std::wstring currentFolder;
        std::uint32_t type = platform::FileSystem::kDriveFixed;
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
    // The path a call of the program's reaches (RedirectAsWow64).
    std::wstring Reached(const std::wstring& path) const;
    std::wstring wow64Windows_;  // the Windows directory's key under WOW64
    Faults& faults_;
    std::map<wchar_t, Drive> drives_;
    std::map<std::wstring, Folder> folders_;
    std::map<std::wstring, File> files_;
    std::vector<std::wstring> deniedTrees_;
    std::map<platform::FileHandle, Open> open_;
    platform::FileHandle nextFile_ = 0x200;
    std::wstring currentDrive_ = L"c:";
};


}  // namespace pk::headless
