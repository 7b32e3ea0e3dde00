#pragma once
// The headless backend: every service in memory, deterministic, recording
// what the program did, with fault injection. The host tests run the
// program's windows on it. Each service has a header of its own; this one
// brings them all, with the whole machine made of them.

#include "platform/headless/copies.h"
#include "platform/headless/disk.h"
#include "platform/headless/faults.h"
#include "platform/headless/hotkeys.h"
#include "platform/headless/registry.h"
#include "platform/headless/shell.h"
#include "platform/headless/system.h"
#include "platform/headless/theme.h"
#include "platform/headless/toolkit.h"
#include "platform/headless/workers.h"
#include "platform/native_view.h"
#include "platform/platform.h"

namespace pk::headless {

// A whole headless machine: a Windows directory C:\WINDOWS on drive c:.
class HeadlessPlatform {
public:
    HeadlessPlatform();
    // From here on the machine refuses what Windows refuses a standard user
    // (or an administrator without elevation): every write under
    // HKEY_LOCAL_MACHINE, in the program's folder, in Program Files and in
    // the Windows directory, with "access denied".
    void ActAsStandardUser();
    // From here on the program runs as a 32-bit process on a 64-bit Windows
    // (WOW64): IsWow64Process says so, and the disk redirects the Windows
    // directory's System32 to its SysWOW64 (HeadlessDisk::RedirectAsWow64).
    // The disk made before and after is the real one, a 64-bit process's.
    void RunUnderWow64();
    Faults faults;
    HeadlessCodePage codePage;
    HeadlessSystem system{faults};
    HeadlessInstance instance;
    HeadlessProcesses processes{faults};
    HeadlessShell shell{faults};
    HeadlessTray tray{faults};
    HeadlessLifetime lifetime;
    HeadlessRegistry registry{faults, codePage};
    HeadlessDisk disk{faults};
    HeadlessUi ui;
    HeadlessHotkeys hotkeys{faults};
    HeadlessClock clock;
    HeadlessCopies copies{clock};
    HeadlessTheme theme;
    HeadlessWorkers workers{disk};
    HeadlessClipboard clipboard{faults};
    // The file-system calls as the program makes them: on the 64-bit view.
    platform::NativeView native{system, disk, disk};
    platform::Platform os{ui, codePage, system, instance, processes, shell, tray, lifetime, registry, disk, native,
                          native, hotkeys, copies, theme, workers, clock, clipboard};
};

}  // namespace pk::headless
