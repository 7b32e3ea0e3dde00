#include "platform/headless/registry.h"

#include <algorithm>

#include "platform/headless/letter_case.h"
#include "text/text_encoding.h"

namespace pk::headless {

namespace {
constexpr long kOk = 0, kNotFound = 2, kInvalidHandle = 6, kMoreData = 234;
}  // namespace

std::wstring HeadlessRegistry::Lower(const std::wstring& text) { return Lowered(text); }

std::optional<std::wstring> HeadlessRegistry::Path(platform::RegKey root, const std::wstring& subKey) const {
    std::wstring base;
    if (root == platform::kHKeyLocalMachine) {
        base = L"hklm";
    } else if (root == platform::kHKeyCurrentUser) {
        base = L"hkcu";
    } else {
        auto it = open_.find(root);
        if (it == open_.end()) return std::nullopt;
        base = it->second;
    }
    const std::wstring path = Lower(subKey);
    return path.empty() ? base : base + L"\\" + path;
}

bool HeadlessRegistry::Refused(const std::wstring& path) const {
    return standardUser && path.compare(0, 4, L"hklm") == 0;
}

long HeadlessRegistry::RegOpenKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) {
    if (auto fault = faults_.Check(headless::Call::RegOpenKeyW)) return static_cast<long>(fault->code);
    const auto path = Path(root, subKey);
    if (!path) return kInvalidHandle;
    ++opens_[*path];
    if (path->find(L'\\') != std::wstring::npos && !keys_.count(*path)) return kNotFound;
    key = nextKey_++;
    open_[key] = *path;
    return kOk;
}

int HeadlessRegistry::Opens(platform::RegKey root, const std::wstring& subKey) const {
    const auto path = Path(root, subKey);
    const auto it = path ? opens_.find(*path) : opens_.end();
    return it == opens_.end() ? 0 : it->second;
}

long HeadlessRegistry::RegQueryValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t& type,
                                        std::string* data, std::uint32_t& size) {
    if (auto fault = faults_.Check(headless::Call::RegQueryValueExW)) return static_cast<long>(fault->code);
    auto it = open_.find(key);
    if (it == open_.end()) return kInvalidHandle;
    auto values = keys_.find(it->second);
    if (values == keys_.end()) return kNotFound;
    auto value = values->second.find(Lower(valueName));
    if (value == values->second.end()) return kNotFound;
    type = value->second.type;
    const std::uint32_t needed = static_cast<std::uint32_t>(value->second.data.size());
    if (!data) {
        size = needed;
        return kOk;
    }
    if (size < needed || data->size() < needed) {
        size = needed;
        return kMoreData;
    }
    std::copy(value->second.data.begin(), value->second.data.end(), data->begin());
    size = needed;
    return kOk;
}

long HeadlessRegistry::RegCreateKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) {
    if (auto fault = faults_.Check(headless::Call::RegCreateKeyW)) return static_cast<long>(fault->code);
    const auto path = Path(root, subKey);
    if (!path) return kInvalidHandle;
    // The call asks for the right to write, which a standard user lacks
    // under HKEY_LOCAL_MACHINE even where the key exists.
    if (Refused(*path)) return static_cast<long>(platform::kErrorAccessDenied);
    // The key and every missing key above it.
    for (std::size_t at = path->find(L'\\', 5); at != std::wstring::npos; at = path->find(L'\\', at + 1))
        keys_[path->substr(0, at)];
    keys_[*path];
    key = nextKey_++;
    open_[key] = *path;
    return kOk;
}

long HeadlessRegistry::RegSetValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t type,
                                      const std::string& data) {
    if (auto fault = faults_.Check(headless::Call::RegSetValueExW)) return static_cast<long>(fault->code);
    auto it = open_.find(key);
    if (it == open_.end()) return kInvalidHandle;
    if (Refused(it->second)) return static_cast<long>(platform::kErrorAccessDenied);
    keys_[it->second][Lower(valueName)] = Value{type, data};
    return kOk;
}

