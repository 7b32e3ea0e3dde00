#pragma once
// Text values in the registry: the program's only way into it.

#include <optional>
#include <string>

#include "platform/registry_read.h"
#include "platform/services.h"

namespace pk {

// The program's key under HKEY_LOCAL_MACHINE. Its default value holds the
// program's full path (the installer writes it); its named values hold the
// favourites put there for every user.
inline const std::wstring kProgramKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\pathkite.exe";

// The user's own key under HKEY_CURRENT_USER: their favourites, under the
// same value names as in the program's key.
inline const std::wstring kUserKey = L"Software\\Pathkite";

// Reads a REG_SZ value as text (platform::ReadRegistryValue, then
// platform::RegTextOf): the UTF-16 units the read filled, up to the first
// NUL, so that a value stored with its terminating NUL and one stored
// without read the same. Whichever calls stored it, ANSI or Unicode, Windows
// gives it to the Unicode read as UTF-16. Anything that cannot be read (no
// key, no value, another type, a failed read) is the empty text.
std::wstring QueryRegText(platform::Registry& registry, platform::RegKey root, const std::wstring& subKey,
                          const std::wstring& valueName);

// The same read, with what it found: a text, no key or no value, a value of
// another type (which the two reads above give as the empty text), or a
// registry that refused the read.
struct RegTextRead {
    enum Outcome { Text, Missing, NotText, Refused } outcome = Missing;
    std::wstring text;       // empty unless the outcome is Text
    std::uint32_t type = 0;  // the type the probe found
    long error = 0;          // the registry's error number when Refused
};
// With `expandable`, a REG_EXPAND_SZ is read as text too, as it is stored
// (its %NAME%s not expanded), its type saying which it was.
RegTextRead ReadRegTextValue(platform::Registry& registry, platform::RegKey root, const std::wstring& subKey,
                             const std::wstring& valueName, bool expandable = false);
// The same read in a key opened once for several.
RegTextRead ReadRegTextValue(platform::OpenedKey& key, const std::wstring& valueName, bool expandable = false);

// The same read, telling apart a value that is not there (or not text),
// which reads as the empty text, from a registry that refused the read: no
// text at all. For a caller that would otherwise write over a value it
// could not see.
std::optional<std::wstring> QueryRegTextIfReadable(platform::Registry& registry, platform::RegKey root,
                                                   const std::wstring& subKey, const std::wstring& valueName);

// Stores a text as a REG_SZ value of its UTF-16LE units and a terminating
// NUL (two bytes), the NUL counted in its size, creating the key when it is
// missing. Gives the registry's error number: 0 when the value was stored;
// otherwise the value is as it was.
long StoreRegText(platform::Registry& registry, platform::RegKey root, const std::wstring& subKey,
                  const std::wstring& valueName, const std::wstring& text);

// Stores the bytes as a value of the type, creating the key when it is
// missing; the registry's error number, 0 when it was stored.
long StoreRegValue(platform::Registry& registry, platform::RegKey root, const std::wstring& subKey,
                   const std::wstring& valueName, std::uint32_t type, const std::string& data);

}  // namespace pk
