#include "storage/hotkey_value.h"

#include "hotkey/hotkey_text.h"
#include "storage/registry_text.h"

namespace pk {

std::optional<std::wstring> ReadHotkeyText(platform::Registry& registry) {
    platform::OpenedKey userKey(registry, platform::kHKeyCurrentUser, kUserKey);
    return ReadHotkeyText(userKey);
}

std::optional<std::wstring> ReadHotkeyText(platform::OpenedKey& userKey) {
    const RegTextRead read = ReadRegTextValue(userKey, kHotkeyValue);
    switch (read.outcome) {
        case RegTextRead::Text:
            return read.text;
        case RegTextRead::Missing:
            return kDefaultHotkeyText;
        case RegTextRead::NotText:
        case RegTextRead::Refused:
            break;
    }
    return std::nullopt;
}

long StoreHotkeyText(platform::Registry& registry, const std::wstring& text) {
    return StoreRegText(registry, platform::kHKeyCurrentUser, kUserKey, kHotkeyValue, text);
}

}  // namespace pk
