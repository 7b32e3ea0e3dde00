// The system's own dialogs that the toolkit opens besides the name prompt:
// a Yes or No question, and the common file dialog.

#include "platform/win32/win32.h"

#include <commdlg.h>

namespace pk::win32 {

namespace {

HWND OwnerOf(ui::Window* owner) { return owner && owner->IsLoaded() ? ToHwnd(owner->hWnd()) : nullptr; }

// The longest path the file dialog hands back: a long path in full.
constexpr DWORD kPathUnits = 32768;

}  // namespace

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
    dialog.lpstrDefExt = request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
    // The process's current folder stays as it was: the program's relative
    // paths do not move with the user's choice.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                   (request.save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen) return {std::nullopt, static_cast<std::uint32_t>(CommDlgExtendedError())};
    file.resize(wcslen(file.c_str()));
    return {file, 0};
}

}  // namespace pk::win32
