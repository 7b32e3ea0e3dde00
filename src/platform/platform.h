#pragma once
// Everything the program reaches of Windows, handed to it as one set.

#include "platform/services.h"
#include "platform/ui/toolkit.h"

namespace pk::platform {

struct Platform {
    ui::Backend& ui;
    CodePage& codePage;
    SystemInfo& system;
    Instance& instance;
    Processes& processes;
    Shell& shell;
    Tray& tray;
    Lifetime& lifetime;
    Registry& registry;
    Files& files;
    FolderProbe& folders;
    // What the drive list and the folder list show.
    FileSystem& fileSystem;
    // The program's global hotkey.
    Hotkeys& hotkeys;
    // The command line and the requests between two copies of the program.
    Copies& copies;
    // The light and dark themes.
    Theme& theme;
    // Questions to the disk, asked off the window's thread.
    Workers& workers;
    // The tick count, and sleeping.
    Clock& clock;
    // What the user copied: a folder's path, or the folder itself.
    Clipboard& clipboard;
};

}  // namespace pk::platform
