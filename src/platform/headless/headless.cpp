#include "platform/headless/headless.h"

#include <algorithm>
#include <cwctype>

namespace pk::headless {

namespace {

std::wstring Lowered(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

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

// ---- code page ---------------------------------------------------------------

namespace {
constexpr unsigned kFirstWide = 0x4E00, kLeadFirst = 0x81, kLeadLast = 0xFE, kTrailFirst = 0x40,
                   kTrailLast = 0xFE, kTrails = kTrailLast - kTrailFirst + 1;

// A few of the system's best fits: characters the code page lacks, given as
// a look-alike it has.
constexpr struct {
    wchar_t from;
    char to;
} kBestFit[] = {
    {L'\u0131', 'i'},  // dotless i
    {L'\u0141', 'L'},  // L with stroke
    {L'\u0142', 'l'},  // l with stroke
    {L'\u0110', 'D'},  // D with stroke
    {L'\u0111', 'd'},  // d with stroke
    {L'\u017A', 'z'},  // z with acute
    {L'\u017C', 'z'},  // z with dot above
    {L'\u2010', '-'},  // hyphen
    {L'\u2013', '-'},  // en dash
    {L'\u2018', '\''},  // left single quotation mark
    {L'\u2019', '\''},  // right single quotation mark
    {L'\u201C', '"'},  // left double quotation mark
    {L'\u201D', '"'},  // right double quotation mark
};

char BestFit(wchar_t c) {
    for (const auto& fit : kBestFit)
        if (fit.from == c) return fit.to;
    return '?';
}
}  // namespace

std::string HeadlessCodePage::ToAnsi(const std::wstring& text) const {
    std::string bytes;
    for (wchar_t wc : text) {
        const unsigned c = static_cast<unsigned>(wc);
        if (!doubleByte) {
            bytes += c <= 0xFF ? static_cast<char>(c) : BestFit(wc);
        } else if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c >= kFirstWide && c < kFirstWide + (kLeadLast - kLeadFirst + 1) * kTrails) {
            bytes += static_cast<char>(kLeadFirst + (c - kFirstWide) / kTrails);
            bytes += static_cast<char>(kTrailFirst + (c - kFirstWide) % kTrails);
        } else {
            bytes += BestFit(wc);
        }
    }
    return bytes;
}

std::wstring HeadlessCodePage::FromAnsi(const std::string& bytes) const {
    std::wstring text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        if (!doubleByte || b < 0x80) {
            text += static_cast<wchar_t>(b);
        } else if (b >= kLeadFirst && b <= kLeadLast && i + 1 < bytes.size() &&
                   static_cast<unsigned char>(bytes[i + 1]) >= kTrailFirst &&
                   static_cast<unsigned char>(bytes[i + 1]) <= kTrailLast) {
            text += static_cast<wchar_t>(kFirstWide + (b - kLeadFirst) * kTrails +
                                         (static_cast<unsigned char>(bytes[i + 1]) - kTrailFirst));
            ++i;
        } else {
            text += L'?';
        }
    }
    return text;
}

// ---- system --------------------------------------------------------------------

unsigned HeadlessSystem::GetWindowsDirectoryW(std::wstring& buffer) {
    if (faults_.Check(headless::Call::GetWindowsDirectoryW)) return 0;
    const std::wstring& text = windowsDirectory;
    if (text.size() + 1 > buffer.size()) return static_cast<unsigned>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer.begin());
    buffer[text.size()] = L'\0';
    return static_cast<unsigned>(text.size());
}

std::wstring HeadlessSystem::FormatMessageW(std::uint32_t code) {
    for (const auto& known : {FileNotFound(), PathNotFound(), AccessDenied(), NotReady(), DiskFull()})
        if (known.code == code) return known.reason;
    return L"Error " + std::to_wstring(code) + L".";
}

long HeadlessSystem::SHGetFolderPathW(int folder, std::wstring& path) {
    constexpr long kFail = static_cast<long>(0x80004005);  // E_FAIL
    path.clear();
    if (faults_.Check(headless::Call::SHGetFolderPathW)) return kFail;
    if ((folder & ~platform::kCsidlFlagCreate) != platform::kCsidlAppData || appDataFolder.empty()) return kFail;
    path = appDataFolder;
    return 0;
}

