#pragma once
// Edits of the favourite slots in place: two neighbours' places exchanged
// (Move Up and Move Down in Edit Favorites). A new name is the name's
// write alone (StoreFavoriteText).

#include <array>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/registry_read.h"
#include "platform/services.h"
#include "storage/favorites.h"

namespace pk {

// The five values of a slot as the user sees them (their own, else the
// machine's), in the order name, path, dat, new, state, exactly as stored:
// type and bytes. A value neither key has is Missing.
using StoredSlot = std::array<platform::RegRead, kValuesPerSlot>;
// None when a read was refused; `failure`, when given, then says which.
std::optional<StoredSlot> ReadStoredSlot(platform::Registry& registry, int slot, Failure* failure = nullptr);

// What a slot holds after a swap that failed, read back.
enum class SlotHolds {
    Own,         // what it held before
    Other,       // what its neighbour held before
    Free,        // its name reads empty
    Unreadable,  // it could not be read back
    Mixed,       // a name with values of both
};

struct SwapFailure {
    // The refused call: a read (ReadValue), and then nothing was written,
    // or a write (WriteValue).
    Failure failure;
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

// A slot's value as text, as a swap's message gives a lost favourite's
// settings: up to its first NUL; the empty text for a value neither key
// had; none for a value of another type.
std::optional<std::wstring> StoredText(const platform::RegRead& value);

}  // namespace pk
