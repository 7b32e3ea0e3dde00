#pragma once
// The window toolkit: a small retained model of windows and controls. A
// control owns its state and raises its events synchronously, at the moments
// the windows' behaviour requires (setting the drive raises Change; setting
// the window state raises Resize). A backend mirrors that state into real
// windows, or into nothing; user actions come back in through the same entry
// points that the tests call (Click, UserSelect, UserOpen, ...).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/ui/check_state.h"

namespace pk::ui {

using platform::Handle;

// Positions and sizes in twips, from the top left corner of the client area.
struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
};

// A font; the empty face stands for the system's default font for windows.
struct FontStyle {
    std::wstring face = L"MS Sans Serif";
    double points = 8.25;
    int weight = 400;
    bool underline = false;
    bool operator==(const FontStyle&) const = default;
};

enum class Kind { Label, CommandButton, OptionButton, CheckBox, ComboBox, DriveList, FolderList, ListBox, PictureBox,
                  HotkeyBox };

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// The message the tray icon reports to its window with: one of the program's
// own (WM_APP + 1), never a message the system sends for anything else.
constexpr std::uint32_t kTrayNotifyMessage = 0x8001;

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

// A row of a window's layout table. The control's class, not its row, fixes
// what kind of control it is.
struct LayoutRow {
    const wchar_t* name;
    const wchar_t* caption;
    Bounds bounds;
    int tabIndex;
};

// What changed on a control, for the backend to mirror.
enum class Property { Caption, Value, Items, Text, ListIndex, AccessibleName };

class Control;
class Window;
class Label;
class CommandButton;
class OptionButton;
class CheckBox;
class ComboBox;
class DriveList;
class FolderList;
class ListBox;
class PictureBox;
class HotkeyBox;

// One call for each class of control, for code that treats each class in a
// way of its own (a backend making the control's peer): a control hands
// itself to Visit as what it is.
class ControlVisitor {
public:
    virtual ~ControlVisitor() = default;
    virtual void Visit(Label& control) = 0;
    virtual void Visit(CommandButton& control) = 0;
    virtual void Visit(OptionButton& control) = 0;
    virtual void Visit(CheckBox& control) = 0;
    virtual void Visit(ComboBox& control) = 0;
    virtual void Visit(DriveList& control) = 0;
    virtual void Visit(FolderList& control) = 0;
    virtual void Visit(ListBox& control) = 0;
    virtual void Visit(PictureBox& control) = 0;
    virtual void Visit(HotkeyBox& control) = 0;
};

// A menu item: a command, a separator line, or a submenu with items of its
// own. "&" in a caption marks the access key, and "&&" shows one "&"; what a
// caption says never makes an item a separator: a separator is declared so.
class MenuItem {
public:
    enum class Kind { Command, Separator };
    MenuItem(std::wstring name, std::wstring caption, bool visible = true, bool enabled = true,
             Kind kind = Kind::Command)
        : name_(std::move(name)),
          kind_(kind),
          initialCaption_(std::move(caption)),
          initialVisible_(visible),
          initialEnabled_(enabled),
          caption_(initialCaption_),
          visible_(visible),
          enabled_(enabled) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::wstring& Name() const { return name_; }
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption) { caption_ = caption; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsSeparator() const { return kind_ == Kind::Separator; }
    const std::vector<MenuItem*>& Items() const { return items_; }
    void Add(MenuItem& item) { items_.push_back(&item); }

    // Back to the state it had when it was declared, with all its items.
    void Reset();
    // The item was chosen.
    void Click() {
        if (OnClick) OnClick();
    }
    std::function<void()> OnClick;

private:
    std::wstring name_;
    Kind kind_;
    std::wstring initialCaption_;
    bool initialVisible_, initialEnabled_;
    std::wstring caption_;
    bool visible_, enabled_;
    std::vector<MenuItem*> items_;
};

// A text as a menu caption that shows it as it is: each "&" doubled, so that
// none marks an access key.
std::wstring MenuCaptionOf(const std::wstring& text);

