// One peer class for each class of control: the window class and styles,
// the control's properties mirrored, and its notifications turned into the
// user's actions.

#include "platform/win32/peers.h"

#include <commctrl.h>

#include <algorithm>

namespace pk::win32 {

void ThemeOfControl(HWND control, const wchar_t* name, const wchar_t* ids) {
    using SetTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    static const auto set = [] {
        HMODULE uxtheme = GetModuleHandleW(L"uxtheme.dll");
        if (!uxtheme) uxtheme = LoadLibraryW(L"uxtheme.dll");
        return uxtheme ? reinterpret_cast<SetTheme>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "SetWindowTheme")))
                       : nullptr;
    }();
    if (set) set(control, name, ids);
}

Win32ControlPeer::Win32ControlPeer(Win32WindowPeer& parent, ui::Control& control)
    : parent_(parent), control_(control), id_(parent.NextId()) {}

void Win32ControlPeer::Create() {
    const int dpi = parent_.Dpi();
    const ui::PixelBounds b = parent_.Model().PlaceAt(control_, dpi);
    const WindowClass cls = Class();
    DWORD style = WS_CHILD | WS_VISIBLE | cls.style;
    if (control_.StartsGroup()) style |= WS_GROUP;
    if (control_.TakesFocus()) style |= WS_TABSTOP;
    if (!control_.Enabled()) style |= WS_DISABLED;
    hwnd_ = CreateWindowExW(cls.exStyle, cls.name, control_.Caption().c_str(), style, b.left, b.top, b.width,
                            b.height + ui::PixelsAt(cls.listHeight, dpi), parent_.Hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), parent_.Ui().Instance(), nullptr);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.Font(control_.ShownFont())), FALSE);
    parent_.Add(this);
    Created();
    Placed();
    if (parent_.Ui().GetLook().dark) ApplyLook(parent_.Ui().GetLook());
    Update(ui::Property::Items);
    Update(ui::Property::Value);
    Update(ui::Property::Text);
}

void Win32ControlPeer::Place() {
    const int dpi = parent_.Dpi();
    const ui::PixelBounds b = parent_.Model().PlaceAt(control_, dpi);
    SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height + ui::PixelsAt(Class().listHeight, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.Font(control_.ShownFont())), TRUE);
    Placed();
}

Win32ControlPeer::~Win32ControlPeer() {
    parent_.Remove(this);
    if (IsWindow(hwnd_)) {
        for (HWND window : named_) NameForScreenReader(window, L"");
        DestroyWindow(hwnd_);
    }
}

void Win32ControlPeer::Name(const std::wstring& name) {
    for (HWND window : named_) NameForScreenReader(window, L"");
    named_.clear();
    if (name.empty()) return;
    named_ = NamedWindows();
    for (HWND window : named_) NameForScreenReader(window, name);
}

