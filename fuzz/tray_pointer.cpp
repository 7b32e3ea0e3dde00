// The tray icon's pointer messages: DecodeTrayPointer on any float X (NaN,
// infinities and huge values included), in pixels (scale mode 3) or in
// twips (scale mode 1) at 1 to 1440 twips per pixel.
//
// The input, byte by byte (missing bytes read as 0):
//   0..3  X, a 32-bit little-endian IEEE float
//   4     bit 0: scale mode 3 (pixels), else scale mode 1 (twips)
//   5..6  twips per pixel: 1 + a 16-bit little-endian number modulo 1440
//
// UndefinedBehaviorSanitizer reports an out-of-range conversion to an
// integer; the property checks the rounding of every value in range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "check.h"
#include "tray/tray_icon.h"

namespace {

// The whole number nearest to v, an exact half going to the even
// neighbour; none when it is not a 32-bit number.
std::optional<std::int32_t> RoundHalfEven(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double low = std::floor(v);
    const double fraction = v - low;  // exact for every finite double
    double nearest = low;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(low, 2.0) != 0)) nearest = low + 1;
    if (nearest < -2147483648.0 || nearest > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(nearest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[7] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);

    const std::uint32_t bits = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    float x;
    static_assert(sizeof x == sizeof bits);
    std::memcpy(&x, &bits, sizeof x);
    const int scaleMode = (bytes[4] & 1) ? 3 : 1;
    const int twipsPerPixel = 1 + (bytes[5] | bytes[6] << 8) % 1440;

    const std::int32_t decoded = pk::DecodeTrayPointer(x, scaleMode, twipsPerPixel);

    const double value = scaleMode == 3 ? static_cast<double>(x) : static_cast<double>(x) / twipsPerPixel;
    if (const auto expected = RoundHalfEven(value)) PK_FUZZ_CHECK(decoded == *expected);
    return 0;
}
