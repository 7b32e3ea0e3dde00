#pragma once
// The headless processes and shell: the programs started, the shell's
// verbs asked for and the tray icon's calls, each recorded.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/faults.h"
#include "platform/services.h"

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
    struct Request {
        platform::Handle owner;
        std::wstring operation;
        std::wstring file;
        std::optional<std::wstring> parameters;
        std::optional<std::wstring> directory;
        int showCommand;
    };
    std::vector<Request> requests;

private:
    Faults& faults_;
};

class HeadlessTray : public platform::Tray {
public:
    explicit HeadlessTray(Faults& faults) : faults_(faults) {}
    bool Shell_NotifyIconA(std::uint32_t message, const std::array<std::uint8_t, 88>& data) override;
    bool SetForegroundWindow(platform::Handle window) override;
    struct Call {
        std::uint32_t message;
        std::array<std::uint8_t, 88> data;
    };
    std::vector<Call> calls;
    std::vector<platform::Handle> foreground;

private:
    Faults& faults_;
};


}  // namespace pk::headless
