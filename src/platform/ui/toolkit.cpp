/*
 * Holds the state of windows, controls, lists and menus in plain objects and passes changes to the
 * backend's peer objects, mostly through Mirror. A setter called by the program stores the value
 * and then mirrors it, while most handlers of a user's action only store it. Window::Load puts
 * back the designed state, makes the window's peer and then the controls' peers, and runs OnLoad
 * last; Unload takes this down again. The drive and folder lists read the disk through
 * platform::FileSystem, with volume labels arriving later through Workers. Prompts and dialogs
 * share the backend's promptsOpen_ count and disable the program's other windows while open.
 */
#include "platform/ui/toolkit.h"

#include <algorithm>
#include <cwctype>
#include <memory>

namespace pk::ui {

namespace {

wchar_t Lower(wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); }

// Only the 26 unaccented letters count, in either case, as drive names use no others.
bool IsDriveLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// "d:" for a text that begins with a drive letter and a colon.
std::optional<std::wstring> DriveOf(const std::wstring& text) {
    // The size test comes first so that both characters exist when read. "D:\Games" gives "d:",
    // "\\server\share" gives none.
    if (text.size() < 2 || !IsDriveLetter(text[0]) || text[1] != L':') return std::nullopt;
    return std::wstring{Lower(text[0]), L':'};
}

bool IsBareDrive(const std::wstring& text) {
    // Once DriveOf has accepted the text it has at least two characters, so text[2] exists
    // whenever the size is not 2. "d:\" is not bare: it names the root, not the drive's current
    // folder.
    if (!DriveOf(text)) return false;
    // "d:" alone, or as the drive list words it, "d: [LABEL]".
    return text.size() == 2 || text[2] == L' ';
}

std::wstring WithoutTrailingSeparator(std::wstring path) {
    // A drive root keeps its backslash; "\\server\share\" loses it.
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    // "c:" alone would mean the folder current on that drive, so it becomes the root "c:\".
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    return path;
}

}  // namespace

// ---- Control -------------------------------------------------------------

const FontStyle& Control::ShownFont() const { return font_ ? *font_ : parent_.Font(); }

// A null caption in the row counts as empty. initialCaption_ is kept apart so that Window::Load
// can restore it, and it must be declared before caption_, which is copied from it. Register gets
// the pointer before a derived control's constructor has run, so it cannot rely on the derived
// part.
Control::Control(Window& parent, Kind kind, const LayoutRow& row)
    : parent_(parent),
      kind_(kind),
      name_(row.name),
      initialCaption_(row.caption ? row.caption : L""),
      bounds_(row.bounds),
      tabIndex_(row.tabIndex),
      caption_(initialCaption_) {
    parent.Register(this);
}

void Control::SetCaption(const std::wstring& caption) {
    caption_ = caption;
    Mirror(Property::Caption);
}

void Control::SetAccessibleName(const std::wstring& name) {
    accessibleName_ = name;
    Mirror(Property::AccessibleName);
}

// Option buttons that follow each other in tab order form one group, begun by the first; a control
// of another kind begins its own. For label, option A, option B, button the answers are true,
// true, false, true.
bool Control::StartsGroup() const {
    if (kind_ != Kind::OptionButton) return true;
    const auto order = parent_.TabOrder();
    // The search starts at 1 because the first control has none before it; it falls through to the
    // final true.
    for (std::size_t i = 1; i < order.size(); ++i)
        if (order[i] == this) return order[i - 1]->GetKind() != Kind::OptionButton;
    return true;
}

// ---- OptionButton ----------------------------------------------------------

void OptionButton::SetValue(bool value) {
    // Choosing one option button clears the others of the whole window, whatever groups
    // StartsGroup finds. Setting false clears this one alone and can leave none chosen.
    if (value) {
        for (Control* other : Parent().Controls()) {
            if (other == this || other->GetKind() != Kind::OptionButton) continue;
            auto* option = static_cast<OptionButton*>(other);
            if (option->value_) {
                option->value_ = false;
                option->Mirror(Property::Value);
            }
        }
    }
    value_ = value;
    Mirror(Property::Value);
}

