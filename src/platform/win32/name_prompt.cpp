// The name prompt: the toolkit's prompt for a line of text, a dialog of the
// system's dialog manager made from a template in memory.

#include "platform/win32/peers.h"

namespace pk::win32 {

namespace {

// The prompt for a line of text: a dialog made in memory, its controls in
// dialog units: the prompt at the top left, OK and Cancel on the right, the
// input line along the bottom.
struct PromptState {
    const std::wstring* prompt;
    std::wstring answer;
    Win32Ui* ui;
};

constexpr int kPromptText = 100, kPromptEdit = 101;
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18, "dialog templates are packed");

// The prompt's controls in dialog units, in tab order. The input line is
// the first tab stop, so the dialog manager gives it the focus when the
// prompt opens and whenever it is activated again.
struct PromptItem {
    DWORD style;
    short x, y, cx, cy;
    WORD id, cls;
    const wchar_t* text;
};
constexpr PromptItem kPromptItems[] = {
    {SS_LEFT, 7, 7, 170, 48, kPromptText, 0x0082, L""},
    {ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 62, 226, 13, kPromptEdit, 0x0081, L""},
    {BS_DEFPUSHBUTTON | WS_TABSTOP, 186, 7, 48, 14, IDOK, 0x0080, L"OK"},
    {BS_PUSHBUTTON | WS_TABSTOP, 186, 25, 48, 14, IDCANCEL, 0x0080, L"Cancel"},
};
const ui::FontStyle kPromptFont{L"MS Shell Dlg", 8, 400, false};

// The prompt moved to a monitor of another DPI: to the place the system
// suggests, its font made for that DPI and its controls laid out again from
// their dialog units in that font, as the dialog manager lays out a new one.
void MovePromptToDpi(HWND dialog, Win32Ui& ui, int dpi, const RECT& suggested) {
    SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    HFONT font = ui.Font(kPromptFont, dpi);
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE letters{};
    GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    const int unitX = (letters.cx / 26 + 1) / 2, unitY = metrics.tmHeight;
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const PromptItem& item : kPromptItems) {
        HWND control = GetDlgItem(dialog, item.id);
        SetWindowPos(control, nullptr, MulDiv(item.x, unitX, 4), MulDiv(item.y, unitY, 8), MulDiv(item.cx, unitX, 4),
                     MulDiv(item.cy, unitY, 8), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    InvalidateRect(dialog, nullptr, TRUE);
}

// The prompt in the look of the toolkit's windows: its title bar as theirs
// (the theme's part, told of the dialog), and while dark its buttons drawn
// by the toolkit (its NM_CUSTOMDRAW answer below) and its input line's
// border in the dark look's colours. The colours of its ground and text
// are its WM_CTLCOLOR answers.
void DarkenPrompt(HWND dialog, Win32Ui& ui) {
    ui.DialogMade(FromHandle(dialog));
    if (ui.GetLook().dark) DrawDarkBorderOf(GetDlgItem(dialog, kPromptEdit), ui);
}

INT_PTR CALLBACK PromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            state = reinterpret_cast<PromptState*>(lParam);
            SetDlgItemTextW(dialog, kPromptText, state->prompt->c_str());
            SetDlgItemTextW(dialog, kPromptEdit, state->answer.c_str());
            DarkenPrompt(dialog, *state->ui);
            {
                // The prompt scales itself on WM_DPICHANGED, as the windows
                // do, where the dialog manager of Windows 10 1703 on would.
                using Behavior = BOOL(WINAPI*)(HWND, int, int);
                if (const auto behavior = Lookup<Behavior>(L"user32.dll", "SetDialogDpiChangeBehavior"))
                    behavior(dialog, 1, 1);  // DDC_DISABLE_ALL
            }
            return TRUE;  // the focus goes to the input line
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT: {
            // The dark look's colours, as the toolkit's windows have them.
            if (!state || !state->ui->GetLook().dark) return FALSE;
            return static_cast<INT_PTR>(state->ui->AnswerDarkColors(message, reinterpret_cast<HDC>(wParam), false));
        }
        case WM_NOTIFY:
            if (state && state->ui->GetLook().dark && reinterpret_cast<const NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT,
                                  DrawDarkButton(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam), *state->ui));
                return TRUE;
            }
            return FALSE;
        case kDpiChanged:
            if (state && lParam) MovePromptToDpi(dialog, *state->ui, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                state->answer = TextOfWindow(GetDlgItem(dialog, kPromptEdit));
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

void Append(std::vector<WORD>& t, const std::wstring& text) {
    for (wchar_t c : text) t.push_back(static_cast<WORD>(c));
    t.push_back(0);
}

void AddItem(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls,
             const std::wstring& text) {
    while (t.size() % 2) t.push_back(0);  // DWORD aligned
    DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
    const WORD* raw = reinterpret_cast<const WORD*>(&item);
    t.insert(t.end(), raw, raw + sizeof item / sizeof(WORD));
    t.push_back(0xFFFF);
    t.push_back(cls);
    Append(t, text);
    t.push_back(0);  // no creation data
}

// The prompt's frame follows its monitor's DPI in per-monitor v1 alone, as
// the toolkit's windows do: the system makes the dialog's window itself,
// so a hook on the thread catches that window as it is made, and a
// procedure put before the dialog's own asks for the scaling on its
// WM_NCCREATE, then steps aside.
HHOOK promptHook = nullptr;
WNDPROC promptProcedure = nullptr;

LRESULT CALLBACK ScaleFrameOnNcCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC procedure = promptProcedure;
    if (message == WM_NCCREATE) {
        using Enable = BOOL(WINAPI*)(HWND);
        static const auto enable = Lookup<Enable>(L"user32.dll", "EnableNonClientDpiScaling");
        if (enable) enable(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
        promptProcedure = nullptr;
    }
    return CallWindowProcW(procedure, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CatchThePromptsWindow(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = promptHook;
    if (code == HCBT_CREATEWND) {
        // The first window made is the dialog's own; its controls follow.
        const HWND hwnd = reinterpret_cast<HWND>(wParam);
        promptProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScaleFrameOnNcCreate)));
        UnhookWindowsHookEx(hook);
        promptHook = nullptr;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

std::optional<std::wstring> Win32Ui::ShowInputBox(const ui::DialogOwner& owner, const std::wstring& prompt,
                                                  const std::wstring& title, const std::wstring& initial) {
    std::vector<WORD> t;
    // DS_SETFOREGROUND: the dialog manager's MB_SETFOREGROUND.
    const DWORD front = owner.flags & ui::kSetForeground ? DS_SETFOREGROUND : 0;
    DLGTEMPLATE dialog{DS_MODALFRAME | DS_SETFONT | DS_CENTER | front | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                       0, 4, 0, 0, 240, 84};
    const WORD* raw = reinterpret_cast<const WORD*>(&dialog);
    t.insert(t.end(), raw, raw + sizeof dialog / sizeof(WORD));
    t.push_back(0);  // no menu
    t.push_back(0);  // the standard class
    Append(t, title);
    t.push_back(8);
    Append(t, L"MS Shell Dlg");
    for (const PromptItem& item : kPromptItems)
        AddItem(t, item.style, item.x, item.y, item.cx, item.cy, item.id, item.cls, item.text);
    PromptState state{&prompt, initial, this};
    const HWND hwnd = ToHwnd(owner.window);
    if (ui::AsksNonClientScaling(GetDpiOffer()))
        promptHook = SetWindowsHookExW(WH_CBT, &CatchThePromptsWindow, nullptr, GetCurrentThreadId());
    const INT_PTR result = DialogBoxIndirectParamW(instance_, reinterpret_cast<const DLGTEMPLATE*>(t.data()), hwnd,
                                                   &PromptProc, reinterpret_cast<LPARAM>(&state));
    // Made or not, the hook is gone.
    if (promptHook) UnhookWindowsHookEx(promptHook);
    promptHook = nullptr;
    if (result != IDOK) return std::nullopt;
    return state.answer;
}

}  // namespace pk::win32
