#pragma once
// Fault injection for the headless backend: any call can be made to fail
// once, from its n-th call on, or always, with the error the system would give.

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>

#include "platform/services.h"

namespace pk::headless {

// Every call of the headless backend that can be made to fail, named as the
// Windows call it stands for; ListSubfolders stands for a whole listing of a
// folder's subfolders (FindFirstFileExW, FindNextFileW, FindClose), which
// fails as one. This one list makes both the names a test can
// arm (a misspelt one does not compile) and the list the fault sweeps walk
// (a new fault point is swept as soon as it is listed here).
#define PATHKITE_FAULT_POINTS(X)                                                                              \
    X(GetWindowsDirectoryW) X(SHGetFolderPathW) X(CreateProcessW) X(ShellExecuteW) X(Shell_NotifyIconW)      \
    X(SetForegroundWindow) X(ListSubfolders) X(RegOpenKeyW) X(RegQueryValueExW) X(RegCreateKeyW)             \
    X(RegSetValueExW) X(RegDeleteValueW) X(RegCloseKey) X(CreateFileW) X(ReadFile) X(WriteFile) X(FlushFileBuffers)           \
    X(CloseHandle) X(MoveFileExW) X(DeleteFileW) X(GetFileAttributesW) X(SetFileAttributesW)               \
    X(CreateDirectoryW) X(GetShortPathNameW) X(RegisterHotKey)                                               \
    X(ExpandEnvironmentStringsW) X(OpenClipboard)

enum class Call {
#define PATHKITE_FAULT_ENUM(name) name,
    PATHKITE_FAULT_POINTS(PATHKITE_FAULT_ENUM)
#undef PATHKITE_FAULT_ENUM
};

inline constexpr Call kAllCalls[] = {
#define PATHKITE_FAULT_ALL(name) Call::name,
    PATHKITE_FAULT_POINTS(PATHKITE_FAULT_ALL)
#undef PATHKITE_FAULT_ALL
};
inline constexpr std::size_t kCallCount = sizeof kAllCalls / sizeof kAllCalls[0];

// The call's name, for a test's messages.
std::string_view NameOf(Call call);
inline std::ostream& operator<<(std::ostream& out, Call call) { return out << NameOf(call); }

class Faults {
public:
    // The n-th call from now fails, the others succeed.
    void FailOnce(Call call, platform::SystemError error, int nth = 1);
    // The n-th call from now and every later one fail.
    void FailFrom(Call call, platform::SystemError error, int nth = 1);
    void FailAlways(Call call, platform::SystemError error) { FailFrom(call, std::move(error)); }
    void Clear() { rules_ = {}; }

    // Counts a call; gives the error when this call is to fail.
    std::optional<platform::SystemError> Check(Call call);
    int Calls(Call call) const { return calls_[Index(call)]; }

private:
    struct Rule {
        int first = 0;  // the call number that fails first; 0 for none
        bool once = true;
        platform::SystemError error;
    };
    static std::size_t Index(Call call) { return static_cast<std::size_t>(call); }
    std::array<int, kCallCount> calls_{};
    std::array<Rule, kCallCount> rules_{};
};

// Errors as the system reports them.
platform::SystemError FileNotFound();
platform::SystemError PathNotFound();
platform::SystemError AccessDenied();
platform::SystemError NotReady();
platform::SystemError DiskFull();

}  // namespace pk::headless