// A menu as the system is to build it, in order: the shown items only, each
// a separator line, a command, or a submenu opening (its items follow, then
// its end). Commands are numbered from 1 in order; the default item is
// marked.
struct MenuEntry {
    enum class Kind { Separator, Command, SubmenuBegin, SubmenuEnd };
    Kind kind;
    MenuItem* item = nullptr;  // none for a submenu's end
    unsigned command = 0;            // for a command
    bool isDefault = false;
};
std::vector<MenuEntry> MenuEntries(const MenuItem& menu, const MenuItem* defaultItem);

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void Update(Property property) = 0;
};

class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual Handle WindowHandle() const = 0;
    virtual Handle IconHandle() const = 0;
    // The DPI the window is laid out at: its monitor's.
    virtual int Dpi() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ApplyState() = 0;
    virtual void Refresh() = 0;
    virtual void Focus(Control& control) = 0;
    // A timer of the window that fires every `milliseconds` until stopped.
    virtual void StartTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void StopTimer(unsigned id) = 0;
    // A disabled window takes no input from the user: no click, no key.
    virtual void Enable(bool enabled) = 0;
    // The tray's icon is made again from the window's tray icon resource.
    virtual void ReloadTrayIcon() = 0;
    // The pointer over the window shows that the program is at work
    // (IDC_APPSTARTING), or is the arrow again.
    virtual void ShowWorking(bool working) = 0;
};

// How the windows look: the system's colours (light, or high contrast), or
// dark, in the colours below, with the system's dark themes for the lists,
// the combo boxes and the buttons where it has them (from Windows 10 1809).
struct Look {
    bool dark = false;
    bool systemDarkThemes = false;
    bool operator==(const Look&) const = default;
};
// The dark look's colours, as 0x00BBGGRR.
struct DarkColors {
    static constexpr std::uint32_t kFace = 0x00202020;       // the window and its labels' ground
    static constexpr std::uint32_t kText = 0x00F0F0F0;
    static constexpr std::uint32_t kField = 0x002B2B2B;      // the lists and the combo boxes' fields
    static constexpr std::uint32_t kHighlight = 0x00775A33;  // a highlighted row
    static constexpr std::uint32_t kLink = 0x00FFB060;       // a label's own blue, made light
};

// Message box buttons and icon, as the system numbers them.
enum MessageBoxStyle : unsigned {
    kIconExclamation = 0x30,
};

// The system's file dialog (GetSaveFileNameW or GetOpenFileNameW): what it
// offers, and what came of it.
struct FileDialogRequest {
    bool save = false;           // Save As, which asks before it replaces a file; else Open, of a file that exists
    std::wstring title;
    std::wstring fileName;       // the name offered at first
    std::wstring filterName;     // "Registration entries (*.reg)"
    std::wstring pattern;        // "*.reg"
    std::wstring defaultExtension;  // "reg", added to a name typed without one
    bool operator==(const FileDialogRequest&) const = default;
};
struct FileDialogResult {
    std::optional<std::wstring> path;  // none: cancelled, or the dialog failed
    std::uint32_t error = 0;           // CommDlgExtendedError's number when it failed
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::unique_ptr<WindowPeer> CreateWindowPeer(Window& window) = 0;
    virtual std::unique_ptr<ControlPeer> CreateControlPeer(Control& control, WindowPeer& parent) = 0;
    // The screen's DPI when the program started: the DPI a new window is
    // laid out at until the system says its monitor has another.
    virtual int Dpi() const = 0;
    // Twips as whole pixels at the screen's DPI.
    int Pixels(int twips, bool /*horizontal*/ = true) const { return PixelsAt(twips, Dpi()); }
    virtual void MessageBox(Window* owner, const std::wstring& text, const std::wstring& caption,
                            unsigned style) = 0;
    // Pops up a menu at a point of the screen (in pixels), or at the pointer,
    // its left edge there, answering the left button, with a default item
    // shown in bold; returns when it closes, with the chosen item or none.
    virtual MenuItem* PopupMenu(Window& owner, MenuItem& menu, MenuItem* defaultItem,
                                const std::optional<ScreenPoint>& at) = 0;
    // A prompt for a line of text, with OK and Cancel, the focus in the
    // input line; none for Cancel. Modal to its owner, as the system's
    // dialogs are: Window::InputBox makes it modal to the whole program.
    virtual std::optional<std::wstring> InputBox(Window* owner, const std::wstring& prompt,
                                                 const std::wstring& title, const std::wstring& initial) = 0;
    // A message box with Yes and No and the question icon (MB_YESNO |
    // MB_ICONQUESTION), No the default: whether Yes was chosen.
    virtual bool AskYesNo(Window* owner, const std::wstring& text, const std::wstring& caption) = 0;
    // The system's file dialog, modal to its owner.
    virtual FileDialogResult ChooseFile(Window* owner, const FileDialogRequest& request) = 0;

