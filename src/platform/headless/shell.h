#pragma once
// The headless processes and shell: the programs started, the shell's
// verbs asked for and the tray icon's calls, each recorded.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/faults.h"
#include "platform/services.h"
#include "platform/ui/toolkit.h"

namespace pk::headless {

class HeadlessProcesses : public platform::Processes {
public:
    explicit HeadlessProcesses(Faults& faults) : faults_(faults) {}
    bool CreateProcessW(const std::wstring& applicationName, const std::wstring& commandLine,
                        int showWindow, platform::SystemError& error) override;
    struct Started {
        std::wstring applicationName;
        std::wstring commandLine;
        int showWindow;
    };
    std::vector<Started> started;

private:
    Faults& faults_;
};

class HeadlessShell : public platform::Shell {
public:
    explicit HeadlessShell(Faults& faults) : faults_(faults) {}
    std::intptr_t ShellExecuteW(platform::Handle owner, const std::wstring& operation,
                                const std::wstring& file, const std::optional<std::wstring>& parameters,
                                const std::optional<std::wstring>& directory, int showCommand) override;
    std::int32_t CoInitializeEx(std::uint32_t flags) override;
    void CoUninitialize() override;
    struct Request {
        platform::Handle owner;
        std::wstring operation;
        std::wstring file;
        std::optional<std::wstring> parameters;
        std::optional<std::wstring> directory;
        int showCommand;
        // The flags of the COM apartment the asking thread was in; none
        // outside any.
        std::optional<std::uint32_t> apartment;
    };
    std::vector<Request> requests;

    // Each thread's COM apartment, as COM keeps it: the flags of the join
    // that made it and the joins not yet left (a join with the other
    // concurrency model is refused, RPC_E_CHANGED_MODE); and the leaves of
    // a thread that was in none.
    struct Apartment {
        std::uint32_t flags = 0;
        unsigned joins = 0;
    };
    std::map<std::thread::id, Apartment> apartments;
    unsigned strayLeaves = 0;

    // The top-level windows, from the front; the shell's list of Explorer
    // windows, in the list's own order (which is not the Z order); and what
    // the list answers: 0, or a refusal (Wine 8's E_NOTIMPL). A thread in
    // no apartment gets CO_E_NOTINITIALIZED, as from CoCreateInstance.
    std::int32_t ShellWindows(std::vector<platform::ShellFolderWindow>& windows) override;
    platform::Handle GetTopWindow() override;
    platform::Handle GetWindowHwndNext(platform::Handle window) override;
    std::vector<platform::Handle> zOrder;
    std::vector<platform::ShellFolderWindow> shellWindows;
    std::int32_t shellWindowsAnswer = 0;

private:
    Faults& faults_;
};

// The clipboard: what another program put there, in the two formats the
// program reads (none: not on the clipboard). OpenClipboard can be made
// to fail, as while another program holds the clipboard open.
class HeadlessClipboard : public platform::Clipboard {
public:
    explicit HeadlessClipboard(Faults& faults) : faults_(faults) {}
    bool GetClipboardText(platform::Handle owner, std::optional<std::wstring>& text,
                          platform::SystemError& error) override;
    bool GetClipboardFiles(platform::Handle owner, std::optional<std::vector<std::wstring>>& files,
                           platform::SystemError& error) override;
    std::optional<std::wstring> text;
    std::optional<std::vector<std::wstring>> files;

private:
    bool Open(platform::SystemError& error);
    Faults& faults_;
};

class HeadlessTray : public platform::Tray {
public:
    explicit HeadlessTray(Faults& faults) : faults_(faults) {}
    bool Shell_NotifyIconW(std::uint32_t message, const platform::NotifyIconData& data) override;
    bool SetForegroundWindow(platform::Handle window) override;
    unsigned GetDoubleClickTime() override { return doubleClickTime; }
    struct Call {
        std::uint32_t message;
        platform::NotifyIconData data;
    };
    unsigned doubleClickTime = 500;  // Windows' default
    // The time of the shell's messages: each click or key below comes this
    // much later than the one before.
    std::uint32_t now = 100000;
    static constexpr std::uint32_t kBetweenPresses = 5000;
    std::vector<Call> calls;
    std::vector<platform::Handle> foreground;
    // Whether the shell takes notification version 4 (Windows Vista and
    // later do), and the version the icon has now.
    bool takesVersion4 = true;
    std::uint32_t version = 0;

    // What the shell sends the icon's window, as its version has it, for a
    // click on the icon (the left or right button) at a point of the
    // screen; for Enter or Space on the icon; for the menu key or Shift+F10
    // on it, which name the icon's middle. Enter brings NIN_KEYSELECT twice,
    // 15 ms apart, as Windows sends it.
    void Click(ui::Window& window, bool right, ui::ScreenPoint at = {12, 12});
    void PressEnter(ui::Window& window);
    void PressMenuKey(ui::Window& window, ui::ScreenPoint iconMiddle = {12, 12});
    // What the shell sends about a balloon it took: that it showed
    // (NIN_BALLOONSHOW), and that it went after its time (NIN_BALLOONTIMEOUT)
    // or at the user's click (NIN_BALLOONUSERCLICK). A balloon that the
    // shell takes in quiet time or with notifications turned off brings
    // nothing at all, or the end without the show.
    void ShowBalloon(ui::Window& window);
    void EndBalloon(ui::Window& window, bool clicked = false);

private:
    Faults& faults_;
};


}  // namespace pk::headless
