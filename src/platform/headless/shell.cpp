#include "platform/headless/shell.h"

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
    requests.push_back({owner, operation, file, parameters, directory, showCommand});
    return 42;  // above 32: success
}

bool HeadlessTray::Shell_NotifyIconA(std::uint32_t message, const std::array<std::uint8_t, 88>& data) {
    if (faults_.Check(headless::Call::Shell_NotifyIconA)) return false;
    calls.push_back({message, data});
    return true;
}

bool HeadlessTray::SetForegroundWindow(platform::Handle window) {
    if (faults_.Check(headless::Call::SetForegroundWindow)) return false;
    foreground.push_back(window);
    return true;
}

}  // namespace pk::headless
