#include "storage/favorites.h"

#include "storage/registry_text.h"
#include "text/number_text.h"

namespace pk {

std::wstring FavoriteValueName(int slot, const std::wstring& suffix) {
    return std::wstring(1, L' ') + static_cast<wchar_t>(L'0' + slot) + suffix;
}

namespace {

// The registry's types by their names, for a value that is not text.
std::wstring TypeName(std::uint32_t type) {
    static const wchar_t* const kNames[] = {
        L"REG_NONE",          L"REG_SZ",       L"REG_EXPAND_SZ",     L"REG_BINARY",
        L"REG_DWORD",         L"REG_DWORD_BIG_ENDIAN",               L"REG_LINK",
        L"REG_MULTI_SZ",      L"REG_RESOURCE_LIST",                  L"REG_FULL_RESOURCE_DESCRIPTOR",
        L"REG_RESOURCE_REQUIREMENTS_LIST",     L"REG_QWORD"};
    if (type < sizeof kNames / sizeof kNames[0]) return kNames[type];
    return L"type " + WholeNumberText(static_cast<int>(type));
}

// A stored text with its %NAME%s expanded, asked again in a larger buffer
// while the result does not fit. None when the system could not expand it.
std::optional<std::wstring> Expanded(platform::SystemInfo& system, const std::wstring& text,
                                     platform::SystemError& error) {
    std::wstring buffer(text.size() + 1, L'\0');
    for (int tries = 0; tries < 4; ++tries) {
        const std::uint32_t needed = system.ExpandEnvironmentStringsW(text, buffer, error);
        if (needed == 0) return std::nullopt;
        if (needed <= buffer.size()) {
            buffer.resize(needed - 1);
            return buffer;
        }
        buffer.assign(needed, L'\0');
    }
    // An environment that keeps growing under the call.
    error = {kErrorInvalidParameter, system.FormatMessageW(kErrorInvalidParameter)};
    return std::nullopt;
}

}  // namespace

// A favourite value as the user sees it: their own value where they have one
// (an empty one included, which is how a cleared slot hides the machine's,
// and one of another type), otherwise the value put in the program's key for
// every user.
RegTextRead ReadFavoriteValue(platform::Registry& registry, int slot, const std::wstring& suffix) {
    const std::wstring valueName = FavoriteValueName(slot, suffix);
    RegTextRead own = ReadRegTextValue(registry, platform::kHKeyCurrentUser, kUserKey, valueName, true);
    if (own.outcome != RegTextRead::Missing) return own;
    return ReadRegTextValue(registry, platform::kHKeyLocalMachine, kProgramKey, valueName, true);
}

std::wstring ReadFavoriteText(platform::Registry& registry, int slot, const std::wstring& suffix) {
    return ReadFavoriteValue(registry, slot, suffix).text;
}

std::wstring ReadFavoriteText(platform::Registry& registry, platform::SystemInfo& system, int slot,
                              const std::wstring& suffix) {
    return ShownFavoriteText(system, ReadFavoriteValue(registry, slot, suffix));
}

std::wstring ShownFavoriteText(platform::SystemInfo& system, const RegTextRead& read) {
    if (read.type != platform::kRegExpandSz) return read.text;
    platform::SystemError error;
    return Expanded(system, read.text, error).value_or(read.text);
}

long StoreFavoriteText(platform::Registry& registry, int slot, const std::wstring& suffix,
                       const std::wstring& text) {
    // No value outside the ten slots' names is ever written.
    if (slot < 0 || slot >= kFavoriteSlots) return kErrorInvalidParameter;
    // Only the user's own key is written: the program's key is the
    // machine's, which a standard user cannot change.
    return StoreRegText(registry, platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, suffix), text);
}

std::wstring ReadFavoriteName(platform::Registry& registry, int slot) {
    return ReadFavoriteText(registry, slot, L"name");
}

std::wstring ReadFavoriteName(platform::Registry& registry, platform::SystemInfo& system, int slot) {
    return ReadFavoriteText(registry, system, slot, L"name");
}

