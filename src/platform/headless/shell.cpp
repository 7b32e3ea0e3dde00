#include "platform/headless/shell.h"

#include <algorithm>
#include <array>

namespace pk::headless {

bool HeadlessProcesses::CreateProcessW(const std::wstring& applicationName, const std::wstring& commandLine,
                                       int showWindow, platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::CreateProcessW)) {
        error = *fault;
        return false;
    }
    started.push_back({applicationName, commandLine, showWindow});
    return true;
}

std::intptr_t HeadlessShell::ShellExecuteW(platform::Handle owner, const std::wstring& operation,
                                           const std::wstring& file,
                                           const std::optional<std::wstring>& parameters,
                                           const std::optional<std::wstring>& directory, int showCommand) {
    // A refusal is one of the shell's numbers, 32 or less: the fault's own
    // where it is one, else SE_ERR_FNF, as for a folder that is gone.
    if (auto fault = faults_.Check(headless::Call::ShellExecuteW)) return fault->code <= 32 ? fault->code : 2;
    const auto in = apartments.find(std::this_thread::get_id());
    const std::optional<std::uint32_t> apartment =
        in != apartments.end() ? std::optional<std::uint32_t>(in->second.flags) : std::nullopt;
    requests.push_back({owner, operation, file, parameters, directory, showCommand, apartment});
    return 42;  // above 32: success
}

std::int32_t HeadlessShell::CoInitializeEx(std::uint32_t flags) {
    Apartment& apartment = apartments[std::this_thread::get_id()];
    if (apartment.joins == 0) {
        apartment = {flags, 1};
        return 0;  // S_OK
    }
    if ((apartment.flags ^ flags) & platform::kCoinitApartmentThreaded) return platform::kRpcEChangedMode;
    ++apartment.joins;
    return platform::kSFalse;
}

void HeadlessShell::CoUninitialize() {
    const auto in = apartments.find(std::this_thread::get_id());
    if (in == apartments.end()) {
        ++strayLeaves;
        return;
    }
    if (--in->second.joins == 0) apartments.erase(in);
}

std::int32_t HeadlessShell::ShellWindows(std::vector<platform::ShellFolderWindow>& windows) {
    constexpr std::int32_t kCoENotInitialized = static_cast<std::int32_t>(0x800401F0u);
    windows.clear();
    if (!apartments.count(std::this_thread::get_id())) return kCoENotInitialized;
    if (shellWindowsAnswer != 0) return shellWindowsAnswer;
    windows = shellWindows;
    return 0;
}

platform::Handle HeadlessShell::GetTopWindow() { return zOrder.empty() ? 0 : zOrder.front(); }

platform::Handle HeadlessShell::GetWindowHwndNext(platform::Handle window) {
    for (std::size_t i = 0; i + 1 < zOrder.size(); ++i)
        if (zOrder[i] == window) return zOrder[i + 1];
    return 0;
}

bool HeadlessClipboard::Open(platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::OpenClipboard)) {
        error = *fault;
        return false;
    }
    return true;
}

bool HeadlessClipboard::GetClipboardText(platform::Handle, std::optional<std::wstring>& got,
                                         platform::SystemError& error) {
    if (!Open(error)) return false;
    got = text;
    // Up to its first NUL.
    if (got) got->resize(std::min(got->size(), got->find(L'\0')));
    return true;
}

bool HeadlessClipboard::GetClipboardFiles(platform::Handle, std::optional<std::vector<std::wstring>>& got,
                                          platform::SystemError& error) {
    if (!Open(error)) return false;
    got = files;
    return true;
}

bool HeadlessTray::Shell_NotifyIconW(std::uint32_t message, const platform::NotifyIconData& data) {
    if (faults_.Check(headless::Call::Shell_NotifyIconW)) return false;
    using namespace platform;
    if (message == kNimSetVersion) {
        if (data.uVersion > (takesVersion4 ? kNotifyIconVersion4 : 0u)) return false;
        version = data.uVersion;
    }
    if (message == kNimAdd || message == kNimDelete) version = 0;
    calls.push_back({message, data});
    return true;
}

using platform::kNinKeySelect, platform::kNinSelect, platform::kWmContextMenu, platform::kWmLButtonDown,
    platform::kWmLButtonUp, platform::kWmRButtonDown, platform::kWmRButtonUp;

void HeadlessTray::Click(ui::Window& window, bool right, ui::ScreenPoint at) {
    now += kBetweenPresses;
    if (version >= platform::kNotifyIconVersion4) {
        const std::array<std::uint32_t, 3> left{kWmLButtonDown, kWmLButtonUp, kNinSelect};
        const std::array<std::uint32_t, 3> rightClick{kWmRButtonDown, kWmRButtonUp, kWmContextMenu};
        for (std::uint32_t event : right ? rightClick : left) window.SystemTrayNotify(event, at.x, at.y, now);
        return;
    }
    window.SystemTrayNotify(right ? kWmRButtonDown : kWmLButtonDown, 0, 0, now);
    window.SystemTrayNotify(right ? kWmRButtonUp : kWmLButtonUp, 0, 0, now);
}

void HeadlessTray::PressEnter(ui::Window& window) {
    now += kBetweenPresses;
    // Before version 4 the shell sends nothing the program takes for a key.
    if (version < platform::kNotifyIconVersion4) return;
    window.SystemTrayNotify(kNinKeySelect, 12, 12, now);
    window.SystemTrayNotify(kNinKeySelect, 12, 12, now + 15);
}

void HeadlessTray::PressMenuKey(ui::Window& window, ui::ScreenPoint iconMiddle) {
    now += kBetweenPresses;
    if (version >= platform::kNotifyIconVersion4)
        window.SystemTrayNotify(kWmContextMenu, iconMiddle.x, iconMiddle.y, now);
}

void HeadlessTray::ShowBalloon(ui::Window& window) {
    now += kBetweenPresses;
    window.SystemTrayNotify(platform::kNinBalloonShow, 12, 12, now);
}

void HeadlessTray::EndBalloon(ui::Window& window, bool clicked) {
    now += kBetweenPresses;
    window.SystemTrayNotify(clicked ? platform::kNinBalloonUserClick : platform::kNinBalloonTimeout, 12, 12, now);
}

bool HeadlessTray::SetForegroundWindow(platform::Handle window) {
    if (faults_.Check(headless::Call::SetForegroundWindow)) return false;
    foreground.push_back(window);
    return true;
}

}  // namespace pk::headless
