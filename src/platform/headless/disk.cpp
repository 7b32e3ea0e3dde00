#include "platform/headless/disk.h"

#include <algorithm>
#include <cwctype>
#include <iterator>

#include "platform/headless/letter_case.h"
#include "platform/long_path.h"

namespace pk::headless {

namespace {

std::wstring TrimSeparator(std::wstring path) {
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

std::wstring ParentOf(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L'\\');
    if (cut == std::wstring::npos || path.size() <= 3) return {};
    return cut <= 2 ? path.substr(0, 3) : path.substr(0, cut);
}

}  // namespace

// ---- the disk --------------------------------------------------------------------

std::wstring HeadlessDisk::Key(const std::wstring& path) {
    // Lower case, doubled backslashes as one (a UNC path keeps its leading
    // pair), no closing backslash but a drive root's.
    std::wstring key;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == L'\\' && !key.empty() && key.back() == L'\\' && i > 1) continue;
        key += static_cast<wchar_t>(std::towlower(path[i]));
    }
    return TrimSeparator(key);
}

std::wstring HeadlessDisk::FolderOf(const std::wstring& key) {
    const std::size_t cut = key.find_last_of(L'\\');
    if (cut == std::wstring::npos) return {};
    return cut <= 2 ? key.substr(0, 3) : key.substr(0, cut);
}

std::optional<platform::SystemError> HeadlessDisk::DriveError(const std::wstring& path) const {
    if (path.size() < 2 || path[1] != L':') return std::nullopt;
    auto drive = drives_.find(static_cast<wchar_t>(std::towlower(path[0])));
    if (drive == drives_.end()) return PathNotFound();
    if (!drive->second.ready) return NotReady();
    return std::nullopt;
}

void HeadlessDisk::RedirectAsWow64(const std::wstring& windowsDirectory) { wow64Windows_ = Key(windowsDirectory); }

std::wstring HeadlessDisk::Reached(const std::wstring& path) const {
    if (wow64Windows_.empty()) return path;
    // Keys are what the disk finds folders by: the path comes back as one.
    const std::wstring key = Key(platform::WithoutExtendedPrefix(path));
    for (const auto& [named, reached] : {std::pair<std::wstring, std::wstring>{L"\\system32", L"\\SysWOW64"},
                                         {L"\\sysnative", L"\\system32"}}) {
        const std::wstring folder = wow64Windows_ + named;
        if (key.compare(0, folder.size(), folder) != 0 || (key.size() > folder.size() && key[folder.size()] != L'\\'))
            continue;
        return wow64Windows_ + reached + key.substr(folder.size());
    }
    return path;
}

void HeadlessDisk::AddDrive(const std::wstring& drive, const std::wstring& label, bool ready, std::uint32_t type) {
    const wchar_t letter = static_cast<wchar_t>(std::towlower(drive[0]));
    const std::wstring root = std::wstring{static_cast<wchar_t>(std::towupper(letter)), L':', L'\\'};
    drives_[letter] = Drive{label, ready, root, type};
    folders_.emplace(Key(root), Folder{root, false});
}

void HeadlessDisk::SetReady(const std::wstring& drive, bool ready) {
    drives_.at(static_cast<wchar_t>(std::towlower(drive[0]))).ready = ready;
}

void HeadlessDisk::SetDriveCurrentFolder(const std::wstring& drive, const std::wstring& folder) {
    drives_.at(static_cast<wchar_t>(std::towlower(drive[0]))).currentFolder = folder;
}

void HeadlessDisk::AddFolder(const std::wstring& path, bool readOnly) {
    const std::wstring made = TrimSeparator(path);
    for (std::wstring at = made; !at.empty(); at = ParentOf(at)) folders_.emplace(Key(at), Folder{at, false});
    folders_[Key(made)].readOnly = readOnly;
}

