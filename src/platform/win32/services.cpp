#include "platform/win32/win32.h"

#include "platform/long_path.h"
#include "text/number_text.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

namespace pk::win32 {

std::string ToAnsi(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr,
                        nullptr);
    return bytes;
}

std::wstring FromAnsi(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

std::optional<std::wstring> Win32CodePage::FromAnsiStrict(const std::string& bytes) const {
    if (bytes.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                      nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring text(n, L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

std::wstring ErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n ? std::wstring(buffer, n) : L"Error " + WholeNumberText(code) + L".";
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

platform::SystemError LastError() {
    const DWORD code = GetLastError();
    return {code, ErrorText(code)};
}

unsigned Win32System::GetWindowsDirectoryW(std::wstring& buffer) {
    return ::GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
}

std::wstring Win32System::GetModuleFileNameW() {
    // A path beyond MAX_PATH fills the buffer whole and is cut: it is asked
    // again in a larger one.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 4);
    }
}

long Win32System::SHGetFolderPathW(int folder, std::wstring& path) {
    wchar_t buffer[MAX_PATH] = L"";
    const HRESULT result = ::SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, buffer);
    path = SUCCEEDED(result) ? std::wstring(buffer) : std::wstring();
    return result;
}

std::uint32_t Win32System::ExpandEnvironmentStringsW(const std::wstring& source, std::wstring& buffer,
                                                    platform::SystemError& error) {
    const DWORD n = ::ExpandEnvironmentStringsW(source.c_str(), buffer.empty() ? nullptr : buffer.data(),
                                                static_cast<DWORD>(buffer.size()));
    if (n == 0) error = LastError();
    return n;
}

int Win32System::CompareStringOrdinal(const std::wstring& a, const std::wstring& b, bool ignoreCase) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                  ignoreCase ? TRUE : FALSE);
}

