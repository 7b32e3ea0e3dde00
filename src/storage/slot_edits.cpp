#include "storage/slot_edits.h"

#include "storage/favorites.h"
#include "text/number_text.h"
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

// A text value's text, up to its first NUL; none for another type.
std::optional<std::wstring> TextOf(const platform::RegRead& value) {
    if (value.outcome != platform::RegRead::Found) return std::wstring();
    if (value.type != platform::kRegSz && value.type != platform::kRegExpandSz) return std::nullopt;
    return platform::RegTextOf(value.data);
}

long StoreValue(platform::Registry& registry, int slot, int index, const platform::RegRead& value) {
    const platform::RegRead written = Written(value);
    return StoreRegValue(registry, platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, kFavoriteSuffixes[index]),
                         written.type, written.data);
}

// Writes a slot's five values: its name cleared first and the new one last,
// so that while it is written in part the slot reads free.
long WriteSlot(platform::Registry& registry, int slot, const StoredSlot& values) {
    if (const long error = StoreFavoriteText(registry, slot, L"name", L""); error != 0) return error;
    for (int i = 1; i < kValuesPerSlot; ++i)
        if (const long error = StoreValue(registry, slot, i, values[i]); error != 0) return error;
    return StoreValue(registry, slot, 0, values[0]);
}

SlotHolds HoldsNow(platform::Registry& registry, int slot, const StoredSlot& own, const StoredSlot& other) {
    const auto now = ReadStoredSlot(registry, slot);
    if (!now) return SlotHolds::Unreadable;
    if (SameAsWritten(*now, own)) return SlotHolds::Own;
    if (SameAsWritten(*now, other)) return SlotHolds::Other;
    const auto name = TextOf((*now)[0]);
    if (name && name->empty()) return SlotHolds::Free;
    return SlotHolds::Mixed;
}

std::wstring Place(int slot) { return L"Place " + WholeNumberText(slot + 1); }

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// A favourite's settings in words, for one that was lost.
std::wstring Settings(const StoredSlot& slot) {
    const wchar_t* const labels[] = {L"Name", L"Folder or command line", L"Window state", L"Shell verb route",
                                     L"Verb"};
    std::wstring text;
    for (int i = 0; i < kValuesPerSlot; ++i) {
        const auto value = TextOf(slot[i]);
        text += L"\n" + std::wstring(labels[i]) + L": " +
                (value ? Quoted(*value) : L"(a value of type " + WholeNumberText(static_cast<int>(slot[i].type)) + L")");
    }
    return text;
}

}  // namespace

std::optional<StoredSlot> ReadStoredSlot(platform::Registry& registry, int slot) {
    StoredSlot values;
    for (int i = 0; i < kValuesPerSlot; ++i) {
        const std::wstring valueName = FavoriteValueName(slot, kFavoriteSuffixes[i]);
        values[i] = platform::ReadRegistryValue(registry, platform::kHKeyCurrentUser, kUserKey, valueName);
        if (values[i].outcome == platform::RegRead::Missing)
            values[i] = platform::ReadRegistryValue(registry, platform::kHKeyLocalMachine, kProgramKey, valueName);
        if (values[i].outcome == platform::RegRead::Refused) return std::nullopt;
    }
    return values;
}

std::optional<SwapFailure> SwapFavoriteSlots(platform::Registry& registry, int first, int second) {
    const auto a = ReadStoredSlot(registry, first);
    const auto b = a ? ReadStoredSlot(registry, second) : std::nullopt;
    if (!a || !b) {
        SwapFailure failure;
        failure.readRefused = true;
        return failure;
    }
    long error = WriteSlot(registry, first, *b);
    const bool secondBegun = error == 0;
    if (secondBegun) error = WriteSlot(registry, second, *a);
    if (error == 0) return std::nullopt;

    // Undone, the slot that was being written first: the first slot holds
    // the second's values whole when the second slot was reached, so it is
    // written back only once the second slot holds its own again. A refusal
    // ends the undoing there, so that no slot is written over that still
    // holds a favourite no other slot holds.
    if (!secondBegun || WriteSlot(registry, second, *b) == 0) WriteSlot(registry, first, *a);
    SwapFailure failure;
    failure.error = error;
    failure.firstBefore = *a;
    failure.secondBefore = *b;
    failure.first = HoldsNow(registry, first, *a, *b);
    failure.second = HoldsNow(registry, second, *b, *a);
    return failure;
}

std::wstring SwapFailureText(platform::SystemInfo& system, const SwapFailure& failure, int first, int second,
                             const std::wstring& firstName, const std::wstring& secondName) {
    const std::wstring moved = firstName.empty() ? Place(first) + L", which is free," : L"The favorite " + Quoted(firstName);
    if (failure.readRefused)
        return moved + L" could not be moved: the registry could not be read. Nothing was moved.";
    std::wstring text = moved + L" could not be moved: the registry refused the change.\n\n" +
                        system.FormatMessageW(static_cast<std::uint32_t>(failure.error));
    if (failure.first == SlotHolds::Own && failure.second == SlotHolds::Own)
        return text + L"\n\nNothing was moved: both places hold what they held before.";
    const auto holds = [&](int slot, SlotHolds what) -> std::wstring {
        const std::wstring& own = slot == first ? firstName : secondName;
        const std::wstring& other = slot == first ? secondName : firstName;
        switch (what) {
            case SlotHolds::Own:
                return Place(slot) + (own.empty() ? L" is free, as before." : L" holds " + Quoted(own) + L", as before.");
            case SlotHolds::Other:
                return Place(slot) + (other.empty() ? L" is now free." : L" now holds " + Quoted(other) + L".");
            case SlotHolds::Free:
                return Place(slot) + L" is now free.";
            case SlotHolds::Unreadable:
                return Place(slot) + L" could not be read back.";
            case SlotHolds::Mixed:
                break;
        }
        return Place(slot) + L" holds values of both favorites; delete it in Edit Favorites.";
    };
    text += L"\n\n" + holds(first, failure.first) + L"\n" + holds(second, failure.second);
    // A favourite that neither place holds whole is told in full.
    const auto lost = [&](const std::wstring& name, const StoredSlot& before, bool keptAtHome, bool keptAway) {
        if (name.empty() || keptAtHome || keptAway) return;
        text += L"\n\nThe favorite " + Quoted(name) + L" is no longer stored. Its settings were:" + Settings(before) +
                L"\n\nSave it again from the options window to keep it.";
    };
    lost(firstName, failure.firstBefore, failure.first == SlotHolds::Own, failure.second == SlotHolds::Other);
    lost(secondName, failure.secondBefore, failure.second == SlotHolds::Own, failure.first == SlotHolds::Other);
    return text;
}

std::wstring RenameFailureText(platform::SystemInfo& system, const std::wstring& name, long error) {
    return L"The favorite " + Quoted(name) + L" could not be renamed: the registry refused the change.\n\n" +
           system.FormatMessageW(static_cast<std::uint32_t>(error)) + L"\n\nIt keeps its name.";
}

}  // namespace pk
