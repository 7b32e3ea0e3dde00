#pragma once
// What caption_probe.dll and the harness share (see caption_probe.cpp): the
// probe's message, and the block the harness makes as a named file mapping
// and the probe fills inside the program. Handles as 32-bit numbers, as both
// processes are 32-bit programs.

#include <windows.h>

namespace e2e {

constexpr int kCaptionProbeRows = 32;
constexpr int kCaptionProbeText = 512;
constexpr int kCaptionProbeFace = 64;

// The message the harness sends to the window to measure (wParam: the
// harness's process id, which names the block), registered under this name.
constexpr wchar_t kCaptionProbeMessage[] = L"Pathkite.CaptionProbe";
// The block's name is this, then the harness's process id in decimal.
constexpr wchar_t kCaptionProbeBlockPrefix[] = L"Local\\Pathkite.CaptionProbe.";

struct CaptionProbeRow {
    DWORD control;
    wchar_t face[kCaptionProbeFace];
    int lineWidth, lineHeight;        // on one line
    int wrappedWidth, wrappedHeight;  // wrapped at the control's width
    int zeroWidth;                    // of "0"
};

struct CaptionProbeBlock {
    DWORD window;  // the window to measure, from the harness
    int count;     // -1 from the harness; the rows' count once measured
    CaptionProbeRow rows[kCaptionProbeRows];
};

}  // namespace e2e