namespace {

class LabelPeer : public Win32ControlPeer {
public:
    LabelPeer(Win32WindowPeer& parent, ui::Label& label) : Win32ControlPeer(parent, label), label_(label) {}
    WindowClass Class() const override {
        return {L"STATIC", static_cast<DWORD>((label_.Centered() ? SS_CENTER : SS_LEFT) |
                                              (label_.OnClick ? SS_NOTIFY : 0))};
    }
    void Update(ui::Property property) override {
        if (property == ui::Property::Caption) SetText(label_.Caption());
    }
    void Command(int code) override {
        if (code == STN_CLICKED) label_.Click();
    }
    std::optional<COLORREF> TextColor() const override { return label_.TextColor(); }

private:
    ui::Label& label_;
};

class PictureBoxPeer : public Win32ControlPeer {
public:
    PictureBoxPeer(Win32WindowPeer& parent, ui::PictureBox& box) : Win32ControlPeer(parent, box), box_(box) {}
    WindowClass Class() const override { return {L"STATIC", SS_OWNERDRAW}; }
    void DrawItem(const DRAWITEMSTRUCT& item) override {
        // The picture at the box's top left, at the system's large icon
        // size for the window's DPI (a third of an inch: 32 px at 96 DPI),
        // loaded at that size rather than stretched.
        const ui::Look& look = Parent().Ui().GetLook();
        FillRect(item.hDC, &item.rcItem,
                 look.dark ? Parent().Ui().DarkBrush(ui::DarkColors::kFace) : GetSysColorBrush(COLOR_BTNFACE));
        const int side = std::min(item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top);
        const int size = std::min(side, MetricAt(SM_CXICON, Parent().Dpi(), Parent().Ui().Dpi()));
        if (HICON picture = LoadIconAtSize(Parent().Ui().Instance(), MAKEINTRESOURCEW(box_.PictureResource()), size,
                                           size)) {
            DrawIconEx(item.hDC, item.rcItem.left, item.rcItem.top, picture, size, size, 0, nullptr, DI_NORMAL);
            DestroyIcon(picture);
        }
    }

private:
    ui::PictureBox& box_;
};

class ListBoxPeer : public Win32ControlPeer {
public:
    ListBoxPeer(Win32WindowPeer& parent, ui::ListBox& list) : Win32ControlPeer(parent, list), list_(list) {}
    WindowClass Class() const override {
        return {L"LISTBOX", WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
    }
    void Update(ui::Property property) override {
        if (property == ui::Property::ListIndex) {
            SendMessageW(Hwnd(), LB_SETCURSEL, list_.ListIndex(), 0);
            return;
        }
        if (property != ui::Property::Items) return;
        // Filled anew, scrolled as it was.
        const LRESULT top = SendMessageW(Hwnd(), LB_GETTOPINDEX, 0, 0);
        SendMessageW(Hwnd(), LB_RESETCONTENT, 0, 0);
        for (const auto& row : list_.Rows())
            SendMessageW(Hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.text.c_str()));
        SendMessageW(Hwnd(), LB_SETCURSEL, list_.ListIndex(), 0);
        if (top > 0) SendMessageW(Hwnd(), LB_SETTOPINDEX, top, 0);
    }
    void Command(int code) override {
        if (code == LBN_SELCHANGE) list_.UserSelect(static_cast<int>(SendMessageW(Hwnd(), LB_GETCURSEL, 0, 0)));
    }

private:
    ui::ListBox& list_;
};

class CommandButtonPeer : public Win32ControlPeer {
public:
    CommandButtonPeer(Win32WindowPeer& parent, ui::CommandButton& button)
        : Win32ControlPeer(parent, button), button_(button) {}
    WindowClass Class() const override {
        return {L"BUTTON", static_cast<DWORD>(button_.IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)};
    }
    void Created() override {
        if (button_.IsDefault()) SendMessageW(Parent().Hwnd(), DM_SETDEFID, Id(), 0);
    }
    void Update(ui::Property property) override {
        if (property == ui::Property::Caption) SetText(button_.Caption());
    }
    void Command(int code) override {
        if (code == BN_CLICKED) button_.Click();
    }

private:
    ui::CommandButton& button_;
};

class OptionButtonPeer : public Win32ControlPeer {
public:
    OptionButtonPeer(Win32WindowPeer& parent, ui::OptionButton& option)
        : Win32ControlPeer(parent, option), option_(option) {}
    WindowClass Class() const override { return {L"BUTTON", BS_AUTORADIOBUTTON}; }
    void Created() override {
        // Windows clicks an automatic radio button that takes the keyboard
        // focus; Tab passing through must not choose the pane.
        SendMessageW(Hwnd(), BM_SETDONTCLICK, TRUE, 0);
    }
    void Update(ui::Property property) override {
        if (property == ui::Property::Value) {
            SendMessageW(Hwnd(), BM_SETCHECK, option_.Value() ? BST_CHECKED : 0, 0);
            // A radio button drops its tab stop when it is cleared; each
            // option button keeps its own place in the tab order.
            SetWindowLongW(Hwnd(), GWL_STYLE, GetWindowLongW(Hwnd(), GWL_STYLE) | WS_TABSTOP);
        } else if (property == ui::Property::Caption) {
            SetText(option_.Caption());
        }
    }
    void Command(int code) override {
        if (code == BN_CLICKED) option_.UserClick();
    }

private:
    ui::OptionButton& option_;
};

class CheckBoxPeer : public Win32ControlPeer {
public:
    CheckBoxPeer(Win32WindowPeer& parent, ui::CheckBox& box) : Win32ControlPeer(parent, box), box_(box) {}
    WindowClass Class() const override { return {L"BUTTON", BS_3STATE}; }
    void Update(ui::Property property) override {
        if (property == ui::Property::Value)
            SendMessageW(Hwnd(), BM_SETCHECK, box_.Value(), 0);
        else if (property == ui::Property::Caption)
            SetText(box_.Caption());
    }
    void Command(int code) override {
        if (code == BN_CLICKED) box_.UserClick();
    }

private:
    ui::CheckBox& box_;
};

// A combo box: a field with a list that drops below it.
class DropDownPeer : public Win32ControlPeer {
public:
    using Win32ControlPeer::Win32ControlPeer;
    // An open drop-down takes Enter itself.
    bool WantsEnterItself() const override { return SendMessageW(Hwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0; }
    void Command(int code) override {
        if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) FieldFocusChanged(Hwnd());
    }

protected:
    static constexpr int kListHeight = 1500;  // room for the dropped list

