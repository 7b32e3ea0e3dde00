#pragma once
// The user's global hotkey: the text of the value "Hotkey" in the user's
// own key, such as "Ctrl+Shift+F9" (hotkey/hotkey_text.h reads it); the
// empty text means no hotkey.

#include <optional>
#include <string>

#include "platform/registry_read.h"
#include "platform/services.h"

namespace pk {

inline const std::wstring kHotkeyValue = L"Hotkey";

// The stored text: the default key's text when there is no such value; none
// when there is one that is not text, or the registry refused the read.
std::optional<std::wstring> ReadHotkeyText(platform::Registry& registry);
// The same read in the user's key, opened for other reads too.
std::optional<std::wstring> ReadHotkeyText(platform::OpenedKey& userKey);
// Stores the text. The registry's error number; 0 when it was stored.
long StoreHotkeyText(platform::Registry& registry, const std::wstring& text);

}  // namespace pk