// ---- processes and shell -----------------------------------------------------------

bool HeadlessProcesses::CreateProcessW(const std::wstring& applicationName, const std::wstring& commandLine,
                                       int showWindow, platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::CreateProcessW)) {
        error = *fault;
        return false;
    }
    started.push_back({applicationName, commandLine, showWindow});
    return true;
}

std::intptr_t HeadlessShell::ShellExecuteW(platform::Handle owner, const std::wstring& operation,
                                           const std::wstring& file,
                                           const std::optional<std::wstring>& parameters,
                                           const std::optional<std::wstring>& directory, int showCommand) {
    // A refusal is one of the shell's numbers, 32 or less: the fault's own
    // where it is one, else SE_ERR_FNF, as for a folder that is gone.
    if (auto fault = faults_.Check(headless::Call::ShellExecuteW)) return fault->code <= 32 ? fault->code : 2;
    requests.push_back({owner, operation, file, parameters, directory, showCommand});
    return 42;  // above 32: success
}

bool HeadlessTray::Shell_NotifyIconA(std::uint32_t message, const std::array<std::uint8_t, 88>& data) {
    if (faults_.Check(headless::Call::Shell_NotifyIconA)) return false;
    calls.push_back({message, data});
    return true;
}

bool HeadlessTray::SetForegroundWindow(platform::Handle window) {
    if (faults_.Check(headless::Call::SetForegroundWindow)) return false;
    foreground.push_back(window);
    return true;
}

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

void HeadlessDisk::AddDrive(const std::wstring& drive, const std::wstring& label, bool ready) {
    const wchar_t letter = static_cast<wchar_t>(std::towlower(drive[0]));
    const std::wstring root = std::wstring{static_cast<wchar_t>(std::towupper(letter)), L':', L'\\'};
    drives_[letter] = Drive{label, ready, root};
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

bool HeadlessDisk::VolumeLabel(const std::wstring& root, std::wstring& label) {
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
    // The system takes the path as a C string: it ends at its first NUL.
    const std::wstring path = given.substr(0, given.find(L'\0'));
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
    if (auto drive = DriveError(folder)) {
        error = *drive;
        return false;
    }
    const std::wstring key = Key(folder);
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

// ---- registry -----------------------------------------------------------------

namespace {
constexpr long kOk = 0, kNotFound = 2, kInvalidHandle = 6, kMoreData = 234;
}  // namespace

std::wstring HeadlessRegistry::Lower(const std::wstring& text) { return Lowered(text); }

std::optional<std::wstring> HeadlessRegistry::Path(platform::RegKey root, const std::wstring& subKey) const {
    std::wstring base;
    if (root == platform::kHKeyLocalMachine) {
        base = L"hklm";
    } else if (root == platform::kHKeyCurrentUser) {
        base = L"hkcu";
    } else {
        auto it = open_.find(root);
        if (it == open_.end()) return std::nullopt;
        base = it->second;
    }
    const std::wstring path = Lower(subKey);
    return path.empty() ? base : base + L"\\" + path;
}

bool HeadlessRegistry::Refused(const std::wstring& path) const {
    return standardUser && path.compare(0, 4, L"hklm") == 0;
}

long HeadlessRegistry::RegOpenKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) {
    if (auto fault = faults_.Check(headless::Call::RegOpenKeyW)) return static_cast<long>(fault->code);
    const auto path = Path(root, subKey);
    if (!path) return kInvalidHandle;
    if (path->find(L'\\') != std::wstring::npos && !keys_.count(*path)) return kNotFound;
    key = nextKey_++;
    open_[key] = *path;
    return kOk;
}

long HeadlessRegistry::RegQueryValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t& type,
                                        std::string* data, std::uint32_t& size) {
    if (auto fault = faults_.Check(headless::Call::RegQueryValueExW)) return static_cast<long>(fault->code);
    auto it = open_.find(key);
    if (it == open_.end()) return kInvalidHandle;
    auto values = keys_.find(it->second);
    if (values == keys_.end()) return kNotFound;
    auto value = values->second.find(Lower(valueName));
    if (value == values->second.end()) return kNotFound;
    type = value->second.type;
    const std::uint32_t needed = static_cast<std::uint32_t>(value->second.data.size());
    if (!data) {
        size = needed;
        return kOk;
    }
    if (size < needed || data->size() < needed) {
        size = needed;
        return kMoreData;
    }
    std::copy(value->second.data.begin(), value->second.data.end(), data->begin());
    size = needed;
    return kOk;
}

