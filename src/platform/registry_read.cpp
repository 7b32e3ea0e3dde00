#include "platform/registry_read.h"

#include "text/text_encoding.h"

namespace pk::platform {

namespace {

constexpr long kNotFound = 2;

}  // namespace

OpenedKey::~OpenedKey() {
    if (tried_ && opened_ == 0) registry_.RegCloseKey(key_);
}

RegRead OpenedKey::Read(const std::wstring& valueName, const std::function<bool(std::uint32_t type)>& wanted) {
    RegRead read;
    if (!tried_) {
        tried_ = true;
        opened_ = registry_.RegOpenKeyW(root_, subKey_, key_);
    }
    if (opened_ != 0) {
        read.outcome = opened_ == kNotFound ? RegRead::Missing : RegRead::Refused;
        read.error = opened_;
        return read;
    }
    std::uint32_t type = 0, size = 0;
    long result = registry_.RegQueryValueExW(key_, valueName, type, nullptr, size);
    if (result == 0 && (!wanted || wanted(type))) {
        read.data.assign(size, '\0');
        std::uint32_t ignoredType = 0, filled = size;
        result = registry_.RegQueryValueExW(key_, valueName, ignoredType, &read.data, filled);
        if (filled < read.data.size()) read.data.resize(filled);
    }
    if (result == 0) {
        read.outcome = RegRead::Found;
        read.type = type;
    } else {
        read.outcome = result == kNotFound ? RegRead::Missing : RegRead::Refused;
        read.error = result;
        read.data.clear();
    }
    return read;
}

RegRead ReadRegistryValue(Registry& registry, RegKey root, const std::wstring& subKey, const std::wstring& valueName,
                          const std::function<bool(std::uint32_t type)>& wanted) {
    // The value is read or not whatever the close says.
    return OpenedKey(registry, root, subKey).Read(valueName, wanted);
}

std::wstring RegTextOf(const std::string& data) {
    std::wstring text = FromUtf16Le(data);
    const std::size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos) text.resize(nul);
    return text;
}

std::optional<std::uint32_t> RegDwordOf(const std::string& data) {
    if (data.size() != 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(data[i]);
    return value;
}

}  // namespace pk::platform
