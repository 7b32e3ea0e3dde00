#include "storage/favorites_transfer.h"

#include "request/hand_off.h"
#include "storage/registry_text.h"
#include "text/number_text.h"

namespace pk {

namespace {

const wchar_t kCaption[] = L"Pathkite";

// A value as the user sees it in the menu, as the favourites' own read takes
// it: the user's value, else the machine's, a REG_EXPAND_SZ expanded; none
// when the registry refused a read.
std::optional<std::wstring> ReadShownValue(platform::Registry& registry, platform::SystemInfo& system, int index) {
    const RegTextRead read =
        ReadFavoriteValue(registry, index / kValuesPerSlot, kFavoriteSuffixes[index % kValuesPerSlot]);
    if (read.outcome == RegTextRead::Refused) return std::nullopt;
    return ShownFavoriteText(system, read);
}

std::wstring SlotNumber(int slot) { return WholeNumberText(slot + 1); }

}  // namespace

std::optional<std::wstring> ExportFavorites(platform::Registry& registry, platform::SystemInfo& system,
                                            platform::Files& files, const std::wstring& path) {
    const std::wstring failed = L"The favorites could not be exported to " + path + L".\n\n";
    FavoriteTexts texts;
    for (int i = 0; i < kFavoriteValueCount; ++i) {
        auto text = ReadShownValue(registry, system, i);
        if (!text)
            return failed + L"The registry refused to read the value \"" + FavoriteValueNameAt(i) +
                   L"\" of favorite " + SlotNumber(i / kValuesPerSlot) + L".";
        texts[i] = std::move(*text);
    }
    int bad = 0;
    const auto bytes = FormatFavoritesFile(texts, &bad);
    if (!bytes)
        return failed + L"The value \"" + FavoriteValueNameAt(bad) + L"\" of favorite " +
               SlotNumber(bad / kValuesPerSlot) + L" holds a line break, which a registry file cannot hold as text.";
    platform::SystemError error;
    platform::FileHandle file = 0;
    if (!files.CreateFileW(path, platform::FileMode::Write, file, error)) return failed + error.reason;
    const bool written = files.WriteFile(file, *bytes, error) && files.FlushFileBuffers(file, error);
    files.CloseHandle(file);
    if (!written) {
        // No half of a file stays to be imported later.
        files.DeleteFileW(path);
        return failed + error.reason;
    }
    return std::nullopt;
}

FavoritesFileRead LoadFavoritesFile(platform::Files& files, const platform::CodePage& codePage,
                                    const std::wstring& path) {
    const std::wstring refused = L"The favorites were not imported from " + path + L".\n\n";
    platform::SystemError error;
    platform::FileHandle file = 0;
    if (!files.CreateFileW(path, platform::FileMode::Read, file, error)) return {std::nullopt, refused + error.reason};
    // Read whole, in blocks, up to one byte more than the largest file taken.
    std::string bytes;
    bool read = true;
    while (bytes.size() <= kMaxFavoritesFileBytes) {
        std::string block;
        if (!files.ReadFile(file, block, 65536, error)) {
            read = false;
            break;
        }
        if (block.empty()) break;
        bytes += block;
    }
    files.CloseHandle(file);
    if (!read) return {std::nullopt, refused + error.reason};
    FavoritesFileRead result = ReadFavoritesFile(bytes, codePage);
    if (!result.texts) result.problem = refused + result.problem + L"\n\nNo favorite was changed.";
    return result;
}

std::optional<std::wstring> WriteFavoriteTexts(platform::Registry& registry, platform::SystemInfo& system,
                                               const FavoriteTexts& texts, const std::wstring& path) {
    for (int i = 0; i < kFavoriteValueCount; ++i) {
        const int slot = i / kValuesPerSlot, value = i % kValuesPerSlot;
        const long error = StoreFavoriteText(registry, slot, kFavoriteSuffixes[value], texts[i]);
        if (error == 0) continue;
        // No half-written favourite: a slot whose name is empty is free.
        long cleanUpError = 0;
        if (value > 0) cleanUpError = StoreFavoriteText(registry, slot, L"name", L"");
        std::wstring text = L"The favorites from " + path +
                            L" were imported only in part: the registry refused to write the value \"" +
                            FavoriteValueNameAt(i) + L"\" of favorite " + SlotNumber(slot) + L".\n\n" +
                            system.FormatMessageW(static_cast<std::uint32_t>(error)) +
                            L"\n\nThe ten favorites are now:\n";
        for (int n = 0; n < kFavoriteSlots; ++n) {
            const std::wstring name = ReadFavoriteName(registry, n);
            text += L"\n" + SlotNumber(n) + L". " + (name.empty() ? L"(free)" : L"\"" + name + L"\"") + L" - ";
            if (n < slot) text += L"from the file";
            else if (n > slot || value == 0) text += L"as it was";
            else if (cleanUpError == 0) text += L"free: its import stopped part-way";
            else text += L"half imported, as its name could not be cleared (" +
                         system.FormatMessageW(static_cast<std::uint32_t>(cleanUpError)) +
                         L"): delete it in Edit Favorites";
        }
        return text;
    }
    return std::nullopt;
}

std::wstring ImportQuestion(const std::wstring& path) {
    return L"The ten favorites will be replaced by those in " + path +
           L".\n\nEvery favorite you have now is written over, free places included. Replace them?";
}

int RunTransferRequest(platform::Platform& os, const Request& request) {
    std::optional<std::wstring> failure;
    if (request.kind == RequestKind::Export) {
        failure = ExportFavorites(os.registry, os.system, os.files, request.text);
    } else {
        const FavoritesFileRead file = LoadFavoritesFile(os.files, os.codePage, request.text);
        if (!file.texts) {
            failure = file.problem;
        } else {
            failure = WriteFavoriteTexts(os.registry, os.system, *file.texts, request.text);
            // A running copy shows what the slots hold now, all or part.
            if (os.instance.PreviousInstanceRunning() && !SendToRunningCopy(os.copies, os.clock, {RequestKind::Reload, {}}))
                os.ui.MessageBox(nullptr,
                                 L"The favorites were imported, but the running Pathkite did not answer within 10 "
                                 L"seconds: its menu shows them after Edit Favorites' Exit, or its next start.",
                                 kCaption, ui::kIconExclamation);
        }
    }
    if (!failure) return kExitDone;
    os.ui.MessageBox(nullptr, *failure, kCaption, ui::kIconExclamation);
    return kExitNotDone;
}

}  // namespace pk