long HeadlessRegistry::RegCreateKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) {
    if (auto fault = faults_.Check(headless::Call::RegCreateKeyW)) return static_cast<long>(fault->code);
    const auto path = Path(root, subKey);
    if (!path) return kInvalidHandle;
    // The call asks for the right to write, which a standard user lacks
    // under HKEY_LOCAL_MACHINE even where the key exists.
    if (Refused(*path)) return static_cast<long>(platform::kErrorAccessDenied);
    // The key and every missing key above it.
    for (std::size_t at = path->find(L'\\', 5); at != std::wstring::npos; at = path->find(L'\\', at + 1))
        keys_[path->substr(0, at)];
    keys_[*path];
    key = nextKey_++;
    open_[key] = *path;
    return kOk;
}

long HeadlessRegistry::RegSetValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t type,
                                      const std::string& data) {
    if (auto fault = faults_.Check(headless::Call::RegSetValueExW)) return static_cast<long>(fault->code);
    auto it = open_.find(key);
    if (it == open_.end()) return kInvalidHandle;
    if (Refused(it->second)) return static_cast<long>(platform::kErrorAccessDenied);
    keys_[it->second][Lower(valueName)] = Value{type, data};
    return kOk;
}

long HeadlessRegistry::RegCloseKey(platform::RegKey key) {
    if (auto fault = faults_.Check(headless::Call::RegCloseKey)) return static_cast<long>(fault->code);
    return open_.erase(key) ? kOk : kInvalidHandle;
}

namespace {

std::string Utf16LeBytes(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) {
        bytes += static_cast<char>(static_cast<unsigned>(c) & 0xFF);
        bytes += static_cast<char>((static_cast<unsigned>(c) >> 8) & 0xFF);
    }
    return bytes;
}

std::wstring FromUtf16LeBytes(const std::string& bytes) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

bool IsTextType(std::uint32_t type) { return type == platform::kRegSz || type == platform::kRegExpandSz || type == 7; }

}  // namespace

