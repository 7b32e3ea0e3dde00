#pragma once
// Paths longer than the system's MAX_PATH. Without long-path support, the
// file calls take a path of MAX_PATH characters or more only in its
// extended form: "\\?\" before a drive's path, "\\?\UNC\" in place of a
// network path's leading "\\". Both backends hand such paths to the calls
// in that form and give the program back the form Windows names them by,
// so that the prefix is never shown.

#include <cstddef>
#include <string>

namespace pk::platform {

// MAX_PATH: a path the file calls take as it is has fewer characters.
constexpr std::size_t kMaxPath = 260;

// The path as the file calls take it: a full path of kMaxPath characters
// or more in its extended form; a shorter one, or one in that form
// already, as given.
std::wstring ExtendedPath(const std::wstring& path);
// The path as Windows names it: the extended form's prefix taken away.
std::wstring WithoutExtendedPrefix(const std::wstring& path);
// Whether a path is in its extended form.
bool IsExtendedPath(const std::wstring& path);
// What a folder's listing asks the system for: the folder's entries ("\*"
// after it), in the extended form when that pattern is too long for the
// plain one.
std::wstring ListingPattern(const std::wstring& folder);

}  // namespace pk::platform
