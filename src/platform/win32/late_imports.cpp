// comctl32.dll and shell32.dll, loaded at the first call of one of their
// functions rather than with the program.
//
// A new process that only hands a request to the running copy (main.cpp)
// calls nothing of either, and their load and initialisation (which under
// Wine 8 was some 40 ms of a start, with what they load in turn) would be
// most of its time. GNU ld cannot delay-load a DLL, and dlltool's
// delay-import libraries come out broken for i686 (the link leaves their
// import address slots zero), so the program links no import library of
// either DLL: this file defines the import address slots the compiler calls
// through (`__imp__Name@bytes`, as a function declared dllimport is called),
// each first holding a stub that loads the DLL, looks the function up, puts
// it into the slot and calls it. From then on a call costs what an imported
// one does.
//
// A function of either DLL called anew gets its line below: without it a
// comctl32 function fails the link (`_imp__Name@bytes`), and a shell32 one,
// whose import library MinGW links by default, imports the DLL again, which
// the late_imports test tells. The DLL is loaded as
// LoadLibraryW loads it: from the system folder (main.cpp allows no other),
// and comctl32 in version 6, which the manifest's activation context, the
// process's default, names. A system DLL or function that is not there ends
// the process, as the loader would have refused to start it.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdlib>

namespace {

FARPROC Resolve(const wchar_t* dll, const char* name) {
    HMODULE module = LoadLibraryW(dll);
    const FARPROC function = module ? GetProcAddress(module, name) : nullptr;
    if (!function) std::abort();
    return function;
}

}  // namespace

// The stub of one function: `bytes` is the size of its arguments, part of
// its name as the compiler calls it (stdcall). The slot is written once per
// thread that finds it unresolved, with the same address each time.
#define PK_LATE_IMPORT(dll, bytes, result, name, parameters, arguments)                                   \
    extern "C" result WINAPI pk_late_##name parameters;                                                  \
    extern "C" {                                                                                          \
    decltype(&pk_late_##name) pk_slot_##name __asm__("__imp__" #name "@" #bytes) = &pk_late_##name;     \
    }                                                                                                     \
    extern "C" result WINAPI pk_late_##name parameters {                                                 \
        const auto function = reinterpret_cast<decltype(&pk_late_##name)>(                               \
            reinterpret_cast<void*>(Resolve(dll, #name)));                                                \
        __atomic_store_n(&pk_slot_##name, function, __ATOMIC_RELEASE);                                    \
        return function arguments;                                                                        \
    }

#define PK_COMCTL32 L"comctl32.dll"
PK_LATE_IMPORT(PK_COMCTL32, 4, BOOL, InitCommonControlsEx, (const INITCOMMONCONTROLSEX* controls), (controls))
PK_LATE_IMPORT(PK_COMCTL32, 16, BOOL, SetWindowSubclass,
               (HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data), (hwnd, proc, id, data))
PK_LATE_IMPORT(PK_COMCTL32, 12, BOOL, RemoveWindowSubclass, (HWND hwnd, SUBCLASSPROC proc, UINT_PTR id),
               (hwnd, proc, id))
PK_LATE_IMPORT(PK_COMCTL32, 16, LRESULT, DefSubclassProc, (HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam),
               (hwnd, message, wParam, lParam))

PK_LATE_IMPORT(PK_COMCTL32, 16, BOOL, GetWindowSubclass,
               (HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* data), (hwnd, proc, id, data))
#define PK_SHELL32 L"shell32.dll"
PK_LATE_IMPORT(PK_SHELL32, 8, BOOL, Shell_NotifyIconW, (DWORD message, PNOTIFYICONDATAW data), (message, data))
PK_LATE_IMPORT(PK_SHELL32, 24, HINSTANCE, ShellExecuteW,
               (HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder, INT show),
               (owner, operation, file, parameters, folder, show))
PK_LATE_IMPORT(PK_SHELL32, 20, HRESULT, SHGetFolderPathW,
               (HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path), (owner, folder, token, flags, path))
PK_LATE_IMPORT(PK_SHELL32, 8, BOOL, SHGetPathFromIDListW, (PCIDLIST_ABSOLUTE list, LPWSTR path), (list, path))
PK_LATE_IMPORT(PK_SHELL32, 8, void, DragAcceptFiles, (HWND hwnd, BOOL accept), (hwnd, accept))
PK_LATE_IMPORT(PK_SHELL32, 4, void, DragFinish, (HDROP drop), (drop))
PK_LATE_IMPORT(PK_SHELL32, 16, UINT, DragQueryFileW, (HDROP drop, UINT index, LPWSTR file, UINT size),
               (drop, index, file, size))