void HeadlessDisk::RemoveFolder(const std::wstring& path) {
    const std::wstring key = Key(path);
    auto below = [&](const std::wstring& other) { return other == key || other.rfind(key + L"\\", 0) == 0; };
    for (auto it = folders_.begin(); it != folders_.end();) it = below(it->first) ? folders_.erase(it) : std::next(it);
    for (auto it = files_.begin(); it != files_.end();) it = below(it->first) ? files_.erase(it) : std::next(it);
}

bool HeadlessDisk::FolderExists(const std::wstring& path) const { return folders_.count(Key(path)) > 0; }

void HeadlessDisk::DenyWritesUnder(const std::wstring& folder) { deniedTrees_.push_back(Key(folder)); }

bool HeadlessDisk::Denied(const std::wstring& key) const {
    for (const std::wstring& tree : deniedTrees_)
        if (key.compare(0, tree.size(), tree) == 0 && (key.size() == tree.size() || key[tree.size()] == L'\\'))
            return true;
    return false;
}

void HeadlessDisk::Put(const std::wstring& path, const std::string& bytes, bool readOnly) {
    files_[Key(path)] = File{bytes, readOnly};
}

std::optional<std::string> HeadlessDisk::Contents(const std::wstring& path) const {
    auto it = files_.find(Key(path));
    if (it == files_.end()) return std::nullopt;
    return it->second.bytes;
}

std::vector<std::wstring> HeadlessDisk::FileNames() const {
    std::vector<std::wstring> names;
    for (const auto& [key, file] : files_) names.push_back(key);
    return names;
}

std::vector<std::wstring> HeadlessDisk::LogicalDrives() {
    std::vector<std::wstring> roots;
    for (const auto& [letter, drive] : drives_)
        roots.push_back(std::wstring{static_cast<wchar_t>(std::towupper(letter)), L':', L'\\'});
    return roots;
}

bool HeadlessDisk::Unanswering(const std::wstring& path) const {
    const auto trimmed = [](std::wstring p) {
        while (p.size() > 3 && p.back() == L'\\') p.pop_back();
        return Lowered(p);
    };
    const std::wstring key = trimmed(path);
    for (const std::wstring& share : unanswering) {
        const std::wstring prefix = trimmed(share);
        const std::wstring below = prefix.back() == L'\\' ? prefix : prefix + L'\\';
        if (key == prefix || key.rfind(below, 0) == 0) return true;
    }
    return false;
}

std::uint32_t HeadlessDisk::GetDriveTypeW(const std::wstring& root) {
    auto it = drives_.find(static_cast<wchar_t>(std::towlower(root[0])));
    constexpr std::uint32_t kNoRootDirectory = 1;
    return it == drives_.end() ? kNoRootDirectory : it->second.type;
}

bool HeadlessDisk::VolumeLabel(const std::wstring& root, std::wstring& label) {
    if (!onAWorker && Unanswering(root)) heldTheWindow.push_back(root);
    auto it = drives_.find(static_cast<wchar_t>(std::towlower(root[0])));
    if (it == drives_.end() || !it->second.ready) return false;
    label = it->second.label;
    return true;
}

std::wstring HeadlessDisk::DriveCurrentFolder(const std::wstring& drive) {
    auto it = drives_.find(static_cast<wchar_t>(std::towlower(drive[0])));
    if (it == drives_.end()) return drive + L"\\";
    return it->second.currentFolder;
}

std::wstring HeadlessDisk::FullPath(const std::wstring& given) {
    // The system takes the path as a C string: it ends at its first NUL. A
    // path in its "\\?\" form comes back as Windows names it, as the real
    // backend gives it.
    const std::wstring path = platform::WithoutExtendedPrefix(given.substr(0, given.find(L'\0')));
    // Resolves "." and ".." parts; the rest stays as given.
    std::vector<std::wstring> parts;
    std::wstring head;
    std::size_t at = 0;
    if (path.size() >= 2 && path[1] == L':') {
        head = path.substr(0, 2) + L"\\";
        at = 2;
    } else if (path.rfind(L"\\\\", 0) == 0) {
        head = L"\\\\";
        at = 2;
    }
    while (at <= path.size()) {
        std::size_t next = path.find(L'\\', at);
        if (next == std::wstring::npos) next = path.size();
        const std::wstring part = path.substr(at, next - at);
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        at = next + 1;
    }
    std::wstring full = head;
    for (std::size_t i = 0; i < parts.size(); ++i) full += (i ? L"\\" : L"") + parts[i];
    return full;
}

