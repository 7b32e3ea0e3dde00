#pragma once
// The headless registry: keys and values in memory.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/headless/faults.h"
#include "platform/services.h"

namespace pk::headless {

// Keys and typed values in memory, under HKEY_LOCAL_MACHINE and
// HKEY_CURRENT_USER. Key paths and value names compare without regard to
// letter case, as the registry's do. Data is kept as the bytes that were set
// through the Unicode calls: a REG_SZ as UTF-16LE. What the ANSI calls set
// Windows keeps in the same way, converted from the code page (SetAnsi).
// As a standard user, every write under HKEY_LOCAL_MACHINE is refused with
// "access denied", as Windows refuses it (UAC virtualization never applies
// to the keys under Software\Microsoft\Windows).
class HeadlessRegistry : public platform::Registry {
public:
    HeadlessRegistry(Faults& faults, const platform::CodePage& codePage) : faults_(faults), codePage_(codePage) {}
    long RegOpenKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) override;
    long RegQueryValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t& type,
                          std::string* data, std::uint32_t& size) override;
    long RegCreateKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) override;
    long RegSetValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t type,
                        const std::string& data) override;
    long RegDeleteValueW(platform::RegKey key, const std::wstring& valueName) override;
    long RegCloseKey(platform::RegKey key) override;

    struct Value {
        std::uint32_t type = 0;
        std::string data;
    };
    // For the tests: values set and read directly, under a root
    // (HKEY_LOCAL_MACHINE when none is named). Set keeps a text's UTF-16
    // units, every one given and no more (a terminating NUL is one of them
    // when the text holds it); SetBytes keeps the bytes as they are.
    void Set(platform::RegKey root, const std::wstring& subKey, const std::wstring& name, std::uint32_t type,
             const std::wstring& text);
    void Set(const std::wstring& subKey, const std::wstring& name, std::uint32_t type, const std::wstring& text) {
        Set(platform::kHKeyLocalMachine, subKey, name, type, text);
    }
    void SetBytes(platform::RegKey root, const std::wstring& subKey, const std::wstring& name, std::uint32_t type,
                  const std::string& data);
    void SetBytes(const std::wstring& subKey, const std::wstring& name, std::uint32_t type, const std::string& data) {
        SetBytes(platform::kHKeyLocalMachine, subKey, name, type, data);
    }
    // A value as RegSetValueExA sets it: the bytes of a text type (REG_SZ,
    // REG_EXPAND_SZ, REG_MULTI_SZ), as many as given, taken in the code page
    // and kept as UTF-16; the bytes of any other type as they are.
    void SetAnsi(platform::RegKey root, const std::wstring& subKey, const std::wstring& name, std::uint32_t type,
                 const std::string& bytes);
    std::optional<Value> Get(platform::RegKey root, const std::wstring& subKey, const std::wstring& name) const;
    std::optional<Value> Get(const std::wstring& subKey, const std::wstring& name) const {
        return Get(platform::kHKeyLocalMachine, subKey, name);
    }
    // A value's data read as UTF-16 units, every one of them (a NUL too).
    std::optional<std::wstring> GetText(platform::RegKey root, const std::wstring& subKey,
                                        const std::wstring& name) const;
    std::optional<std::wstring> GetText(const std::wstring& subKey, const std::wstring& name) const {
        return GetText(platform::kHKeyLocalMachine, subKey, name);
    }
    // A text value as RegQueryValueExA gives it to an older copy of the
    // program: its units in the code page, best fit and all.
    std::optional<std::string> GetAnsi(platform::RegKey root, const std::wstring& subKey,
                                       const std::wstring& name) const;
    void Remove(platform::RegKey root, const std::wstring& subKey, const std::wstring& name);
    bool KeyExists(platform::RegKey root, const std::wstring& subKey) const;
    bool KeyExists(const std::wstring& subKey) const { return KeyExists(platform::kHKeyLocalMachine, subKey); }
    int OpenHandles() const { return static_cast<int>(open_.size()); }
    // How many times a key was asked for with RegOpenKeyW, found or not:
    // each is a call to the system that a start pays for.
    int Opens(platform::RegKey root, const std::wstring& subKey) const;
    bool standardUser = false;

private:
    static std::wstring Lower(const std::wstring& text);
    // The key's path as kept: the root's name, then the lowered subkey path.
    std::optional<std::wstring> Path(platform::RegKey root, const std::wstring& subKey) const;
    bool Refused(const std::wstring& path) const;
    Faults& faults_;
    const platform::CodePage& codePage_;
    // key path ("hklm\\..." or "hkcu\\...", lowered) -> value name (lowered) -> value
    std::map<std::wstring, std::map<std::wstring, Value>> keys_;
    std::map<platform::RegKey, std::wstring> open_;
    std::map<std::wstring, int> opens_;
    platform::RegKey nextKey_ = 0x100;
};


}  // namespace pk::headless
