#pragma once
// The favourites as a registry file, as Windows' own reg.exe and regedit
// write one: the fifty slot values of the user's key, so that the ten
// favourites can be taken to another PC or kept aside. Writing and reading
// are pure text work here; favorites_transfer reaches the file and the
// registry.
//
// The file Pathkite writes: UTF-16LE after its byte-order mark, lines ended
// by CR LF, "Windows Registry Editor Version 5.00", a blank line, the key
// [HKEY_CURRENT_USER\Software\Pathkite], the fifty values " 0name" to
// " 9state" in slot order, each "name"="text" with " and \ escaped as \" and
// \\, and the blank line that ends a key.
//
// The files Pathkite reads: that form (from any tool: the values in any
// order, blank lines and ";" comment lines anywhere), or the older
// "REGEDIT4" form in the system's ANSI code page. Reading is strict, since a
// registry file can write anywhere in the registry: only that key (its
// letters in any case, as Windows compares key names) and the fifty value
// names, each as a text, once; anything else refuses the whole file, naming
// its first bad line, as does a NUL, a C1 control (U+0080 to U+009F) or
// half of a UTF-16 surrogate pair in a line. Every one of the fifty values must be in it: a file
// that leaves a slot's value out would keep that value as it was, and the
// ten favourites after the import would not be exactly the file's.

#include <array>
#include <optional>
#include <string>

#include "platform/services.h"
#include "storage/favorites.h"

namespace pk {

constexpr int kFavoriteValueCount = kFavoriteSlots * kValuesPerSlot;

// The fifty texts, slot by slot, each slot's in the order of kFavoriteSuffixes:
// slot n's value with suffix i at n * 5 + i.
using FavoriteTexts = std::array<std::wstring, kFavoriteValueCount>;

// The name of the value at an index of FavoriteTexts: " 0name" for 0.
std::wstring FavoriteValueNameAt(int index);

// The largest file the reader takes: a file of ten favourites is a few
// kilobytes, even with paths of 32767 characters well below this.
constexpr std::size_t kMaxFavoritesFileBytes = 1024 * 1024;

// The file's bytes for the fifty texts. None when a text holds what the
// file cannot carry back (a line break, CR or LF, which a text value of a
// registry file cannot hold; a C1 control or half of a surrogate pair,
// which the import refuses): the index of the first such text is given in
// `badIndex`, and what it holds in `badWhat` (LineBreak, ControlCharacter,
// BrokenPair).
std::optional<std::string> FormatFavoritesFile(const FavoriteTexts& texts, int* badIndex = nullptr,
                                               Failure::What* badWhat = nullptr);

// What a file reads as: the fifty texts, or why it was refused: what is
// wrong with it, and where (the bad line, its number from 1 and its text;
// or the value it lacks).
struct FavoritesFileRead {
    std::optional<FavoriteTexts> texts;
    Failure failure;  // when there are no texts
};
// Reads a file's bytes. `codePage` decodes a "REGEDIT4" file, strictly: a
// byte the code page does not define refuses the file.
FavoritesFileRead ReadFavoritesFile(const std::string& bytes, const platform::CodePage& codePage);

}  // namespace pk
