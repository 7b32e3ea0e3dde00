#pragma once
// Texts as bytes: UTF-16LE, as a registry value holds its text, and UTF-8,
// as a marked defaults file holds its line. A text is UTF-16 units, as
// Windows keeps it: a character outside the Basic Multilingual Plane is a
// surrogate pair.

#include <optional>
#include <string>

namespace pk {

// Each unit as two bytes, the low one first.
std::string ToUtf16Le(const std::wstring& text);
// Two bytes a unit; an odd last byte, which no unit can be made of, is left out.
std::wstring FromUtf16Le(const std::string& bytes);

// The byte-order mark that opens a UTF-8 file: U+FEFF in UTF-8.
inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// A text in UTF-8. A surrogate pair is its character, in four bytes. A lone
// surrogate, which Windows allows in a file name, is written as its own
// three bytes (the form UTF-8 has for the surrogates' numbers), so that every
// name comes back as it was.
std::string ToUtf8(const std::wstring& text);
// The text of UTF-8 bytes; none for bytes that are not UTF-8: a byte that
// cannot begin or continue a character, a character cut short, a longer form
// than its number needs, a number beyond U+10FFFF, or a surrogate pair
// written as two surrogates (whose form is the four bytes of its character).
// A lone surrogate's three bytes are taken, as ToUtf8 writes them.
std::optional<std::wstring> FromUtf8(const std::string& bytes);

}  // namespace pk