bool Win32System::IsWow64Process() {
    BOOL wow64 = FALSE;
    return ::IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::uint32_t Win32Instance::CreateInstanceMutex() {
    if (!asked_) {
        // Held until the program ends (CloseInstanceMutex), or else by the
        // system until the process has gone. A copy at another integrity
        // level holds a lock this process may not open: no handle, and
        // ERROR_ACCESS_DENIED.
        mutex_ = CreateMutexW(nullptr, FALSE, L"Local\\Pathkite.Instance");
        const DWORD error = GetLastError();
        answer_ = mutex_ ? (error == ERROR_ALREADY_EXISTS ? error : 0) : error;
        asked_ = true;
    }
    return answer_;
}

void Win32Instance::CloseInstanceMutex() {
    if (mutex_) CloseHandle(mutex_);
    mutex_ = nullptr;
}

bool Win32Processes::CreateProcessW(const std::wstring& applicationName, const std::wstring& commandLine,
                                    int showWindow, platform::SystemError& error) {
    std::wstring line = commandLine;
    line.push_back(L'\0');  // the call may write into the line
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showWindow);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(applicationName.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
        error = LastError();
        return false;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

std::intptr_t Win32Shell::ShellExecuteW(platform::Handle owner, const std::wstring& operation,
                                        const std::wstring& file, const std::optional<std::wstring>& parameters,
                                        const std::optional<std::wstring>& directory, int showCommand) {
    HINSTANCE result = ::ShellExecuteW(ToHwnd(owner), operation.c_str(), file.c_str(),
                                       parameters ? parameters->c_str() : nullptr,
                                       directory ? directory->c_str() : nullptr, showCommand);
    return reinterpret_cast<std::intptr_t>(result);
}

namespace {

// ole32.dll is not imported: it is loaded with the first request to the
// shell (the start-up loads no COM), and stays.
FARPROC Ole32Call(const char* name) {
    static HMODULE ole32 = LoadLibraryW(L"ole32.dll");
    return ole32 ? GetProcAddress(ole32, name) : nullptr;
}

}  // namespace

std::int32_t Win32Shell::CoInitializeEx(std::uint32_t flags) {
    using Initialize = HRESULT(WINAPI*)(LPVOID, DWORD);
    static const auto initialize = reinterpret_cast<Initialize>(reinterpret_cast<void*>(Ole32Call("CoInitializeEx")));
    return initialize ? initialize(nullptr, flags) : E_NOTIMPL;
}

void Win32Shell::CoUninitialize() {
    using Uninitialize = void(WINAPI*)();
    static const auto uninitialize = reinterpret_cast<Uninitialize>(reinterpret_cast<void*>(Ole32Call("CoUninitialize")));
    if (uninitialize) uninitialize();
}

namespace {

// Copies a text into a fixed buffer, cut to fit, with its NUL.
template <std::size_t N>
void CopyText(WCHAR (&buffer)[N], const std::wstring& text) {
    const std::size_t count = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(buffer, text.data(), count * sizeof(WCHAR));
    buffer[count] = L'\0';
}

}  // namespace

bool Win32Tray::Shell_NotifyIconW(std::uint32_t message, const platform::NotifyIconData& data) {
    // The whole record, as Windows Vista and later define it: balloons and
    // the notification version need more than the first 88-byte one.
    NOTIFYICONDATAW record;
    std::memset(&record, 0, sizeof record);
    record.cbSize = sizeof record;
    record.hWnd = ToHwnd(data.hWnd);
    record.uID = data.uID;
    record.uFlags = data.uFlags;
    record.uCallbackMessage = data.uCallbackMessage;
    record.hIcon = reinterpret_cast<HICON>(static_cast<UINT_PTR>(data.hIcon));
    CopyText(record.szTip, data.szTip);
    CopyText(record.szInfo, data.szInfo);
    record.uVersion = data.uVersion;
    CopyText(record.szInfoTitle, data.szInfoTitle);
    record.dwInfoFlags = data.dwInfoFlags;
    return ::Shell_NotifyIconW(message, &record) != FALSE;
}

bool Win32Tray::SetForegroundWindow(platform::Handle window) {
    return ::SetForegroundWindow(ToHwnd(window)) != FALSE;
}

void Win32Lifetime::EndNow() { ExitProcess(0); }

// ---- registry ----------------------------------------------------------------

namespace {
HKEY ToHkey(platform::RegKey key) { return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(key)); }
platform::RegKey FromHkey(HKEY key) { return static_cast<platform::RegKey>(reinterpret_cast<ULONG_PTR>(key)); }
}  // namespace

long Win32Registry::RegOpenKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) {
    HKEY opened = nullptr;
    const LONG result = ::RegOpenKeyW(ToHkey(root), subKey.c_str(), &opened);
    key = FromHkey(opened);
    return result;
}

long Win32Registry::RegQueryValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t& type,
                                     std::string* data, std::uint32_t& size) {
    DWORD t = type, n = size;
    const LONG result = ::RegQueryValueExW(ToHkey(key), valueName.c_str(), nullptr, &t,
                                           data ? reinterpret_cast<BYTE*>(data->data()) : nullptr, &n);
    type = t;
    size = n;
    return result;
}

long Win32Registry::RegCreateKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) {
    HKEY made = nullptr;
    const LONG result = ::RegCreateKeyW(ToHkey(root), subKey.c_str(), &made);
    key = FromHkey(made);
    return result;
}

long Win32Registry::RegSetValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t type,
                                   const std::string& data) {
    return ::RegSetValueExW(ToHkey(key), valueName.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                            static_cast<DWORD>(data.size()));
}

long Win32Registry::RegDeleteValueW(platform::RegKey key, const std::wstring& valueName) {
    return ::RegDeleteValueW(ToHkey(key), valueName.c_str());
}

long Win32Registry::RegCloseKey(platform::RegKey key) { return ::RegCloseKey(ToHkey(key)); }

// ---- files ---------------------------------------------------------------------

