// What the toolkit draws itself where the system has nothing dark: check
// boxes, option buttons and push buttons (the button's custom draw), the
// 3-D borders of the lists and fields (their non-client painting), and the
// focus mark of a combo box's edit field, light or dark. In the light look
// nothing here runs at start-up: a control is given its look only once the
// look is dark, and the focus mark is drawn only while the field has the
// focus.

#include "platform/win32/peers.h"

#include <commctrl.h>

#include <algorithm>

namespace pk::win32 {

namespace {

constexpr UINT_PTR kBorderSubclass = 0x5042;     // "PB"
constexpr UINT_PTR kFocusMarkSubclass = 0x5046;  // "PF"

int Scaled(int pixelsAt96, HWND hwnd) {
    const int dpi = static_cast<int>(DpiOfWindow(hwnd));
    return MulDiv(pixelsAt96, dpi > 0 ? dpi : 96, 96);
}

// The border of a control with a 3-D edge (WS_EX_CLIENTEDGE) in the dark
// look's colours: a line in the edge colour, and the field's ground inside
// it, over whatever the system drew there. The border's width is what
// lies between the window's and the client area's top left corners (a
// scroll bar sits right or below).
void PaintDarkBorder(HWND hwnd, Win32Ui& ui) {
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const int border = std::min(origin.x - window.left, origin.y - window.top);
    if (border <= 0) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    RECT r{0, 0, window.right - window.left, window.bottom - window.top};
    const bool enabled = IsWindowEnabled(hwnd);
    FrameRect(dc, &r, ui.DarkBrush(enabled ? ui::DarkColors::kEdge : ui::DarkColors::kFace + 0x303030));
    for (int i = 1; i < border; ++i) {
        InflateRect(&r, -1, -1);
        FrameRect(dc, &r, ui.DarkBrush(ui::DarkColors::kField));
    }
    ReleaseDC(hwnd, dc);
}

LRESULT CALLBACK DarkBorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto& ui = *reinterpret_cast<Win32Ui*>(data);
    switch (message) {
        case WM_NCPAINT: {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            if (ui.GetLook().dark) PaintDarkBorder(hwnd, ui);
            return result;
        }
        case WM_ENABLE: {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &DarkBorderProc, kBorderSubclass);
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void ApplyControlLook(HWND control, ui::Kind kind, const ui::Look& look, Win32Ui& ui) {
    const ui::ControlLook parts = ui::ControlLookOf(kind, look);
    ThemeOfControl(control, parts.theme, parts.theme && !*parts.theme ? L"" : nullptr);
    if (kind == ui::Kind::ComboBox || kind == ui::Kind::DriveList) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(control, &info) && info.hwndList) ThemeOfControl(info.hwndList, parts.listTheme, nullptr);
    }
    if (parts.ownBorder) SetWindowSubclass(control, &DarkBorderProc, kBorderSubclass, reinterpret_cast<DWORD_PTR>(&ui));
    // The frame drawn again in the look's colours (or the system's once
    // light again).
    SetWindowPos(control, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DrawDarkBorderOf(HWND control, Win32Ui& ui) {
    SetWindowSubclass(control, &DarkBorderProc, kBorderSubclass, reinterpret_cast<DWORD_PTR>(&ui));
}

namespace {

// A push button in the dark look's colours: a field with an edge (a thicker
// one for the default button), lighter under the pointer and lighter still
// while pressed, its caption in the middle, the focus ring inside its edge.
// The visual styles' dark part for buttons is missing where the system has
// none (any build's style but Explorer's dark one, Wine's own): drawn here,
// the buttons are dark wherever the rest is.
LRESULT DrawDarkPushButton(const NMCUSTOMDRAW& draw, Win32Ui& ui) {
    HWND hwnd = draw.hdr.hwndFrom;
    HDC dc = draw.hdc;
    RECT r = draw.rc;
    const bool disabled = draw.uItemState & CDIS_DISABLED;
    const bool pressed = draw.uItemState & CDIS_SELECTED;
    const bool isDefault = (GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    FillRect(dc, &r, ui.DarkBrush(ui::DarkColors::kFace));
    FrameRect(dc, &r, ui.DarkBrush(disabled ? ui::DarkColors::kFace + 0x303030 : ui::DarkColors::kEdge));
    InflateRect(&r, -1, -1);
    if (isDefault && !disabled) {
        FrameRect(dc, &r, ui.DarkBrush(ui::DarkColors::kEdge));
        InflateRect(&r, -1, -1);
    }
    const bool hot = draw.uItemState & CDIS_HOT;
    FillRect(dc, &r, ui.DarkBrush(ui::DarkColors::kFace + (pressed ? 0x282828 : hot ? 0x1C1C1C : 0x131313)));
    wchar_t text[256] = L"";
    GetWindowTextW(hwnd, text, 256);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled ? ui::DarkColors::kDisabled : ui::DarkColors::kText);
    const UINT format =
        DT_SINGLELINE | DT_CENTER | DT_VCENTER | ((draw.uItemState & CDIS_SHOWKEYBOARDCUES) ? 0 : DT_HIDEPREFIX);
    DrawTextW(dc, text, -1, &r, format);
    SelectObject(dc, oldFont);
    if (draw.uItemState & CDIS_FOCUS) {
        InflateRect(&r, -2, -2);
        FrameRect(dc, &r, ui.DarkBrush(ui::DarkColors::kFocus));
    }
    return CDRF_SKIPDEFAULT;
}

}  // namespace

LRESULT DrawDarkButton(const NMCUSTOMDRAW& draw, Win32Ui& ui) {
    if (draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
    HWND hwnd = draw.hdr.hwndFrom;
    HDC dc = draw.hdc;
    const RECT& rc = draw.rc;
    const LONG type = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
        return DrawDarkPushButton(draw, ui);
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    const LRESULT check = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
    const bool disabled = draw.uItemState & CDIS_DISABLED;
    const bool pressed = draw.uItemState & CDIS_SELECTED;
    const COLORREF ink = disabled ? ui::DarkColors::kDisabled : ui::DarkColors::kText;

    FillRect(dc, &rc, ui.DarkBrush(ui::DarkColors::kFace));
    // The glyph: 13 px at 96 DPI, at the left, in the middle of the height.
    const int side = Scaled(13, hwnd);
    const int top = rc.top + (rc.bottom - rc.top - side) / 2;
    RECT box{rc.left, top, rc.left + side, top + side};
    const int line = std::max(1, Scaled(1, hwnd));
    HPEN edge = CreatePen(PS_INSIDEFRAME, line, disabled ? ui::DarkColors::kDisabled : ui::DarkColors::kEdge);
    HGDIOBJ oldPen = SelectObject(dc, edge);
    HGDIOBJ oldBrush = SelectObject(dc, ui.DarkBrush(pressed ? ui::DarkColors::kFace + 0x202020 : ui::DarkColors::kField));
    if (radio) {
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        if (check == BST_CHECKED) {
            const int inset = side * 3 / 10;
            SelectObject(dc, GetStockObject(NULL_PEN));
            SelectObject(dc, ui.DarkBrush(ink));
            Ellipse(dc, box.left + inset, box.top + inset, box.right - inset + 1, box.bottom - inset + 1);
        }
    } else {
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        if (check == BST_CHECKED) {
            // A tick from the left third down to the bottom and up to the
            // top right.
            HPEN tick = CreatePen(PS_SOLID, std::max(1, side / 7), ink);
            SelectObject(dc, tick);
            const POINT points[] = {{box.left + side * 3 / 13, box.top + side * 6 / 13},
                                    {box.left + side * 5 / 13, box.top + side * 9 / 13},
                                    {box.left + side * 10 / 13, box.top + side * 3 / 13}};
            Polyline(dc, points, 3);
            SelectObject(dc, edge);
            DeleteObject(tick);
        } else if (check == BST_INDETERMINATE) {
            RECT mark{box.left + side / 4, box.top + side / 4, box.right - side / 4, box.bottom - side / 4};
            FillRect(dc, &mark, ui.DarkBrush(ui::DarkColors::kDisabled));
        }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(edge);

    // The caption after the glyph and a gap, in the button's font.
    wchar_t text[256] = L"";
    GetWindowTextW(hwnd, text, 256);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    RECT caption{box.right + Scaled(4, hwnd), rc.top, rc.right, rc.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    const UINT format = DT_SINGLELINE | DT_VCENTER | ((draw.uItemState & CDIS_SHOWKEYBOARDCUES) ? 0 : DT_HIDEPREFIX);
    DrawTextW(dc, text, -1, &caption, format);
    if (draw.uItemState & CDIS_FOCUS) {
        // The focus around the caption, whether or not the keyboard was
        // used yet: always in sight.
        RECT need = caption;
        DrawTextW(dc, text, -1, &need, format | DT_CALCRECT);
        const int h = need.bottom - need.top;
        need.top = caption.top + (caption.bottom - caption.top - h) / 2;
        need.bottom = need.top + h;
        InflateRect(&need, 1, 1);
        need.right = std::min(need.right, rc.right);
        FrameRect(dc, &need, ui.DarkBrush(ui::DarkColors::kFocus));
    }
    SelectObject(dc, oldFont);
    return CDRF_SKIPDEFAULT;
}

namespace {

// The ring just around a combo box's edit field, inside its frame.
bool FocusRing(HWND combo, RECT& ring) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(combo, &info) || !info.hwndItem) return false;
    ring = info.rcItem;
    InflateRect(&ring, 1, 1);
    return true;
}

LRESULT CALLBACK FocusMarkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &FocusMarkProc, kFocusMarkSubclass);
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_PAINT) {
        const HWND focus = GetFocus();
        RECT ring;
        if (focus && (focus == hwnd || IsChild(hwnd, focus)) && FocusRing(hwnd, ring)) {
            auto& ui = *reinterpret_cast<Win32Ui*>(data);
            HDC dc = GetDC(hwnd);
            FrameRect(dc, &ring, ui.GetLook().dark ? ui.DarkBrush(ui::DarkColors::kFocus) : GetSysColorBrush(COLOR_HIGHLIGHT));
            ReleaseDC(hwnd, dc);
        }
    }
    return result;
}

}  // namespace

void MarkFocusOfField(HWND combo, Win32Ui& ui) {
    SetWindowSubclass(combo, &FocusMarkProc, kFocusMarkSubclass, reinterpret_cast<DWORD_PTR>(&ui));
}

void FieldFocusChanged(HWND combo) {
    RECT ring;
    if (!FocusRing(combo, ring)) return;
    // The ring alone, drawn again by the combo box's own painting and the
    // mark after it.
    InvalidateRect(combo, &ring, TRUE);
}

}  // namespace pk::win32
