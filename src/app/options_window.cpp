#include "app/options_window.h"

#include <cwctype>
#include <string>

#include "launch/launcher.h"
#include "storage/defaults_file.h"
#include "storage/favorites.h"
#include "request/favorite_lookup.h"
#include "storage/hotkey_value.h"

namespace pk {

namespace {

// The options window's layout, in twips, in the order the controls stand from
// top to bottom: name, caption, left, top, width, height, tab index.
namespace layout {
constexpr ui::LayoutRow kFolderLabel = {L"Label1", L"Explore from this Directory:", {240, 120, 2775, 255}, 4};
constexpr ui::LayoutRow kDriveList = {L"Drive1", nullptr, {240, 480, 2055, 315}, 2};
constexpr ui::LayoutRow kFolderList = {L"Dir1", nullptr, {2520, 480, 1935, 1440}, 3};
constexpr ui::LayoutRow kSinglePane = {L"singleOpt", L"Single-pane", {240, 960, 1935, 255}, 7};
constexpr ui::LayoutRow kDoublePane = {L"doubleOpt", L"Double-pane", {240, 1200, 1935, 375}, 8};
constexpr ui::LayoutRow kWindowStateLabel = {L"Label2", L"Window State:", {240, 1680, 1815, 255}, 12};
constexpr ui::LayoutRow kWindowStateBox = {L"maxCombo", nullptr, {240, 2040, 2055, 315}, 11};
constexpr ui::LayoutRow kOnlyThisFolder = {L"onlyCheck", L"Show only this folder.", {2520, 2160, 1935, 255}, 5};
constexpr ui::LayoutRow kCollapseDrives = {L"allCheck", L"Collapse all drives.", {2520, 2520, 1935, 375}, 9};
constexpr ui::LayoutRow kLaunch = {L"launchCmd", L"Launch Now", {240, 2520, 1815, 375}, 6};
constexpr ui::LayoutRow kSaveDefault = {L"applyCmd", L"Save as Default", {240, 3240, 1815, 375}, 1};
constexpr ui::LayoutRow kMinimize = {L"Command2", L"Minimize", {3120, 3240, 1215, 375}, 10};
constexpr ui::LayoutRow kSaveFavorite = {L"savFavCmd", L"Save as Favorite", {240, 3720, 1815, 375}, 13};
constexpr ui::LayoutRow kExit = {L"Command1", L"Exit", {3120, 3720, 1215, 375}, 0};
constexpr ui::LayoutRow kEditFavorites = {L"Command3", L"Edit Favorites", {240, 4200, 1815, 375}, 14};
}  // namespace layout

constexpr int kMaxPath = 260;

// The window's timers: the tray icon's retries, the bound of a folder's
// listing, and the two bounds of a launch's wait for its folder.
constexpr unsigned kIconRetryTimer = 1;
constexpr unsigned kListingTimer = 2;
constexpr unsigned kLaunchWindowTimer = 3;
constexpr unsigned kLaunchGiveUpTimer = 4;

const wchar_t kMessageCaption[] = L"Pathkite";
const wchar_t kTrayHint[] =
    L"Pathkite keeps running here, in the notification area. Click its icon to launch Explorer; "
    L"right-click it for the menu.";

// What the defaults file reaches of the program.
DefaultsAccess DefaultsAccessOf(Program& program) {
    auto& os = program.os;
    return {os.files, os.system, os.registry, os.codePage, program.defaultsFile};
}

}  // namespace

OptionsWindow::OptionsWindow(Program& program)
    : ui::Window(program.os.ui, L"Pathkite Options", 4860, 4770),
      folderLabel(*this, layout::kFolderLabel),
      driveList(*this, layout::kDriveList, program.os.fileSystem, program.os.workers),
      folderList(*this, layout::kFolderList, program.os.fileSystem),
      singlePaneOption(*this, layout::kSinglePane),
      doublePaneOption(*this, layout::kDoublePane),
      windowStateLabel(*this, layout::kWindowStateLabel),
      windowStateBox(*this, layout::kWindowStateBox, {L"Maximized", L"Minimized", L"Normal"}),
      onlyThisFolderBox(*this, layout::kOnlyThisFolder),
      collapseDrivesBox(*this, layout::kCollapseDrives),
      launchButton(*this, layout::kLaunch),
      saveDefaultButton(*this, layout::kSaveDefault),
      minimizeButton(*this, layout::kMinimize),
      saveFavoriteButton(*this, layout::kSaveFavorite),
      exitButton(*this, layout::kExit),
      editFavoritesButton(*this, layout::kEditFavorites),
      editFavorites(program, *this),
      about(program),
      keyboardShortcut(program, hotkey_),
      launchWait(program),
      program_(program),
      trayIcon_(program.os.tray, program.trayIconData, *this, kIconRetryTimer),
      trayHint_(program.os.registry),
      hotkey_(program.os.hotkeys, program.os.system),
      theme_(program.os.theme, program.os.registry, program.os.ui),
      opening_(*this, folderList, program.os.fileSystem, program.os.workers, kListingTimer),
      launchWaiting_(program, *this, launchWait, kLaunchWindowTimer, kLaunchGiveUpTimer),
      requests_(program.os.copies, [this] { return RequestsWait(); },
                [this](const Request& request, const RequestInbox::Reply& reply) { PerformRequest(request, reply); }) {
    SetIconResource(1);
    SetTrayIconResource(theme_.TrayIconResource());
    theme_.OnTaskbarChanged = [this] {
        SetTrayIconResource(theme_.TrayIconResource());
        trayIcon_.ChangeIcon();
    };
    ui::FontStyle bold;
    bold.weight = 700;
    launchButton.SetFont(bold);
    minimizeButton.SetDefault(true);
    // What a screen reader reads for the lists. Windows would name each from
    // a label just before it in tab order, but the labels come after theirs,
    // and the folder list has none.
    driveList.SetAccessibleName(folderLabel.Caption());
    windowStateBox.SetAccessibleName(windowStateLabel.Caption());
    folderList.SetAccessibleName(L"Folders");

    OnLoad = [this] { StartUp(); };
    launchButton.OnClick = [this] { Launch(); };
    saveDefaultButton.OnClick = [this] { SaveAsDefault(); };
    minimizeButton.OnClick = [this] { SetWindowState(ui::WindowState::Minimized); };
    exitButton.OnClick = [this] { ExitNow(); };
    driveList.OnChange = [this] { DriveChanged(); };
    // A folder opened in the list is read off the window's thread; one
    // that cannot be read, or does not answer, is told.
    folderList.OnOpen = [this](const std::wstring& folder) {
        opening_.Open(folder, [this, folder](FolderOpening::Outcome outcome, const platform::SystemError& error) {
            if (outcome != FolderOpening::Outcome::Failed) return;
            GetBackend().MessageBox(this, L"The folder " + folder + L" cannot be opened.\n\n" + error.reason,
                                    kMessageCaption, ui::kIconExclamation);
        });
    };
    launchWaiting_.OnFailed = [this](const StartFailure& failure) { LaunchFailed(failure); };
    // Requests held while a launch waited are done now.
    launchWaiting_.OnEnded = [this] { requests_.Wake(); };

    AddMenu(trayMenu.root);
    OnResize = [this] {
        // Minimized means hidden: the window lives on in the tray. Without
        // its icon it stays minimized on the taskbar, where it can be reached.
        if (GetWindowState() == ui::WindowState::Minimized && trayIcon_.Shown()) GoToTray();
    };
    // Minimized while the icon was missing: now it can go to the tray.
    trayIcon_.OnShown = [this] {
        if (GetWindowState() == ui::WindowState::Minimized) GoToTray();
    };
    // Hidden in a tray that lost its icon: back on the taskbar, minimized.
    trayIcon_.OnMissing = [this] {
        if (GetWindowState() == ui::WindowState::Minimized && !IsVisible()) Show();
    };
    OnUnload = [this] {
        trayIcon_.Remove();
        hotkey_.Stop();
    };
    // Destroyed without the program's asking, or gone with its desktop: the
    // program ends, as from the tray's Exit. Left running, it would hold the
    // single-instance lock with no window and no icon to reach it by, and
    // every new start would end at once.
    OnLost = [this] { ExitFromTray(); };
    OnTrayNotify = [this](std::uint32_t event, int x, int y) { TrayNotified(event, x, y); };
    // The notification area was made anew: the icon has to be added again,
    // or a hidden window could no longer be reached at all.
    OnTaskbarCreated = [this] { trayIcon_.Keep(); };
    OnTimer = [this](unsigned id) {
        trayIcon_.Tick(id);
        opening_.Tick(id);
        launchWaiting_.Tick(id);
    };
    trayMenu.launchItem.OnClick = [this] { Launch(); };
    trayMenu.optionsItem.OnClick = [this] { ShowOptions(); };
    trayMenu.exitItem.OnClick = [this] { ExitFromTray(); };
    trayMenu.aboutItem.OnClick = [this] { about.Show(); };
    trayMenu.hotkeyItem.OnClick = [this] {
        keyboardShortcut.Show();
        program_.os.tray.SetForegroundWindow(keyboardShortcut.hWnd());
    };
    // The hotkey opens the menu where the pointer is.
    OnHotkey = [this](int id) {
        if (hotkey_.Pressed(*this, id)) OpenTrayMenu(std::nullopt);
    };
    for (int n = 0; n < kFavoriteSlots; ++n) trayMenu.favoriteItems[n]->OnClick = [this, n] { OpenFavorite(n); };
    saveFavoriteButton.OnClick = [this] { SaveAsFavorite(); };
    editFavoritesButton.OnClick = [this] { editFavorites.Show(); };
    // Requests that came while Rename's prompt was open are done once its
    // handler has ended.
    editFavorites.OnPromptClosed = [this] { requests_.Wake(); };
    editFavorites.OnFavoritesReplaced = [this] { RebuildFavoritesMenu(); };
}

LaunchSettings OptionsWindow::ReadLaunchSettings() const {
    LaunchSettings settings;
    settings.Folder = folderList.Path();
    settings.SinglePane = singlePaneOption.Value();
    settings.DoublePane = doublePaneOption.Value();
    settings.OnlyThisFolder = onlyThisFolderBox.Value();
    settings.CollapseAllDrives = collapseDrivesBox.Value();
    settings.WindowStateText = windowStateBox.Text();
    return settings;
}

void OptionsWindow::StartUp() {
    auto& os = program_.os;
    startedUp_ = false;
    // 1. One instance only: a second one ends at once, showing nothing.
    if (os.instance.PreviousInstanceRunning()) {
        os.lifetime.EndNow();
        return;
    }
    // 2. The Windows directory: the first n characters of a MAX_PATH buffer.
    std::wstring buffer(kMaxPath, L'\0');
    const unsigned count = os.system.GetWindowsDirectoryW(buffer);
    buffer.resize(count <= buffer.size() ? count : 0);
    program_.WinDir = buffer;
    // 3. The folder list opens on it.
    folderList.SetPath(program_.WinDir);
    // 4. Drawn before the slower steps that follow.
    Show();
    Refresh();
    // 5. The tray icon.
    trayIcon_.Add();
    // 6. From here on a failure ends its step quietly.
    // 7. The defaults. A failure leaves the controls it had not reached as
    // they were, and is told to nobody. The saved folder is read off the
    // window's thread: the start-up goes on when it answers, or after two
    // seconds as a failed restore.
    RestoreDefaults();
}

void OptionsWindow::EndStartUp(bool restored) {
    // 8. The favourites menu, whatever step 7 did: favourites do not hang on
    // the defaults. Only a start that restored its defaults goes to the
    // tray: a first start, or one whose defaults could not be read, keeps
    // the window on the screen, where the user sees what started.
    FillFavoritesMenu(restored);
    // 9. Closes the defaults file if a failure left it open.
    CloseDefaultsFile(program_.os.files, program_.defaultsFile);
    // 10. The global hotkey, once the window and its icon are up: a key
    // that cannot be had is told, and the program runs on without it.
    hotkey_.Start(*this, ReadHotkeyText(program_.os.registry));
    // 11. Requests from new processes: the program can do them now, and
    // those that came during the start-up are done.
    startedUp_ = true;
    requests_.Open();
    requests_.Wake();
}

void OptionsWindow::RestoreDefaults() {
    const auto items = LoadDefaults(DefaultsAccessOf(program_));
    if (!items) {
        EndStartUp(false);
        return;
    }
    const DefaultsValues values = ReadDefaultsValues(*items, program_.os.codePage);
    // Each control is set in turn; a failure leaves the ones before it set.
    if (!values.folder) {
        EndStartUp(false);
        return;
    }
    opening_.Open(*values.folder, [this, values](FolderOpening::Outcome outcome, const platform::SystemError&) {
        EndStartUp(outcome == FolderOpening::Outcome::Opened && RestoreAfterFolder(values));
    });
}

bool OptionsWindow::RestoreAfterFolder(const DefaultsValues& values) {
    if (!values.onlyThisFolder || !onlyThisFolderBox.SetValue(*values.onlyThisFolder)) return false;
    if (!values.collapseAllDrives || !collapseDrivesBox.SetValue(*values.collapseAllDrives)) return false;
    if (!values.singlePane) return false;
    singlePaneOption.SetValue(*values.singlePane);
    if (!values.doublePane) return false;
    doublePaneOption.SetValue(*values.doublePane);
    // The drive list shows the folder's drive. The folder restored above
    // stays: this change of drive is not the user's choice of a drive.
    restoringDrive_ = true;
    const bool driveSet = driveList.SetDrive(folderList.Path());
    restoringDrive_ = false;
    if (!driveSet || !values.windowStateText) return false;
    windowStateBox.SetText(*values.windowStateText);
    return true;
}

void OptionsWindow::FillFavoritesMenu(bool toTrayWhenFree) {
    for (int n = 0; n < kFavoriteSlots; ++n) {
        const std::wstring name = ReadFavoriteName(program_.os.registry, program_.os.system, n);
        if (name.empty()) {
            // A free slot sends the window to the tray.
            if (toTrayWhenFree) SetWindowState(ui::WindowState::Minimized);
            continue;
        }
        ShowFavoriteItem(n, name);
    }
}

void OptionsWindow::RebuildFavoritesMenu() {
    for (auto& item : trayMenu.favoriteItems) item->Reset();
    FillFavoritesMenu(false);
}

void OptionsWindow::ShowFavoriteItem(int slot, const std::wstring& name) {
    ui::MenuItem& item = *trayMenu.favoriteItems[slot];
    // The name as typed: an "&" in it is shown, not taken for an access key.
    item.SetCaption(ui::MenuCaptionOf(name));
    item.SetVisible(true);
    item.SetEnabled(true);
}

void OptionsWindow::ReportStartFailure(const StartFailure& failure) {
    if (failure.folder) {
        GetBackend().MessageBox(this,
                                L"Explorer was not started, because this folder cannot be opened:\n\n" +
                                    *failure.folder + L"\n\n" + failure.reason,
                                kMessageCaption, ui::kIconExclamation);
        return;
    }
    const wchar_t* what = failure.route == Route::ShellVerb
                              ? L"Explorer could not be started on this folder:\n\n"
                              : L"Explorer could not be started with this command line:\n\n";
    GetBackend().MessageBox(this, what + failure.target + L"\n\n" + failure.reason, kMessageCaption,
                            ui::kIconExclamation);
}

void OptionsWindow::SaveAsFavorite() {
    const LaunchSettings settings = ReadLaunchSettings();
    const LaunchPlan plan = BuildLaunchPlan(settings, program_.WinDir);
    // With all ten slots used there is no place for it: said before asking.
    if (FirstFreeSlot(program_.os.registry) == kNoFreeSlot) {
        ReportNoFreeSlot();
        return;
    }
    // Cancel saves nothing; so does an empty name, which would only mark the
    // slot free. Any other answer is used as it is.
    const auto answer = InputBox(L"Enter a name for these settings.", L"Save to Favorites", L"");
    // Requests that came while the prompt was open are done once this
    // handler has ended.
    requests_.Wake();
    if (!answer || answer->empty()) return;
    const std::wstring& name = *answer;
    const int slot = FirstFreeSlot(program_.os.registry);
    if (slot == kNoFreeSlot) {
        ReportNoFreeSlot();
        return;
    }
    if (slot == kSlotsUnreadable) {
        GetBackend().MessageBox(this,
                                L"The favorite \"" + name +
                                    L"\" could not be saved: the registry could not be read to find a free "
                                    L"slot. Nothing was written.",
                                kMessageCaption, ui::kIconExclamation);
        return;
    }
    if (const auto failure = WriteFavoriteSlot(program_.os.registry, slot, FavoriteFromPlan(name, plan))) {
        GetBackend().MessageBox(this, SaveFailureText(program_.os.system, name, *failure), kMessageCaption,
                                ui::kIconExclamation);
        return;
    }
    ShowFavoriteItem(slot, name);
}

void OptionsWindow::ReportNoFreeSlot() {
    GetBackend().MessageBox(this,
                            L"All ten favorites are in use, so this one cannot be saved. Delete one in "
                            L"\"Edit Favorites\" to make room for it.",
                            kMessageCaption, ui::kIconExclamation);
}

void OptionsWindow::OpenFavorite(int slot) {
    const std::wstring name = ReadFavoriteName(program_.os.registry, program_.os.system, slot);
    if (name.empty()) {
        // Deleted since the menu was made (by another copy of the program),
        // or a registry that refuses the read.
        const bool unreadable = ReadFavoriteValue(program_.os.registry, slot, L"name").outcome == RegTextRead::Refused;
        TellLaunchFailure([this, unreadable] {
            GetBackend().MessageBox(this,
                                    unreadable ? L"This favorite could not be read from the registry. Nothing was started."
                                               : L"This favorite is no longer stored: it was deleted after the menu "
                                                 L"was made. Nothing was started.",
                                    kMessageCaption, ui::kIconExclamation);
        });
        return;
    }
    StartFavorite(slot, name, nullptr);
}

void OptionsWindow::StartFavorite(int slot, const std::wstring& name, const std::function<void(bool started)>& started,
                                  const std::function<bool()>& wanted) {
    const FavoritePlanRead read = ReadFavoritePlan(program_.os.registry, program_.os.system, slot);
    if (read.plan) {
        StartPlan(*read.plan, started, wanted);
        return;
    }
    if (started) started(false);
    TellLaunchFailure([&] {
        GetBackend().MessageBox(this, BrokenFavoriteText(name, read.problem), kMessageCaption, ui::kIconExclamation);
    });
}

void OptionsWindow::SaveAsDefault() {
    const LaunchSettings settings = ReadLaunchSettings();
    if (auto failure = SaveDefaults(DefaultsAccessOf(program_), settings)) {
        std::wstring text = L"The defaults could not be saved";
        text += failure->path.empty() ? L"." : L" to\n\n" + failure->path;
        text += L"\n\n" + failure->reason;
        GetBackend().MessageBox(this, text, kMessageCaption, ui::kIconExclamation);
    }
}

void OptionsWindow::ExitNow() {
    // The icon goes first: left behind, it would stay in the notification
    // area until the pointer passed over it.
    trayIcon_.Remove();
    program_.os.lifetime.EndNow();
}

void OptionsWindow::TrayNotified(std::uint32_t event, int x, int y) {
    // The name prompt is modal to the whole program, its tray icon included:
    // the tray's Exit would end the program under it.
    if (GetBackend().PromptOpen()) return;
    switch (trayIcon_.ActionOf(event)) {
        case TrayAction::Launch:
            Launch();
            break;
        case TrayAction::Menu:
            // Version 4 names the point: the click's, or the icon's for the
            // menu key, where the pointer may be anywhere.
            OpenTrayMenu(trayIcon_.Version4() ? std::optional<ui::ScreenPoint>(ui::ScreenPoint{x, y}) : std::nullopt);
            break;
        case TrayAction::None:
            break;
    }
}

void OptionsWindow::GoToTray() {
    Hide();
    // The first time for this user, the icon says where the window went.
    trayHint_.ShowOnce([this] { return trayIcon_.ShowBalloon(kMessageCaption, kTrayHint); });
}

void OptionsWindow::OpenTrayMenu(const std::optional<ui::ScreenPoint>& at) {
    // In the foreground first, so that the keyboard is in the menu and the
    // menu closes when the user clicks elsewhere.
    program_.os.tray.SetForegroundWindow(hWnd());
    PopupMenu(trayMenu.root, &trayMenu.launchItem, at);
}

void OptionsWindow::ShowOptions() {
    SetWindowState(ui::WindowState::Normal);
    program_.os.tray.SetForegroundWindow(hWnd());
    Show();
}

void OptionsWindow::ExitFromTray() {
    Unload();
    program_.os.lifetime.EndNow();
}

void OptionsWindow::Launch() { StartPlan(BuildLaunchPlan(ReadLaunchSettings(), program_.WinDir)); }

void OptionsWindow::StartPlan(const LaunchPlan& plan, const std::function<void(bool started)>& started,
                              const std::function<bool()>& wanted) {
    // The message box's own loop still hands the tray icon's clicks and
    // menu to this window: until the message about a launch is closed, no
    // launch starts, nor looks at its folder, nor is told again.
    if (launchFailureOpen_) {
        if (started) started(false);
        return;
    }
    launchWaiting_.Start(plan, {started, wanted});
}

void OptionsWindow::LaunchFailed(const StartFailure& failure) {
    TellLaunchFailure([&] { ReportStartFailure(failure); });
}

void OptionsWindow::TellLaunchFailure(const std::function<void()>& tell) {
    // One at a time: while one is told, another launch is not told again.
    if (launchFailureOpen_) return;
    launchFailureOpen_ = true;
    struct Closed {
        OptionsWindow& window;
        ~Closed() {
            window.launchFailureOpen_ = false;
            // Requests held while the message was open are done now.
            window.requests_.Wake();
        }
    } closed{*this};
    tell();
}

void OptionsWindow::DriveChanged() {
    // Setting the drive list to the folder's own drive changes nothing else.
    if (restoringDrive_) return;
    std::wstring drive = driveList.Drive();
    opening_.Open(drive, [this, drive](FolderOpening::Outcome outcome, const platform::SystemError& error) {
        if (outcome != FolderOpening::Outcome::Failed) return;
        std::wstring shown = drive;
        for (wchar_t& c : shown) c = static_cast<wchar_t>(std::towupper(c));
        std::wstring text = L"Drive " + shown + L" is not ready.";
        if (!error.reason.empty()) text += L"\n\n" + error.reason;
        GetBackend().MessageBox(this, text, kMessageCaption, ui::kIconExclamation);
        restoringDrive_ = true;
        driveList.SetDrive(folderList.Path());
        restoringDrive_ = false;
    });
}

// ---- requests from the command line and from new processes ----

void OptionsWindow::DoRequest(const Request& request) { requests_.Submit(request); }

bool OptionsWindow::RequestsWait() const {
    return !startedUp_ || GetBackend().PromptOpen() || launchFailureOpen_ || launchWaiting_.Waiting();
}

void OptionsWindow::PerformRequest(const Request& request, const RequestInbox::Reply& reply) {
    // The sender hears when the launch's outcome is known, which may be
    // after its folder answered; a launch whose sender gave up waiting is
    // no longer wanted.
    const auto told = [reply](bool started) { reply(started ? kExitDone : kExitNotDone); };
    const auto wanted = [reply] { return reply.SenderWaits(); };
    switch (request.kind) {
        case RequestKind::Open:
            OpenFavoriteNamed(request.text, reply);
            break;
        case RequestKind::Launch:
            StartPlan(BuildLaunchPlan(ReadLaunchSettings(), program_.WinDir), told, wanted);
            break;
        case RequestKind::Options:
            ShowOptions();
            reply(kExitDone);
            break;
        case RequestKind::Reload:
            // Another process imported favourites.
            RebuildFavoritesMenu();
            editFavorites.Refill();
            reply(kExitDone);
            break;
        case RequestKind::Exit:
            // The sender hears first: nothing runs after the end.
            reply(kExitDone);
            ExitFromTray();
            break;
        default:
            reply(kExitUnknownRequest);
            break;
    }
}

void OptionsWindow::OpenFavoriteNamed(const std::wstring& name, const RequestInbox::Reply& reply) {
    std::vector<std::wstring> names;
    for (int n = 0; n < kFavoriteSlots; ++n)
        names.push_back(ReadFavoriteName(program_.os.registry, program_.os.system, n));
    const int slot = FavoriteSlotNamed(program_.os.system, names, name);
    // The sender hears the outcome before the message, which may stay open
    // as long as the user likes.
    if (slot < 0) {
        reply(kExitNotDone);
        GetBackend().MessageBox(this, L"There is no favorite named \"" + name + L"\".", kMessageCaption,
                                ui::kIconExclamation);
        return;
    }
    // Told as a choice in the menu tells it; the answer may come once the
    // launch's folder has answered, and only while the sender waits.
    StartFavorite(
        slot, names[slot], [reply](bool started) { reply(started ? kExitDone : kExitNotDone); },
        [reply] { return reply.SenderWaits(); });
}

}  // namespace pk
