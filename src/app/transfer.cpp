#include "app/transfer.h"

#include "app/commands.h"
#include "platform/ui/warning.h"
#include "request/hand_off.h"
#include "storage/favorites_transfer.h"

namespace pk {

namespace {

int Told(platform::Platform& os, const std::optional<std::wstring>& failure) {
    if (!failure) return kExitDone;
    ui::Warn(os.ui, *failure);
    return kExitNotDone;
}

}  // namespace

int RunExport(platform::Platform& os, const Request& request) {
    return Told(os, ExportFavorites(os.registry, os.system, os.files, request.text));
}

int RunImport(platform::Platform& os, const Request& request) {
    const FavoritesFileRead file = LoadFavoritesFile(os.files, os.codePage, request.text);
    if (!file.texts) return Told(os, file.problem);
    const auto failure = WriteFavoriteTexts(os.registry, os.system, *file.texts, request.text);
    // A running copy shows what the slots hold now, all or part.
    if (os.instance.PreviousInstanceRunning() && !SendToRunningCopy(os.copies, os.clock, Syntaxes(), {RequestKind::Reload, {}}))
        ui::Warn(os.ui,
                 L"The favorites were imported, but the running Pathkite did not answer within 10 "
                 L"seconds: its menu shows them after Edit Favorites' Exit, or its next start.");
    return Told(os, failure);
}

}  // namespace pk
