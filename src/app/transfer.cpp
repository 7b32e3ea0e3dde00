#include "app/transfer.h"

#include "app/commands.h"
#include "dialogs/storage_messages.h"
#include "platform/ui/warning.h"
#include "request/hand_off.h"
#include "storage/favorites_transfer.h"

namespace pk {

namespace {

int Told(platform::Platform& os, const std::wstring& text) {
    ui::Warn(os.ui, text);
    return kExitNotDone;
}

}  // namespace

int RunExport(platform::Platform& os, const Request& request) {
    if (const auto failure = ExportFavorites(os.registry, os.system, os.files, request.text))
        return Told(os, ExportFailureText(os.system, request.text, *failure));
    return kExitDone;
}

int RunImport(platform::Platform& os, const Request& request) {
    const FavoritesFileRead file = LoadFavoritesFile(os.files, os.codePage, request.text);
    if (!file.texts) return Told(os, ImportRefusedText(os.system, request.text, file.failure));
    const auto failure = WriteFavoriteTexts(os.registry, *file.texts);
    // A running copy shows what the slots hold now, all or part.
    bool busy = false;
    if (platform::PreviousInstanceRunning(os.instance) &&
        !SendToRunningCopy(os.copies, os.clock, Syntaxes(), {RequestKind::Reload, {}}, &busy))
        ui::Warn(os.ui, std::wstring(L"The favorites were imported, but the running Pathkite ") +
                            (busy ? L"was busy with too many requests" : L"did not answer") +
                            L" within 10 seconds: its menu shows them after Edit Favorites' Exit, or its next start.");
    if (failure) return Told(os, ImportFailureText(os.registry, os.system, request.text, *failure));
    return kExitDone;
}

}  // namespace pk
