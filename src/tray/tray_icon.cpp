#include "tray/tray_icon.h"

#include <cmath>
#include <limits>

#include "platform/ui/toolkit.h"

namespace pk {

void FillTrayIconData(TrayIconData& data, platform::Handle window, platform::Handle icon) {
    data.cbSize = 88;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = kNifMessage | kNifIcon | kNifTip;
    // A message of the program's own: with the pointer-move message the shell's
    // notifications could not be told from the pointer's real moves over the
    // window, and at a high DPI a move over column 514 would launch Explorer.
    data.uCallbackMessage = ui::kTrayNotifyMessage;
    data.hIcon = icon;
    // A fixed-length text: the source from the left, blanks for the rest.
    std::wstring tip = std::wstring(L"Pathkite") + L'\0';
    tip.resize(kTipLength, L' ');
    data.szTip = tip;
}

std::array<std::uint8_t, 88> ToAnsiRecord(const TrayIconData& data, const platform::CodePage& codePage) {
    std::array<std::uint8_t, 88> record{};
    const std::uint32_t numbers[] = {data.cbSize, data.hWnd, data.uID, data.uFlags, data.uCallbackMessage,
                                     data.hIcon};
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t b = 0; b < 4; ++b) record[i * 4 + b] = static_cast<std::uint8_t>(numbers[i] >> (8 * b));
    std::string tip = codePage.ToAnsi(data.szTip);
    tip.resize(kTipLength, ' ');
    for (std::size_t i = 0; i < kTipLength; ++i) record[24 + i] = static_cast<std::uint8_t>(tip[i]);
    return record;
}

std::int32_t DecodeTrayPointer(float x, int scaleMode, int twipsPerPixelX) {
    const double value = scaleMode == 3 ? static_cast<double>(x) : static_cast<double>(x) / twipsPerPixelX;
    // Round to nearest, ties to even (the default rounding mode).
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(rounded);
}

}  // namespace pk