// ---- CheckBox --------------------------------------------------------------

bool CheckBox::SetValue(int value) {
    // Relies on the three states being the unbroken range 0 to 2; 3 or -1 is refused and the old
    // value stays.
    if (value < kUnchecked || value > kGrayed) return false;
    value_ = value;
    Mirror(Property::Value);
    return true;
}

// ---- HotkeyBox -------------------------------------------------------------

void HotkeyBox::SetKey(unsigned modifiers, unsigned key) {
    modifiers_ = modifiers;
    key_ = key;
    Mirror(Property::Value);
}

// ---- ComboBox --------------------------------------------------------------

void ComboBox::SetText(const std::wstring& text) {
    text_ = text;
    Mirror(Property::Text);
}

// Stores the chosen row's text without Mirror, unlike SetText. An index outside the list changes
// nothing.
void ComboBox::UserSelect(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    text_ = items_[index];
}

// ---- ListBox ------------------------------------------------------------------

void ListBox::AddItem(const std::wstring& text, int data) {
    rows_.push_back({text, data});
    Mirror(Property::Items);
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    rows_.erase(rows_.begin() + index);
    // The selection is dropped whichever row went, since the rows after it have moved down by one
    // and an old index could name another row.
    listIndex_ = -1;
    Mirror(Property::Items);
}

void ListBox::UserSelect(int index) {
    // -1 is allowed and means that no row is selected.
    if (index < -1 || index >= static_cast<int>(rows_.size())) return;
    listIndex_ = index;
}

void ListBox::SetItemText(int index, const std::wstring& text) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    rows_[index].text = text;
    Mirror(Property::Items);
}

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= static_cast<int>(rows_.size())) return;
    listIndex_ = index;
    Mirror(Property::ListIndex);
}

// ---- DriveList -------------------------------------------------------------

void DriveList::Reset() {
    // items_ and drives_ run in parallel: drives_ keeps the bare "d:" used for comparing, items_
    // the text shown, which may gain a label. A root without a drive letter is left out of both
    // and of roots, so one index fits all three.
    items_.clear();
    drives_.clear();
    std::vector<std::wstring> roots;
    for (const std::wstring& root : fileSystem_.LogicalDrives()) {
        auto drive = DriveOf(root);
        if (!drive) continue;
        drives_.push_back(*drive);
        items_.push_back(*drive);
        roots.push_back(root);
    }
    drive_ = fileSystem_.CurrentDrive();
    // Must come before the labels are asked for: each question remembers this number, and an
    // answer to an earlier listing is then recognised and dropped.
    ++listing_;
    Mirror(Property::Items);
    // The labels as they come: a drive that does not answer holds up none.
    for (std::size_t i = 0; i < roots.size(); ++i) AskLabel(i, roots[i]);
}

void DriveList::AskLabel(std::size_t index, const std::wstring& root) {
    struct Answer {
        bool ok = false;
        std::wstring label;
    };
    // Shared by both closures, which can outlive this call: the worker fills it in, and the
    // window's thread reads it afterwards.
    auto answer = std::make_shared<Answer>();
    // The worker's closure holds the file system and not the list, so nothing of the list is
    // touched off the window's thread.
    platform::FileSystem& fileSystem = fileSystem_;
    workers_.Ask(
        root, [answer, root, &fileSystem] { answer->ok = fileSystem.VolumeLabel(root, answer->label); },
        [this, answer, index, listing = listing_] {
            // An answer asked under listing 3 is ignored once Reset has made it 4, because its
            // index may now mean another drive. A failed or empty label leaves the plain "d:" in
            // place.
            if (listing != listing_ || index >= items_.size() || !answer->ok || answer->label.empty()) return;
            // Built from drives_, not from the old item. "d:" with the label MUSIC becomes "d:
            // [MUSIC]", a form that SetDrive and IsBareDrive still understand.
            items_[index] = drives_[index] + L" [" + answer->label + L"]";
            Mirror(Property::Items);
        });
}

