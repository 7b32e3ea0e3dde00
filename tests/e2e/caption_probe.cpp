// caption_probe.dll: measures, inside the program's own process and on its
// window's own thread, how each control of a window draws its caption. A
// font handle means nothing in another process, so the harness sets
// CaptionProbeHook as a WH_CALLWNDPROC hook on the window's thread
// (SetWindowsHookEx with this library): the system loads the library into
// the program and calls the hook there, on that thread, before the window
// procedure of each message sent to its windows. On the probe's message
// the hook measures into the block the harness shares by name, which it
// reads back (MeasureCaptions in harness.h).
//
// For each child of the window, in Z order: the face the system really
// draws the control's font in (WM_GETFONT, GetTextFace), the caption's
// size on one line and wrapped at the control's width (DrawText with
// DT_CALCRECT), and the width of "0", which sets the gap between a check
// box's glyph and its text.
//
// No thread of the harness's runs in the program: under Wine a thread
// created in another process (CreateRemoteThread) is started by the
// program's busy thread from a signal handler, which can deadlock it for
// good (docs/wine-notes.md).

#include <windows.h>

#include "caption_probe.h"

namespace {

void Measure(HWND window, e2e::CaptionProbeBlock& block) {
    int count = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child && count < e2e::kCaptionProbeRows;
         child = GetWindow(child, GW_HWNDNEXT)) {
        e2e::CaptionProbeRow& row = block.rows[count++];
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
    block.count = count;
}

// The probe's message to window: the block of the harness harnessPid,
// measured when it names this window.
void Answer(HWND window, WPARAM harnessPid) {
    // Only Windows' own DLLs here: the program has no C++ runtime to lend.
    wchar_t name[96];
    wsprintfW(name, L"%s%lu", e2e::kCaptionProbeBlockPrefix, static_cast<unsigned long>(harnessPid));
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name);
    if (!mapping) return;
    if (void* view = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(e2e::CaptionProbeBlock))) {
        auto* block = static_cast<e2e::CaptionProbeBlock*>(view);
        if (block->window == static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(window))) Measure(window, *block);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK CaptionProbeHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT probe = RegisterWindowMessageW(e2e::kCaptionProbeMessage);
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent && probe && sent->message == probe) Answer(sent->hwnd, sent->wParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
