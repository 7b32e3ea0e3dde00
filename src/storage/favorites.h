#pragma once
// The ten favourite slots: five REG_SZ values each, directly in the
// program's key, named with a space, the slot's digit and a suffix.

#include <optional>
#include <string>

#include "app/program.h"
#include "launch/launch_plan.h"
#include "launch/launcher.h"

namespace pk {

constexpr int kFavoriteSlots = 10;

// " 0name", " 9state": a space, the digit, the suffix.
std::wstring FavoriteValueName(int slot, const std::wstring& suffix);

std::wstring ReadFavoriteText(Program& program, int slot, const std::wstring& suffix);
bool StoreFavoriteText(Program& program, int slot, const std::wstring& suffix, const std::wstring& text);

// The slot's name; the empty text for a free slot.
std::wstring ReadFavoriteName(Program& program, int slot);

// The first slot whose name reads empty, in slot order: kNoFreeSlot when all
// ten are used, kSlotsUnreadable when a name could not be read before a free
// slot was found (a slot the program cannot see is not taken for free, so
// that no favourite is written over).
constexpr int kNoFreeSlot = -1, kSlotsUnreadable = -2;
int FirstFreeSlot(Program& program);

// The five values a plan is stored as.
struct FavoriteValues {
    std::wstring name, path, dat, isNew, state;
};
FavoriteValues FavoriteFromPlan(const std::wstring& name, const LaunchPlan& plan);

// Writes the five values in their order: name, path, dat, new, state. False
// when a write failed; the slot then reads as free again where the registry
// lets its name be cleared.
bool WriteFavoriteSlot(Program& program, int slot, const FavoriteValues& values);

// Writes the empty text to the five values, in the same order; false, with
// the writes after it left alone, when a write failed.
bool ClearFavoriteSlot(Program& program, int slot);

// Starts a stored favourite by its stored route: "True" (exactly) for the
// shell verb, anything else for the command line. A slot whose values do not
// form a launch (an empty path, a window state that is not a number) starts
// nothing. Gives the failure of a command line that could not be started,
// or of a folder that the shell would not open.
std::optional<StartFailure> OpenFavorite(Program& program, int slot);

}  // namespace pk
