#pragma once
// Places and sizes of the toolkit's layouts: in twips as the windows are laid
// out, and in pixels at a DPI as they are shown.

namespace pk::ui {

// Positions and sizes in twips, from the top left corner of the client area.
struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
};

// A point of the screen, in pixels.
struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Twips as whole pixels at a DPI: twips x DPI / 1440, rounded to the nearest
// and a half away from zero, as MulDiv rounds. Every position and every size
// is converted on its own, so that a window is its twip size at every DPI
// (a whole number of twips to the pixel would be 7 % off at 168 and 192).
constexpr int PixelsAt(int twips, int dpi) {
    const long long product = static_cast<long long>(twips) * dpi;
    return static_cast<int>(product >= 0 ? (product + 720) / 1440 : -((-product + 720) / 1440));
}

// A place and size in pixels, from the top left corner of the client area.
struct PixelBounds {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PixelBounds&) const = default;
};
inline PixelBounds PixelsAt(const Bounds& b, int dpi) {
    return {PixelsAt(b.left, dpi), PixelsAt(b.top, dpi), PixelsAt(b.width, dpi), PixelsAt(b.height, dpi)};
}

// What the system offers the program's windows for their monitor's DPI, as
// the process runs: per-monitor v2 (Windows 10 1703 on, which the manifest
// asks for first), per-monitor v1 alone (Windows 10 1607, and Wine 8, which
// makes every process so), or not per monitor.
enum class DpiOffer { PerMonitorV2, PerMonitorV1Only, NotPerMonitor };

// Whether a top-level window, as it is made (WM_NCCREATE), asks the system
// to scale its frame, title bar and system menu for its monitor's DPI
// (EnableNonClientDpiScaling): in per-monitor v1 alone, where they would
// stay at the DPI of sign-in on a monitor of another DPI. Per-monitor v2
// scales them without asking, and a window not aware per monitor is scaled
// whole by the system.
constexpr bool AsksNonClientScaling(DpiOffer offer) { return offer == DpiOffer::PerMonitorV1Only; }

}  // namespace pk::ui
