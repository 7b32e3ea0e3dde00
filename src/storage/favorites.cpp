#include "storage/favorites.h"

#include "storage/registry_text.h"
#include "text/number_text.h"

namespace pk {

std::wstring FavoriteValueName(int slot, const std::wstring& suffix) {
    return std::wstring(1, L' ') + static_cast<wchar_t>(L'0' + slot) + suffix;
}

namespace {

// A favourite value as the user sees it: their own value where they have one
// (an empty one included, which is how a cleared slot hides the machine's),
// otherwise the value put in the program's key for every user. None when a
// read was refused.
std::optional<std::wstring> ReadFavoriteValue(platform::Registry& registry, const std::wstring& valueName) {
    const RegTextRead own = ReadRegTextValue(registry, platform::kHKeyCurrentUser, kUserKey, valueName);
    if (own.outcome == RegTextRead::Refused) return std::nullopt;
    if (own.outcome != RegTextRead::Missing) return own.text;
    return QueryRegTextIfReadable(registry, platform::kHKeyLocalMachine, kProgramKey, valueName);
}

}  // namespace

std::wstring ReadFavoriteText(platform::Registry& registry, int slot, const std::wstring& suffix) {
    return ReadFavoriteValue(registry, FavoriteValueName(slot, suffix)).value_or(L"");
}

long StoreFavoriteText(platform::Registry& registry, int slot, const std::wstring& suffix,
                       const std::wstring& text) {
    // Only the user's own key is written: the program's key is the
    // machine's, which a standard user cannot change.
    return StoreRegText(registry, platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, suffix), text);
}

std::wstring ReadFavoriteName(platform::Registry& registry, int slot) {
    return ReadFavoriteText(registry, slot, L"name");
}

int FirstFreeSlot(platform::Registry& registry) {
    for (int n = 0; n < kFavoriteSlots; ++n) {
        const auto name = ReadFavoriteValue(registry, FavoriteValueName(n, L"name"));
        if (!name) return kSlotsUnreadable;
        if (name->empty()) return n;
    }
    return kNoFreeSlot;
}

FavoriteValues FavoriteFromPlan(const std::wstring& name, const LaunchPlan& plan) {
    return FavoriteValues{name, plan.route == Route::CommandLine ? plan.CommandLine : plan.Folder,
                          plan.WindowStateCode, plan.route, plan.Verb};
}

namespace {
const wchar_t* const kSuffixes[] = {L"name", L"path", L"dat", L"new", L"state"};
}  // namespace

std::optional<SlotFailure> WriteFavoriteSlot(platform::Registry& registry, int slot, const FavoriteValues& values) {
    const std::wstring route = RouteText(values.route);
    const std::wstring* texts[] = {&values.name, &values.path, &values.windowStateCode, &route, &values.verb};
    for (int i = 0; i < 5; ++i) {
        if (const long error = StoreFavoriteText(registry, slot, kSuffixes[i], *texts[i]); error != 0) {
            SlotFailure failure{i, error};
            // No half-written favourite: a slot whose name is empty is free.
            if (i > 0) failure.cleanUpError = StoreFavoriteText(registry, slot, L"name", L"");
            return failure;
        }
    }
    return std::nullopt;
}

std::optional<SlotFailure> ClearFavoriteSlot(platform::Registry& registry, int slot) {
    for (int i = 0; i < 5; ++i)
        if (const long error = StoreFavoriteText(registry, slot, kSuffixes[i], L""); error != 0)
            return SlotFailure{i, error};
    return std::nullopt;
}

std::wstring SaveFailureText(platform::SystemInfo& system, const std::wstring& name, const SlotFailure& failure) {
    std::wstring text = L"The favorite \"" + name + L"\" could not be saved: the registry refused the change.\n\n" +
                        system.FormatMessageW(static_cast<std::uint32_t>(failure.error));
    if (failure.value > 0 && failure.cleanUpError != 0)
        text += L"\n\nIts name could not be taken back either (" +
                system.FormatMessageW(static_cast<std::uint32_t>(failure.cleanUpError)) +
                L"), so a half-written favorite \"" + name +
                L"\" stays and shows in the Favorites menu from the next start. Delete it in Edit Favorites.";
    return text;
}

std::wstring DeleteFailureText(platform::SystemInfo& system, const std::wstring& name, const SlotFailure& failure) {
    const std::wstring reason = system.FormatMessageW(static_cast<std::uint32_t>(failure.error));
    if (failure.value == 0)
        return L"The favorite \"" + name + L"\" could not be deleted: the registry refused the change.\n\n" + reason +
               L"\n\nThe favorite is kept as it was.";
    return L"The favorite \"" + name + L"\" was deleted, but some of its values could not be cleared: the registry "
           L"refused the change.\n\n" + reason +
           L"\n\nIts slot is free all the same, and the next Save as Favorite writes over it.";
}

std::optional<LaunchPlan> ReadFavoritePlan(platform::Registry& registry, int slot) {
    const std::wstring path = ReadFavoriteText(registry, slot, L"path");
    const std::wstring windowStateCode = ReadFavoriteText(registry, slot, L"dat");
    const std::wstring route = ReadFavoriteText(registry, slot, L"new");
    const std::wstring verb = ReadFavoriteText(registry, slot, L"state");
    // Values that do not form a launch are ignored, on purpose: a slot
    // cleared while its menu item still shows it, or values changed from outside.
    if (path.empty() || !ParseWholeNumber(windowStateCode)) return std::nullopt;
    LaunchPlan plan;
    plan.route = RouteFromText(route);
    plan.Verb = verb;
    plan.WindowStateCode = windowStateCode;
    plan.CommandLine = path;
    if (plan.route == Route::ShellVerb) plan.Folder = path;
    return plan;
}

}  // namespace pk
