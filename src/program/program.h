#pragma once
// The program-wide state, passed by reference to the windows.

#include <optional>
#include <string>

#include "platform/platform.h"

namespace pk {

struct Program {
    explicit Program(platform::Platform& os) : os(os) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // The window's thread leaves the shell's apartment, once the windows are
    // gone, where the program ends normally.
    ~Program() {
        if (inShellApartment_) os.shell.CoUninitialize();
    }
    platform::Platform& os;

    // Every request to the shell comes after this, on the window's thread:
    // the first time, that thread joins a single-threaded COM apartment
    // (OLE 1.0's DDE off), as ShellExecute's documentation asks, and stays
    // in it. Only then, so that a start that asks the shell nothing loads
    // no COM. A thread that cannot join (already in another kind of
    // apartment) asks the shell all the same, as it is.
    void JoinShellApartment() {
        if (askedShellApartment_) return;
        askedShellApartment_ = true;
        inShellApartment_ =
            os.shell.CoInitializeEx(platform::kCoinitApartmentThreaded | platform::kCoinitDisableOle1Dde) >= 0;
    }

    // The Windows directory as the system reports it: the head of every
    // command line.
    std::wstring WinDir;
    // The defaults file while it is open: the one file the program opens at a
    // time, closed by the end of the start-up whatever step failed.
    std::optional<platform::FileHandle> defaultsFile;
    // The tray icon's record: it outlives the options window, and every load
    // of the window fills it anew.
    platform::NotifyIconData trayIconData;

private:
    bool askedShellApartment_ = false;
    bool inShellApartment_ = false;
};

}  // namespace pk
