// Pathkite: starts Windows Explorer the way its user wants it, from the
// notification area.

#include <windows.h>

#include <commctrl.h>

#include <bits/functexcept.h>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/app.h"
#include "app/commands.h"
#include "platform/native_view.h"
#include "platform/win32/win32.h"
#include "program/program.h"
#include "request/command_line.h"
#include "request/hand_off.h"

// The program throws nothing on purpose, and catches nothing: should the C++
// runtime ever have to throw (out of memory, a length beyond all reason),
// ending at once is all there is to do. So its handler for an exception
// nobody catches, and the helpers its containers call to throw, end the
// process here instead: those of the runtime bring a demangler, the
// exception classes and their strings into the executable, some 80 KiB.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace std {
void __throw_length_error(const char*) { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_bad_alloc() { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_bad_function_call() { std::abort(); }
}  // namespace std

// The runtime's operator new throws std::bad_alloc itself, which would keep
// the exception runtime, its unwinder and the thread library in the
// executable: these replacements (replaceable functions of standard C++)
// take memory from malloc and end the process at once when there is none.
namespace {
void* Allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) std::abort();
    return p;
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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

// The common controls, before the first window of the toolkit is made.
void InitialiseTheControls() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_HOTKEY_CLASS};
    InitCommonControlsEx(&controls);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    LoadDllsFromTheSystemOnly();

    using namespace pk;
    win32::Win32Instance single;
    win32::Win32Copies copies(instance);
    win32::Win32Clock clock;
    // The command line first. A request for the running copy is handed to
    // it before anything of the window is loaded or made (the common
    // controls, the shell, the toolkit, the desktop's process): a copy that
    // answers leaves this process nothing but its end. The toolkit is made
    // only for a message about a hand-off that went wrong.
    const Request request = RequestOfCommandLine(Syntaxes(), copies.GetCommandLineW());
    {
        std::unique_ptr<win32::Win32Ui> teller;
        const auto tell = [&]() -> ui::Backend& {
            InitialiseTheControls();
            teller = std::make_unique<win32::Win32Ui>(instance);
            return *teller;
        };
        if (const std::optional<int> code = HandedToTheRunningCopy(single, copies, clock, tell, request))
            return *code;
    }

    InitialiseTheControls();
    win32::Win32CodePage codePage;
    win32::Win32System system;
    win32::Win32Processes processes;
    win32::Win32Shell shell;
    win32::Win32Tray tray;
    win32::Win32Lifetime lifetime;
    win32::Win32Registry registry;
    win32::Win32Files files;
    win32::Win32FolderProbe folders;
    win32::Win32FileSystem fileSystem;
    // What the 64-bit Explorer sees, also from this 32-bit process.
    platform::NativeView native{system, fileSystem, folders};
    win32::Win32Hotkeys hotkeys;
    win32::Win32Ui ui(instance);
    win32::Win32Theme theme;
    win32::Win32Workers workers(instance);
    win32::Win32Clipboard clipboard;
    platform::Platform os{ui, codePage, system, single, processes, shell, tray, lifetime, registry, files, native,
                         native, hotkeys, copies, theme, workers, clock, clipboard};

    // A request the program does not know is told here and starts nothing;
    // a command of the new process (/?, /export, /import) is done here,
    // needing no copy of the program.
    if (const std::optional<int> code = DoneBeforeTheStart(os, request)) return *code;

    Program program(os);
    App app(program);
    app.Start();
    if (!app.options.IsLoaded()) return 0;
    // With none running, the request is done once the start-up has ended.
    if (request.kind != RequestKind::None) app.DoRequest(request);
    const int code = ui.Run();
    // The last window closed: the process ends when it returns.
    app.LetGo();
    return code;
}
