// Registry text: QueryRegText and QueryRegTextIfReadable on a value of any
// type and any data a registry value can hold, NULs included, in either
// code page, with or without a failing call on the way.
//
// The input, byte by byte (missing bytes read as 0):
//   0     bit 0: the double-byte code page; bits 1 and 2: the call that fails
//         (0 none, 1 RegOpenKeyA, 2 the probe for the type and size, 3 the
//         read of the data)
//   1..4  the value's type, a 32-bit little-endian number
//   5..   the value's data

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "check.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless.h"
#include "storage/registry_text.h"

namespace {

using namespace pk;

enum class Failing { None, Open, Probe, Read };

struct Input {
    bool doubleByte = false;
    Failing failing = Failing::None;
    std::uint32_t type = 0;
    std::string data;
};

Input Parse(const std::uint8_t* bytes, std::size_t size) {
    auto at = [&](std::size_t i) -> std::uint32_t { return i < size ? bytes[i] : 0; };
    Input input;
    input.doubleByte = (at(0) & 1) != 0;
    input.failing = static_cast<Failing>((at(0) >> 1) & 3);
    input.type = at(1) | at(2) << 8 | at(3) << 16 | at(4) << 24;
    if (size > 5) input.data.assign(reinterpret_cast<const char*>(bytes) + 5, size - 5);
    return input;
}

// One read on a fresh registry holding the one value, as the default value
// of the program's key.
template <typename Reader>
auto ReadOnce(const Input& input, Reader&& reader) {
    headless::Faults faults;
    headless::HeadlessCodePage codePage;
    codePage.doubleByte = input.doubleByte;
    headless::HeadlessRegistry registry(faults, codePage);
    registry.Set(kProgramKey, L"", input.type, input.data);
    switch (input.failing) {
        case Failing::None: break;
        case Failing::Open: faults.FailOnce("RegOpenKeyA", headless::AccessDenied()); break;
        case Failing::Probe: faults.FailOnce("RegQueryValueExA", headless::AccessDenied(), 1); break;
        case Failing::Read: faults.FailOnce("RegQueryValueExA", headless::AccessDenied(), 2); break;
    }
    auto result = reader(registry, codePage);
    // Every key the read opened, it closed.
    PK_FUZZ_CHECK(registry.OpenHandles() == 0);
    // The read leaves the value as it was.
    const auto kept = registry.Get(kProgramKey, L"");
    PK_FUZZ_CHECK(kept && kept->type == input.type && kept->data == input.data);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Input input = Parse(bytes, size);
    const bool text = input.type == platform::kRegSz;

    // The text a REG_SZ value holds: its bytes up to the first NUL, decoded.
    std::wstring expected;
    if (text && input.failing == Failing::None) {
        headless::HeadlessCodePage codePage;
        codePage.doubleByte = input.doubleByte;
        expected = codePage.FromAnsi(input.data.substr(0, input.data.find('\0')));
    }

    const std::wstring read = ReadOnce(input, [](platform::Registry& registry, const platform::CodePage& codePage) {
        return QueryRegText(registry, codePage, platform::kHKeyLocalMachine, kProgramKey, L"");
    });
    PK_FUZZ_CHECK(read == expected);

    // The same read, telling a refusal apart: the data is read only for a
    // REG_SZ value, so only then can its read fail.
    const std::optional<std::wstring> readable =
        ReadOnce(input, [](platform::Registry& registry, const platform::CodePage& codePage) {
            return QueryRegTextIfReadable(registry, codePage, platform::kHKeyLocalMachine, kProgramKey, L"");
        });
    const bool refused = input.failing == Failing::Open || input.failing == Failing::Probe ||
                         (input.failing == Failing::Read && text);
    PK_FUZZ_CHECK(readable.has_value() == !refused);
    if (readable) PK_FUZZ_CHECK(*readable == expected);
    return 0;
}
