#include "tray/tray_icon.h"

namespace pk {

namespace {

constexpr unsigned kRetryMilliseconds = 2000;
constexpr int kRetries = 60;  // two minutes

// What an ask found: the icon is there, and the shell took version 4.
constexpr std::uint32_t kIconThere = 1, kIconVersion4 = 2;

// Adds the icon, or finds that the shell has it already; then asks for the
// notifications of version 4. Runs aside: it touches nothing but the shell.
std::uint32_t ShowIcon(platform::Tray& tray, const platform::NotifyIconData& record) {
    if (!tray.Shell_NotifyIconW(kNimAdd, record)) {
        // A shell that was slow to answer may have added it all the same; it
        // takes a change to an icon only while that icon exists.
        if (!tray.Shell_NotifyIconW(kNimModify, record)) return 0;
    }
    // The notifications as today's Windows sends them; a shell that refuses
    // them keeps sending the button releases, which work as well.
    platform::NotifyIconData version = record;
    version.uVersion = kNotifyIconVersion4;
    return kIconThere | (tray.Shell_NotifyIconW(kNimSetVersion, version) ? kIconVersion4 : 0);
}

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

TrayIcon::TrayIcon(platform::Tray& tray, platform::NotifyIconData& record, ui::Window& window, unsigned timerId)
    : tray_(tray), record_(record), window_(window), timerId_(timerId) {}

void TrayIcon::Add() {
    FillTrayIconData(record_, window_.hWnd(), window_.hIcon());
    Keep();
}

void TrayIcon::Keep() {
    retries_ = 0;
    Ask(true);
}

void TrayIcon::Tick(unsigned timerId) {
    // A tick while an ask is under way waits for its answer.
    if (timerId != timerId_ || !window_.IsLoaded() || shown_ || asking_) return;
    Ask(false);
}

void TrayIcon::Remove() {
    window_.StopTimer(timerId_);
    ++asks_;  // an answer still to come counts for nothing
    asking_ = false;
    tray_.FinishAside();
    Notify(kNimDelete, record_);
    shown_ = false;
}

void TrayIcon::ChangeIcon() {
    record_.hIcon = window_.hIcon();
    if (!shown_ && !asking_) return;
    // An add under way took the old icon, or none: the change follows it.
    tray_.FinishAside();
    Notify(kNimModify, record_);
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

void TrayIcon::Ask(bool first) {
    const unsigned ask = ++asks_;
    asking_ = true;
    shown_ = false;
    tray_.RunAside(
        record_.hWnd, [&tray = tray_, record = record_] { return ShowIcon(tray, record); },
        [this, ask, first](std::uint32_t outcome) { Answered(ask, first, outcome); });
}

void TrayIcon::Answered(unsigned ask, bool first, std::uint32_t outcome) {
    if (ask != asks_) return;
    asking_ = false;
    shown_ = (outcome & kIconThere) != 0;
    if (shown_) {
        version4_ = (outcome & kIconVersion4) != 0;
        // Once the icon is there, no more asking.
        window_.StopTimer(timerId_);
        if (OnShown) OnShown();
        return;
    }
    if (first) {
        window_.StartTimer(timerId_, kRetryMilliseconds);
        if (OnMissing) OnMissing();
    } else if (++retries_ >= kRetries) {
        window_.StopTimer(timerId_);
    }
}

bool TrayIcon::Notify(std::uint32_t message, const platform::NotifyIconData& data) {
    return tray_.Shell_NotifyIconW(message, data);
}

}  // namespace pk
