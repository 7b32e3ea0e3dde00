#pragma once
// The program's one notification-area icon: its record, its life, and what
// its notifications ask for.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/services.h"
#include "platform/ui/toolkit.h"

namespace pk {

// The shell's numbers, as the tray speaks them (platform/services.h).
using platform::kNifIcon, platform::kNifInfo, platform::kNifMessage, platform::kNifShowTip, platform::kNifTip;
using platform::kNiifInfo, platform::kNiifRespectQuietTime, platform::kNotifyIconVersion4;
using platform::kNimAdd, platform::kNimDelete, platform::kNimModify, platform::kNimSetVersion;
using platform::kNinBalloonShow, platform::kNinKeySelect, platform::kNinSelect, platform::kWmContextMenu,
    platform::kWmLButtonUp, platform::kWmMouseMove, platform::kWmRButtonUp;
constexpr std::uint32_t kTrayIconId = 1;

// Fills the record for a window: id 1, the toolkit's tray notification
// message as its callback message, the window's icon, and the tip
// "Pathkite", shown by the shell as its standard tip (NIF_SHOWTIP).
void FillTrayIconData(platform::NotifyIconData& data, platform::Handle window, platform::Handle icon);

// What a notification asks of the program. In notification version 4 a
// click comes twice, as its button release and as NIN_SELECT (a right click
// as its release and as WM_CONTEXTMENU): the second of each counts, and
// Enter or Space on the icon (NIN_KEYSELECT) launches too, the menu key and
// Shift+F10 (WM_CONTEXTMENU) open the menu. A shell that keeps the old way
// sends the button releases alone. Presses, double clicks and moves ask
// for nothing.
enum class TrayAction { None, Launch, Menu };
TrayAction TrayActionOf(std::uint32_t event, bool version4);

// The icon's life in the notification area, for one window: put in when the
// window loads, asked for again every two seconds for two minutes while the
// shell refuses it (at sign-in the notification area may not be up yet, or
// too busy to answer), put in again when the taskbar is made anew, and taken
// out when the window unloads. Each time it is put in, it asks for the
// notifications of version 4. The retries run on the window's timer
// `timerId`, whose ticks the window hands to Tick.
class TrayIcon {
public:
    TrayIcon(platform::Tray& tray, platform::NotifyIconData& record, ui::Window& window, unsigned timerId);

    // Fills the record for the window and its icon, then keeps the icon.
    void Add();
    // Puts the icon in, or, when the shell refuses it, starts asking again
    // and raises OnMissing.
    void Keep();
    // A tick of the window's timer.
    void Tick(unsigned timerId);
    // Takes the icon out, and stops asking for it.
    void Remove();
    // The window's tray icon was made anew: the record takes it, and the
    // notification area, while it holds the icon, shows it (NIM_MODIFY).
    void ChangeIcon();
    // Whether the notification area holds the icon.
    bool Shown() const { return shown_; }
    // Whether the shell took notification version 4.
    bool Version4() const { return version4_; }
    // What a notification's event, at its message's time, asks for. In
    // version 4 Windows sends NIN_KEYSELECT twice for one Enter, and a
    // double-click can bring a second NIN_SELECT: a launch within the
    // double-click time of the last one taken is the same press, and asks
    // for nothing; a later one is a launch of its own.
    TrayAction ActionOf(std::uint32_t event, std::uint32_t time);
    // A balloon from the icon, shown unless the user is in quiet time; true
    // when the shell took it.
    bool ShowBalloon(const std::wstring& title, const std::wstring& text);

    // The icon came (at once or on a later ask).
    std::function<void()> OnShown;
    // The shell refused the icon when it was to be put in; it is asked for again.
    std::function<void()> OnMissing;

private:
    // Adds the icon, or finds that the shell has it already; true when it is there.
    bool Show();
    // One ask; once the icon is there, no more asking.
    bool Try();
    bool Notify(std::uint32_t message, const platform::NotifyIconData& data);

    platform::Tray& tray_;
    platform::NotifyIconData& record_;
    ui::Window& window_;
    unsigned timerId_;
    bool shown_ = false;
    bool version4_ = false;
    int retries_ = 0;
    // The time of the last launch taken, in version 4.
    std::optional<std::uint32_t> lastLaunch_;
};

}  // namespace pk
