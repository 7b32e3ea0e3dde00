#pragma once
// The ten favourite slots: five REG_SZ values each (or REG_EXPAND_SZ, as an
// administrator may write a path holding %USERPROFILE%), named with a space,
// the slot's digit and a suffix. The user's own values, in HKEY_CURRENT_USER's
// Software\Pathkite, come first; a value the user does not have is read from
// the program's key under HKEY_LOCAL_MACHINE, where favourites for every
// user can be put. Saving and clearing write the user's values only.

#include <optional>
#include <string>

#include "launch/launch_plan.h"
#include "platform/failure.h"
#include "platform/services.h"
#include "storage/registry_text.h"

namespace pk {

constexpr int kFavoriteSlots = 10;

// The suffixes of a slot's five values, in their order: every reader and
// writer of the slots walks them in it.
inline constexpr const wchar_t* kFavoriteSuffixes[] = {L"name", L"path", L"dat", L"new", L"state"};
constexpr int kValuesPerSlot = 5;

// " 0name", " 9state": a space, the digit, the suffix.
std::wstring FavoriteValueName(int slot, const std::wstring& suffix);

// The user's key and the program's, each opened at its first read and
// kept for the reads after it: for a walk over the slots (the menu's ten
// names), which would otherwise open both keys for every value.
struct FavoriteKeys {
    explicit FavoriteKeys(platform::Registry& registry)
        : user(registry, platform::kHKeyCurrentUser, kUserKey), machine(registry, platform::kHKeyLocalMachine, kProgramKey) {}
    platform::OpenedKey user, machine;
};

// A value of the slot as the user sees it, as it is stored (a REG_EXPAND_SZ
// with its %NAME%s); the empty text when it cannot be read.
std::wstring ReadFavoriteText(platform::Registry& registry, int slot, const std::wstring& suffix);
// The same, a REG_EXPAND_SZ expanded from the program's environment (as it
// is stored when that fails).
std::wstring ReadFavoriteText(platform::Registry& registry, platform::SystemInfo& system, int slot,
                              const std::wstring& suffix);
// A value of the slot as the user sees it: their own value where they have
// one, whatever its type, else the machine's; a REG_EXPAND_SZ as stored.
RegTextRead ReadFavoriteValue(platform::Registry& registry, int slot, const std::wstring& suffix);
RegTextRead ReadFavoriteValue(FavoriteKeys& keys, int slot, const std::wstring& suffix);
// The text of such a read as the menu shows it: a REG_EXPAND_SZ expanded
// (as stored when that fails), the empty text for one of another type.
std::wstring ShownFavoriteText(platform::SystemInfo& system, const RegTextRead& read);
// Writes one of the user's values; none when it was stored, else the
// refused write (the value's name, the slot, the registry's error number).
// A slot outside the ten is refused, writing nothing.
constexpr long kErrorInvalidParameter = 87;
std::optional<Failure> StoreFavoriteText(platform::Registry& registry, int slot, const std::wstring& suffix,
                                         const std::wstring& text);

// The slot's name; the empty text for a free slot. With the system, a
// REG_EXPAND_SZ name is shown expanded, as the menu and the list show it.
std::wstring ReadFavoriteName(platform::Registry& registry, int slot);
std::wstring ReadFavoriteName(platform::Registry& registry, platform::SystemInfo& system, int slot);
std::wstring ReadFavoriteName(FavoriteKeys& keys, platform::SystemInfo& system, int slot);

// The first slot whose name reads empty, in slot order: kNoFreeSlot when all
// ten are used, kSlotsUnreadable when a name could not be read before a free
// slot was found (a slot the program cannot see is not taken for free, so
// that no favourite is written over).
constexpr int kNoFreeSlot = -1, kSlotsUnreadable = -2;
int FirstFreeSlot(platform::Registry& registry);

// The five values a plan is stored as, in the order of their value names
// " name", " path", " dat", " new" and " state".
struct FavoriteValues {
    std::wstring name;
    std::wstring path;             // the folder (shell verb), or the command line
    std::wstring windowStateCode;  // in " dat"
    Route route = Route::CommandLine;  // in " new", as its text (RouteText)
    std::wstring verb;             // in " state": "Open" or "Explore"
};
FavoriteValues FavoriteFromPlan(const std::wstring& name, const LaunchPlan& plan);

// Where a write of a slot's five values stopped, in their order name, path,
// dat, new, state: the value that could not be written (0 for the name) and
// the refused write. The values before it were written, the ones from it on
// were not.
struct SlotFailure {
    int value = 0;
    Failure failure;
};

// Writes the five values into a free slot: path, dat, new, state, and the
// name last, so that the slot reads free until the favourite is whole. The
// first refused write stops it; the slot is then still free, and nothing
// needs cleaning up.
std::optional<SlotFailure> WriteFavoriteSlot(platform::Registry& registry, int slot, const FavoriteValues& values);

// Writes the empty text to the five values, in the same order, and stops at
// the first that fails. The name goes first: when it could be cleared, the
// slot reads free whatever the other values hold.
std::optional<SlotFailure> ClearFavoriteSlot(platform::Registry& registry, int slot);

// The plan a stored favourite launches, by its stored route, its
// REG_EXPAND_SZ values expanded. When its values do not form a launch (one
// of path, dat, new and state missing, unreadable, not text or not to be
// expanded; an empty path; a window state that is not a number) there is
// no plan, and `failure` says what is wrong, naming the value and the slot.
struct FavoritePlanRead {
    std::optional<LaunchPlan> plan;
    Failure failure;  // when there is no plan
};
FavoritePlanRead ReadFavoritePlan(platform::Registry& registry, platform::SystemInfo& system, int slot);

}  // namespace pk
