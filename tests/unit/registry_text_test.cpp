#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;
using platform::kHKeyLocalMachine;

class RegistryText : public testing::Test {
protected:
    std::wstring Query(const std::wstring& name) {
        return QueryRegText(machine.registry, kHKeyLocalMachine, kProgramKey, name);
    }
    bool Store(const std::wstring& name, const std::wstring& text) {
        return StoreRegText(machine.registry, kHKeyLocalMachine, kProgramKey, name, text) == 0;
    }
    void TearDown() override { EXPECT_EQ(machine.registry.OpenHandles(), 0) << "a key was left open"; }
    HeadlessPlatform machine;
};

TEST_F(RegistryText, ReadsWhatTheValueHoldsUpToTheFirstNul) {
    struct Case {
        const char* what;
        std::uint32_t type;
        std::wstring text;
        std::wstring expected;
    } cases[] = {
        {"installed path with its NUL", platform::kRegSz, std::wstring(L"C:\\Pathkite\\pathkite.exe\0", 25),
         L"C:\\Pathkite\\pathkite.exe"},
        {"a NUL inside", platform::kRegSz, std::wstring(L"ab\0cd", 5), L"ab"},
        {"no NUL at all", platform::kRegSz, L"D:\\Work", L"D:\\Work"},
        {"length 0", platform::kRegSz, L"", L""},
        {"REG_EXPAND_SZ", platform::kRegExpandSz, std::wstring(L"%SystemRoot%\0", 13), L""},
        {"REG_BINARY", 3, L"abc", L""},
        {"64 KiB with its NUL", platform::kRegSz, std::wstring(32767, L'x') + L'\0', std::wstring(32767, L'x')},
        {"64 KiB without a NUL", platform::kRegSz, std::wstring(32768, L'x'), std::wstring(32768, L'x')},
    };
    for (const Case& c : cases) {
        machine.registry.Set(kProgramKey, L" 0path", c.type, c.text);
        EXPECT_EQ(Query(L" 0path"), c.expected) << c.what;
    }
    EXPECT_EQ(Query(L"missing"), L"");
    // A value is read whole as it is stored, whatever its size.
    const std::string bytes(65536, '\x7F');
    machine.registry.SetBytes(kProgramKey, L" 0dat", 3, bytes);
    const platform::RegRead raw = platform::ReadRegistryValue(machine.registry, kHKeyLocalMachine, kProgramKey, L" 0dat");
    EXPECT_EQ(raw.outcome, platform::RegRead::Found);
    EXPECT_EQ(raw.type, 3u);
    EXPECT_EQ(raw.data, bytes);
    // An odd last byte makes no unit of its own.
    machine.registry.SetBytes(kProgramKey, L" 0path", platform::kRegSz, std::string("D\0:\0\\", 5));
    EXPECT_EQ(Query(L" 0path"), L"D:");
}

TEST_F(RegistryText, StoresTheTextInUtf16WithItsNulAndCreatesTheKey) {
    EXPECT_FALSE(machine.registry.KeyExists(kProgramKey));
    EXPECT_TRUE(Store(L" 0name", L"Work"));
    ASSERT_TRUE(machine.registry.KeyExists(kProgramKey));
    EXPECT_TRUE(machine.registry.KeyExists(L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths"));
    auto value = machine.registry.Get(kProgramKey, L" 0name");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, platform::kRegSz);
    EXPECT_EQ(value->data, std::string("W\0o\0r\0k\0\0\0", 10));
    EXPECT_EQ(Query(L" 0name"), L"Work");

    // The empty text is one NUL, two bytes, and reads as if the value were missing.
    EXPECT_TRUE(Store(L" 0name", L""));
    value = machine.registry.Get(kProgramKey, L" 0name");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->data, std::string(2, '\0'));
    EXPECT_EQ(Query(L" 0name"), Query(L" 9name"));
}

// Values that an older copy of the program, or the installer, set through the
// ANSI calls: Windows keeps them as UTF-16, and the Unicode read gives the
// same text. And what this copy stores, an older one reads back the same
// wherever the code page can express it.
TEST_F(RegistryText, ValuesTheAnsiCallsSetReadTheSameAndTheReverse) {
    struct Case {
        const char* what;
        bool doubleByte;
        std::string ansi;
        std::wstring expected;
    } cases[] = {
        {"with its NUL", false, std::string("C:\\Caf\xE9\\pathkite.exe") + '\0', L"C:\\Caf\u00E9\\pathkite.exe"},
        {"without a NUL", false, "D:\\Work \xE0 deux", L"D:\\Work \u00E0 deux"},
        {"empty, with its NUL", false, std::string(1, '\0'), L""},
        {"double-byte", true, std::string("D:\\\x81\x40\x81\x41") + '\0', L"D:\\\u4E00\u4E01"},
    };
    for (const Case& c : cases) {
        machine.codePage.doubleByte = c.doubleByte;
        machine.registry.SetAnsi(kHKeyLocalMachine, kProgramKey, L" 0path", platform::kRegSz, c.ansi);
        EXPECT_EQ(Query(L" 0path"), c.expected) << c.what;
        EXPECT_TRUE(Store(L" 1path", c.expected));
        EXPECT_EQ(machine.registry.GetAnsi(kHKeyLocalMachine, kProgramKey, L" 1path"),
                  c.ansi.substr(0, c.ansi.find('\0')) + '\0')
            << c.what;
    }
}

