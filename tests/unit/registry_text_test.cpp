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
        return QueryRegText(machine.registry, machine.codePage, kHKeyLocalMachine, kProgramKey, name);
    }
    bool Store(const std::wstring& name, const std::wstring& text) {
        return StoreRegText(machine.registry, machine.codePage, kHKeyLocalMachine, kProgramKey, name, text) == 0;
    }
    void TearDown() override { EXPECT_EQ(machine.registry.OpenHandles(), 0) << "a key was left open"; }
    HeadlessPlatform machine;
};

TEST_F(RegistryText, ReadsWhatTheValueHoldsUpToTheFirstNul) {
    struct Case {
        const char* what;
        std::uint32_t type;
        std::string data;
        const wchar_t* expected;
    } cases[] = {
        {"installed path with its NUL", platform::kRegSz, std::string("C:\\Pathkite\\pathkite.exe\0", 25),
         L"C:\\Pathkite\\pathkite.exe"},
        {"a NUL inside", platform::kRegSz, std::string("ab\0cd", 5), L"ab"},
        {"no NUL at all", platform::kRegSz, "D:\\Work", L"D:\\Work"},
        {"length 0", platform::kRegSz, "", L""},
        {"REG_EXPAND_SZ", platform::kRegExpandSz, std::string("%SystemRoot%\0", 13), L""},
        {"REG_BINARY", 3, "abc", L""},
    };
    for (const Case& c : cases) {
        machine.registry.Set(kProgramKey, L" 0path", c.type, c.data);
        EXPECT_EQ(Query(L" 0path"), c.expected) << c.what;
    }
    EXPECT_EQ(Query(L"missing"), L"");
}

TEST_F(RegistryText, StoresTheAnsiBytesWithTheirNulAndCreatesTheKey) {
    EXPECT_FALSE(machine.registry.KeyExists(kProgramKey));
    EXPECT_TRUE(Store(L" 0name", L"Work"));
    ASSERT_TRUE(machine.registry.KeyExists(kProgramKey));
    EXPECT_TRUE(machine.registry.KeyExists(L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths"));
    auto value = machine.registry.Get(kProgramKey, L" 0name");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, platform::kRegSz);
    EXPECT_EQ(value->data, std::string("Work\0", 5));
    EXPECT_EQ(Query(L" 0name"), L"Work");

    // The empty text is one NUL byte, and reads as if the value were missing.
    EXPECT_TRUE(Store(L" 0name", L""));
    value = machine.registry.Get(kProgramKey, L" 0name");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->data, std::string(1, '\0'));
    EXPECT_EQ(Query(L" 0name"), Query(L" 9name"));
}

// A registry whose value shrinks between the probe for its size and the read.
class ShrinkingRegistry : public headless::HeadlessRegistry {
public:
    using HeadlessRegistry::HeadlessRegistry;
    long RegQueryValueExA(platform::RegKey key, const std::wstring& valueName, std::uint32_t& type,
                          std::string* data, std::uint32_t& size) override {
        const long result = HeadlessRegistry::RegQueryValueExA(key, valueName, type, data, size);
        if (!data) Set(kProgramKey, valueName, platform::kRegSz, shrunk);
        return result;
    }
    std::string shrunk;
};

TEST_F(RegistryText, ReadsOnlyTheBytesTheSecondReadFilled) {
    ShrinkingRegistry registry(machine.faults, machine.codePage);
    const struct {
        std::string before, after;
        const wchar_t* expected;
    } cases[] = {
        {std::string("D:\\Work\\Deep\0", 13), std::string("D:\\Work\0", 8), L"D:\\Work"},
        {"D:\\Work\\Deep", "D:\\Work", L"D:\\Work"},
        {std::string("Work\0", 5), "", L""},
    };
    for (const auto& c : cases) {
        registry.Set(kProgramKey, L" 0path", platform::kRegSz, c.before);
        registry.shrunk = c.after;
        EXPECT_EQ(QueryRegText(registry, machine.codePage, kHKeyLocalMachine, kProgramKey, L" 0path"), c.expected)
            << c.after;
    }
}

TEST_F(RegistryText, AReadUnderAMissingKeyCreatesNothing) {
    EXPECT_EQ(Query(L""), L"");
    EXPECT_FALSE(machine.registry.KeyExists(kProgramKey));
}

TEST_F(RegistryText, ADoubleByteTextIsStoredAndReadWhole) {
    machine.codePage.doubleByte = true;
    const std::wstring text = L"\u4E01\u4E02 Work \u5000";
    EXPECT_TRUE(Store(L" 1name", text));
    EXPECT_EQ(machine.registry.Get(kProgramKey, L" 1name")->data.size(), 13u);  // 3 x 2 + 6, and the NUL
    EXPECT_EQ(Query(L" 1name"), text);
}

TEST_F(RegistryText, FailedCallsReadEmptyAndReportAFailedStore) {
    ASSERT_TRUE(Store(L" 0name", L"Work"));
    // The second query fails, for instance because the value grew since the probe.
    machine.faults.FailOnce("RegQueryValueExA", headless::AccessDenied(), 2);
    EXPECT_EQ(Query(L" 0name"), L"");
    machine.faults.FailOnce("RegOpenKeyA", headless::AccessDenied());
    EXPECT_EQ(Query(L" 0name"), L"");

    // A refused read can be told from a missing value where it matters.
    machine.faults.FailOnce("RegOpenKeyA", headless::AccessDenied());
    EXPECT_EQ(QueryRegTextIfReadable(machine.registry, machine.codePage, kHKeyLocalMachine, kProgramKey, L" 0name"),
              std::nullopt);
    EXPECT_EQ(QueryRegTextIfReadable(machine.registry, machine.codePage, kHKeyLocalMachine, kProgramKey, L" 5name"),
              std::optional<std::wstring>(L""));

    machine.faults.FailOnce("RegSetValueExA", headless::AccessDenied());
    EXPECT_FALSE(Store(L" 0name", L"Other"));
    machine.faults.FailOnce("RegCreateKeyA", headless::AccessDenied());
    EXPECT_FALSE(Store(L" 0name", L"Other"));
    EXPECT_EQ(Query(L" 0name"), L"Work");
}

}  // namespace
}  // namespace pk
