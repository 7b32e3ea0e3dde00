#pragma once
// Drives and paths as the drive list and the folder list read them.

#include <cwctype>
#include <optional>
#include <string>

namespace pk::ui::path_text {

inline wchar_t Lower(wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); }

inline bool IsDriveLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// "d:" for a text that begins with a drive letter and a colon.
inline std::optional<std::wstring> DriveOf(const std::wstring& text) {
    if (text.size() < 2 || !IsDriveLetter(text[0]) || text[1] != L':') return std::nullopt;
    return std::wstring{Lower(text[0]), L':'};
}

inline bool IsBareDrive(const std::wstring& text) {
    if (!DriveOf(text)) return false;
    // "d:" alone, or as the drive list words it, "d: [LABEL]".
    return text.size() == 2 || text[2] == L' ';
}

inline std::wstring WithoutTrailingSeparator(std::wstring path) {
    // A drive root keeps its backslash; "\\server\share\" loses it.
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    return path;
}

}  // namespace pk::ui::path_text