// Gives -1 when the current drive was not among those found by the last Reset.
int DriveList::ListIndex() const {
    auto it = std::find(drives_.begin(), drives_.end(), drive_);
    return it == drives_.end() ? -1 : static_cast<int>(it - drives_.begin());
}

// Only the beginning of the text counts: "D:\Games" and "d: [MUSIC]" both choose "d:". False means
// the drive is not listed; the drive already chosen gives true without OnChange, so a handler that
// sets the same drive again does not loop.
bool DriveList::SetDrive(const std::wstring& text) {
    auto drive = DriveOf(text);
    if (!drive || std::find(drives_.begin(), drives_.end(), *drive) == drives_.end()) return false;
    if (*drive == drive_) return true;
    drive_ = *drive;
    Mirror(Property::ListIndex);
    if (OnChange) OnChange();
    return true;
}

// Goes through SetDrive, so a user's choice raises OnChange just as the program's does.
void DriveList::UserSelect(int index) {
    if (index < 0 || index >= static_cast<int>(drives_.size())) return;
    SetDrive(drives_[index]);
}

// ---- FolderList ------------------------------------------------------------

void FolderList::Reset() {
    path_.clear();
    entries_.clear();
    listIndex_ = -1;
    Mirror(Property::Items);
}

// Works out the full path without changing the list or listing the folder. `error` may be null.
// With "c:\music" open, "rock" gives "c:\music\rock", and "d:" gives the folder current on that
// drive.
std::optional<std::wstring> FolderList::TargetOf(const std::wstring& path, platform::SystemError* error) const {
    if (path.empty()) {
        if (error) *error = {3, L"No folder is named."};
        return std::nullopt;
    }
    // The system would read such a path only up to the NUL, another folder.
    if (path.find(L'\0') != std::wstring::npos) {
        if (error) *error = {123, L"The folder's name holds a NUL character."};
        return std::nullopt;
    }
    std::wstring target;
    // Tested before the general drive case, because a bare drive passes DriveOf as well and would
    // be taken as a finished path.
    if (IsBareDrive(path)) {
        target = fileSystem_.DriveCurrentFolder(*DriveOf(path));
    } else if (DriveOf(path) || (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\')) {
        target = path;
    } else if (!path_.empty()) {
        // Relative to the open folder.
        target = path_ + (path_.back() == L'\\' ? L"" : L"\\") + path;
    } else {
        target = path;
    }
    return WithoutTrailingSeparator(fileSystem_.FullPath(target));
}

// Uses nothing but its arguments, so the slow reading stays apart from ShowFolder, which changes
// the list.
bool FolderList::ReadSubfolders(platform::FileSystem& fileSystem, const std::wstring& target,
                                std::vector<std::wstring>& subfolders, platform::SystemError& error) {
    return fileSystem.ListSubfolders(target, subfolders, error);
}

// The folder is read before anything is changed, so on failure the open folder, its rows and the
// highlight stay as they were.
bool FolderList::SetPath(const std::wstring& path, platform::SystemError* error) {
    const auto target = TargetOf(path, error);
    if (!target) return false;
    std::vector<std::wstring> subfolders;
    platform::SystemError failure;
    if (!ReadSubfolders(fileSystem_, *target, subfolders, failure)) {
        if (error) *error = failure;
        return false;
    }
    ShowFolder(*target, std::move(subfolders));
    return true;
}

// Expects a non-empty path in the form TargetOf gives. "c:\music\rock" with the subfolder "live"
// becomes the rows "c:\", "music", "rock" and "live" at levels 0 to 3, with row 2 highlighted.
void FolderList::ShowFolder(const std::wstring& target, std::vector<std::wstring> subfolders) {
    // The rows saved by ShowWaiting belong to the former listing; kept, they would be put back
    // over the new ones by a later EndWaiting.
    beforeWaiting_.reset();
    std::sort(subfolders.begin(), subfolders.end(), [](const std::wstring& a, const std::wstring& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](wchar_t x, wchar_t y) { return Lower(x) < Lower(y); });
    });

    // The ancestors from the root down, then the subfolders one level deeper.
    std::vector<Entry> entries;
    std::size_t rootEnd;
    if (target.size() >= 2 && target[0] == L'\\' && target[1] == L'\\') {
        // \\server\share is the root of a network path.
        std::size_t server = target.find(L'\\', 2);
        // In "\\server\share\music" the two searches stop at 8 and 14, so the root is the first 14
        // characters. With no further backslash the whole path is the root.
        std::size_t share = server == std::wstring::npos ? server : target.find(L'\\', server + 1);
        rootEnd = share == std::wstring::npos ? target.size() : share;
    } else {
        rootEnd = std::min<std::size_t>(3, target.size());
    }
    std::wstring root = target.substr(0, rootEnd);
    entries.push_back({root, root, 0, true});
    std::size_t at = rootEnd;
    int level = 0;
    // Each round adds one ancestor. For "c:\music\rock" it starts at 3 and finds the backslash at
    // 8, giving "music" with the path "c:\music", then steps to 9 and runs to the end at 13 for
    // "rock". An empty part between two backslashes adds no row.
    while (at < target.size()) {
        if (target[at] == L'\\') ++at;
        std::size_t next = target.find(L'\\', at);
        if (next == std::wstring::npos) next = target.size();
        if (next > at) entries.push_back({target.substr(at, next - at), target.substr(0, next), ++level, true});
        at = next;
    }
    // A root such as "c:\" already ends in a backslash and must not get a second one.
    const std::wstring prefix = target.back() == L'\\' ? target : target + L'\\';
    for (const std::wstring& name : subfolders) entries.push_back({name, prefix + name, level + 1, false});

    // Compared before path_ is overwritten. Reading the same folder again refreshes the rows but
    // raises no OnChange.
    const bool changed = target != path_;
    path_ = target;
    entries_ = std::move(entries);
    // The ancestors fill exactly one row per level from 0, so the open folder's level is also its
    // row.
    listIndex_ = level;  // the open folder is highlighted
    Mirror(Property::Items);
    if (changed && OnChange) OnChange();
}

