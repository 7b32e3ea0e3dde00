#include "storage/slot_edits.h"

#include "storage/favorites.h"
#include "platform/registry_read.h"

namespace pk {

namespace {

// A value as a swap writes it: as stored, or the empty text for one that
// neither key had.
platform::RegRead Written(const platform::RegRead& value) {
    if (value.outcome == platform::RegRead::Found) return value;
    platform::RegRead empty;
    empty.outcome = platform::RegRead::Found;
    empty.type = platform::kRegSz;
    empty.data = std::string(2, '\0');
    return empty;
}

bool SameAsWritten(const StoredSlot& a, const StoredSlot& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const platform::RegRead x = Written(a[i]), y = Written(b[i]);
        if (x.type != y.type || x.data != y.data) return false;
    }
    return true;
}

std::optional<Failure> StoreValue(platform::Registry& registry, int slot, int index, const platform::RegRead& value) {
    const platform::RegRead written = Written(value);
    const std::wstring valueName = FavoriteValueName(slot, kFavoriteSuffixes[index]);
    const long error = StoreRegValue(registry, platform::kHKeyCurrentUser, kUserKey, valueName, written.type, written.data);
    if (error == 0) return std::nullopt;
    Failure failure{Failure::What::WriteValue, valueName, slot};
    failure.code = static_cast<std::uint32_t>(error);
    return failure;
}

// Writes a slot's five values: its name cleared first and the new one last,
// so that while it is written in part the slot reads free.
std::optional<Failure> WriteSlot(platform::Registry& registry, int slot, const StoredSlot& values) {
    if (auto failure = StoreFavoriteText(registry, slot, L"name", L"")) return failure;
    for (int i = 1; i < kValuesPerSlot; ++i)
        if (auto failure = StoreValue(registry, slot, i, values[i])) return failure;
    return StoreValue(registry, slot, 0, values[0]);
}

SlotHolds HoldsNow(platform::Registry& registry, int slot, const StoredSlot& own, const StoredSlot& other) {
    const auto now = ReadStoredSlot(registry, slot);
    if (!now) return SlotHolds::Unreadable;
    if (SameAsWritten(*now, own)) return SlotHolds::Own;
    if (SameAsWritten(*now, other)) return SlotHolds::Other;
    const auto name = StoredText((*now)[0]);
    if (name && name->empty()) return SlotHolds::Free;
    return SlotHolds::Mixed;
}

}  // namespace

std::optional<std::wstring> StoredText(const platform::RegRead& value) {
    if (value.outcome != platform::RegRead::Found) return std::wstring();
    if (value.type != platform::kRegSz && value.type != platform::kRegExpandSz) return std::nullopt;
    return platform::RegTextOf(value.data);
}

std::optional<StoredSlot> ReadStoredSlot(platform::Registry& registry, int slot, Failure* failure) {
    StoredSlot values;
    for (int i = 0; i < kValuesPerSlot; ++i) {
        const std::wstring valueName = FavoriteValueName(slot, kFavoriteSuffixes[i]);
        values[i] = platform::ReadRegistryValue(registry, platform::kHKeyCurrentUser, kUserKey, valueName);
        if (values[i].outcome == platform::RegRead::Missing)
            values[i] = platform::ReadRegistryValue(registry, platform::kHKeyLocalMachine, kProgramKey, valueName);
        if (values[i].outcome == platform::RegRead::Refused) {
            if (failure) {
                *failure = Failure{Failure::What::ReadValue, valueName, slot};
                failure->code = static_cast<std::uint32_t>(values[i].error);
            }
            return std::nullopt;
        }
    }
    return values;
}

std::optional<SwapFailure> SwapFavoriteSlots(platform::Registry& registry, int first, int second) {
    SwapFailure failure;
    const auto a = ReadStoredSlot(registry, first, &failure.failure);
    const auto b = a ? ReadStoredSlot(registry, second, &failure.failure) : std::nullopt;
    if (!a || !b) return failure;
    std::optional<Failure> refused = WriteSlot(registry, first, *b);
    const bool secondBegun = !refused;
    if (secondBegun) refused = WriteSlot(registry, second, *a);
    if (!refused) return std::nullopt;

    // Undone, the slot that was being written first: the first slot holds
    // the second's values whole when the second slot was reached, so it is
    // written back only once the second slot holds its own again. A refusal
    // ends the undoing there, so that no slot is written over that still
    // holds a favourite no other slot holds.
    if (!secondBegun || !WriteSlot(registry, second, *b)) WriteSlot(registry, first, *a);
    failure.failure = std::move(*refused);
    failure.firstBefore = *a;
    failure.secondBefore = *b;
    failure.first = HoldsNow(registry, first, *a, *b);
    failure.second = HoldsNow(registry, second, *b, *a);
    return failure;
}

}  // namespace pk
