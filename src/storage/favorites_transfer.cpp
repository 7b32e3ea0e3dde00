#include "storage/favorites_transfer.h"

#include "storage/registry_text.h"

namespace pk {

std::optional<Failure> ExportFavorites(platform::Registry& registry, platform::SystemInfo& system,
                                       platform::Files& files, const std::wstring& path) {
    FavoriteTexts texts;
    for (int i = 0; i < kFavoriteValueCount; ++i) {
        const int slot = i / kValuesPerSlot;
        const RegTextRead read = ReadFavoriteValue(registry, slot, kFavoriteSuffixes[i % kValuesPerSlot]);
        if (read.outcome == RegTextRead::Refused) {
            Failure failure{Failure::What::ReadValue, FavoriteValueNameAt(i), slot};
            failure.code = static_cast<std::uint32_t>(read.error);
            return failure;
        }
        texts[i] = ShownFavoriteText(system, read);
    }
    int bad = 0;
    Failure::What unwritable = Failure::What::LineBreak;
    const auto bytes = FormatFavoritesFile(texts, &bad, &unwritable);
    if (!bytes) return Failure{unwritable, FavoriteValueNameAt(bad), bad / kValuesPerSlot};
    const auto fileFailure = [&path](Failure::What what, const platform::SystemError& error) {
        Failure failure{what, path};
        failure.code = error.code;
        failure.reason = error.reason;
        return failure;
    };
    platform::SystemError error;
    platform::FileHandle file = 0;
    if (!files.CreateFileW(path, platform::FileMode::Write, file, error))
        return fileFailure(Failure::What::OpenFile, error);
    const bool written = files.WriteFile(file, *bytes, error) && files.FlushFileBuffers(file, error);
    files.CloseHandle(file);
    if (!written) {
        // No half of a file stays to be imported later.
        files.DeleteFileW(path);
        return fileFailure(Failure::What::WriteFile, error);
    }
    return std::nullopt;
}

FavoritesFileRead LoadFavoritesFile(platform::Files& files, const platform::CodePage& codePage,
                                    const std::wstring& path) {
    const auto fileFailure = [&path](Failure::What what, const platform::SystemError& error) {
        Failure failure{what, path};
        failure.code = error.code;
        failure.reason = error.reason;
        return FavoritesFileRead{std::nullopt, failure};
    };
    platform::SystemError error;
    platform::FileHandle file = 0;
    if (!files.CreateFileW(path, platform::FileMode::Read, file, error))
        return fileFailure(Failure::What::OpenFile, error);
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
    if (!read) return fileFailure(Failure::What::ReadFile, error);
    return ReadFavoritesFile(bytes, codePage);
}

std::optional<ImportFailure> WriteFavoriteTexts(platform::Registry& registry, const FavoriteTexts& texts) {
    for (int slot = 0; slot < kFavoriteSlots; ++slot) {
        const auto text = [&](int value) -> const std::wstring& { return texts[slot * kValuesPerSlot + value]; };
        // Free while it is written: a slot whose name is empty is free.
        if (auto refused = StoreFavoriteText(registry, slot, L"name", L""))
            return ImportFailure{std::move(*refused), false};
        for (int value = 1; value < kValuesPerSlot; ++value)
            if (auto refused = StoreFavoriteText(registry, slot, kFavoriteSuffixes[value], text(value)))
                return ImportFailure{std::move(*refused), true};
        if (auto refused = StoreFavoriteText(registry, slot, L"name", text(0)))
            return ImportFailure{std::move(*refused), true};
    }
    return std::nullopt;
}

}  // namespace pk