namespace {
HANDLE ToFile(platform::FileHandle file) { return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(file)); }
}  // namespace

bool Win32Files::CreateFileW(const std::wstring& path, platform::FileMode mode, platform::FileHandle& file,
                             platform::SystemError& error) {
    const bool read = mode == platform::FileMode::Read;
    HANDLE h = ::CreateFileW(path.c_str(), read ? GENERIC_READ : GENERIC_WRITE, read ? FILE_SHARE_READ : 0, nullptr,
                             read ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = LastError();
        return false;
    }
    file = static_cast<platform::FileHandle>(reinterpret_cast<ULONG_PTR>(h));
    return true;
}

bool Win32Files::ReadFile(platform::FileHandle file, std::string& bytes, std::size_t count,
                          platform::SystemError& error) {
    bytes.assign(count, '\0');
    DWORD got = 0;
    if (!::ReadFile(ToFile(file), bytes.data(), static_cast<DWORD>(count), &got, nullptr)) {
        error = LastError();
        bytes.clear();
        return false;
    }
    bytes.resize(got);
    return true;
}

bool Win32Files::WriteFile(platform::FileHandle file, const std::string& bytes, platform::SystemError& error) {
    DWORD written = 0;
    if (!::WriteFile(ToFile(file), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        error = LastError();
        return false;
    }
    return true;
}

bool Win32Files::FlushFileBuffers(platform::FileHandle file, platform::SystemError& error) {
    if (::FlushFileBuffers(ToFile(file))) return true;
    error = LastError();
    return false;
}

bool Win32Files::CloseHandle(platform::FileHandle file) { return ::CloseHandle(ToFile(file)) != FALSE; }

bool Win32Files::MoveFileExW(const std::wstring& from, const std::wstring& to, platform::SystemError& error) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    error = LastError();
    return false;
}

bool Win32Files::DeleteFileW(const std::wstring& path) { return ::DeleteFileW(path.c_str()) != FALSE; }

std::uint32_t Win32Files::GetFileAttributesW(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }

bool Win32Files::CreateDirectoryW(const std::wstring& path, platform::SystemError& error) {
    if (::CreateDirectoryW(path.c_str(), nullptr)) return true;
    error = LastError();
    return false;
}

bool Win32Files::SetFileAttributesW(const std::wstring& path, std::uint32_t attributes) {
    return ::SetFileAttributesW(path.c_str(), attributes) != FALSE;
}

std::vector<std::wstring> Win32FileSystem::LogicalDrives() {
    std::vector<std::wstring> roots;
    wchar_t buffer[512];
    const DWORD n = GetLogicalDriveStringsW(512, buffer);
    for (const wchar_t* at = buffer; n && n < 512 && *at; at += wcslen(at) + 1) roots.emplace_back(at);
    return roots;
}

bool Win32FileSystem::VolumeLabel(const std::wstring& root, std::wstring& label) {
    // A drive without a medium is not asked for one.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    const UINT type = GetDriveTypeW(root.c_str());
    bool ok = false;
    if (type != DRIVE_REMOVABLE && type != DRIVE_CDROM && type != DRIVE_REMOTE) {
        wchar_t name[MAX_PATH + 1] = L"";
        ok = GetVolumeInformationW(root.c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0);
        if (ok) label = name;
    }
    SetErrorMode(mode);
    return ok;
}

std::uint32_t Win32FileSystem::GetDriveTypeW(const std::wstring& root) {
    // The letter's device, from the object manager alone: a local volume is
    // \Device\HarddiskVolumeN (Wine names its drives so too). GetDriveTypeW
    // opens the root, which for a share goes to its server.
    const wchar_t letter[] = {root.empty() ? L'?' : root[0], L':', L'\0'};
    wchar_t device[MAX_PATH] = L"";
    static const wchar_t kVolume[] = L"\\Device\\HarddiskVolume";
    if (!QueryDosDeviceW(letter, device, MAX_PATH) || wcsncmp(device, kVolume, wcslen(kVolume)) != 0)
        return DRIVE_REMOTE;
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    const UINT type = ::GetDriveTypeW(root.c_str());
    SetErrorMode(mode);
    return type;
}

