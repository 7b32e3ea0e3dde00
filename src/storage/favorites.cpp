#include "storage/favorites.h"

#include "launch/folder_check.h"
#include "launch/number_text.h"
#include "storage/registry_text.h"

namespace pk {

std::wstring FavoriteValueName(int slot, const std::wstring& suffix) {
    return std::wstring(1, L' ') + static_cast<wchar_t>(L'0' + slot) + suffix;
}

std::wstring ReadFavoriteText(Program& program, int slot, const std::wstring& suffix) {
    return QueryRegText(program.os.registry, program.os.codePage, platform::kHKeyLocalMachine, kProgramKey,
                        FavoriteValueName(slot, suffix));
}

bool StoreFavoriteText(Program& program, int slot, const std::wstring& suffix, const std::wstring& text) {
    return StoreRegText(program.os.registry, program.os.codePage, platform::kHKeyLocalMachine, kProgramKey,
                        FavoriteValueName(slot, suffix), text);
}

std::wstring ReadFavoriteName(Program& program, int slot) { return ReadFavoriteText(program, slot, L"name"); }

int FirstFreeSlot(Program& program) {
    for (int n = 0; n < kFavoriteSlots; ++n) {
        const auto name = QueryRegTextIfReadable(program.os.registry, program.os.codePage, platform::kHKeyLocalMachine,
                                                 kProgramKey, FavoriteValueName(n, L"name"));
        if (!name) return kSlotsUnreadable;
        if (name->empty()) return n;
    }
    return kNoFreeSlot;
}

FavoriteValues FavoriteFromPlan(const std::wstring& name, const LaunchPlan& plan) {
    return FavoriteValues{name, plan.UseCommandLine ? plan.CommandLine : plan.Folder, plan.WindowStateCode,
                          plan.UseCommandLine ? L"False" : L"True", plan.Verb};
}

bool WriteFavoriteSlot(Program& program, int slot, const FavoriteValues& values) {
    const std::pair<const wchar_t*, const std::wstring*> writes[] = {
        {L"name", &values.name}, {L"path", &values.path}, {L"dat", &values.dat},
        {L"new", &values.isNew}, {L"state", &values.state},
    };
    for (const auto& [suffix, text] : writes) {
        if (!StoreFavoriteText(program, slot, suffix, *text)) {
            // No half-written favourite: a slot whose name is empty is free.
            StoreFavoriteText(program, slot, L"name", L"");
            return false;
        }
    }
    return true;
}

bool ClearFavoriteSlot(Program& program, int slot) {
    // The name goes first: once it is empty the slot is free. When even that
    // fails, the favourite stays whole.
    for (const wchar_t* suffix : {L"name", L"path", L"dat", L"new", L"state"})
        if (!StoreFavoriteText(program, slot, suffix, L"")) return false;
    return true;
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
