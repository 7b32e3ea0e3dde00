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

// What an import that the registry refused part-way leaves: the refused
// write (its value and slot), and whether that slot reads free (its name
// had been cleared) or is as it was (the clearing itself was refused).
struct ImportFailure {
    Failure failure;
    bool slotFree = false;
};

// Writes the fifty texts to the user's slots, slot by slot, each slot as
// Move Up and Move Down write one: its name cleared first, then path, dat,
// new and state, and its new name last. So a slot whose writing stops at
// any point, by a refusal or by the process's end, holds all of its old
// values, all of the file's, or reads free: never a name over another
// favourite's values. None when all were written. When one write is
// refused, the writing stops there: the slots before it hold the file's
// favourites, the ones after it are as they were.
std::optional<ImportFailure> WriteFavoriteTexts(platform::Registry& registry, const FavoriteTexts& texts);

}  // namespace pk
