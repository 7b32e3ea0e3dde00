#pragma once
// The program's one notification-area icon, and how its pointer messages
// reach the options window.

#include <array>
#include <cstdint>
#include <string>

#include "platform/services.h"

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
// pixels (scale mode 3) or in twips, turned back into the number, an exact
// half going to the even neighbour.
std::int32_t DecodeTrayPointer(float x, int scaleMode, int twipsPerPixelX);

}  // namespace pk
