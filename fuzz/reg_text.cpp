// Registry text: QueryRegText and QueryRegTextIfReadable on a value of any
// type and any data a registry value can hold, NULs and odd sizes included,
// set through the Unicode calls or through the ANSI calls (in either code
// page), with or without a failing call on the way.
//
// The input, byte by byte (missing bytes read as 0):
//   0     bit 0: the double-byte code page; bits 1 and 2: the call that fails
//         (0 none, 1 RegOpenKeyW, 2 the probe for the type and size, 3 the
//         read of the data); bit 3: the value was set through the ANSI calls
//         (its data are ANSI bytes), else through the Unicode calls (its
//         data are the bytes kept)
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
    bool ansi = false;
    Failing failing = Failing::None;
    std::uint32_t type = 0;
    std::string data;
};

Input Parse(const std::uint8_t* bytes, std::size_t size) {
    auto at = [&](std::size_t i) -> std::uint32_t { return i < size ? bytes[i] : 0; };
    Input input;
    input.doubleByte = (at(0) & 1) != 0;
    input.failing = static_cast<Failing>((at(0) >> 1) & 3);
    input.ansi = (at(0) & 8) != 0;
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
    if (input.ansi) {
        registry.SetAnsi(platform::kHKeyLocalMachine, kProgramKey, L"", input.type, input.data);
    } else {
        registry.SetBytes(kProgramKey, L"", input.type, input.data);
    }
    const auto before = registry.Get(kProgramKey, L"");
    switch (input.failing) {
        case Failing::None: break;
        case Failing::Open: faults.FailOnce(headless::Call::RegOpenKeyW, headless::AccessDenied()); break;
        case Failing::Probe: faults.FailOnce(headless::Call::RegQueryValueExW, headless::AccessDenied(), 1); break;
        case Failing::Read: faults.FailOnce(headless::Call::RegQueryValueExW, headless::AccessDenied(), 2); break;
    }
    auto result = reader(registry);
    // Every key the read opened, it closed.
    PK_FUZZ_CHECK(registry.OpenHandles() == 0);
    // The read leaves the value as it was.
    const auto kept = registry.Get(kProgramKey, L"");
    PK_FUZZ_CHECK(kept && before && kept->type == input.type && kept->data == before->data);
    if (!input.ansi) PK_FUZZ_CHECK(kept->data == input.data);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Input input = Parse(bytes, size);
    const bool text = input.type == platform::kRegSz;

    // The text a REG_SZ value holds: its units up to the first NUL. Set by
    // the ANSI calls, they are its bytes up to the first NUL, taken in the
    // code page; set by the Unicode calls, its bytes two by two, the low one
    // first (an odd last byte makes none).
    std::wstring expected;
    if (text && input.failing == Failing::None) {
        if (input.ansi) {
            headless::HeadlessCodePage codePage;
            codePage.doubleByte = input.doubleByte;
            expected = codePage.FromAnsi(input.data.substr(0, input.data.find('\0')));
        } else {
            for (std::size_t i = 0; i + 1 < input.data.size(); i += 2) {
                const auto unit = static_cast<wchar_t>(static_cast<unsigned char>(input.data[i]) +
                                                       256u * static_cast<unsigned char>(input.data[i + 1]));
                if (unit == L'\0') break;
                expected += unit;
            }
        }
    }

    const std::wstring read = ReadOnce(input, [](platform::Registry& registry) {
        return QueryRegText(registry, platform::kHKeyLocalMachine, kProgramKey, L"");
    });
    PK_FUZZ_CHECK(read == expected);

    // The same read, telling a refusal apart: the data is read only for a
    // REG_SZ value, so only then can its read fail.
    const std::optional<std::wstring> readable =
        ReadOnce(input, [](platform::Registry& registry) {
            return QueryRegTextIfReadable(registry, platform::kHKeyLocalMachine, kProgramKey, L"");
        });
    const bool refused = input.failing == Failing::Open || input.failing == Failing::Probe ||
                         (input.failing == Failing::Read && text);
    PK_FUZZ_CHECK(readable.has_value() == !refused);
    if (readable) PK_FUZZ_CHECK(*readable == expected);
    return 0;
}
