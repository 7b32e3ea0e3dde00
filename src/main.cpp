// Pathkite: starts Windows Explorer the way its user wants it, from the
// notification area.

#include <windows.h>

#include <commctrl.h>

#include "app/form1.h"
#include "app/program.h"
#include "platform/win32/win32.h"

namespace {

// DLLs that load from here on come from the system folder only, never from
// the current or the program's folder.
void LoadDllsFromTheSystemOnly() {
    using SetDefault = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto setDefault = reinterpret_cast<SetDefault>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    LoadDllsFromTheSystemOnly();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    using namespace pk;
    win32::Win32CodePage codePage;
    win32::Win32System system;
    win32::Win32Instance single;
    win32::Win32Processes processes;
    win32::Win32Shell shell;
    win32::Win32Tray tray;
    win32::Win32Lifetime lifetime;
    win32::Win32Registry registry;
    win32::Win32Files files;
    win32::Win32Ui ui(instance);
    platform::Platform os{ui, codePage, system, single, processes, shell, tray, lifetime, registry, files};

    Program program(os);
    Form1 form1(program);
    form1.Show();
    if (!form1.IsLoaded()) return 0;
    return ui.Run();
}
