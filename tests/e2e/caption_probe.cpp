// caption_probe.dll: measures, inside the program's own process, how each
// control of a window draws its caption. A font handle means nothing in
// another process, so the harness loads this library into the program
// (a thread of its own that calls LoadLibraryW) and runs Measure there on a
// block it wrote into the program's memory, which it reads back
// (MeasureCaptions in harness.h).
//
// For each child of the window, in Z order: the face the system really
// draws the control's font in (WM_GETFONT, GetTextFace), the caption's
// size on one line and wrapped at the control's width (DrawText with
// DT_CALCRECT), and the width of "0", which sets the gap between a check
// box's glyph and its text.

#include <windows.h>

#include "caption_probe.h"

extern "C" __declspec(dllexport) DWORD WINAPI Measure(void* parameter) {
    auto* block = static_cast<e2e::CaptionProbeBlock*>(parameter);
    HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(block->window));
    block->count = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child && block->count < e2e::kCaptionProbeRows;
         child = GetWindow(child, GW_HWNDNEXT)) {
        e2e::CaptionProbeRow& row = block->rows[block->count++];
        row.control = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(child));
        wchar_t text[e2e::kCaptionProbeText] = L"";
        GetWindowTextW(child, text, e2e::kCaptionProbeText);
        RECT client{};
        GetClientRect(child, &client);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
        GetTextFaceW(dc, e2e::kCaptionProbeFace, row.face);
        RECT line{0, 0, 0, 0};
        DrawTextW(dc, text, -1, &line, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        row.lineWidth = line.right - line.left;
        row.lineHeight = line.bottom - line.top;
        RECT wrapped{0, 0, client.right - client.left, 0};
        DrawTextW(dc, text, -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        row.wrappedWidth = wrapped.right - wrapped.left;
        row.wrappedHeight = wrapped.bottom - wrapped.top;
        INT zero = 0;
        GetCharWidth32W(dc, L'0', L'0', &zero);
        row.zeroWidth = zero;
        SelectObject(dc, old);
        ReleaseDC(child, dc);
    }
    return block->count;
}
