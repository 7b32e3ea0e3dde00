#include "storage/hotkey_value.h"

#include "hotkey/hotkey_text.h"
#include "storage/registry_text.h"

namespace pk {

std::optional<std::wstring> ReadHotkeyText(platform::Registry& registry) {
    const RegTextRead read = ReadRegTextValue(registry, platform::kHKeyCurrentUser, kUserKey, kHotkeyValue);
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
