#pragma once
// The block that caption_probe.dll fills in the program's memory: the
// harness writes the window's handle, the probe the rows (see
// caption_probe.cpp). Handles as 32-bit numbers, as both processes are
// 32-bit programs.

#include <windows.h>

namespace e2e {

constexpr int kCaptionProbeRows = 32;
constexpr int kCaptionProbeText = 512;
constexpr int kCaptionProbeFace = 64;

struct CaptionProbeRow {
    DWORD control;
    wchar_t face[kCaptionProbeFace];
    int lineWidth, lineHeight;        // on one line
    int wrappedWidth, wrappedHeight;  // wrapped at the control's width
    int zeroWidth;                    // of "0"
};

struct CaptionProbeBlock {
    DWORD window;
    int count;
    CaptionProbeRow rows[kCaptionProbeRows];
};

}  // namespace e2e