bool HeadlessDisk::ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names,
                                        platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::ListSubfolders)) {
        error = *fault;
        return false;
    }
    // The entries are asked for as the real backend asks FindFirstFileExW
    // for them, which takes a pattern of MAX_PATH characters or more only
    // in its "\\?\" form (there is no long-path support by default).
    const std::wstring pattern = platform::ListingPattern(folder);
    if (pattern.size() >= platform::kMaxPath && !platform::IsExtendedPath(pattern)) {
        error = {kErrorFilenameExcedRange, L"The filename or extension is too long."};
        return false;
    }
    std::wstring listed = platform::WithoutExtendedPrefix(pattern);
    listed.pop_back();  // the "*"
    if (listed.size() > 3) listed.pop_back();  // its separator, but a drive root's
    listed = Reached(listed);
    if (auto drive = DriveError(listed)) {
        error = *drive;
        return false;
    }
    const std::wstring key = Key(listed);
    if (!folders_.count(key)) {
        error = PathNotFound();
        return false;
    }
    names.clear();
    for (const auto& [otherKey, other] : folders_) {
        const std::wstring& path = other.path;
        if (otherKey.size() <= key.size() || otherKey.compare(0, key.size(), key) != 0) continue;
        std::size_t rest = key.size();
        if (key.back() != L'\\') {
            if (otherKey[rest] != L'\\') continue;
            ++rest;
        }
        if (otherKey.find(L'\\', rest) != std::wstring::npos) continue;
        names.push_back(path.substr(rest));
    }
    return true;
}

// ---- files ------------------------------------------------------------------------

bool HeadlessDisk::CreateDirectoryW(const std::wstring& path, platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::CreateDirectoryW)) {
        error = *fault;
        return false;
    }
    const std::wstring key = Key(path);
    if (folders_.count(key) || files_.count(key)) {
        error = {platform::Files::kErrorAlreadyExists, L"Cannot create a file when that file already exists."};
        return false;
    }
    auto parent = folders_.find(FolderOf(key));
    if (parent == folders_.end()) {
        error = PathNotFound();
        return false;
    }
    if (parent->second.readOnly || Denied(key)) {
        error = AccessDenied();
        return false;
    }
    folders_[key] = Folder{TrimSeparator(path), false};
    return true;
}

bool HeadlessDisk::CreateFileW(const std::wstring& path, platform::FileMode mode, platform::FileHandle& file,
                                platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::CreateFileW)) {
        error = *fault;
        return false;
    }
    const std::wstring key = Key(path);
    auto folder = folders_.find(FolderOf(key));
    if (folder == folders_.end()) {
        error = PathNotFound();
        return false;
    }
    auto existing = files_.find(key);
    if (mode == platform::FileMode::Read) {
        if (existing == files_.end()) {
            error = FileNotFound();
            return false;
        }
    } else {
        if (folder->second.readOnly || Denied(key) || (existing != files_.end() && existing->second.readOnly)) {
            error = AccessDenied();
            return false;
        }
        files_[key].bytes.clear();
    }
    file = nextFile_++;
    open_[file] = Open{key, mode, 0};
    return true;
}

bool HeadlessDisk::ReadFile(platform::FileHandle file, std::string& bytes, std::size_t count,
                             platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::ReadFile)) {
        error = *fault;
        return false;
    }
    auto it = open_.find(file);
    if (it == open_.end() || it->second.mode != platform::FileMode::Read) {
        error = {6, L"The handle is invalid."};
        return false;
    }
    const std::string& all = files_[it->second.key].bytes;
    bytes = all.substr(std::min(it->second.position, all.size()), count);
    it->second.position += bytes.size();
    return true;
}