    // How the windows look from now on, the open ones at once.
    virtual void SetLook(const Look& look) { look_ = look; }
    const Look& GetLook() const { return look_; }
    // A window has been made, its controls with it, before its Load event.
    std::function<void(Window&)> OnWindowLoaded;
    // Windows says the user chose other colours (WM_SETTINGCHANGE with
    // "ImmersiveColorSet"), which every top-level window hears.
    void SystemColorSetChanged() {
        if (OnColorSetChanged) OnColorSetChanged();
    }
    std::function<void()> OnColorSetChanged;

    // The program's loaded windows; it ends when none of them stays loaded.
    void WindowLoaded(Window& window) {
        loaded_.push_back(&window);
        if (OnWindowLoaded) OnWindowLoaded(window);
    }
    void WindowUnloaded(Window& window);
    const std::vector<Window*>& Windows() const { return loaded_; }
    // The desktop that the windows are on went, and its windows with it
    // (under Wine, when its desktop process ends): every loaded window is
    // lost (Window::SystemDestroyed), the first loaded first.
    void SystemDesktopGone();
    // Whether a name prompt is open (or a question, or the file dialog,
    // which Window opens the same way): until it closes, no window of the
    // program takes the user's input.
    bool PromptOpen() const { return promptsOpen_ > 0; }

protected:
    virtual void AllWindowsUnloaded() = 0;

private:
    friend class Window;
    std::vector<Window*> loaded_;
    int promptsOpen_ = 0;
    Look look_;
};

class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Window& Parent() const { return parent_; }
    Kind GetKind() const { return kind_; }
    const std::wstring& Name() const { return name_; }
    const Bounds& GetBounds() const { return bounds_; }
    int TabIndex() const { return tabIndex_; }
    // Whether the control takes the keyboard focus and has a tab stop.
    virtual bool TakesFocus() const { return true; }
    // Whether the control begins a group of the dialog manager: option
    // buttons next to each other in tab order make one group, and every
    // other control starts a group of its own.
    bool StartsGroup() const;
    // Enter pressed while the control has the focus; whether it took the key.
    virtual bool TakeEnter() { return false; }
    virtual void Accept(ControlVisitor& visitor) = 0;
    // The control's own font, or none to use the window's.
    const std::optional<FontStyle>& Font() const { return font_; }
    void SetFont(const FontStyle& font) { font_ = font; }
    // The font the control is shown in: its own, else its window's.
    const FontStyle& ShownFont() const;
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption);
    // The name a screen reader reads for the control, given by the program
    // whatever stands next to the control; empty leaves the naming to the
    // system (a caption, or a label it finds). It stays through loads.
    const std::wstring& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const std::wstring& name);

    // Called by the window when it loads and unloads.
    virtual void Reset() {}
    void Attach(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }
    void Detach() { peer_.reset(); }

protected:
    // Each control class passes its own kind.
    Control(Window& parent, Kind kind, const LayoutRow& row);
    void Mirror(Property property) {
        if (peer_) peer_->Update(property);
    }

private:
    Window& parent_;
    Kind kind_;
    std::wstring name_;
    std::wstring initialCaption_;
    Bounds bounds_;
    int tabIndex_;
    std::optional<FontStyle> font_;
    std::wstring caption_;
    std::wstring accessibleName_;
    std::unique_ptr<ControlPeer> peer_;
    friend class Window;
};

