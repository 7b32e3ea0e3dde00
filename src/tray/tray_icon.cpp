#include "tray/tray_icon.h"

#include <cmath>
#include <limits>

namespace pk {

namespace {

constexpr unsigned kRetryMilliseconds = 2000;
constexpr int kRetries = 60;  // two minutes

}  // namespace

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

TrayIcon::TrayIcon(platform::Tray& tray, const platform::CodePage& codePage, TrayIconData& record,
                   ui::Window& window, unsigned timerId)
    : tray_(tray), codePage_(codePage), record_(record), window_(window), timerId_(timerId) {}

void TrayIcon::Add() {
    FillTrayIconData(record_, window_.hWnd(), window_.hIcon());
    Keep();
}

void TrayIcon::Keep() {
    retries_ = 0;
    if (Try()) return;
    window_.StartTimer(timerId_, kRetryMilliseconds);
    if (OnMissing) OnMissing();
}

void TrayIcon::Tick(unsigned timerId) {
    if (timerId != timerId_ || !window_.IsLoaded() || shown_) return;
    if (!Try() && ++retries_ >= kRetries) window_.StopTimer(timerId_);
}

void TrayIcon::Remove() {
    window_.StopTimer(timerId_);
    Notify(kNimDelete);
    shown_ = false;
}

std::int32_t TrayIcon::PointerMessage(float x) const {
    return DecodeTrayPointer(x, kScaleTwips, window_.GetBackend().TwipsPerPixelX());
}

bool TrayIcon::Show() {
    if (Notify(kNimAdd)) return true;
    // A shell that was slow to answer may have added it all the same; it
    // takes a change to an icon only while that icon exists.
    return Notify(kNimModify);
}

bool TrayIcon::Try() {
    shown_ = Show();
    if (!shown_) return false;
    window_.StopTimer(timerId_);
    if (OnShown) OnShown();
    return true;
}

bool TrayIcon::Notify(std::uint32_t message) {
    return tray_.Shell_NotifyIconA(message, ToAnsiRecord(record_, codePage_));
}

}  // namespace pk
