#include "storage/registry_text.h"

#include "platform/registry_read.h"
#include "text/text_encoding.h"

namespace pk {

RegTextRead ReadRegTextValue(platform::Registry& registry, platform::RegKey root, const std::wstring& subKey,
                             const std::wstring& valueName, bool expandable) {
    platform::OpenedKey key(registry, root, subKey);
    return ReadRegTextValue(key, valueName, expandable);
}

RegTextRead ReadRegTextValue(platform::OpenedKey& key, const std::wstring& valueName, bool expandable) {
    // Only a text's bytes are read: a value of another type is told by its
    // type alone.
    const auto isText = [expandable](std::uint32_t type) {
        return type == platform::kRegSz || (expandable && type == platform::kRegExpandSz);
    };
    const platform::RegRead value = key.Read(valueName, isText);
    RegTextRead read;
    read.type = value.type;
    read.error = value.error;
    switch (value.outcome) {
        case platform::RegRead::Missing: read.outcome = RegTextRead::Missing; break;
        case platform::RegRead::Refused: read.outcome = RegTextRead::Refused; break;
        case platform::RegRead::Found:
            if (!isText(value.type)) {
                read.outcome = RegTextRead::NotText;
                break;
            }
            read.outcome = RegTextRead::Text;
            read.text = platform::RegTextOf(value.data);
            break;
    }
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