bool HeadlessDisk::WriteFile(platform::FileHandle file, const std::string& bytes, platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::WriteFile)) {
        error = *fault;
        return false;
    }
    auto it = open_.find(file);
    if (it == open_.end() || it->second.mode != platform::FileMode::Write) {
        error = {6, L"The handle is invalid."};
        return false;
    }
    files_[it->second.key].bytes += bytes;
    return true;
}

bool HeadlessDisk::FlushFileBuffers(platform::FileHandle file, platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::FlushFileBuffers)) {
        error = *fault;
        return false;
    }
    return open_.count(file) > 0;
}

bool HeadlessDisk::CloseHandle(platform::FileHandle file) {
    if (faults_.Check(headless::Call::CloseHandle)) return false;
    return open_.erase(file) > 0;
}

bool HeadlessDisk::MoveFileExW(const std::wstring& from, const std::wstring& to, platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::MoveFileExW)) {
        error = *fault;
        return false;
    }
    const std::wstring source = Key(from), target = Key(to);
    auto it = files_.find(source);
    if (it == files_.end()) {
        error = FileNotFound();
        return false;
    }
    auto folder = folders_.find(FolderOf(target));
    if (folder == folders_.end()) {
        error = PathNotFound();
        return false;
    }
    auto existing = files_.find(target);
    if (folder->second.readOnly || Denied(source) || Denied(target) ||
        (existing != files_.end() && existing->second.readOnly)) {
        error = AccessDenied();
        return false;
    }
    File moved = it->second;
    files_.erase(it);
    files_[target] = moved;
    return true;
}

std::uint32_t HeadlessDisk::GetFileAttributesW(const std::wstring& path) {
    if (faults_.Check(headless::Call::GetFileAttributesW)) return kNoFile;
    const std::wstring key = Key(path);
    auto it = files_.find(key);
    if (it != files_.end()) return it->second.readOnly ? kReadOnly : kNormal;
    return folders_.count(key) ? kDirectory : kNoFile;
}

bool HeadlessDisk::SetFileAttributesW(const std::wstring& path, std::uint32_t attributes) {
    if (faults_.Check(headless::Call::SetFileAttributesW)) return false;
    auto it = files_.find(Key(path));
    if (it == files_.end() || Denied(it->first)) return false;
    it->second.readOnly = (attributes & kReadOnly) != 0;
    return true;
}

bool HeadlessDisk::DeleteFileW(const std::wstring& path) {
    if (faults_.Check(headless::Call::DeleteFileW)) return false;
    auto it = files_.find(Key(path));
    // A read-only file is not deleted, nor one in a folder without the right to write.
    if (it == files_.end() || it->second.readOnly || Denied(it->first)) return false;
    auto folder = folders_.find(FolderOf(it->first));
    if (folder != folders_.end() && folder->second.readOnly) return false;
    files_.erase(it);
    return true;
}

// ---- a launch's folder looked at -------------------------------------------------------------

bool HeadlessDisk::GetFileAttributesW(const std::wstring& path, std::uint32_t& attributes,
                                      platform::SystemError& error) {
    asked.push_back(path);
    if (auto fault = faults_.Check(headless::Call::GetFileAttributesW)) {
        error = *fault;
        return false;
    }
    if (auto drive = DriveError(path)) {
        error = *drive;
        return false;
    }
    if (FolderExists(Reached(path))) {
        attributes = kDirectory;
        return true;
    }
    if (Contents(Reached(path))) {
        attributes = kNormal;
        return true;
    }
    error = FileNotFound();
    return false;
}

bool HeadlessDisk::GetShortPathNameW(const std::wstring& path, std::wstring& shortPath,
                                            platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::GetShortPathNameW)) {
        error = *fault;
        return false;
    }
    for (const auto& [longPath, shortForm] : shortForms) {
        if (Lowered(TrimSeparator(longPath)) == Lowered(TrimSeparator(Reached(path)))) {
            shortPath = shortForm;
            return true;
        }
    }
    // A file system without short names gives the path back as it is.
    shortPath = path;
    return true;
}

}  // namespace pk::headless
