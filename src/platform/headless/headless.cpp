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

std::string HeadlessCodePage::ToAnsi(const std::wstring& text) const {
    std::string bytes;
    for (wchar_t c : text) bytes += c <= 0xFF ? static_cast<char>(c) : '?';
    return bytes;
}

std::wstring HeadlessCodePage::FromAnsi(const std::string& bytes) const {
    std::wstring text;
    for (char c : bytes) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return text;
}

// ---- system --------------------------------------------------------------------

unsigned HeadlessSystem::GetWindowsDirectoryA(std::string& buffer) {
    const std::string bytes = codePage_.ToAnsi(windowsDirectory);
    if (bytes.size() + 1 > buffer.size()) return static_cast<unsigned>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    buffer[bytes.size()] = '\0';
    return static_cast<unsigned>(bytes.size());
}

// ---- processes and shell -----------------------------------------------------------

bool HeadlessProcesses::CreateProcessA(const std::wstring& applicationName, const std::wstring& commandLine,
                                       int showWindow, platform::SystemError& error) {
    if (auto fault = faults_.Check("CreateProcessA")) {
        error = *fault;
        return false;
    }
    started.push_back({applicationName, commandLine, showWindow});
    return true;
}

std::intptr_t HeadlessShell::ShellExecuteA(platform::Handle owner, const std::wstring& operation,
                                           const std::wstring& file,
                                           const std::optional<std::wstring>& parameters,
                                           const std::optional<std::wstring>& directory, int showCommand) {
    requests.push_back({owner, operation, file, parameters, directory, showCommand});
    return 42;  // above 32: success
}

bool HeadlessTray::Shell_NotifyIconA(std::uint32_t message, const std::array<std::uint8_t, 88>& data) {
    if (faults_.Check("Shell_NotifyIconA")) return false;
    calls.push_back({message, data});
    return true;
}

bool HeadlessTray::SetForegroundWindow(platform::Handle window) {
    foreground.push_back(window);
    return true;
}

// ---- file system -----------------------------------------------------------------

std::wstring HeadlessFileSystem::Key(const std::wstring& path) { return Lowered(TrimSeparator(path)); }

void HeadlessFileSystem::AddDrive(const std::wstring& drive, const std::wstring& label, bool ready) {
    const wchar_t letter = static_cast<wchar_t>(std::towlower(drive[0]));
    const std::wstring root = std::wstring{static_cast<wchar_t>(std::towupper(letter)), L':', L'\\'};
    drives_[letter] = Drive{label, ready, root};
    folders_[Key(root)] = root;
}

void HeadlessFileSystem::SetReady(const std::wstring& drive, bool ready) {
    drives_.at(static_cast<wchar_t>(std::towlower(drive[0]))).ready = ready;
}

void HeadlessFileSystem::AddFolder(const std::wstring& path) {
    for (std::wstring at = TrimSeparator(path); !at.empty(); at = ParentOf(at)) folders_.emplace(Key(at), at);
}

void HeadlessFileSystem::RemoveFolder(const std::wstring& path) {
    const std::wstring key = Key(path);
    for (auto it = folders_.begin(); it != folders_.end();) {
        if (it->first == key || it->first.rfind(key + L"\\", 0) == 0)
            it = folders_.erase(it);
        else
            ++it;
    }
}

void HeadlessFileSystem::SetDriveCurrentFolder(const std::wstring& drive, const std::wstring& folder) {
    drives_.at(static_cast<wchar_t>(std::towlower(drive[0]))).currentFolder = folder;
}

std::vector<std::wstring> HeadlessFileSystem::LogicalDrives() {
    std::vector<std::wstring> roots;
    for (const auto& [letter, drive] : drives_)
        roots.push_back(std::wstring{static_cast<wchar_t>(std::towupper(letter)), L':', L'\\'});
    return roots;
}

bool HeadlessFileSystem::VolumeLabel(const std::wstring& root, std::wstring& label) {
    auto it = drives_.find(static_cast<wchar_t>(std::towlower(root[0])));
    if (it == drives_.end() || !it->second.ready) return false;
    label = it->second.label;
    return true;
}

std::wstring HeadlessFileSystem::DriveCurrentFolder(const std::wstring& drive) {
    auto it = drives_.find(static_cast<wchar_t>(std::towlower(drive[0])));
    if (it == drives_.end()) return drive + L"\\";
    return it->second.currentFolder;
}

std::wstring HeadlessFileSystem::FullPath(const std::wstring& path) {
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

bool HeadlessFileSystem::ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names,
                                        platform::SystemError& error) {
    if (auto fault = faults_.Check("ListSubfolders")) {
        error = *fault;
        return false;
    }
    if (folder.size() >= 2 && folder[1] == L':') {
        auto drive = drives_.find(static_cast<wchar_t>(std::towlower(folder[0])));
        if (drive == drives_.end()) {
            error = PathNotFound();
            return false;
        }
        if (!drive->second.ready) {
            error = NotReady();
            return false;
        }
    }
    const std::wstring key = Key(folder);
    if (!folders_.count(key)) {
        error = PathNotFound();
        return false;
    }
    names.clear();
    for (const auto& [otherKey, path] : folders_) {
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

// ---- toolkit ---------------------------------------------------------------------

class HeadlessWindowPeer : public ui::WindowPeer {
public:
    HeadlessWindowPeer(HeadlessUi& ui, platform::Handle handle) : ui_(ui), handle_(handle) {}
    ~HeadlessWindowPeer() override { ui_.focus.erase(handle_); }
    platform::Handle WindowHandle() const override { return handle_; }
    platform::Handle IconHandle() const override { return handle_ + 1; }
    void Show() override {}
    void Hide() override {}
    void ApplyState() override {}
    void Refresh() override { ui_.refreshed.push_back(handle_); }
    void Focus(ui::Control& control) override { ui_.focus[handle_] = &control; }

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

HeadlessPlatform::HeadlessPlatform() {
    fileSystem.AddDrive(L"c:", L"SYSTEM");
    fileSystem.AddFolder(L"C:\\WINDOWS\\system32");
    fileSystem.AddFolder(L"C:\\WINDOWS\\Fonts");
    fileSystem.AddFolder(L"C:\\Program Files");
}

}  // namespace pk::headless
