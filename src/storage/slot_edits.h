#pragma once
// Edits of the favourite slots in place: a new name, and two neighbours'
// places exchanged (Move Up and Move Down in Edit Favorites).

#include <array>
#include <optional>
#include <string>

#include "platform/registry_read.h"
#include "platform/services.h"
#include "storage/favorites.h"

namespace pk {

// The five values of a slot as the user sees them (their own, else the
// machine's), in the order name, path, dat, new, state, exactly as stored:
// type and bytes. A value neither key has is Missing.
using StoredSlot = std::array<platform::RegRead, kValuesPerSlot>;
// None when a read was refused.
std::optional<StoredSlot> ReadStoredSlot(platform::Registry& registry, int slot);

// What a slot holds after a swap that failed, read back.
enum class SlotHolds {
    Own,         // what it held before
    Other,       // what its neighbour held before
    Free,        // its name reads empty
    Unreadable,  // it could not be read back
    Mixed,       // a name with values of both
};

struct SwapFailure {
    // The registry's error number of the refused call.
    long error = 0;
    // The values could not be read: nothing was written.
    bool readRefused = false;
    // What the two slots hold now, in the order they were given.
    SlotHolds first = SlotHolds::Own, second = SlotHolds::Own;
    // Both slots' values as they were: what the user is told of a favourite
    // that no slot holds whole any more.
    StoredSlot firstBefore{}, secondBefore{};
};

// Exchanges two slots' five values: each takes the other's, type and bytes,
// as the user's own (a value neither key had is written as the empty text).
// Each slot is written name first, cleared, and its new name last, so that
// a slot written in part reads free: no name ever shows values that are
// not its own. A write refused part-way is undone, both slots written back
// as they were, as far as the registry lets it; what each slot holds then is
// read back into the failure.
std::optional<SwapFailure> SwapFavoriteSlots(platform::Registry& registry, int first, int second);

// The user's words for a swap that failed: the refusal, the system's reason,
// what each place holds now (`firstName`, `secondName`: the two slots' names
// as the list showed them, the empty text for a free slot), and the
// settings of any favourite that no place holds whole any more, so that it
// can be saved again.
std::wstring SwapFailureText(platform::SystemInfo& system, const SwapFailure& failure, int first, int second,
                             const std::wstring& firstName, const std::wstring& secondName);

// The user's words for a rename that the registry refused.
std::wstring RenameFailureText(platform::SystemInfo& system, const std::wstring& name, long error);

}  // namespace pk
