#include "platform/native_view.h"

#include <cwctype>

#include "platform/long_path.h"

namespace pk::platform {

namespace {

bool SameText(const std::wstring& a, std::size_t at, const std::wstring& b) {
    if (a.size() < at + b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (std::towlower(a[at + i]) != std::towlower(b[i])) return false;
    return true;
}

std::wstring WithoutTrailingSeparator(std::wstring path) {
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

// The count of a path's parts: "C:\Windows\System32" has three.
std::size_t PartsOf(const std::wstring& path) {
    std::size_t parts = 1;
    for (wchar_t c : path) parts += c == L'\\';
    return parts;
}

}  // namespace

std::wstring NativePath(const std::wstring& path, const std::wstring& windowsDirectory) {
    const std::wstring windows = WithoutTrailingSeparator(WithoutExtendedPrefix(windowsDirectory));
    if (windows.size() < 2 || windows[1] != L':') return path;
    const bool extended = IsExtendedPath(path);
    const std::wstring plain = WithoutExtendedPrefix(path);
    const std::wstring system32 = windows + L"\\System32";
    if (!SameText(plain, 0, system32)) return path;
    if (plain.size() > system32.size() && plain[system32.size()] != L'\\') return path;
    const std::wstring native = windows + L"\\Sysnative" + plain.substr(system32.size());
    return extended ? L"\\\\?\\" + native : native;
}

std::optional<std::wstring> NativeView::Wow64WindowsDirectory() {
    if (!system_.IsWow64Process()) return std::nullopt;
    std::wstring buffer(kMaxPath, L'\0');
    const unsigned n = system_.GetWindowsDirectoryW(buffer);
    if (n == 0 || n >= buffer.size()) return std::nullopt;
    buffer.resize(n);
    return WithoutTrailingSeparator(buffer);
}

std::wstring NativeView::Native(const std::wstring& path) {
    const auto windows = Wow64WindowsDirectory();
    return windows ? NativePath(path, *windows) : path;
}

bool NativeView::ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names, SystemError& error) {
    return fileSystem_.ListSubfolders(Native(folder), names, error);
}

bool NativeView::GetFileAttributesW(const std::wstring& path, std::uint32_t& attributes, SystemError& error) {
    return probe_.GetFileAttributesW(Native(path), attributes, error);
}

bool NativeView::GetShortPathNameW(const std::wstring& path, std::wstring& shortPath, SystemError& error) {
    const auto windows = Wow64WindowsDirectory();
    const std::wstring native = windows ? NativePath(path, *windows) : path;
    if (native == path) return probe_.GetShortPathNameW(path, shortPath, error);
    std::wstring found;
    if (!probe_.GetShortPathNameW(native, found, error)) return false;
    // The short form has a part for each of the path's. The one after the
    // Windows directory's names Sysnative there: it is the path's System32
    // again (eight letters, its own short form).
    std::vector<std::wstring> parts;
    const std::wstring plain = WithoutExtendedPrefix(found);
    for (std::size_t at = 0;;) {
        const std::size_t next = plain.find(L'\\', at);
        parts.push_back(plain.substr(at, next == std::wstring::npos ? next : next - at));
        if (next == std::wstring::npos) break;
        at = next + 1;
    }
    const std::size_t systemPart = PartsOf(*windows);
    if (systemPart >= parts.size()) return false;
    parts[systemPart] = WithoutExtendedPrefix(path).substr(windows->size() + 1, 8);
    shortPath.clear();
    for (std::size_t i = 0; i < parts.size(); ++i) shortPath += (i ? L"\\" : L"") + parts[i];
    return true;
}

}  // namespace pk::platform
