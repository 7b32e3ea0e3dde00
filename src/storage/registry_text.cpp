#include "storage/registry_text.h"

#include "text/text_encoding.h"

namespace pk {

namespace {

constexpr long kNotFound = 2, kMoreData = 234;

}  // namespace

RegTextRead ReadRegTextValue(platform::Registry& registry, platform::RegKey root, const std::wstring& subKey,
                             const std::wstring& valueName, bool expandable) {
    RegTextRead read;
    platform::RegKey key = 0;
    if (const long opened = registry.RegOpenKeyW(root, subKey, key); opened != 0) {
        read.outcome = opened == kNotFound ? RegTextRead::Missing : RegTextRead::Refused;
        return read;
    }
    // Probe for the type and the size: the result is the empty text unless
    // the type is REG_SZ, whatever the probe's result code.
    std::uint32_t type = 0, size = 0;
    const long probed = registry.RegQueryValueExW(key, valueName, type, nullptr, size);
    read.type = type;
    if (type == platform::kRegSz || (expandable && type == platform::kRegExpandSz)) {
        std::string buffer(size, ' ');
        std::uint32_t ignoredType = 0;
        std::uint32_t filled = size;
        if (registry.RegQueryValueExW(key, valueName, ignoredType, &buffer, filled) == 0) {
            // The text is as long as the read says it filled (a value that
            // shrank since the probe leaves blanks behind it), and it ends
            // before the first NUL: the one that closes a value stored as
            // Windows documents it, or one inside.
            if (filled < buffer.size()) buffer.resize(filled);
            read.text = FromUtf16Le(buffer);
            const std::size_t nul = read.text.find(L'\0');
            if (nul != std::wstring::npos) read.text.resize(nul);
            read.outcome = RegTextRead::Text;
        } else {
            read.outcome = RegTextRead::Refused;
        }
    } else if (probed == kNotFound) {
        read.outcome = RegTextRead::Missing;
    } else if (probed != 0 && probed != kMoreData) {
        read.outcome = RegTextRead::Refused;
    } else {
        read.outcome = RegTextRead::NotText;
    }
    registry.RegCloseKey(key);
    return read;
}

std::wstring QueryRegText(platform::Registry& registry, platform::RegKey root, const std::wstring& subKey,
                          const std::wstring& valueName) {
    return ReadRegTextValue(registry, root, subKey, valueName).text;
}

std::optional<std::wstring> QueryRegTextIfReadable(platform::Registry& registry, platform::RegKey root,
                                                   const std::wstring& subKey, const std::wstring& valueName) {
    RegTextRead read = ReadRegTextValue(registry, root, subKey, valueName);
    if (read.outcome == RegTextRead::Refused) return std::nullopt;
    return read.text;
}

long StoreRegText(platform::Registry& registry, platform::RegKey root, const std::wstring& subKey,
                  const std::wstring& valueName, const std::wstring& text) {
    // A REG_SZ holds its terminating NUL, and its size counts it: the empty
    // text is one NUL (two bytes), not a value of no bytes, which some
    // readers of the registry do not take.
    return StoreRegValue(registry, root, subKey, valueName, platform::kRegSz, ToUtf16Le(text + L'\0'));
}

RegValueRead ReadRegValue(platform::Registry& registry, platform::RegKey root, const std::wstring& subKey,
                          const std::wstring& valueName) {
    RegValueRead read;
    platform::RegKey key = 0;
    if (const long opened = registry.RegOpenKeyW(root, subKey, key); opened != 0) {
        read.outcome = opened == kNotFound ? RegValueRead::Missing : RegValueRead::Refused;
        return read;
    }
    std::uint32_t type = 0, size = 0;
    long result = registry.RegQueryValueExW(key, valueName, type, nullptr, size);
    if (result == 0) {
        read.data.assign(size, '\0');
        std::uint32_t filled = size;
        result = registry.RegQueryValueExW(key, valueName, type, &read.data, filled);
        if (filled < read.data.size()) read.data.resize(filled);
    }
    if (result == 0) {
        read.outcome = RegValueRead::Found;
        read.type = type;
    } else {
        // A value that grew since the probe is refused like any failed read.
        read.outcome = result == kNotFound ? RegValueRead::Missing : RegValueRead::Refused;
        read.data.clear();
    }
    registry.RegCloseKey(key);
    return read;
}

long StoreRegValue(platform::Registry& registry, platform::RegKey root, const std::wstring& subKey,
                   const std::wstring& valueName, std::uint32_t type, const std::string& data) {
    platform::RegKey key = 0;
    if (const long created = registry.RegCreateKeyW(root, subKey, key); created != 0) return created;
    const long stored = registry.RegSetValueExW(key, valueName, type, data);
    // The value is set or not whatever the close says.
    registry.RegCloseKey(key);
    return stored;
}

}  // namespace pk