int FirstFreeSlot(platform::Registry& registry) {
    for (int n = 0; n < kFavoriteSlots; ++n) {
        const RegTextRead name = ReadFavoriteValue(registry, n, L"name");
        if (name.outcome == RegTextRead::Refused) return kSlotsUnreadable;
        if (name.text.empty()) return n;
    }
    return kNoFreeSlot;
}

FavoriteValues FavoriteFromPlan(const std::wstring& name, const LaunchPlan& plan) {
    return FavoriteValues{name, plan.route == Route::CommandLine ? plan.CommandLine : plan.Folder,
                          plan.WindowStateCode, plan.route, plan.Verb};
}

std::optional<SlotFailure> WriteFavoriteSlot(platform::Registry& registry, int slot, const FavoriteValues& values) {
    const std::wstring route = RouteText(values.route);
    const std::wstring* texts[] = {&values.name, &values.path, &values.windowStateCode, &route, &values.verb};
    for (int i = 0; i < kValuesPerSlot; ++i) {
        if (const long error = StoreFavoriteText(registry, slot, kFavoriteSuffixes[i], *texts[i]); error != 0) {
            SlotFailure failure{i, error};
            // No half-written favourite: a slot whose name is empty is free.
            if (i > 0) failure.cleanUpError = StoreFavoriteText(registry, slot, L"name", L"");
            return failure;
        }
    }
    return std::nullopt;
}

std::optional<SlotFailure> ClearFavoriteSlot(platform::Registry& registry, int slot) {
    for (int i = 0; i < kValuesPerSlot; ++i)
        if (const long error = StoreFavoriteText(registry, slot, kFavoriteSuffixes[i], L""); error != 0)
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

FavoritePlanRead ReadFavoritePlan(platform::Registry& registry, platform::SystemInfo& system, int slot) {
    FavoritePlanRead read;
    // The four values of the launch, each text (expanded where it is
    // REG_EXPAND_SZ); the first that is not says what is wrong.
    std::wstring texts[kValuesPerSlot - 1];
    for (int i = 0; i < kValuesPerSlot - 1; ++i) {
        const wchar_t* const suffix = kFavoriteSuffixes[i + 1];
        const RegTextRead value = ReadFavoriteValue(registry, slot, suffix);
        const std::wstring quoted = L"its value \"" + FavoriteValueName(slot, suffix) + L"\"";
        switch (value.outcome) {
            case RegTextRead::Missing:
                read.problem = quoted + L" is missing.";
                return read;
            case RegTextRead::Refused:
                read.problem = quoted + L" could not be read from the registry.";
                return read;
            case RegTextRead::NotText:
                read.problem = quoted + L" is not text but " + TypeName(value.type) + L".";
                return read;
            case RegTextRead::Text:
                break;
        }
        texts[i] = value.text;
        if (value.type != platform::kRegExpandSz) continue;
        platform::SystemError error;
        const auto expanded = Expanded(system, value.text, error);
        if (!expanded) {
            read.problem = quoted + L" (\"" + value.text + L"\") could not be expanded.\n\n" + error.reason;
            return read;
        }
        texts[i] = *expanded;
    }
    const std::wstring& path = texts[0];
    const std::wstring& windowStateCode = texts[1];
    if (path.empty()) {
        read.problem = L"its folder or command line (value \"" + FavoriteValueName(slot, L"path") + L"\") is empty.";
        return read;
    }
    if (!ParseWholeNumber(windowStateCode)) {
        read.problem = L"its window state \"" + windowStateCode + L"\" (value \"" + FavoriteValueName(slot, L"dat") +
                       L"\") is not a number.";
        return read;
    }
    LaunchPlan plan;
    plan.route = RouteFromText(texts[2]);
    plan.Verb = texts[3];
    plan.WindowStateCode = windowStateCode;
    plan.CommandLine = path;
    if (plan.route == Route::ShellVerb) plan.Folder = path;
    read.plan = plan;
    return read;
}

std::wstring BrokenFavoriteText(const std::wstring& name, const std::wstring& problem) {
    return L"The favorite \"" + name + L"\" cannot be started: " + problem + L"\n\nNothing was started.";
}

}  // namespace pk