void HeadlessRegistry::SetBytes(platform::RegKey root, const std::wstring& subKey, const std::wstring& name,
                                std::uint32_t type, const std::string& data) {
    const std::wstring path = *Path(root, subKey);
    for (std::size_t at = path.find(L'\\', 5); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        keys_[path.substr(0, at)];
    keys_[path][Lower(name)] = Value{type, data};
}

void HeadlessRegistry::Set(platform::RegKey root, const std::wstring& subKey, const std::wstring& name,
                           std::uint32_t type, const std::wstring& text) {
    SetBytes(root, subKey, name, type, Utf16LeBytes(text));
}

void HeadlessRegistry::SetAnsi(platform::RegKey root, const std::wstring& subKey, const std::wstring& name,
                               std::uint32_t type, const std::string& bytes) {
    // Windows converts the bytes of a text type whole, a NUL among them
    // when they hold one: a value set without its NUL stays without.
    if (!IsTextType(type)) return SetBytes(root, subKey, name, type, bytes);
    std::wstring text;
    for (std::size_t at = 0; at <= bytes.size();) {
        const std::size_t nul = std::min(bytes.find('\0', at), bytes.size());
        text += codePage_.FromAnsi(bytes.substr(at, nul - at));
        if (nul < bytes.size()) text += L'\0';
        at = nul + 1;
    }
    Set(root, subKey, name, type, text);
}

std::optional<HeadlessRegistry::Value> HeadlessRegistry::Get(platform::RegKey root, const std::wstring& subKey,
                                                             const std::wstring& name) const {
    const auto path = Path(root, subKey);
    auto values = keys_.find(path.value_or(L""));
    if (values == keys_.end()) return std::nullopt;
    auto value = values->second.find(Lower(name));
    if (value == values->second.end()) return std::nullopt;
    return value->second;
}

std::optional<std::wstring> HeadlessRegistry::GetText(platform::RegKey root, const std::wstring& subKey,
                                                      const std::wstring& name) const {
    const auto value = Get(root, subKey, name);
    if (!value) return std::nullopt;
    return FromUtf16LeBytes(value->data);
}

std::optional<std::string> HeadlessRegistry::GetAnsi(platform::RegKey root, const std::wstring& subKey,
                                                     const std::wstring& name) const {
    const auto text = GetText(root, subKey, name);
    if (!text) return std::nullopt;
    std::string bytes;
    for (std::size_t at = 0; at <= text->size();) {
        const std::size_t nul = std::min(text->find(L'\0', at), text->size());
        bytes += codePage_.ToAnsi(text->substr(at, nul - at));
        if (nul < text->size()) bytes += '\0';
        at = nul + 1;
    }
    return bytes;
}

void HeadlessRegistry::Remove(platform::RegKey root, const std::wstring& subKey, const std::wstring& name) {
    auto values = keys_.find(Path(root, subKey).value_or(L""));
    if (values != keys_.end()) values->second.erase(Lower(name));
}

bool HeadlessRegistry::KeyExists(platform::RegKey root, const std::wstring& subKey) const {
    const auto path = Path(root, subKey);
    return path && keys_.count(*path) > 0;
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

bool HeadlessDisk::GetFileAttributesW(const std::wstring& path, unsigned milliseconds,
                                             std::uint32_t& attributes, platform::SystemError& error) {
    asked.push_back({path, milliseconds});
    if (auto fault = faults_.Check(headless::Call::GetFileAttributesW)) {
        error = *fault;
        return false;
    }
    const std::wstring key = Lowered(TrimSeparator(path));
    for (const std::wstring& share : unanswering) {
        const std::wstring prefix = Lowered(TrimSeparator(share));
        const std::wstring below = prefix.back() == L'\\' ? prefix : prefix + L'\\';
        if (key == prefix || key.rfind(below, 0) == 0) {
            error = {platform::kErrorTimeout, L"This operation returned because the timeout period expired."};
            return false;
        }
    }
    if (auto drive = DriveError(path)) {
        error = *drive;
        return false;
    }
    if (FolderExists(path)) {
        attributes = kDirectory;
        return true;
    }
    if (Contents(path)) {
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
        if (Lowered(TrimSeparator(longPath)) == Lowered(TrimSeparator(path))) {
            shortPath = shortForm;
            return true;
        }
    }
    // A file system without short names gives the path back as it is.
    shortPath = path;
    return true;
}

// ---- toolkit ---------------------------------------------------------------------

class HeadlessWindowPeer : public ui::WindowPeer {
public:
    HeadlessWindowPeer(HeadlessUi& ui, platform::Handle handle) : ui_(ui), handle_(handle) {}
    ~HeadlessWindowPeer() override {
        ui_.focus.erase(handle_);
        ui_.timers.erase(handle_);
        ui_.disabled.erase(handle_);
    }
    platform::Handle WindowHandle() const override { return handle_; }
    platform::Handle IconHandle() const override { return handle_ + 1; }
    void Show() override {}
    void Hide() override {}
    void ApplyState() override {}
    void Refresh() override { ui_.refreshed.push_back(handle_); }
    void Focus(ui::Control& control) override { ui_.focus[handle_] = &control; }
    void StartTimer(unsigned id, unsigned milliseconds) override { ui_.timers[handle_][id] = milliseconds; }
    void StopTimer(unsigned id) override {
        auto it = ui_.timers.find(handle_);
        if (it == ui_.timers.end()) return;
        it->second.erase(id);
        if (it->second.empty()) ui_.timers.erase(it);
    }
    void Enable(bool enabled) override {
        if (enabled)
            ui_.disabled.erase(handle_);
        else
            ui_.disabled.insert(handle_);
    }

private:
    HeadlessUi& ui_;
    platform::Handle handle_;
};

class HeadlessControlPeer : public ui::ControlPeer {
public:
    void Update(ui::Property) override {}
};

std::unique_ptr<ui::WindowPeer> HeadlessUi::CreateWindowPeer(ui::Window&) {
    nextHandle_ += 0x10;
    return std::make_unique<HeadlessWindowPeer>(*this, nextHandle_);
}

std::unique_ptr<ui::ControlPeer> HeadlessUi::CreateControlPeer(ui::Control&, ui::WindowPeer&) {
    return std::make_unique<HeadlessControlPeer>();
}

void HeadlessUi::MessageBox(ui::Window*, const std::wstring& text, const std::wstring& caption,
                            unsigned style) {
    messages.push_back({text, caption, style});
}

ui::MenuItem* HeadlessUi::PopupMenu(ui::Window&, ui::MenuItem& menu, ui::MenuItem* defaultItem) {
    popups.push_back({&menu, defaultItem});
    if (choices.empty()) return nullptr;
    ui::MenuItem* chosen = choices.front();
    choices.erase(choices.begin());
    return chosen;
}

std::optional<std::wstring> HeadlessUi::InputBox(ui::Window* owner, const std::wstring& prompt,
                                                 const std::wstring& title, const std::wstring& initial) {
    // A modal dialog disables its owner until it closes; a hidden owner is
    // not made the dialog's owner.
    const platform::Handle ownerHandle = owner && owner->IsLoaded() && owner->IsVisible() ? owner->hWnd() : 0;
    const bool ownerWasEnabled = ownerHandle && !disabled.count(ownerHandle);
    if (ownerWasEnabled) disabled.insert(ownerHandle);
    prompts.push_back({prompt, title, initial, disabled});
    if (whilePromptOpen) {
        auto during = std::move(whilePromptOpen);
        whilePromptOpen = nullptr;
        during();
    }
    if (ownerWasEnabled) disabled.erase(ownerHandle);
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

void HeadlessUi::PressTab(ui::Window& window, bool backwards) {
    std::vector<ui::Control*> order;
    for (ui::Control* control : window.TabOrder())
        if (control->TakesFocus()) order.push_back(control);
    if (order.empty() || !window.IsLoaded()) return;
    const ui::Control* now = focus.count(window.hWnd()) ? focus[window.hWnd()] : nullptr;
    std::size_t at = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == now) at = i;
    const std::size_t n = order.size();
    ui::Control* next = order[now ? (backwards ? at + n - 1 : at + 1) % n : 0];
    focus[window.hWnd()] = next;
    if (next->GetKind() == ui::Kind::OptionButton) {
        auto* option = static_cast<ui::OptionButton*>(next);
        if (ui::OptionButton::kClicksOnFocus && !option->Value()) option->UserClick();
    }
}

bool HeadlessUi::UserClick(ui::CommandButton& button) {
    const ui::Window& window = button.Parent();
    if (!window.IsLoaded() || disabled.count(window.hWnd())) return false;
    button.Click();
    return true;
}

void HeadlessPlatform::ActAsStandardUser() {
    registry.standardUser = true;
    disk.DenyWritesUnder(L"C:\\Program Files");
    disk.DenyWritesUnder(system.windowsDirectory);
    const std::wstring module = system.modulePath;
    disk.DenyWritesUnder(module.substr(0, module.find_last_of(L'\\')));
}

HeadlessPlatform::HeadlessPlatform() {
    disk.AddDrive(L"c:", L"SYSTEM");
    disk.AddFolder(L"C:\\WINDOWS\\system32");
    disk.AddFolder(L"C:\\WINDOWS\\Fonts");
    disk.AddFolder(L"C:\\Program Files");
    // The user's own application data folder, which Windows makes with the profile.
    disk.AddFolder(system.appDataFolder);
}

}  // namespace pk::headless
