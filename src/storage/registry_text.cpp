#include "storage/registry_text.h"

namespace pk {

std::wstring QueryRegText(platform::Registry& registry, const platform::CodePage& codePage,
                          platform::RegKey root, const std::wstring& subKey, const std::wstring& valueName) {
    platform::RegKey key = 0;
    if (registry.RegOpenKeyA(root, subKey, key) != 0) return {};

    // Probe for the type and the size; the result code itself tells nothing more.
    std::uint32_t type = 0, size = 0;
    registry.RegQueryValueExA(key, valueName, type, nullptr, size);
    std::wstring text;
    if (type == platform::kRegSz) {
        std::string buffer(size, ' ');
        std::uint32_t ignoredType = 0;
        std::uint32_t filled = size;
        if (registry.RegQueryValueExA(key, valueName, ignoredType, &buffer, filled) == 0) {
            // Bytes the call left alone keep their blanks; the text ends
            // before the first NUL.
            const std::size_t nul = buffer.find('\0');
            if (nul != std::string::npos) buffer.resize(nul);
            text = codePage.FromAnsi(buffer);
        }
    }
    registry.RegCloseKey(key);
    return text;
}

bool StoreRegText(platform::Registry& registry, const platform::CodePage& codePage, platform::RegKey root,
                  const std::wstring& subKey, const std::wstring& valueName, const std::wstring& text) {
    platform::RegKey key = 0;
    if (registry.RegCreateKeyA(root, subKey, key) != 0) return false;
    const bool stored = registry.RegSetValueExA(key, valueName, platform::kRegSz, codePage.ToAnsi(text)) == 0;
    registry.RegCloseKey(key);
    return stored;
}

}  // namespace pk
