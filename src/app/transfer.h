#pragma once
// /export FILE and /import FILE, done by the new process itself, with no
// copy of the program needed.

#include "platform/platform.h"
#include "request/command_line.h"

namespace pk {

// Writes the ten favourites to the request's file: kExitDone, or
// kExitNotDone when a message told why not.
int RunExport(platform::Platform& os, const Request& request);

// Replaces the ten favourites with the request's file's, asking nothing:
// the switch is the confirmation. kExitDone, or kExitNotDone when a message
// told why not. With a copy running, that copy is told to show the new
// favourites (its tray menu, and its Edit Favorites list when open).
int RunImport(platform::Platform& os, const Request& request);

}  // namespace pk