std::wstring Win32FileSystem::CurrentDrive() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, buffer);
    if (n >= 2 && n < MAX_PATH && buffer[1] == L':') return {static_cast<wchar_t>(towlower(buffer[0])), L':'};
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    return {static_cast<wchar_t>(towlower(windows[0])), L':'};
}

std::wstring Win32FileSystem::DriveCurrentFolder(const std::wstring& drive) { return FullPath(drive); }

std::wstring Win32FileSystem::FullPath(const std::wstring& path) {
    // The folder as Windows names it: a path given in its "\\?\" form is
    // taken without the prefix, which the file calls add where they need it.
    const std::wstring plain = platform::WithoutExtendedPrefix(path);
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(plain.c_str(), MAX_PATH * 4, buffer, nullptr);
    if (n == 0 || n >= MAX_PATH * 4) return plain;
    return std::wstring(buffer, n);
}

bool Win32FileSystem::ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names,
                                     platform::SystemError& error) {
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    // A folder whose pattern is MAX_PATH characters or more is listed
    // through the pattern's "\\?\" form; the names found are plain names.
    const std::wstring pattern = platform::ListingPattern(folder);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchLimitToDirectories,
                                     nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        error = LastError();
        SetErrorMode(mode);
        // The empty root of a drive has no entries at all, yet it can be read.
        if (error.code == ERROR_FILE_NOT_FOUND) {
            names.clear();
            return true;
        }
        return false;
    }
    names.clear();
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (!wcscmp(found.cFileName, L".") || !wcscmp(found.cFileName, L"..")) continue;
        names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    SetErrorMode(mode);
    return true;
}

// ---- folders looked at ----------------------------------------------------------

namespace {

// A path of MAX_PATH characters or more reaches the W calls in its "\\?\"
// form (platform/long_path), the folder check's as the folder list's.
using platform::ExtendedPath;

}  // namespace

bool Win32FolderProbe::GetFileAttributesW(const std::wstring& path, std::uint32_t& attributes,
                                          platform::SystemError& error) {
    // The caller is a worker's thread: the question is asked here and waited
    // for as long as it takes. A drive without a medium is not asked for one.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, nullptr);
    const DWORD found = ::GetFileAttributesW(ExtendedPath(path).c_str());
    if (found == INVALID_FILE_ATTRIBUTES) {
        error = LastError();
        return false;
    }
    attributes = found;
    return true;
}

bool Win32FolderProbe::GetShortPathNameW(const std::wstring& path, std::wstring& shortPath,
                                         platform::SystemError& error) {
    const std::wstring full = ExtendedPath(path);
    const DWORD n = ::GetShortPathNameW(full.c_str(), nullptr, 0);
    if (n == 0) {
        error = LastError();
        return false;
    }
    std::wstring buffer(n, L'\0');
    const DWORD got = ::GetShortPathNameW(full.c_str(), buffer.data(), n);
    if (got == 0 || got >= n) {
        error = LastError();
        return false;
    }
    buffer.resize(got);
    shortPath = platform::WithoutExtendedPrefix(buffer);
    return true;
}

// ---- global hotkeys ----------------------------------------------------------

std::uint32_t Win32Hotkeys::RegisterHotKey(platform::Handle window, int id, unsigned modifiers, unsigned virtualKey) {
    if (::RegisterHotKey(ToHwnd(window), id, modifiers, virtualKey)) return 0;
    const DWORD error = GetLastError();
    return error ? error : ERROR_HOTKEY_ALREADY_REGISTERED;
}

bool Win32Hotkeys::UnregisterHotKey(platform::Handle window, int id) {
    return ::UnregisterHotKey(ToHwnd(window), id) != FALSE;
}

}  // namespace pk::win32