long HeadlessRegistry::RegDeleteValueW(platform::RegKey key, const std::wstring& valueName) {
    if (auto fault = faults_.Check(headless::Call::RegDeleteValueW)) return static_cast<long>(fault->code);
    auto it = open_.find(key);
    if (it == open_.end()) return kInvalidHandle;
    if (Refused(it->second)) return static_cast<long>(platform::kErrorAccessDenied);
    auto values = keys_.find(it->second);
    if (values == keys_.end() || !values->second.erase(Lower(valueName))) return kNotFound;
    return kOk;
}

long HeadlessRegistry::RegCloseKey(platform::RegKey key) {
    if (auto fault = faults_.Check(headless::Call::RegCloseKey)) return static_cast<long>(fault->code);
    return open_.erase(key) ? kOk : kInvalidHandle;
}

namespace {

bool IsTextType(std::uint32_t type) { return type == platform::kRegSz || type == platform::kRegExpandSz || type == 7; }

}  // namespace

void HeadlessRegistry::SetBytes(platform::RegKey root, const std::wstring& subKey, const std::wstring& name,
                                std::uint32_t type, const std::string& data) {
    const std::wstring path = *Path(root, subKey);
    for (std::size_t at = path.find(L'\\', 5); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        keys_[path.substr(0, at)];
    keys_[path][Lower(name)] = Value{type, data};
}

void HeadlessRegistry::Set(platform::RegKey root, const std::wstring& subKey, const std::wstring& name,
                           std::uint32_t type, const std::wstring& text) {
    SetBytes(root, subKey, name, type, ToUtf16Le(text));
}

void HeadlessRegistry::SetAnsi(platform::RegKey root, const std::wstring& subKey, const std::wstring& name,
                               std::uint32_t type, const std::string& bytes) {
    // Windows converts the bytes of a text type whole, a NUL among them
    // when they hold one: a value set without its NUL stays without.
    if (!IsTextType(type)) return SetBytes(root, subKey, name, type, bytes);
    std::wstring text;
    for (std::size_t at = 0; at <= bytes.size();) {
        const std::size_t nul = std::min(bytes.find('\0', at), bytes.size());
        text += codePage_.FromAnsi(bytes.substr(at, nul - at));
        if (nul < bytes.size()) text += L'\0';
        at = nul + 1;
    }
    Set(root, subKey, name, type, text);
}

std::optional<HeadlessRegistry::Value> HeadlessRegistry::Get(platform::RegKey root, const std::wstring& subKey,
                                                             const std::wstring& name) const {
    const auto path = Path(root, subKey);
    auto values = keys_.find(path.value_or(L""));
    if (values == keys_.end()) return std::nullopt;
    auto value = values->second.find(Lower(name));
    if (value == values->second.end()) return std::nullopt;
    return value->second;
}

std::optional<std::wstring> HeadlessRegistry::GetText(platform::RegKey root, const std::wstring& subKey,
                                                      const std::wstring& name) const {
    const auto value = Get(root, subKey, name);
    if (!value) return std::nullopt;
    return FromUtf16Le(value->data);
}

std::optional<std::string> HeadlessRegistry::GetAnsi(platform::RegKey root, const std::wstring& subKey,
                                                     const std::wstring& name) const {
    const auto text = GetText(root, subKey, name);
    if (!text) return std::nullopt;
    std::string bytes;
    for (std::size_t at = 0; at <= text->size();) {
        const std::size_t nul = std::min(text->find(L'\0', at), text->size());
        bytes += codePage_.ToAnsi(text->substr(at, nul - at));
        if (nul < text->size()) bytes += '\0';
        at = nul + 1;
    }
    return bytes;
}

void HeadlessRegistry::Remove(platform::RegKey root, const std::wstring& subKey, const std::wstring& name) {
    auto values = keys_.find(Path(root, subKey).value_or(L""));
    if (values != keys_.end()) values->second.erase(Lower(name));
}

bool HeadlessRegistry::KeyExists(platform::RegKey root, const std::wstring& subKey) const {
    const auto path = Path(root, subKey);
    return path && keys_.count(*path) > 0;
}

}  // namespace pk::headless