void FolderList::ShowWaiting(const std::wstring& target, const std::wstring& note) {
    // Takes an earlier note off first, so that the rows saved next are the plain ones and notes do
    // not pile up.
    EndWaiting();
    beforeWaiting_ = entries_;
    const std::wstring key = WithoutTrailingSeparator(target);
    auto row = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return std::equal(entry.fullPath.begin(), entry.fullPath.end(), key.begin(), key.end(),
                          [](wchar_t x, wchar_t y) { return Lower(x) == Lower(y); });
    });
    // A folder that has no row yet, such as one on another drive, gets a row of its own at the
    // end. path_ and the highlight are not touched while waiting.
    if (row != entries_.end()) {
        row->name += note;
    } else {
        entries_.push_back({key + note, key, 0, false});
    }
    Mirror(Property::Items);
}

void FolderList::EndWaiting() {
    if (!beforeWaiting_) return;
    entries_ = std::move(*beforeWaiting_);
    beforeWaiting_.reset();
    Mirror(Property::Items);
}

void FolderList::UserHighlight(int index) {
    if (index < -1 || index >= static_cast<int>(entries_.size())) return;
    listIndex_ = index;
}

void FolderList::UserOpen(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    // A copy, because a successful SetPath replaces entries_ and a reference into it would dangle.
    const std::wstring folder = entries_[index].fullPath;
    // With OnOpen set, reading and showing the folder is left entirely to its handler.
    if (OnOpen) {
        OnOpen(folder);
        return;
    }
    platform::SystemError error;
    if (!SetPath(folder, &error)) {
        if (OnOpenFailed) OnOpenFailed(folder, error);
        // Show the open folder as it is now.
        SetPath(path_);
    }
}

