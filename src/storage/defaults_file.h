#pragma once
// The defaults file, one line of six items: the user's own
// "%APPDATA%\Pathkite\pathkite.dat", which Save as Default writes; where
// the user has none, the start-up reads the copy of the file beside the
// program that Windows' file virtualization kept for this user (what an
// older copy saved, run without elevation), and where there is none either,
// "pathkite.dat" beside the program, put there for every user.

#include <array>
#include <optional>
#include <string>

#include "launch/launch_plan.h"
#include "platform/failure.h"
#include "platform/services.h"

namespace pk {

// The file's path from the program's full path P: P without its last 12
// characters (the length of "pathkite.exe"), then "\pathkite.dat". The folder
// keeps its own closing backslash, so the path holds two in a row; the file
// system reads them as one. No path when P is shorter than 12 characters.
std::optional<std::wstring> DefaultsFilePath(const std::wstring& programPath);

// "%APPDATA%\Pathkite": the user's own data folder; none when the system
// does not tell where %APPDATA% is.
std::optional<std::wstring> UserDataFolder(platform::SystemInfo& system);
// The user's own defaults file in it.
std::optional<std::wstring> UserDefaultsFilePath(platform::SystemInfo& system);
// The file beside the program: found through the program's path in the
// registry (DefaultsFilePath); when that is missing or empty, as for a copy
// that was never installed, in the folder of the running program itself.
std::optional<std::wstring> MachineDefaultsFilePath(platform::Registry& registry, platform::SystemInfo& system);

// Where file virtualization put this user's writes of the file beside the
// program: "%LOCALAPPDATA%\VirtualStore", then that file's folder without
// its drive ("\Program Files\Pathkite"), then "\pathkite.dat". None for a
// file that is not on a drive (a network path, which is never virtualized)
// or when the system does not tell where %LOCALAPPDATA% is. Only ever read.
std::optional<std::wstring> VirtualStoreDefaultsFilePath(platform::Registry& registry, platform::SystemInfo& system);

// The line as it is written: the folder in quotes, the two check states, the
// two pane options as #TRUE# or #FALSE#, the window-state code in quotes, then
// CR LF. ANSI bytes when the code page can express the whole line (so that
// it reads back as the same text); otherwise, for a folder whose name it
// cannot express, the byte-order mark and the line in UTF-8.
std::string FormatDefaultsLine(const LaunchSettings& settings, const platform::CodePage& codePage);

// One item of the line as read: its bytes, whether it stood in quotes, and
// whether the file is marked as UTF-8 (else its bytes are ANSI).
struct DefaultsItem {
    std::string bytes;
    bool quoted = false;
    bool utf8 = false;
    bool operator==(const DefaultsItem&) const = default;
};
using DefaultsItems = std::array<DefaultsItem, 6>;

// The first six items of the file; none when it ends before the sixth. A
// file that opens with UTF-8's byte-order mark is read after it, as UTF-8.
std::optional<DefaultsItems> ReadDefaultsItems(const std::string& bytes);

// An item's text, in the file's encoding; none for bytes that are not UTF-8
// in a marked file.
std::optional<std::wstring> DefaultsText(const DefaultsItem& item, const platform::CodePage& codePage);
// An item read as a 16-bit whole number (items 2 and 3, the check states).
std::optional<int> DefaultsNumber(const DefaultsItem& item, const platform::CodePage& codePage);
// An item read as a truth value (items 4 and 5).
std::optional<bool> DefaultsTruth(const DefaultsItem& item);

// The six items as the values of the controls they restore, read in the
// line's order: the folder, the two check states, the two pane options and
// the window state's drop-down text. Reading stops at the first item that
// does not read: the values before it are what was read, and it and the
// ones after it have no value. The restore sets
// the controls in the same order and stops where this stopped, or where a
// control refuses its value.
struct DefaultsValues {
    std::optional<std::wstring> folder;
    std::optional<int> onlyThisFolder;
    std::optional<int> collapseAllDrives;
    std::optional<bool> singlePane;
    std::optional<bool> doublePane;
    std::optional<std::wstring> windowStateText;
};
DefaultsValues ReadDefaultsValues(const DefaultsItems& items, const platform::CodePage& codePage);

// What a save or a restore of the defaults reaches: the services it goes
// through, and the handle of the defaults file while it is open (the
// program opens one file at a time).
struct DefaultsAccess {
    platform::Files& files;
    platform::SystemInfo& system;
    platform::Registry& registry;
    const platform::CodePage& codePage;
    std::optional<platform::FileHandle>& defaultsFile;
};

// Writes the line to the user's own file, making its folder when needed:
// beside the old file first, then moved over it in one step, so that a
// failed save leaves the previous defaults whole. None when it was saved;
// otherwise what failed, with the file's path when there is one and the
// system's reason.
std::optional<Failure> SaveDefaults(const DefaultsAccess& access, const LaunchSettings& settings);

// Steps 1 to 4 of the restore: the path (the user's file when it is a
// file, else the virtualized copy when that is a file, else the one beside
// the program), the file opened,
// the six items read, the file closed. None on any failure; the file may
// then still be open, for the start-up's end to close.
std::optional<DefaultsItems> LoadDefaults(const DefaultsAccess& access);

// Closes the defaults file if it is open.
void CloseDefaultsFile(platform::Files& files, std::optional<platform::FileHandle>& defaultsFile);

}  // namespace pk
