#include "storage/favorites.h"

#include "launch/folder_check.h"
#include "launch/number_text.h"
#include "storage/registry_text.h"

namespace pk {

std::wstring FavoriteValueName(int slot, const std::wstring& suffix) {
    return std::wstring(1, L' ') + static_cast<wchar_t>(L'0' + slot) + suffix;
}

namespace {

// A favourite value as the user sees it: their own value where they have one
// (an empty one included, which is how a cleared slot hides the machine's),
// otherwise the value put in the program's key for every user. None when a
// read was refused.
std::optional<std::wstring> ReadFavoriteValue(Program& program, const std::wstring& valueName) {
    auto& os = program.os;
    const RegTextRead own = ReadRegTextValue(os.registry, platform::kHKeyCurrentUser, kUserKey, valueName);
    if (own.outcome == RegTextRead::Refused) return std::nullopt;
    if (own.outcome != RegTextRead::Missing) return own.text;
    return QueryRegTextIfReadable(os.registry, platform::kHKeyLocalMachine, kProgramKey, valueName);
}

}  // namespace

std::wstring ReadFavoriteText(Program& program, int slot, const std::wstring& suffix) {
    return ReadFavoriteValue(program, FavoriteValueName(slot, suffix)).value_or(L"");
}

long StoreFavoriteText(Program& program, int slot, const std::wstring& suffix, const std::wstring& text) {
    // Only the user's own key is written: the program's key is the
    // machine's, which a standard user cannot change.
    return StoreRegText(program.os.registry, platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, suffix),
                        text);
}

std::wstring ReadFavoriteName(Program& program, int slot) { return ReadFavoriteText(program, slot, L"name"); }

int FirstFreeSlot(Program& program) {
    for (int n = 0; n < kFavoriteSlots; ++n) {
        const auto name = ReadFavoriteValue(program, FavoriteValueName(n, L"name"));
        if (!name) return kSlotsUnreadable;
        if (name->empty()) return n;
    }
    return kNoFreeSlot;
}

FavoriteValues FavoriteFromPlan(const std::wstring& name, const LaunchPlan& plan) {
    return FavoriteValues{name, plan.UseCommandLine ? plan.CommandLine : plan.Folder, plan.WindowStateCode,
                          plan.UseCommandLine ? L"False" : L"True", plan.Verb};
}

namespace {
const wchar_t* const kSuffixes[] = {L"name", L"path", L"dat", L"new", L"state"};
}  // namespace

std::optional<SlotFailure> WriteFavoriteSlot(Program& program, int slot, const FavoriteValues& values) {
    const std::wstring* texts[] = {&values.name, &values.path, &values.windowStateCode, &values.shellVerbRoute, &values.verb};
    for (int i = 0; i < 5; ++i) {
        if (const long error = StoreFavoriteText(program, slot, kSuffixes[i], *texts[i]); error != 0) {
            SlotFailure failure{i, error};
            // No half-written favourite: a slot whose name is empty is free.
            if (i > 0) failure.cleanUpError = StoreFavoriteText(program, slot, L"name", L"");
            return failure;
        }
    }
    return std::nullopt;
}

std::optional<SlotFailure> ClearFavoriteSlot(Program& program, int slot) {
    for (int i = 0; i < 5; ++i)
        if (const long error = StoreFavoriteText(program, slot, kSuffixes[i], L""); error != 0)
            return SlotFailure{i, error};
    return std::nullopt;
}

std::wstring SaveFailureText(Program& program, const std::wstring& name, const SlotFailure& failure) {
    auto& system = program.os.system;
    std::wstring text = L"The favorite \"" + name + L"\" could not be saved: the registry refused the change.\n\n" +
                        system.FormatMessageW(static_cast<std::uint32_t>(failure.error));
    if (failure.value > 0 && failure.cleanUpError != 0)
        text += L"\n\nIts name could not be taken back either (" +
                system.FormatMessageW(static_cast<std::uint32_t>(failure.cleanUpError)) +
                L"), so a half-written favorite \"" + name +
                L"\" stays and shows in the Favorites menu from the next start. Delete it in Edit Favorites.";
    return text;
}

std::wstring DeleteFailureText(Program& program, const std::wstring& name, const SlotFailure& failure) {
    const std::wstring reason = program.os.system.FormatMessageW(static_cast<std::uint32_t>(failure.error));
    if (failure.value == 0)
        return L"The favorite \"" + name + L"\" could not be deleted: the registry refused the change.\n\n" + reason +
               L"\n\nThe favorite is kept as it was.";
    return L"The favorite \"" + name + L"\" was deleted, but some of its values could not be cleared: the registry "
           L"refused the change.\n\n" + reason +
           L"\n\nIts slot is free all the same, and the next Save as Favorite writes over it.";
}

std::optional<StartFailure> OpenFavorite(Program& program, int slot) {
    const std::wstring path = ReadFavoriteText(program, slot, L"path");
    const std::wstring dat = ReadFavoriteText(program, slot, L"dat");
    const std::wstring isNew = ReadFavoriteText(program, slot, L"new");
    const std::wstring state = ReadFavoriteText(program, slot, L"state");
    // Values that do not form a launch are ignored here, on purpose: a slot
    // cleared while its menu item still shows it, or values changed from outside.
    if (path.empty() || !ParseWholeNumber(dat)) return std::nullopt;
    // The folder it names is looked at first: Explorer would open another
    // one, without a word, for a folder that is not there.
    const bool shellVerb = isNew == L"True";
    std::wstring target = path;
    if (auto failure = CheckLaunchFolder(program.os.folders, shellVerb, target)) return failure;
    if (shellVerb) return OpenExplorer(program.os.shell, state, dat, target);
    return StartCommandLine(program.os.processes, target, dat);
}

}  // namespace pk