// ---- MenuItem ----------------------------------------------------------------

std::wstring MenuCaptionOf(const std::wstring& text) {
    std::wstring caption;
    for (wchar_t c : text) {
        caption += c;
        // A single "&" in a Windows menu marks the access key and is not shown, so "Rock & Roll"
        // becomes "Rock && Roll".
        if (c == L'&') caption += L'&';
    }
    return caption;
}

namespace {

// Walks the menu depth first. `commands` is a reference, so the numbers run on through submenus:
// Open, Tools with Options and About, then Exit get 1, 2, 3 and 4, and Tools itself gets none. A
// hidden item takes its whole submenu with it.
void AppendEntries(const MenuItem& menu, const MenuItem* defaultItem, std::vector<MenuEntry>& entries,
                   unsigned& commands) {
    for (MenuItem* item : menu.Items()) {
        if (!item->Visible()) continue;
        if (item->IsSeparator()) {
            entries.push_back({MenuEntry::Kind::Separator, item});
        } else if (!item->Items().empty()) {
            entries.push_back({MenuEntry::Kind::SubmenuBegin, item});
            AppendEntries(*item, defaultItem, entries, commands);
            entries.push_back({MenuEntry::Kind::SubmenuEnd, nullptr});
        } else {
            entries.push_back({MenuEntry::Kind::Command, item, ++commands, item == defaultItem});
        }
    }
}

}  // namespace

// Numbering starts at 1 on each call and skips hidden items, so a number is only good for the list
// made by the same call.
std::vector<MenuEntry> MenuEntries(const MenuItem& menu, const MenuItem* defaultItem) {
    std::vector<MenuEntry> entries;
    unsigned commands = 0;
    AppendEntries(menu, defaultItem, entries, commands);
    return entries;
}

void MenuItem::Reset() {
    caption_ = initialCaption_;
    visible_ = initialVisible_;
    enabled_ = initialEnabled_;
    for (MenuItem* item : items_) item->Reset();
}

// ---- Backend ---------------------------------------------------------------

void Backend::WindowUnloaded(Window& window) {
    // A hidden window still counts as loaded; AllWindowsUnloaded runs only when the last one has
    // been unloaded.
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), &window), loaded_.end());
    if (loaded_.empty()) AllWindowsUnloaded();
}

void Backend::SystemDesktopGone() {
    // A copy, because SystemDestroyed leads to WindowUnloaded, which erases from loaded_ during
    // the loop. A handler may also unload further windows, hence the IsLoaded test for each.
    const std::vector<Window*> windows = loaded_;
    for (Window* window : windows)
        if (window->IsLoaded()) window->SystemDestroyed();
}

// ---- Window ----------------------------------------------------------------

Window::Window(Backend& backend, std::wstring caption, int clientWidth, int clientHeight)
    : backend_(backend), caption_(std::move(caption)), clientWidth_(clientWidth), clientHeight_(clientHeight) {}

// The controls, members of the derived window, are gone by now, each with
// its peer; the window's own peer goes last.
Window::~Window() = default;

std::vector<Control*> Window::TabOrder() const {
    std::vector<Control*> order = controls_;
    // Stable, so controls with the same tab index keep their order in controls_.
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    return order;
}

void Window::SetTrayIconResource(int id) {
    if (id == TrayIconResource() && trayIconResource_) return;
    trayIconResource_ = id;
    if (peer_) peer_->ReloadTrayIcon();
}

