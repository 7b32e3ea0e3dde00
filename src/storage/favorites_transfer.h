#pragma once
// Export and import of the ten favourites: the registry file
// (favorites_file) written from the slots as the user sees them, and read
// back into the user's slots through the program's own slot writes. Never
// through regedit or reg.exe: a registry file can write anywhere, and this
// one is read strictly.

#include <optional>
#include <string>

#include "platform/platform.h"
#include "storage/favorites_file.h"

namespace pk {

// Writes the fifty values as the user sees them in the menu (their own
// value, else the one put in the program's key for every user; a
// REG_EXPAND_SZ expanded, as a file's text cannot keep its type) to a file
// at `path`. None when it was written; otherwise what failed: a value the
// registry refused to read (which writes no file: an import of it would
// clear a favourite), a value holding a line break, or the file's making,
// writing or flushing (its path and the system's reason; no half of a file
// is left).
std::optional<Failure> ExportFavorites(platform::Registry& registry, platform::SystemInfo& system,
                                       platform::Files& files, const std::wstring& path);

// Reads and checks a file for an import; nothing is written. The failure
// says why the file could not be opened or read (its path and the system's
// reason), or what is wrong in it.
FavoritesFileRead LoadFavoritesFile(platform::Files& files, const platform::CodePage& codePage,
                                    const std::wstring& path);

// Writes the fifty texts to the user's slots, slot by slot, each in the
// order name, path, dat, new, state. None when all were written. When one
// is refused, the writing stops there; a slot whose name was written before
// the refusal has its name cleared again, so that no half-written favourite
// stays. The failure names the refused value and its slot; the slots before
// it hold the file's favourites, the ones after it are as they were.
std::optional<SlotFailure> WriteFavoriteTexts(platform::Registry& registry, const FavoriteTexts& texts);

}  // namespace pk