class Label : public Control {
public:
    Label(Window& parent, const LayoutRow& row) : Control(parent, Kind::Label, row) {}
    bool TakesFocus() const override { return false; }
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool Centered() const { return centered_; }
    void SetCentered(bool value) { centered_ = value; }
    // The text's colour as 0x00BBGGRR, or none for the system's.
    std::optional<std::uint32_t> TextColor() const { return color_; }
    void SetTextColor(std::uint32_t bgr) { color_ = bgr; }
    void Click() {
        if (OnClick) OnClick();
    }
    std::function<void()> OnClick;

private:
    bool centered_ = false;
    std::optional<std::uint32_t> color_;
};

// A borderless box that shows one of the program's pictures.
class PictureBox : public Control {
public:
    PictureBox(Window& parent, const LayoutRow& row, int pictureResource)
        : Control(parent, Kind::PictureBox, row), picture_(pictureResource) {}
    bool TakesFocus() const override { return false; }
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    int PictureResource() const { return picture_; }

private:
    int picture_;
};

// A list of rows, one selectable at a time, not sorted; each row carries a
// number of its own that stays with it when rows above it go.
class ListBox : public Control {
public:
    ListBox(Window& parent, const LayoutRow& row) : Control(parent, Kind::ListBox, row) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    struct Row {
        std::wstring text;
        int data = 0;
    };
    const std::vector<Row>& Rows() const { return rows_; }
    void AddItem(const std::wstring& text, int data);
    void RemoveItem(int index);
    // A row's text changed; the row keeps its place, its data and the selection.
    void SetItemText(int index, const std::wstring& text);
    // The selected row, -1 for none.
    int ListIndex() const { return listIndex_; }
    void UserSelect(int index);
    // The program selects a row (-1: none), as the user's selection would be.
    void SetListIndex(int index);
    void Reset() override {
        rows_.clear();
        listIndex_ = -1;
    }

private:
    std::vector<Row> rows_;
    int listIndex_ = -1;
};

class CommandButton : public Control {
public:
    CommandButton(Window& parent, const LayoutRow& row) : Control(parent, Kind::CommandButton, row) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool IsDefault() const { return isDefault_; }
    void SetDefault(bool value) { isDefault_ = value; }
    // The button is pressed: by the user, by Enter, or by the program.
    void Click() {
        if (OnClick) OnClick();
    }
    // Enter on a focused button presses it.
    bool TakeEnter() override {
        Click();
        return true;
    }
    // The button Escape presses.
    bool IsCancel() const { return isCancel_; }
    void SetCancel(bool value) { isCancel_ = value; }
    std::function<void()> OnClick;

private:
    bool isDefault_ = false;
    bool isCancel_ = false;
};

// Option buttons of one window form one group: selecting one clears the others.
class OptionButton : public Control {
public:
    OptionButton(Window& parent, const LayoutRow& row) : Control(parent, Kind::OptionButton, row) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    bool Value() const { return value_; }
    void SetValue(bool value);
    // The user chose it: a click, Space, or an arrow key within the group.
    // The focus passing through (Tab on its way to the next control) is no
    // choice of the user's: an option button never clicks on focus.
    void UserClick() { SetValue(true); }
    void Reset() override { value_ = false; }

private:
    bool value_ = false;
};

class CheckBox : public Control {
public:
    CheckBox(Window& parent, const LayoutRow& row) : Control(parent, Kind::CheckBox, row) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    int Value() const { return value_; }
    // 0 clear, 1 ticked, 2 greyed; any other value is refused.
    bool SetValue(int value);
    // A click ticks a clear box and clears a ticked or greyed one.
    void UserClick() { SetValue(value_ == kUnchecked ? kChecked : kUnchecked); }
    void Reset() override { value_ = 0; }

private:
    int value_ = 0;
};