// Starts the window afresh each time: captions, control values and menus return to their designed
// state before any peer is made. A window already loaded is left as it is.
void Window::Load() {
    if (loaded_) return;
    state_ = WindowState::Normal;
    visible_ = false;
    for (Control* control : controls_) {
        control->caption_ = control->initialCaption_;
        control->Reset();
    }
    for (MenuItem* menu : menus_) menu->Reset();
    // The window's peer comes first because each control's peer is made inside it.
    peer_ = backend_.CreateWindowPeer(*this);
    for (Control* control : TabOrder()) control->Attach(backend_.CreateControlPeer(*control, *peer_));
    // Work may have begun while there was no peer to show it.
    if (works_ > 0) peer_->ShowWorking(true);
    // Set before OnLoad, so that a handler calling Show or SetWindowState finds a loaded window
    // and does not start a second Load.
    loaded_ = true;
    enabled_ = true;
    backend_.WindowLoaded(*this);
    loading_ = true;
    shownDuringLoad_ = false;
    focusPending_ = true;
    if (OnLoad) OnLoad();
    loading_ = false;
}

void Window::Show() {
    if (!loaded_) {
        Load();
        // OnLoad may have unloaded the window, or called Show or Hide itself; what it decided then
        // stands.
        if (!loaded_ || shownDuringLoad_) return;
    }
    if (loading_) shownDuringLoad_ = true;
    visible_ = true;
    peer_->Show();
    // Only the first showing after a Load places the focus, on the first control in tab order that
    // takes it. Later showings leave it where it was.
    if (focusPending_) {
        focusPending_ = false;
        for (Control* control : TabOrder()) {
            if (control->TakesFocus()) {
                peer_->Focus(*control);
                break;
            }
        }
    }
}

void Window::Hide() {
    if (!loaded_) return;
    // Hiding during OnLoad counts as a decision too, so the Show that caused the load does not
    // bring the window back.
    if (loading_) shownDuringLoad_ = true;
    visible_ = false;
    peer_->Hide();
}

void Window::Unload() {
    if (!loaded_) return;
    // Runs while the peers still exist, so the handler can still read and change the controls. The
    // controls let go of their peers before the window's own goes, and the backend hears last, as
    // it may find that no window is left.
    if (OnUnload) OnUnload();
    for (Control* control : controls_) control->Detach();
    peer_.reset();
    loaded_ = false;
    visible_ = false;
    backend_.WindowUnloaded(*this);
}

void Window::SystemDestroyed() {
    if (!loaded_) return;
    if (OnLost) OnLost();
    Unload();
}

void Window::BeginWork() {
    // Works may overlap, so they are counted: after two BeginWork and one EndWork the window still
    // shows as working.
    if (++works_ == 1 && peer_) peer_->ShowWorking(true);
}

void Window::EndWork() {
    if (works_ == 0) return;
    if (--works_ == 0 && peer_) peer_->ShowWorking(false);
}

void Window::SetEnabled(bool enabled) {
    // An unloaded window is passed over, so a closing prompt may enable again a window that was
    // unloaded meanwhile.
    if (!loaded_ || enabled == enabled_) return;
    enabled_ = enabled;
    peer_->Enable(enabled);
}

std::optional<std::wstring> Window::InputBox(const std::wstring& prompt, const std::wstring& title,
                                             const std::wstring& initial) {
    // The system's prompt disables its owner; every other window of the
    // program is disabled here, and enabled again once the prompt is gone.
    std::vector<Window*> disabled;
    for (Window* window : backend_.Windows()) {
        // Only windows enabled now are noted, so one disabled by an outer prompt stays disabled
        // when an inner one ends.
        if (window == this || !window->IsEnabled()) continue;
        window->SetEnabled(false);
        disabled.push_back(window);
    }
    struct Open {
        Backend& backend;
        std::vector<Window*>& disabled;
        // Runs after the answer has been obtained, and also when the backend throws, so the count
        // and the windows are restored either way.
        ~Open() {
            --backend.promptsOpen_;
            for (Window* window : disabled) window->SetEnabled(true);
        }
    } open{backend_, disabled};
    ++backend_.promptsOpen_;
    return backend_.InputBox(this, prompt, title, initial);
}