TEST_F(RegistryText, AnyTextIsStoredAndReadWhole) {
    const std::wstring texts[] = {
        L"D:\\\u0414\u0430\u043D\u043D\u044B\u0435",  // Cyrillic
        L"D:\\\u6570\u636E",                          // CJK
        L"D:\\\xD83D\xDE00 smile",                     // U+1F600, a surrogate pair
        L"D:\\\u0141\u00F3d\u017A",                   // a look-alike in the code page, by best fit
    };
    for (const std::wstring& text : texts) {
        EXPECT_TRUE(Store(L" 1name", text));
        EXPECT_EQ(machine.registry.GetText(kProgramKey, L" 1name"), text + L'\0');
        EXPECT_EQ(Query(L" 1name"), text);
    }
}

// A registry whose value shrinks between the probe for its size and the read.
class ShrinkingRegistry : public headless::HeadlessRegistry {
public:
    using HeadlessRegistry::HeadlessRegistry;
    long RegQueryValueExW(platform::RegKey key, const std::wstring& valueName, std::uint32_t& type,
                          std::string* data, std::uint32_t& size) override {
        const long result = HeadlessRegistry::RegQueryValueExW(key, valueName, type, data, size);
        if (!data) Set(kProgramKey, valueName, platform::kRegSz, shrunk);
        return result;
    }
    std::wstring shrunk;
};

TEST_F(RegistryText, ReadsOnlyTheBytesTheSecondReadFilled) {
    ShrinkingRegistry registry(machine.faults, machine.codePage);
    const struct {
        std::wstring before, after;
        const wchar_t* expected;
    } cases[] = {
        {std::wstring(L"D:\\Work\\Deep\0", 13), std::wstring(L"D:\\Work\0", 8), L"D:\\Work"},
        {L"D:\\Work\\Deep", L"D:\\Work", L"D:\\Work"},
        {std::wstring(L"Work\0", 5), L"", L""},
    };
    for (const auto& c : cases) {
        registry.Set(kProgramKey, L" 0path", platform::kRegSz, c.before);
        registry.shrunk = c.after;
        EXPECT_EQ(QueryRegText(registry, kHKeyLocalMachine, kProgramKey, L" 0path"), c.expected)
            << testing::PrintToString(c.after);
    }
}

TEST_F(RegistryText, AReadUnderAMissingKeyCreatesNothing) {
    EXPECT_EQ(Query(L""), L"");
    EXPECT_FALSE(machine.registry.KeyExists(kProgramKey));
}

TEST_F(RegistryText, FailedCallsReadEmptyAndReportAFailedStore) {
    ASSERT_TRUE(Store(L" 0name", L"Work"));
    // The second query fails, for instance because the value grew since the probe.
    machine.faults.FailOnce(headless::Call::RegQueryValueExW, headless::AccessDenied(), 2);
    EXPECT_EQ(Query(L" 0name"), L"");
    machine.faults.FailOnce(headless::Call::RegOpenKeyW, headless::AccessDenied());
    EXPECT_EQ(Query(L" 0name"), L"");

    // A refused read can be told from a missing value where it matters.
    machine.faults.FailOnce(headless::Call::RegOpenKeyW, headless::AccessDenied());
    EXPECT_EQ(QueryRegTextIfReadable(machine.registry, kHKeyLocalMachine, kProgramKey, L" 0name"),
              std::nullopt);
    EXPECT_EQ(QueryRegTextIfReadable(machine.registry, kHKeyLocalMachine, kProgramKey, L" 5name"),
              std::optional<std::wstring>(L""));

    machine.faults.FailOnce(headless::Call::RegSetValueExW, headless::AccessDenied());
    EXPECT_FALSE(Store(L" 0name", L"Other"));
    machine.faults.FailOnce(headless::Call::RegCreateKeyW, headless::AccessDenied());
    EXPECT_FALSE(Store(L" 0name", L"Other"));
    EXPECT_EQ(Query(L" 0name"), L"Work");
}

}  // namespace
}  // namespace pk