// An edit field with a drop-down list.
class ComboBox : public Control {
public:
    ComboBox(Window& parent, const LayoutRow& row, std::vector<std::wstring> items)
        : Control(parent, Kind::ComboBox, row), initialItems_(std::move(items)), items_(initialItems_) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    const std::wstring& Text() const { return text_; }
    void SetText(const std::wstring& text);
    const std::vector<std::wstring>& Items() const { return items_; }
    // The user typed into the edit field, or picked an item of the list.
    void UserEdit(const std::wstring& text) { text_ = text; }
    void UserSelect(int index);
    void Reset() override {
        text_.clear();
        items_ = initialItems_;
    }

private:
    std::vector<std::wstring> initialItems_;
    std::vector<std::wstring> items_;
    std::wstring text_;
};

// A drop-down list of the system's drives.
class DriveList : public Control {
public:
    // The drives are listed at once, each label as it comes: a drive that
    // does not answer is asked off the window's thread.
    DriveList(Window& parent, const LayoutRow& row, platform::FileSystem& fileSystem, platform::Workers& workers)
        : Control(parent, Kind::DriveList, row), fileSystem_(fileSystem), workers_(workers) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    // The chosen drive as "c:".
    const std::wstring& Drive() const { return drive_; }
    // Takes the drive that a text begins with ("d:", "D:\Data", "d: [DATA]").
    // Fails, changing nothing, when the text names no drive of the system.
    // Raises Change when the drive differs from the one shown.
    bool SetDrive(const std::wstring& text);
    // The shown texts, "c: [LABEL]", and the drive of each.
    const std::vector<std::wstring>& Items() const { return items_; }
    int ListIndex() const;
    void UserSelect(int index);
    void Reset() override;
    std::function<void()> OnChange;

private:
    void AskLabel(std::size_t index, const std::wstring& root);
    platform::FileSystem& fileSystem_;
    platform::Workers& workers_;
    std::vector<std::wstring> items_;
    std::vector<std::wstring> drives_;
    std::wstring drive_;
    // Each load lists the drives anew; a label asked before it is dropped.
    unsigned listing_ = 0;
};

// The open folder's ancestors and its subfolders, read from the file system
// it is given.
class FolderList : public Control {
public:
    FolderList(Window& parent, const LayoutRow& row, platform::FileSystem& fileSystem)
        : Control(parent, Kind::FolderList, row), fileSystem_(fileSystem) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    struct Entry {
        std::wstring name;      // shown text: "C:\" for a root, else the folder's name
        std::wstring fullPath;  // the folder it stands for
        int level = 0;          // depth below the root
        bool open = false;      // the open folder or one of its ancestors
    };
    // The open folder.
    const std::wstring& Path() const { return path_; }
    // Opens a folder: a full path, a path relative to the open folder, or a
    // bare drive ("d:"), which stands for that drive's current folder. Fails,
    // with the system's reason and nothing changed, when the folder cannot be
    // read. Raises Change when the open folder changes.
    bool SetPath(const std::wstring& path, platform::SystemError* error = nullptr);
    // The same in its three steps, so that the read can be made off the
    // window's thread: the folder a text names (none, with the reason, for
    // a text that names none; the disk is not read), its subfolders read
    // (the slow step, which touches nothing of the control), and the list
    // shown on it.
    std::optional<std::wstring> TargetOf(const std::wstring& path, platform::SystemError* error = nullptr) const;
    static bool ReadSubfolders(platform::FileSystem& fileSystem, const std::wstring& target,
                               std::vector<std::wstring>& subfolders, platform::SystemError& error);
    void ShowFolder(const std::wstring& target, std::vector<std::wstring> subfolders);
    // While a folder is being read, its row says so: its text followed by
    // `note`, on a row of its own at the end when the list has none for it.
    // The list goes back to its rows when the wait ends.
    void ShowWaiting(const std::wstring& target, const std::wstring& note);
    void EndWaiting();
    const std::vector<Entry>& Entries() const { return entries_; }
    // The highlighted row; it is not the path until it is opened.
    int ListIndex() const { return listIndex_; }
    void UserHighlight(int index);
    // The user opened a row (double click, or Enter on it). A folder that
    // cannot be read raises OpenFailed, with the system's reason, and the
    // list stays on the open folder.
    // With OnOpen set, the window opens the row's folder itself (off its
    // thread), and nothing else happens here.
    void UserOpen(int index);
    // Enter on the focused list opens the highlighted row.
    bool TakeEnter() override {
        UserOpen(listIndex_);
        return true;
    }
    void Reset() override;
    std::function<void()> OnChange;
    std::function<void(const std::wstring& folder, const platform::SystemError& error)> OnOpenFailed;
    std::function<void(const std::wstring& folder)> OnOpen;

private:
    platform::FileSystem& fileSystem_;
    std::wstring path_;
    std::vector<Entry> entries_;
    int listIndex_ = -1;
    // The rows as they were before a wait's row was shown.
    std::optional<std::vector<Entry>> beforeWaiting_;
};

