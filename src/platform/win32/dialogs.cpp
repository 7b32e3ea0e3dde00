// The system's own dialogs that the toolkit opens besides the name prompt
// (name_prompt.cpp): a message box, a Yes or No question, and the common
// file dialog. comdlg32.dll is loaded when the file dialog is first asked
// for, not at every start: most starts never open it, and a DLL imported at
// the link would be loaded (with what it loads) before the window shows.

#include "platform/win32/win32.h"

#include <commdlg.h>

namespace pk::win32 {

namespace {

HWND OwnerOf(ui::Window* owner) { return owner && owner->IsLoaded() ? ToHwnd(owner->hWnd()) : nullptr; }

// The longest path the file dialog hands back: a long path in full.
constexpr DWORD kPathUnits = 32768;

using FileDialogCall = BOOL(WINAPI*)(OPENFILENAMEW*);
using ExtendedErrorCall = DWORD(WINAPI*)();

struct CommonDialogs {
    FileDialogCall save = nullptr, open = nullptr;
    ExtendedErrorCall extendedError = nullptr;
};

// Looked up once; from the system folder only, as every DLL the program loads.
const CommonDialogs& Dialogs() {
    static const CommonDialogs dialogs = [] {
        CommonDialogs found;
        if (HMODULE module = LoadLibraryW(L"comdlg32.dll")) {
            const auto find = [module](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); };
            found.save = reinterpret_cast<FileDialogCall>(find("GetSaveFileNameW"));
            found.open = reinterpret_cast<FileDialogCall>(find("GetOpenFileNameW"));
            found.extendedError = reinterpret_cast<ExtendedErrorCall>(find("CommDlgExtendedError"));
        }
        return found;
    }();
    return dialogs;
}

}  // namespace

void Win32Ui::MessageBox(ui::Window* owner, const std::wstring& text, const std::wstring& caption, unsigned style) {
    MessageBoxW(OwnerOf(owner), text.c_str(), caption.c_str(), style);
}

bool Win32Ui::AskYesNo(ui::Window* owner, const std::wstring& text, const std::wstring& caption) {
    return MessageBoxW(OwnerOf(owner), text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

ui::FileDialogResult Win32Ui::ChooseFile(ui::Window* owner, const ui::FileDialogRequest& request) {
    // The filter: pairs of a name and a pattern, each ended by a NUL, and a
    // NUL after the last pair.
    std::wstring filter = request.filterName + L'\0' + request.pattern + L'\0' + L'\0';
    std::wstring file = request.fileName.substr(0, kPathUnits - 1);
    file.resize(kPathUnits, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    // A hidden owner is no owner: the dialog would then not show.
    dialog.hwndOwner = owner && owner->IsVisible() ? OwnerOf(owner) : nullptr;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = kPathUnits;
    dialog.lpstrTitle = request.title.c_str();
    // The name offered carries no folder, so the dialog opens in this one;
    // from Windows 7 on, a folder that is the one this program passed the
    // first time it ever opened the dialog gives the folder last chosen
    // in it instead.
    dialog.lpstrInitialDir = request.initialFolder.empty() ? nullptr : request.initialFolder.c_str();
    dialog.lpstrDefExt = request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
    // The process's current folder stays as it was: the program's relative
    // paths do not move with the user's choice.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                   (request.save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const CommonDialogs& dialogs = Dialogs();
    const FileDialogCall call = request.save ? dialogs.save : dialogs.open;
    // Without the DLL, its error is the loader's (a system error number).
    if (!call || !dialogs.extendedError) {
        const DWORD error = GetLastError();
        return {std::nullopt, static_cast<std::uint32_t>(error ? error : ERROR_PROC_NOT_FOUND)};
    }
    if (!call(&dialog)) return {std::nullopt, static_cast<std::uint32_t>(dialogs.extendedError())};
    file.resize(wcslen(file.c_str()));
    return {file, 0};
}

}  // namespace pk::win32