    void Placed() override {
        // The closed combo box is as high as its selection field and its
        // frame: the field takes what the frame leaves of the layout's height.
        const int height = ui::PixelsAt(Model().GetBounds().height, Parent().Dpi());
        for (int round = 0; round < 3; ++round) {
            RECT r;
            GetWindowRect(Hwnd(), &r);
            const int off = height - (r.bottom - r.top);
            if (off == 0) return;
            const int field = static_cast<int>(SendMessageW(Hwnd(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
            if (field + off <= 0) return;
            SendMessageW(Hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field + off);
        }
    }
    void Fill(const std::vector<std::wstring>& items) {
        SendMessageW(Hwnd(), CB_RESETCONTENT, 0, 0);
        for (const std::wstring& item : items)
            SendMessageW(Hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    int Chosen() const { return static_cast<int>(SendMessageW(Hwnd(), CB_GETCURSEL, 0, 0)); }
};

class ComboBoxPeer : public DropDownPeer {
public:
    ComboBoxPeer(Win32WindowPeer& parent, ui::ComboBox& combo) : DropDownPeer(parent, combo), combo_(combo) {}
    WindowClass Class() const override {
        return {L"COMBOBOX", WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, kListHeight};
    }
    void Created() override { MarkFocusOfField(Hwnd(), Parent().Ui()); }
    void Update(ui::Property property) override {
        if (property == ui::Property::Items) Fill(combo_.Items());
        if (property == ui::Property::Text || property == ui::Property::Items) SetText(combo_.Text());
    }
    void Command(int code) override {
        DropDownPeer::Command(code);
        if (code == CBN_EDITCHANGE) combo_.UserEdit(TextOfWindow(Hwnd()));
        if (code == CBN_SELCHANGE) combo_.UserSelect(Chosen());
    }
    // The box, and its edit field, which has the keyboard focus when the
    // box has it: a screen reader reads the field's name then.
    std::vector<HWND> NamedWindows() const override {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (!GetComboBoxInfo(Hwnd(), &info) || !info.hwndItem || info.hwndItem == Hwnd()) return {Hwnd()};
        return {Hwnd(), info.hwndItem};
    }

private:
    ui::ComboBox& combo_;
};

// The drive box draws its field and its rows itself, so that the drive's
// text sits in the middle of the field as high as the layout makes it (the
// system's own field keeps its text at the top).
// The metrics of a font as a control's window draws it.
TEXTMETRICW FontMetrics(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return metrics;
}

class DriveListPeer : public DropDownPeer {
public:
    DriveListPeer(Win32WindowPeer& parent, ui::DriveList& drives) : DropDownPeer(parent, drives), drives_(drives) {}
    WindowClass Class() const override {
        return {L"COMBOBOX", WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0, kListHeight};
    }
    void Placed() override {
        DropDownPeer::Placed();
        // The dropped rows as high as the font's text and a pixel at 96 DPI
        // above and below it.
        const TEXTMETRICW metrics = FontMetrics(Hwnd(), Parent().Font(Model().ShownFont()));
        SendMessageW(Hwnd(), CB_SETITEMHEIGHT, 0, metrics.tmHeight + 2 * MulDiv(1, Parent().Dpi(), 96));
    }
    void DrawItem(const DRAWITEMSTRUCT& item) override {
        HDC dc = item.hDC;
        const bool selected = item.itemState & ODS_SELECTED;
        const bool dark = Parent().Ui().GetLook().dark;
        if (dark)
            FillRect(dc, &item.rcItem,
                     Parent().Ui().DarkBrush(selected ? ui::DarkColors::kHighlight : ui::DarkColors::kField));
        else
            FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        if (item.itemID != static_cast<UINT>(-1)) {
            std::wstring text(static_cast<std::size_t>(
                                  std::max<LRESULT>(0, SendMessageW(Hwnd(), CB_GETLBTEXTLEN, item.itemID, 0))) + 1,
                              L'\0');
            SendMessageW(Hwnd(), CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
            RECT r = item.rcItem;
            r.left += MulDiv(2, Parent().Dpi(), 96);
            HGDIOBJ old = SelectObject(dc, Parent().Font(Model().ShownFont()));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, dark ? ui::DarkColors::kText
                                  : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            DrawTextW(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            SelectObject(dc, old);
        }
        if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
    }
    void Update(ui::Property property) override {
        if (property == ui::Property::Items) Fill(drives_.Items());
        if (property == ui::Property::Items || property == ui::Property::ListIndex)
            SendMessageW(Hwnd(), CB_SETCURSEL, drives_.ListIndex(), 0);
    }
    void Command(int code) override {
        DropDownPeer::Command(code);
        // While the list is dropped, the choice is made when it closes.
        if ((code == CBN_SELCHANGE && !SendMessageW(Hwnd(), CB_GETDROPPEDSTATE, 0, 0)) || code == CBN_SELENDOK)
            drives_.UserSelect(Chosen());
    }

private:
    ui::DriveList& drives_;
};

class FolderListPeer : public Win32ControlPeer {
public:
    FolderListPeer(Win32WindowPeer& parent, ui::FolderList& folders)
        : Win32ControlPeer(parent, folders), folders_(folders) {}
    WindowClass Class() const override {
        return {L"LISTBOX", WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                WS_EX_CLIENTEDGE};
    }
    void Update(ui::Property property) override {
        if (property != ui::Property::Items) return;
        SendMessageW(Hwnd(), WM_SETREDRAW, FALSE, 0);
        SendMessageW(Hwnd(), LB_RESETCONTENT, 0, 0);
        for (const auto& entry : folders_.Entries()) {
            const auto index = SendMessageW(Hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
            SendMessageW(Hwnd(), LB_SETITEMDATA, index, MAKELONG(entry.level, entry.open ? 1 : 0));
        }
        SendMessageW(Hwnd(), LB_SETCURSEL, folders_.ListIndex(), 0);
        SendMessageW(Hwnd(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Hwnd(), nullptr, TRUE);
    }
    void Command(int code) override {
        const int index = Highlighted();
        if (code == LBN_SELCHANGE) folders_.UserHighlight(index);
        if (code == LBN_DBLCLK) folders_.UserOpen(index);
    }
    void SyncHighlight() override { folders_.UserHighlight(Highlighted()); }
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    void Placed() override {
        SendMessageW(Hwnd(), LB_SETITEMHEIGHT, 0, ui::PixelsAt(kFolderRowHeight, Parent().Dpi()));
    }

private:
    int Highlighted() const { return static_cast<int>(SendMessageW(Hwnd(), LB_GETCURSEL, 0, 0)); }
    ui::FolderList& folders_;
};

void FolderListPeer::DrawItem(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1)) return;
    HDC dc = item.hDC;
    const bool selected = item.itemState & ODS_SELECTED;
    Win32Ui& ui = Parent().Ui();
    const bool dark = ui.GetLook().dark;
    if (dark)
        FillRect(dc, &item.rcItem, ui.DarkBrush(selected ? ui::DarkColors::kHighlight : ui::DarkColors::kField));
    else
        FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int level = LOWORD(item.itemData);
    const bool open = HIWORD(item.itemData) != 0;
    const int rowHeight = item.rcItem.bottom - item.rcItem.top;
    const int indent = level * (rowHeight / 2 + 2);
    // A small folder: yellow, with its tab; an open one has its front lifted.
    // It is drawn for a 16 px row, in proportion to the row's height at the
    // window's DPI: drawn at that size, not stretched.
    const auto at = [rowHeight](int pixelsIn16) { return MulDiv(pixelsIn16, rowHeight, 16); };
    const int fx = item.rcItem.left + at(2) + indent, fy = item.rcItem.top + (rowHeight - at(10)) / 2;
    HBRUSH body = CreateSolidBrush(open ? RGB(255, 255, 160) : RGB(255, 220, 80));
    HPEN edge = CreatePen(PS_INSIDEFRAME, std::max(1, at(1)), RGB(128, 96, 0));
    HGDIOBJ oldBrush = SelectObject(dc, body), oldPen = SelectObject(dc, edge);
    Rectangle(dc, fx, fy + at(2), fx + at(14), fy + at(11));
    Rectangle(dc, fx, fy, fx + at(6), fy + at(3));
    if (open) {
        // The lifted front ends at the body's right edge, so that the text
        // keeps the same gap after the picture as after a closed folder.
        MoveToEx(dc, fx + at(1), fy + at(10), nullptr);
        LineTo(dc, fx + at(4), fy + at(5));
        LineTo(dc, fx + at(14) - std::max(1, at(1)), fy + at(5));
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(body);
    DeleteObject(edge);
    wchar_t text[MAX_PATH * 2] = L"";
    if (SendMessageW(Hwnd(), LB_GETTEXTLEN, item.itemID, 0) < MAX_PATH * 2)
        SendMessageW(Hwnd(), LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
    RECT r = item.rcItem;
    r.left = fx + at(18);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, dark ? ui::DarkColors::kText : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

// The system's hotkey control. It numbers its modifiers in a way of its own
// (HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4) and marks the keys of
// the extended block (HOTKEYF_EXT), which it needs to name them: Home, not
// "Num 7".
class HotkeyBoxPeer : public Win32ControlPeer {
public:
    HotkeyBoxPeer(Win32WindowPeer& parent, ui::HotkeyBox& box) : Win32ControlPeer(parent, box), box_(box) {}
    WindowClass Class() const override { return {HOTKEY_CLASSW, 0, WS_EX_CLIENTEDGE}; }
    void Placed() override {
        // The control draws its text at the top of its client area: the
        // field is as high as its font's text and its edges, in the middle
        // of its layout row, so that the text sits in the middle of it.
        const TEXTMETRICW metrics = FontMetrics(Hwnd(), Parent().Font(Model().ShownFont()));
        RECT outer, inner;
        GetWindowRect(Hwnd(), &outer);
        GetClientRect(Hwnd(), &inner);
        const int row = outer.bottom - outer.top;
        const int height = std::min<int>(row, metrics.tmHeight + (row - inner.bottom));
        POINT at{outer.left, outer.top};
        ScreenToClient(Parent().Hwnd(), &at);
        SetWindowPos(Hwnd(), nullptr, at.x, at.y + (row - height) / 2, outer.right - outer.left, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void Update(ui::Property property) override {
        if (property != ui::Property::Value) return;
        const unsigned m = box_.Modifiers();
        WORD flags = (m & MOD_SHIFT ? HOTKEYF_SHIFT : 0) | (m & MOD_CONTROL ? HOTKEYF_CONTROL : 0) |
                     (m & MOD_ALT ? HOTKEYF_ALT : 0);
        if (IsExtended(box_.Key())) flags |= HOTKEYF_EXT;
        SendMessageW(Hwnd(), HKM_SETHOTKEY, MAKEWORD(box_.Key(), flags), 0);
    }
    void Command(int code) override {
        if (code != EN_CHANGE) return;
        const WORD value = LOWORD(SendMessageW(Hwnd(), HKM_GETHOTKEY, 0, 0));
        const BYTE flags = HIBYTE(value);
        box_.UserSetKey((flags & HOTKEYF_SHIFT ? MOD_SHIFT : 0) | (flags & HOTKEYF_CONTROL ? MOD_CONTROL : 0) |
                            (flags & HOTKEYF_ALT ? MOD_ALT : 0),
                        LOBYTE(value));
    }

private:
    static bool IsExtended(unsigned key) {
        return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE;
    }
    ui::HotkeyBox& box_;
};

// The one place that knows which peer serves which class of control.
class PeerFactory : public ui::ControlVisitor {
public:
    explicit PeerFactory(Win32WindowPeer& parent) : parent_(parent) {}
    void Visit(ui::Label& control) override { Make<LabelPeer>(control); }
    void Visit(ui::CommandButton& control) override { Make<CommandButtonPeer>(control); }
    void Visit(ui::OptionButton& control) override { Make<OptionButtonPeer>(control); }
    void Visit(ui::CheckBox& control) override { Make<CheckBoxPeer>(control); }
    void Visit(ui::ComboBox& control) override { Make<ComboBoxPeer>(control); }
    void Visit(ui::DriveList& control) override { Make<DriveListPeer>(control); }
    void Visit(ui::FolderList& control) override { Make<FolderListPeer>(control); }
    void Visit(ui::ListBox& control) override { Make<ListBoxPeer>(control); }
    void Visit(ui::PictureBox& control) override { Make<PictureBoxPeer>(control); }
    void Visit(ui::HotkeyBox& control) override { Make<HotkeyBoxPeer>(control); }
    std::unique_ptr<Win32ControlPeer> Take() { return std::move(peer_); }

private:
    template <class Peer, class Model>
    void Make(Model& control) {
        peer_ = std::make_unique<Peer>(parent_, control);
        peer_->Create();
    }
    Win32WindowPeer& parent_;
    std::unique_ptr<Win32ControlPeer> peer_;
};

}  // namespace

std::unique_ptr<ui::ControlPeer> Win32Ui::CreateControlPeer(ui::Control& control, ui::WindowPeer& parent) {
    PeerFactory factory(static_cast<Win32WindowPeer&>(parent));
    control.Accept(factory);
    return factory.Take();
}

}  // namespace pk::win32
