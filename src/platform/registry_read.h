#pragma once
// The one way a registry value is read: the key opened, a probe for the
// value's type and size, then its bytes in a buffer of that size, the key
// closed; and the two decodings of what was read, text and REG_DWORD.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/services.h"

namespace pk::platform {

struct RegRead {
    // Found: the type, and the bytes when the type is one the reader asked
    // for. Missing: no key, or no value. Refused: a call failed, `error`
    // being the registry's error number.
    enum Outcome { Found, Missing, Refused } outcome = Missing;
    std::uint32_t type = 0;
    std::string data;
    long error = 0;
};

// A key opened once for the reads of several of its values: RegOpenKeyW at
// the first read, whose outcome (the handle, or no key, or a refusal) every
// later read shares, and RegCloseKey when it goes. A start reads its ten
// favourites' names through one such key, not by ten opens.
class OpenedKey {
public:
    OpenedKey(Registry& registry, RegKey root, std::wstring subKey)
        : registry_(registry), root_(root), subKey_(std::move(subKey)) {}
    ~OpenedKey();
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    // The value, as ReadRegistryValue reads it.
    RegRead Read(const std::wstring& valueName, const std::function<bool(std::uint32_t type)>& wanted = nullptr);

private:
    Registry& registry_;
    RegKey root_;
    std::wstring subKey_;
    bool tried_ = false;
    long opened_ = 0;  // the open's error number, 0 once the key is open
    RegKey key_ = 0;
};

// Reads the value under `root`\`subKey`, the key opened for this read alone. Its bytes are read only when
// `wanted` takes its type (every type when none is given): a value of
// another type is Found with its type and no bytes, and that read is not
// made at all. The bytes are those the read filled (a value that shrank
// since the probe leaves no blanks behind); a value that grew since the
// probe is refused, like any failed read.
RegRead ReadRegistryValue(Registry& registry, RegKey root, const std::wstring& subKey, const std::wstring& valueName,
                          const std::function<bool(std::uint32_t type)>& wanted = nullptr);

// A text value's bytes as text: UTF-16LE units (an odd last byte makes
// none), up to the first NUL, so that a value stored with its terminating
// NUL and one stored without read the same.
std::wstring RegTextOf(const std::string& data);

// A REG_DWORD's number: none for bytes that are not exactly four.
std::optional<std::uint32_t> RegDwordOf(const std::string& data);

}  // namespace pk::platform
