#include "tray/tray_icon.h"

namespace pk {

namespace {

constexpr unsigned kRetryMilliseconds = 2000;
constexpr int kRetries = 60;  // two minutes

}  // namespace

void FillTrayIconData(platform::NotifyIconData& data, platform::Handle window, platform::Handle icon) {
    data = platform::NotifyIconData{};
    data.hWnd = window;
    data.uID = kTrayIconId;
    data.uFlags = kNifMessage | kNifIcon | kNifTip | kNifShowTip;
    // A message of the program's own: with the pointer-move message the shell's
    // notifications could not be told from the pointer's real moves over the
    // window.
    data.uCallbackMessage = ui::kTrayNotifyMessage;
    data.hIcon = icon;
    data.szTip = L"Pathkite";
}

TrayAction TrayActionOf(std::uint32_t event, bool version4) {
    if (version4) {
        switch (event) {
            case kNinSelect:
            case kNinKeySelect:
                return TrayAction::Launch;
            case kWmContextMenu:
                return TrayAction::Menu;
            default:
                return TrayAction::None;
        }
    }
    switch (event) {
        case kWmLButtonUp:
            return TrayAction::Launch;
        case kWmRButtonUp:
            return TrayAction::Menu;
        default:
            return TrayAction::None;
    }
}

TrayAction TrayIcon::ActionOf(std::uint32_t event, std::uint32_t time) {
    const TrayAction action = TrayActionOf(event, version4_);
    if (!version4_ || action != TrayAction::Launch) return action;
    // The tick count wraps after 49.7 days; the difference, read as signed,
    // does not. Either side of the launch taken counts: a posted message's
    // time (when it was posted) may lie a little before a sent one's (when
    // it came).
    if (lastLaunch_) {
        const std::int32_t apart = static_cast<std::int32_t>(time - *lastLaunch_);
        const std::int64_t distance = apart < 0 ? -std::int64_t{apart} : std::int64_t{apart};
        if (distance < static_cast<std::int64_t>(tray_.GetDoubleClickTime())) return TrayAction::None;
    }
    lastLaunch_ = time;
    return action;
}

TrayIcon::TrayIcon(platform::Tray& tray, platform::NotifyIconData& record, ui::Window& window, unsigned timerId)
    : tray_(tray), record_(record), window_(window), timerId_(timerId) {}

void TrayIcon::Add() {
    FillTrayIconData(record_, window_.hWnd(), window_.TrayIconHandle());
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
    Notify(kNimDelete, record_);
    shown_ = false;
}

void TrayIcon::ChangeIcon() {
    record_.hIcon = window_.TrayIconHandle();
    if (shown_) Notify(kNimModify, record_);
}

bool TrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text) {
    if (!shown_) return false;
    // A change to the icon that carries the balloon alone: the record kept
    // for later calls holds none, so no later change shows it again.
    platform::NotifyIconData balloon = record_;
    balloon.uFlags |= kNifInfo;
    balloon.szInfoTitle = title;
    balloon.szInfo = text;
    balloon.dwInfoFlags = kNiifInfo | kNiifRespectQuietTime;
    return Notify(kNimModify, balloon);
}

bool TrayIcon::Show() {
    if (!Notify(kNimAdd, record_)) {
        // A shell that was slow to answer may have added it all the same; it
        // takes a change to an icon only while that icon exists.
        if (!Notify(kNimModify, record_)) return false;
    }
    // The notifications as today's Windows sends them; a shell that refuses
    // them keeps sending the button releases, which work as well.
    platform::NotifyIconData version = record_;
    version.uVersion = kNotifyIconVersion4;
    version4_ = Notify(kNimSetVersion, version);
    return true;
}

bool TrayIcon::Try() {
    shown_ = Show();
    if (!shown_) return false;
    window_.StopTimer(timerId_);
    if (OnShown) OnShown();
    return true;
}

bool TrayIcon::Notify(std::uint32_t message, const platform::NotifyIconData& data) {
    return tray_.Shell_NotifyIconW(message, data);
}

}  // namespace pk
