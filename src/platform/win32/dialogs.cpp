// The system's own dialogs that the toolkit opens besides the name prompt
// (name_prompt.cpp): a message box, a Yes or No question, and the common
// file dialog, each over the owner and with the flags that the toolkit's
// DialogOwnerFor chose. comdlg32.dll is loaded when the file dialog is first
// asked for, not at every start: most starts never open it, and a DLL
// imported at the link would be loaded (with what it loads) before the
// window shows.

#include "platform/win32/win32.h"

#include <commctrl.h>
#include <commdlg.h>

namespace pk::win32 {

static_assert(ui::kSetForeground == MB_SETFOREGROUND && ui::kTaskModal == MB_TASKMODAL,
              "the toolkit's message box flags are the system's");

namespace {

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

// The file dialog has no style that brings it to the front, as a message
// box's MB_SETFOREGROUND and a dialog's DS_SETFOREGROUND do; so it is done
// as they do it: a hook on the thread catches the dialog's window as the
// system makes it (the first top-level dialog window made while the call
// runs), and once that window is shown it is put in the foreground. A hook
// procedure of the dialog's own (OFN_ENABLEHOOK) would reach it too, but
// turns the dialog into the old style.
HHOOK fileDialogHook = nullptr;

LRESULT CALLBACK ForegroundOnceShown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR) {
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    const bool shown =
        message == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW);
    if (shown || message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &ForegroundOnceShown, id);
    if (shown) SetForegroundWindow(hwnd);
    return result;
}

LRESULT CALLBACK CatchTheFileDialog(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = fileDialogHook;
    if (code == HCBT_CREATEWND) {
        const HWND hwnd = reinterpret_cast<HWND>(wParam);
        const CREATESTRUCTW* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs;
        wchar_t name[8]{};
        if (!(create->style & WS_CHILD) && GetClassNameW(hwnd, name, 8) == 6 && wcscmp(name, L"#32770") == 0) {
            SetWindowSubclass(hwnd, &ForegroundOnceShown, 1, 0);
            UnhookWindowsHookEx(hook);
            fileDialogHook = nullptr;
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void Win32Ui::ShowMessageBox(const ui::DialogOwner& owner, const std::wstring& text, const std::wstring& caption,
                             unsigned style) {
    MessageBoxW(ToHwnd(owner.window), text.c_str(), caption.c_str(), style | owner.flags);
}

bool Win32Ui::ShowQuestion(const ui::DialogOwner& owner, const std::wstring& text, const std::wstring& caption) {
    return MessageBoxW(ToHwnd(owner.window), text.c_str(), caption.c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | owner.flags) == IDYES;
}

ui::FileDialogResult Win32Ui::ShowFileDialog(const ui::DialogOwner& owner, const ui::FileDialogRequest& request) {
    // The filter: pairs of a name and a pattern, each ended by a NUL, and a
    // NUL after the last pair.
    std::wstring filter = request.filterName + L'\0' + request.pattern + L'\0' + L'\0';
    std::wstring file = request.fileName.substr(0, kPathUnits - 1);
    file.resize(kPathUnits, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ToHwnd(owner.window);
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
    if (owner.flags & ui::kSetForeground)
        fileDialogHook = SetWindowsHookExW(WH_CBT, &CatchTheFileDialog, nullptr, GetCurrentThreadId());
    const BOOL chosen = call(&dialog);
    // Caught or not, the hook is gone.
    if (fileDialogHook) UnhookWindowsHookEx(fileDialogHook);
    fileDialogHook = nullptr;
    if (!chosen) return {std::nullopt, static_cast<std::uint32_t>(dialogs.extendedError())};
    file.resize(wcslen(file.c_str()));
    return {file, 0};
}

}  // namespace pk::win32
