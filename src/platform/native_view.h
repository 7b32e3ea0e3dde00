#pragma once
// The file system as a 64-bit program sees it. Pathkite is a 32-bit
// program; on a 64-bit Windows it runs under WOW64, which redirects every
// path at or below %windir%\System32 to %windir%\SysWOW64. The Explorer it
// starts is 64-bit and sees the real System32. So the drive list, the
// folder list and the look at a launch's folder ask for such a path by
// %windir%\Sysnative, the name by which a 32-bit process reaches the real
// System32, and give back what they find in the user's form: the folder
// list shows, the options keep and Explorer is handed "...\System32\...",
// never "Sysnative". Outside WOW64 (a 32-bit Windows, where Sysnative does
// not exist) every call goes through as it is.

#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace pk::platform {

// The path by which a 32-bit process under WOW64 reaches what a 64-bit one
// finds at `path`: `windowsDirectory`\System32 and anything below it (in
// any letter case, also in the "\\?\" form) as `windowsDirectory`\Sysnative;
// every other path as given.
std::wstring NativePath(const std::wstring& path, const std::wstring& windowsDirectory);

// The file-system calls of the drive list, the folder list and the folder
// check, made on the 64-bit view where the process runs under WOW64. It
// asks `system` on each call (it is asked on workers' threads too, and
// keeps nothing).
class NativeView : public FileSystem, public FolderProbe {
public:
    NativeView(SystemInfo& system, FileSystem& fileSystem, FolderProbe& probe)
        : system_(system), fileSystem_(fileSystem), probe_(probe) {}

    std::vector<std::wstring> LogicalDrives() override { return fileSystem_.LogicalDrives(); }
    bool VolumeLabel(const std::wstring& root, std::wstring& label) override {
        return fileSystem_.VolumeLabel(root, label);
    }
    std::uint32_t GetDriveTypeW(const std::wstring& root) override { return fileSystem_.GetDriveTypeW(root); }
    std::wstring CurrentDrive() override { return fileSystem_.CurrentDrive(); }
    std::wstring DriveCurrentFolder(const std::wstring& drive) override {
        return fileSystem_.DriveCurrentFolder(drive);
    }
    // Names only: the path is not looked up, and stays in the user's form.
    std::wstring FullPath(const std::wstring& path) override { return fileSystem_.FullPath(path); }
    bool ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names, SystemError& error) override;

    bool GetFileAttributesW(const std::wstring& path, std::uint32_t& attributes, SystemError& error) override;
    // The short form of the real folder, with its System32 part as the path
    // names it.
    bool GetShortPathNameW(const std::wstring& path, std::wstring& shortPath, SystemError& error) override;

private:
    // The Windows directory, without a closing separator, where the
    // process runs under WOW64; none elsewhere.
    std::optional<std::wstring> Wow64WindowsDirectory();
    // The path to ask for: NativePath under WOW64, else `path`.
    std::wstring Native(const std::wstring& path);
    SystemInfo& system_;
    FileSystem& fileSystem_;
    FolderProbe& probe_;
};

}  // namespace pk::platform