// A field that shows a key with its modifiers as the user presses them, and
// holds it: the system's hotkey control. The modifiers are numbered as for
// RegisterHotKey (Alt 1, Ctrl 2, Shift 4); the control can show no Windows
// key. Key 0 is an empty field.
class HotkeyBox : public Control {
public:
    HotkeyBox(Window& parent, const LayoutRow& row) : Control(parent, Kind::HotkeyBox, row) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    unsigned Modifiers() const { return modifiers_; }
    unsigned Key() const { return key_; }
    void SetKey(unsigned modifiers, unsigned key);
    // The user pressed keys in the field (or cleared it).
    void UserSetKey(unsigned modifiers, unsigned key) {
        modifiers_ = modifiers;
        key_ = key;
    }
    void Reset() override { modifiers_ = key_ = 0; }

private:
    unsigned modifiers_ = 0;
    unsigned key_ = 0;
};

// A window of the program. Its controls are members of the derived window and
// register themselves here; peers are made in tab order when it loads.
class Window {
public:
    Window(Backend& backend, std::wstring caption, int clientWidth, int clientHeight);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Backend& GetBackend() const { return backend_; }
    const std::wstring& Caption() const { return caption_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    const FontStyle& Font() const { return font_; }
    void SetFont(const FontStyle& font) { font_ = font; }
    int IconResource() const { return iconResource_; }
    void SetIconResource(int id) { iconResource_ = id; }
    // The icon resource of the tray's icon (hIcon), the window's own when
    // none is set; a loaded window makes its tray icon again.
    int TrayIconResource() const { return trayIconResource_ ? trayIconResource_ : iconResource_; }
    void SetTrayIconResource(int id);
    const std::vector<Control*>& Controls() const { return controls_; }
    // Controls in tab order.
    std::vector<Control*> TabOrder() const;

    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const { return visible_; }
    WindowState GetWindowState() const { return state_; }
    Handle hWnd() const { return peer_ ? peer_->WindowHandle() : 0; }
    Handle hIcon() const { return peer_ ? peer_->IconHandle() : 0; }
    // The DPI the window is laid out at (the screen's until it is loaded),
    // and a place of its layout in pixels at that DPI.
    int Dpi() const { return peer_ ? peer_->Dpi() : backend_.Dpi(); }
    PixelBounds PixelsOf(const Bounds& bounds) const { return PixelsAt(bounds, Dpi()); }

    // Loads the window when it is not loaded: controls from their initial
    // state, then the Load event.
    void Load();
    // Loads if needed, then shows the window (unless its Load already showed
    // or hid it).
    void Show();
    void Hide();
    // Runs the Unload event and destroys the window.
    void Unload();
    // A disabled window takes no input from the user. Every load enables it.
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Asks for a line of text (none for Cancel), modal to every window of
    // the program: while the prompt is open, none of them takes input, so
    // nothing can change or unload a window underneath it.
    std::optional<std::wstring> InputBox(const std::wstring& prompt, const std::wstring& title,
                                         const std::wstring& initial);
    // A Yes or No question, and the system's file dialog: modal to every
    // window of the program, as the name prompt is.
    bool AskYesNo(const std::wstring& text, const std::wstring& caption);
    FileDialogResult ChooseFile(const FileDialogRequest& request);
    void Refresh();
    // Sets the window state; raises Resize when it changes.
    void SetWindowState(WindowState state);

    // Entry points for the backend.
    void SystemStateChanged(WindowState state);  // the user minimized, restored, ...
    void SystemClose() { Unload(); }             // the title bar's close box
    // The system destroyed the window without the program's unloading it
    // (a WM_DESTROY the program did not ask for), or the desktop it was on
    // went with its windows: Lost runs, and the window is unloaded (its
    // Unload event runs too), as nothing of it can be reached any more.
    void SystemDestroyed();
    // The pointer really moved over the client area, at a position in pixels.
    // No handler of the program's reads it: at a high DPI the client area is
    // wider than 514 pixels, and a position must never pass for a tray click.
    void SystemMouseMove(int button, int shift, int xPixels, int yPixels);
    // The tray icon reported an event (kTrayNotifyMessage): the low word of
    // its lParam (a pointer message such as 514 for a left-button release, or
    // in notification version 4 NIN_SELECT, NIN_KEYSELECT, WM_CONTEXTMENU),
    // and in version 4 the point it names on the screen, in pixels.
    void SystemTrayNotify(std::uint32_t event, int x = 0, int y = 0) {
        if (OnTrayNotify) OnTrayNotify(event, x, y);
    }
    // A timer started with StartTimer fired.
    void SystemTimer(unsigned id) {
        if (OnTimer) OnTimer(id);
    }
    void StartTimer(unsigned id, unsigned milliseconds) {
        if (peer_) peer_->StartTimer(id, milliseconds);
    }
    void StopTimer(unsigned id) {
        if (peer_) peer_->StopTimer(id);
    }
    // The pointer over the window shows that the program is at work while
    // any of the window's works is under way (each one counts).
    void BeginWork();
    void EndWork();
    bool Working() const { return works_ > 0; }
    // The taskbar was made anew (Explorer restarted).
    void SystemTaskbarCreated() {
        if (OnTaskbarCreated) OnTaskbarCreated();
    }
    // Opens a menu of the window as a pop-up; the chosen item's Click runs.
    void PopupMenu(MenuItem& menu, MenuItem* defaultItem, const std::optional<ScreenPoint>& at = std::nullopt);
    // The window's menu: its top-level items, hidden or not, reset on load.
    void AddMenu(MenuItem& menu) { menus_.push_back(&menu); }
    // Enter: opens the highlighted folder of a focused folder list, presses
    // a focused command button, and otherwise the default button.
    void PressEnter(Control* focused);
    // Escape: presses the cancel button, if the window has one.
    void PressEscape();
    // A global hotkey registered on the window was pressed (WM_HOTKEY).
    void SystemHotkey(int id) {
        if (OnHotkey) OnHotkey(id);
    }

    void Register(Control* control) { controls_.push_back(control); }

    std::function<void()> OnLoad;
    std::function<void()> OnResize;
    std::function<void()> OnUnload;
    // The window was lost to the system (SystemDestroyed), before its unload.
    std::function<void()> OnLost;
    // The tray icon's event and the point it names (SystemTrayNotify).
    std::function<void(std::uint32_t event, int x, int y)> OnTrayNotify;
    std::function<void(unsigned)> OnTimer;
    std::function<void()> OnTaskbarCreated;
    std::function<void(int id)> OnHotkey;

protected:
    FontStyle font_;

private:
    Backend& backend_;
    std::wstring caption_;
    int clientWidth_, clientHeight_;
    int iconResource_ = 0;
    int trayIconResource_ = 0;
    std::vector<Control*> controls_;
    std::vector<MenuItem*> menus_;
    std::unique_ptr<WindowPeer> peer_;
    bool loaded_ = false;
    bool loading_ = false;
    bool shownDuringLoad_ = false;
    bool focusPending_ = false;
    bool visible_ = false;
    bool enabled_ = true;
    WindowState state_ = WindowState::Normal;
    bool menuOpen_ = false;
    int works_ = 0;
};

}  // namespace pk::ui
