// Pathkite: starts Windows Explorer the way its user wants it, from the
// notification area.

#include <windows.h>

#include "app/form1.h"
#include "app/program.h"
#include "platform/win32/win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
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
