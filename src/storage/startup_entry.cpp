#include "storage/startup_entry.h"

#include "platform/registry_read.h"
#include "storage/registry_text.h"

namespace pk {

namespace {

constexpr unsigned char kSwitchedOff = 3;
// What Task Manager writes when it switches an entry on: 2, then eleven
// zero bytes (where it keeps, for one switched off, when that was done).
const std::string kSwitchedOn = std::string(1, '\x02') + std::string(11, '\0');

bool SwitchedOff(platform::Registry& registry) {
    const platform::RegRead read = platform::ReadRegistryValue(
        registry, platform::kHKeyCurrentUser, kStartupApprovedKey, kStartupValue,
        [](std::uint32_t type) { return type == platform::kRegBinary; });
    return read.outcome == platform::RegRead::Found && read.type == platform::kRegBinary && !read.data.empty() &&
           static_cast<unsigned char>(read.data[0]) == kSwitchedOff;
}

Failure Refused(const std::wstring& key, long error) {
    Failure failure{Failure::What::WriteValue, L"HKEY_CURRENT_USER\\" + key};
    failure.code = static_cast<std::uint32_t>(error);
    return failure;
}

}  // namespace

std::wstring ProgramOfRunCommand(const std::wstring& command) {
    const std::size_t start = command.find_first_not_of(L' ');
    if (start == std::wstring::npos) return {};
    if (command[start] == L'"') {
        const std::size_t end = command.find(L'"', start + 1);
        return command.substr(start + 1, end == std::wstring::npos ? std::wstring::npos : end - start - 1);
    }
    for (std::size_t at = start; at + 4 <= command.size(); ++at) {
        const std::wstring tail = command.substr(at, 4);
        const bool exe = tail[0] == L'.' && (tail[1] | 0x20) == L'e' && (tail[2] | 0x20) == L'x' &&
                         (tail[3] | 0x20) == L'e';
        if (exe && (at + 4 == command.size() || command[at + 4] == L' ')) return command.substr(start, at + 4 - start);
    }
    const std::size_t blank = command.find(L' ', start);
    return command.substr(start, blank == std::wstring::npos ? std::wstring::npos : blank - start);
}

bool StartsWithWindows(platform::Registry& registry, platform::SystemInfo& system) {
    const RegTextRead run = ReadRegTextValue(registry, platform::kHKeyCurrentUser, kRunKey, kStartupValue);
    if (run.outcome != RegTextRead::Text) return false;
    const std::wstring program = ProgramOfRunCommand(run.text);
    if (program.empty() ||
        system.CompareStringOrdinal(program, system.GetModuleFileNameW(), true) != platform::kCstrEqual)
        return false;
    return !SwitchedOff(registry);
}

std::optional<Failure> StartWithWindows(platform::Registry& registry, platform::SystemInfo& system) {
    const std::wstring command = L"\"" + system.GetModuleFileNameW() + L"\"";
    if (const long error = StoreRegText(registry, platform::kHKeyCurrentUser, kRunKey, kStartupValue, command))
        return Refused(kRunKey, error);
    if (SwitchedOff(registry)) {
        if (const long error = StoreRegValue(registry, platform::kHKeyCurrentUser, kStartupApprovedKey, kStartupValue,
                                             platform::kRegBinary, kSwitchedOn))
            return Refused(kStartupApprovedKey, error);
    }
    return std::nullopt;
}

std::optional<Failure> StopStartingWithWindows(platform::Registry& registry) {
    // Opened for writing: RegOpenKeyW's default access need not include the
    // right to change a value. The Run key is there on every Windows.
    platform::RegKey key = 0;
    long error = registry.RegCreateKeyW(platform::kHKeyCurrentUser, kRunKey, key);
    if (error == 0) {
        error = registry.RegDeleteValueW(key, kStartupValue);
        registry.RegCloseKey(key);
    }
    if (error == 0 || error == platform::kErrorFileNotFound) return std::nullopt;
    return Refused(kRunKey, error);
}

}  // namespace pk
