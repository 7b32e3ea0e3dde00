#pragma once
// The program's one notification-area icon, and how its pointer messages
// reach the options window.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/services.h"
#include "platform/ui/toolkit.h"

namespace pk {

constexpr std::uint32_t kNimAdd = 0, kNimModify = 1, kNimDelete = 2;
constexpr std::uint32_t kNifMessage = 1, kNifIcon = 2, kNifTip = 4;
constexpr std::uint32_t kWmMouseMove = 512, kWmLButtonUp = 514, kWmRButtonUp = 517;
constexpr std::size_t kTipLength = 64;

// The first, 88-byte NOTIFYICONDATA, with its tip as 16-bit text inside the
// program.
struct TrayIconData {
    std::uint32_t cbSize = 0;
    platform::Handle hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    platform::Handle hIcon = 0;
    std::wstring szTip;  // 64 characters
};

// Fills the record for the options window: id 1, the toolkit's tray
// notification message as its callback message, the window's icon, and the tip "Pathkite", one NUL, blanks to 64 characters.
void FillTrayIconData(TrayIconData& data, platform::Handle window, platform::Handle icon);

// The 88 bytes a call into the shell gets: the six numbers as 32-bit
// little-endian values, then the tip as 64 ANSI bytes.
std::array<std::uint8_t, 88> ToAnsiRecord(const TrayIconData& data, const platform::CodePage& codePage);

// The pointer message number that a mouse-move event's X stands for: X in
// pixels (scale mode 3) or in twips (scale mode 1, the windows' own unit),
// turned back into the number, an exact half going to the even neighbour.
constexpr int kScaleTwips = 1, kScalePixels = 3;
std::int32_t DecodeTrayPointer(float x, int scaleMode, int twipsPerPixelX);

// The icon's life in the notification area, for one window: put in when the
// window loads, asked for again every two seconds for two minutes while the
// shell refuses it (at sign-in the notification area may not be up yet, or
// too busy to answer), put in again when the taskbar is made anew, and taken
// out when the window unloads. The retries run on the window's timer
// `timerId`, whose ticks the window hands to Tick.
class TrayIcon {
public:
    TrayIcon(platform::Tray& tray, const platform::CodePage& codePage, TrayIconData& record, ui::Window& window,
             unsigned timerId);

    // Fills the record for the window and its icon, then keeps the icon.
    void Add();
    // Puts the icon in, or, when the shell refuses it, starts asking again
    // and raises OnMissing.
    void Keep();
    // A tick of the window's timer.
    void Tick(unsigned timerId);
    // Takes the icon out, and stops asking for it.
    void Remove();
    // Whether the notification area holds the icon.
    bool Shown() const { return shown_; }
    // The pointer message number a notification's mouse-move X stands for.
    std::int32_t PointerMessage(float x) const;

    // The icon came (at once or on a later ask).
    std::function<void()> OnShown;
    // The shell refused the icon when it was to be put in; it is asked for again.
    std::function<void()> OnMissing;

private:
    // Adds the icon, or finds that the shell has it already; true when it is there.
    bool Show();
    // One ask; once the icon is there, no more asking.
    bool Try();
    bool Notify(std::uint32_t message);

    platform::Tray& tray_;
    const platform::CodePage& codePage_;
    TrayIconData& record_;
    ui::Window& window_;
    unsigned timerId_;
    bool shown_ = false;
    int retries_ = 0;
};

}  // namespace pk