namespace {

// While a modal dialog of the system is open: every window of the program
// but its owner (which the dialog disables itself) disabled, and the
// backend told, so that nothing changes or unloads a window underneath it.
class ModalScope {
public:
    ModalScope(Backend& backend, Window& owner, int& open) : open_(open) {
        for (Window* window : backend.Windows()) {
            if (window == &owner || !window->IsEnabled()) continue;
            window->SetEnabled(false);
            disabled_.push_back(window);
        }
        ++open_;
    }
    ~ModalScope() {
        --open_;
        for (Window* window : disabled_) window->SetEnabled(true);
    }
    // A copy would count down and enable the windows a second time.
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    int& open_;
    std::vector<Window*> disabled_;
};

}  // namespace

bool Window::AskYesNo(const std::wstring& text, const std::wstring& caption) {
    ModalScope modal(backend_, *this, backend_.promptsOpen_);
    return backend_.AskYesNo(this, text, caption);
}

FileDialogResult Window::ChooseFile(const FileDialogRequest& request) {
    ModalScope modal(backend_, *this, backend_.promptsOpen_);
    return backend_.ChooseFile(this, request);
}

void Window::Refresh() {
    if (peer_) peer_->Refresh();
}

void Window::SetWindowState(WindowState state) {
    if (!loaded_) Load();
    // Load sets the state to Normal, so asking for Normal on a window just loaded does nothing and
    // raises no OnResize.
    if (state == state_) return;
    // Stored before ApplyState, so if the system reports the same state back, SystemStateChanged
    // finds it unchanged and OnResize is not raised twice.
    state_ = state;
    peer_->ApplyState();
    if (OnResize) OnResize();
}

void Window::PressEnter(Control* focused) {
    // The focused control has the first claim on the key; the default button is clicked only when
    // there is no such control or it declines.
    if (focused && focused->TakeEnter()) return;
    for (Control* control : controls_) {
        if (control->GetKind() == Kind::CommandButton && static_cast<CommandButton*>(control)->IsDefault()) {
            static_cast<CommandButton*>(control)->Click();
            return;
        }
    }
}

void Window::PressEscape() {
    for (Control* control : controls_) {
        if (control->GetKind() == Kind::CommandButton && static_cast<CommandButton*>(control)->IsCancel()) {
            // Nothing of the window is touched after the click, as its handler may unload the
            // window.
            static_cast<CommandButton*>(control)->Click();
            return;
        }
    }
}

void Window::SystemMouseMove(int, int, int, int) {}

void Window::PopupMenu(MenuItem& menu, MenuItem* defaultItem, const std::optional<ScreenPoint>& at) {
    // One pop-up menu at a time: the system's menu loop still hands the
    // window its messages (a hotkey, the tray icon's), and a second menu
    // asked for from inside the first would only fail or stack up.
    if (!loaded_ || menuOpen_) return;
    MenuItem* chosen = nullptr;
    {
        struct Open {
            bool& open;
            ~Open() { open = false; }
        } open{menuOpen_};
        menuOpen_ = true;
        chosen = backend_.PopupMenu(*this, menu, defaultItem, at);
    }
    // Clicked after the inner block has cleared menuOpen_, so the command may open a pop-up menu
    // of its own. Null means that nothing was chosen.
    if (chosen) chosen->Click();
}

// The system has already made this change, so unlike SetWindowState it is only recorded and not
// applied to the peer.
void Window::SystemStateChanged(WindowState state) {
    if (state == state_) return;
    state_ = state;
    if (OnResize) OnResize();
}

}  // namespace pk::ui
