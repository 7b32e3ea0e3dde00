#include "storage/favorites.h"

#include "storage/registry_text.h"
#include "text/number_text.h"

namespace pk {

std::wstring FavoriteValueName(int slot, const std::wstring& suffix) {
    return std::wstring(1, L' ') + static_cast<wchar_t>(L'0' + slot) + suffix;
}

namespace {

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
RegTextRead ReadFavoriteValue(FavoriteKeys& keys, int slot, const std::wstring& suffix) {
    const std::wstring valueName = FavoriteValueName(slot, suffix);
    RegTextRead own = ReadRegTextValue(keys.user, valueName, true);
    if (own.outcome != RegTextRead::Missing) return own;
    return ReadRegTextValue(keys.machine, valueName, true);
}

RegTextRead ReadFavoriteValue(platform::Registry& registry, int slot, const std::wstring& suffix) {
    FavoriteKeys keys(registry);
    return ReadFavoriteValue(keys, slot, suffix);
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

std::optional<Failure> StoreFavoriteText(platform::Registry& registry, int slot, const std::wstring& suffix,
                                         const std::wstring& text) {
    const std::wstring valueName = FavoriteValueName(slot, suffix);
    // No value outside the ten slots' names is ever written.
    long error = kErrorInvalidParameter;
    // Only the user's own key is written: the program's key is the
    // machine's, which a standard user cannot change.
    if (slot >= 0 && slot < kFavoriteSlots)
        error = StoreRegText(registry, platform::kHKeyCurrentUser, kUserKey, valueName, text);
    if (error == 0) return std::nullopt;
    Failure failure{Failure::What::WriteValue, valueName, slot};
    failure.code = static_cast<std::uint32_t>(error);
    return failure;
}

std::wstring ReadFavoriteName(platform::Registry& registry, int slot) {
    return ReadFavoriteText(registry, slot, L"name");
}

std::wstring ReadFavoriteName(platform::Registry& registry, platform::SystemInfo& system, int slot) {
    return ReadFavoriteText(registry, system, slot, L"name");
}

std::wstring ReadFavoriteName(FavoriteKeys& keys, platform::SystemInfo& system, int slot) {
    return ShownFavoriteText(system, ReadFavoriteValue(keys, slot, L"name"));
}

int FirstFreeSlot(platform::Registry& registry) {
    FavoriteKeys keys(registry);
    for (int n = 0; n < kFavoriteSlots; ++n) {
        const RegTextRead name = ReadFavoriteValue(keys, n, L"name");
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
    // The name last: until it is written the free slot reads free, so a
    // save stopped anywhere (a refused write, or the process ended
    // part-way) never shows its name over values left from before.
    for (int i = 1; i <= kValuesPerSlot; ++i) {
        const int value = i % kValuesPerSlot;  // path, dat, new, state, then name
        if (auto refused = StoreFavoriteText(registry, slot, kFavoriteSuffixes[value], *texts[value]))
            return SlotFailure{value, std::move(*refused)};
    }
    return std::nullopt;
}

std::optional<SlotFailure> ClearFavoriteSlot(platform::Registry& registry, int slot) {
    for (int i = 0; i < kValuesPerSlot; ++i)
        if (auto refused = StoreFavoriteText(registry, slot, kFavoriteSuffixes[i], L""))
            return SlotFailure{i, std::move(*refused)};
    return std::nullopt;
}

FavoritePlanRead ReadFavoritePlan(platform::Registry& registry, platform::SystemInfo& system, int slot) {
    FavoritePlanRead read;
    FavoriteKeys keys(registry);
    // The four values of the launch, each text (expanded where it is
    // REG_EXPAND_SZ); the first that is not says what is wrong.
    std::wstring texts[kValuesPerSlot - 1];
    for (int i = 0; i < kValuesPerSlot - 1; ++i) {
        const wchar_t* const suffix = kFavoriteSuffixes[i + 1];
        const RegTextRead value = ReadFavoriteValue(keys, slot, suffix);
        read.failure = Failure{Failure::What::ValueMissing, FavoriteValueName(slot, suffix), slot};
        switch (value.outcome) {
            case RegTextRead::Missing:
                return read;
            case RegTextRead::Refused:
                read.failure.what = Failure::What::ReadValue;
                read.failure.code = static_cast<std::uint32_t>(value.error);
                return read;
            case RegTextRead::NotText:
                read.failure.what = Failure::What::ValueNotText;
                read.failure.type = value.type;
                return read;
            case RegTextRead::Text:
                break;
        }
        texts[i] = value.text;
        if (value.type != platform::kRegExpandSz) continue;
        platform::SystemError error;
        const auto expanded = Expanded(system, value.text, error);
        if (!expanded) {
            read.failure.what = Failure::What::ExpandValue;
            read.failure.found = value.text;
            read.failure.code = error.code;
            read.failure.reason = error.reason;
            return read;
        }
        texts[i] = *expanded;
    }
    read.failure = {};
    const std::wstring& path = texts[0];
    const std::wstring& windowStateCode = texts[1];
    if (path.empty()) {
        read.failure = Failure{Failure::What::EmptyPath, FavoriteValueName(slot, L"path"), slot};
        return read;
    }
    if (!ParseWholeNumber(windowStateCode)) {
        read.failure = Failure{Failure::What::NotANumber, FavoriteValueName(slot, L"dat"), slot};
        read.failure.found = windowStateCode;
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

}  // namespace pk
