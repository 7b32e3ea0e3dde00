#include "app/app.h"

#include "app/timers.h"
#include "dialogs/launch_messages.h"
#include "dialogs/storage_messages.h"
#include "pickup/handed_folder.h"
#include "platform/ui/warning.h"
#include "request/favorite_lookup.h"
#include "storage/defaults_file.h"
#include "storage/favorites.h"
#include "storage/hotkey_value.h"
#include "storage/startup_entry.h"

namespace pk {

namespace {

const wchar_t kTrayHint[] =
    L"Pathkite keeps running here, in the notification area. Click its icon to launch Explorer; "
    L"right-click it for the menu.";

// The hint, and the keyboard shortcut that opens the same menu while it
// works (none: nothing of it).
std::wstring TrayHintText(const std::optional<std::wstring>& shortcut) {
    std::wstring text = kTrayHint;
    if (shortcut) text += L" " + *shortcut + L" opens the menu from anywhere.";
    return text;
}

// The tray menu's items: the commands that have one, in the table's order.
std::vector<TrayMenu::Entry> MenuEntries() {
    std::vector<TrayMenu::Entry> entries;
    for (const Command& command : Commands())
        if (command.menuName) entries.push_back({command.menuName, command.menuCaption});
    return entries;
}

// A reply's two sides as a launch's party takes them: told whether
// Explorer started, and asked whether the sender still waits.
std::function<void(bool started)> ToldBy(const RequestInbox::Reply& reply) {
    return [reply](bool started) { reply(started ? kExitDone : kExitNotDone); };
}
std::function<bool()> WantedBy(const RequestInbox::Reply& reply) {
    return [reply] { return reply.SenderWaits(); };
}

}  // namespace

App::App(Program& program)
    : options(program),
      trayMenu(MenuEntries()),
      editFavorites(program, options),
      about(program),
      keyboardShortcut(program, hotkey_),
      launchWait(program),
      program_(program),
      trayIcon_(program.os.tray, program.trayIconData, options, kIconRetryTimer),
      trayHint_(program.os.registry),
      hotkey_(program.os.hotkeys, program.os.system),
      theme_(program.os.theme, program.os.registry, program.os.ui),
      launchWaiting_(program, options, launchWait, kLaunchWindowTimer, kLaunchGiveUpTimer),
      requests_(program.os.copies, Syntaxes(), [this] { return RequestsWait(); },
                [this](const Request& request, const RequestInbox::Reply& reply) { Perform(request, reply); }) {
    options.SetTrayIconResource(theme_.TrayIconResource());
    theme_.OnTrayIconChanged = [this] {
        options.SetTrayIconResource(theme_.TrayIconResource());
        trayIcon_.ChangeIcon();
    };

    options.OnLoad = [this] { StartUp(); };
    options.launchButton.OnClick = [this] { Perform(RequestKind::Launch); };
    options.exitButton.OnClick = [this] { ExitNow(); };
    options.saveFavoriteButton.OnClick = [this] { SaveAsFavorite(); };
    options.editFavoritesButton.OnClick = [this] { editFavorites.Show(); };
    launchWaiting_.OnFailed = [this](const StartFailure& failure) {
        TellLaunchFailure([&] { ReportStartFailure(failure); });
    };
    // Requests held while a launch waited are done now.
    launchWaiting_.OnEnded = [this] { requests_.Wake(); };

    options.AddMenu(trayMenu.root);
    options.OnResize = [this] {
        // Minimized means hidden: the window lives on in the tray. Without
        // its icon it stays minimized on the taskbar, where it can be reached.
        if (options.GetWindowState() == ui::WindowState::Minimized && trayIcon_.Shown()) GoToTray();
    };
    // Minimized while the icon was missing: now it can go to the tray.
    trayIcon_.OnShown = [this] {
        if (options.GetWindowState() == ui::WindowState::Minimized) GoToTray();
    };
    // Hidden in a tray that lost its icon: back on the taskbar, minimized.
    trayIcon_.OnMissing = [this] {
        if (options.GetWindowState() == ui::WindowState::Minimized && !options.IsVisible()) options.Show();
    };
    options.OnUnload = [this] {
        trayIcon_.Remove();
        hotkey_.Stop();
    };
    // Destroyed without the program's asking, or gone with its desktop: the
    // program ends, as from the tray's Exit. Left running, it would hold the
    // single-instance lock with no window and no icon to reach it by, and
    // every new start would end at once.
    options.OnLost = [this] { ExitFromTray(); };
    options.OnTrayNotify = [this](std::uint32_t event, int x, int y, std::uint32_t time) {
        TrayNotified(event, x, y, time);
    };
    // The notification area was made anew: the icon has to be added again,
    // or a hidden window could no longer be reached at all.
    options.OnTaskbarCreated = [this] { trayIcon_.Keep(); };
    options.OnTimer = [this](unsigned id) {
        trayIcon_.Tick(id);
        options.Tick(id);
        launchWaiting_.Tick(id);
    };
    // The menu's items and the hotkey do the commands of their rows.
    for (const Command& command : Commands())
        if (command.menuName) MenuItemOf(command.syntax.kind).OnClick = [this, &command] { Perform(command.syntax.kind); };
    options.OnHotkey = [this](int id) {
        if (!hotkey_.Pressed(options, id)) return;
        for (const Command& command : Commands())
            if (command.onHotkey) Perform(command.syntax.kind);
    };
    for (int n = 0; n < kFavoriteSlots; ++n) trayMenu.favoriteItems[n]->OnClick = [this, n] { OpenFavorite(n); };
    // Requests that came while Rename's prompt, or Export's or Import's file
    // dialog or question, was open are done once its handler has ended.
    editFavorites.OnPromptClosed = [this] { requests_.Wake(); };
    editFavorites.OnFavoritesReplaced = [this] { RebuildFavoritesMenu(); };
}

ui::MenuItem& App::MenuItemOf(RequestKind kind) {
    std::size_t index = 0;
    for (const Command& command : Commands()) {
        if (!command.menuName) continue;
        if (command.syntax.kind == kind) break;
        ++index;
    }
    return *trayMenu.commandItems.at(index);
}

// ---- the start-up ----

void App::StartUp() {
    auto& os = program_.os;
    startedUp_ = false;
    // 1. One instance only: a second one ends at once, showing nothing.
    if (platform::PreviousInstanceRunning(os.instance)) {
        os.lifetime.EndNow();
        return;
    }
    // 2, 3. The Windows directory, and the folder list on it.
    options.OpenWindowsDirectory();
    // 4. Drawn before the slower steps that follow.
    options.Show();
    options.Refresh();
    // 5. The tray icon.
    trayIcon_.Add();
    // 6. From here on a failure ends its step quietly.
    // 7. The defaults. A failure leaves the controls it had not reached as
    // they were, and is told to nobody. The saved folder is read off the
    // window's thread: the start-up goes on when it answers, or after two
    // seconds as a failed restore.
    options.RestoreDefaults([this](bool restored) { EndStartUp(restored); });
}

void App::EndStartUp(bool restored) {
    // 8. The favourites menu, whatever step 7 did: favourites do not hang on
    // the defaults. Only a start that restored its defaults goes to the
    // tray: a first start, or one whose defaults could not be read, keeps
    // the window on the screen, where the user sees what started.
    // The user's key is opened once for the ten names and the hotkey.
    FavoriteKeys keys(program_.os.registry);
    FillFavoritesMenu(keys, restored);
    // 9. Closes the defaults file if a failure left it open.
    CloseDefaultsFile(program_.os.files, program_.defaultsFile);
    // 10. The global hotkey, once the window and its icon are up: a key
    // that cannot be had is told, and the program runs on without it.
    hotkey_.Start(options, ReadHotkeyText(keys.user));
    // A window that went to the tray in step 8 shows its hint now, naming
    // the shortcut once it is known to work.
    if (!options.IsVisible() && trayIcon_.Shown()) OfferTrayHint();
    // 11. Requests from new processes: the program can do them now, and
    // those that came during the start-up are done.
    startedUp_ = true;
    requests_.Open();
    requests_.Wake();
}

void App::FillFavoritesMenu(FavoriteKeys& keys, bool toTrayWhenFree) {
    for (int n = 0; n < kFavoriteSlots; ++n) {
        const std::wstring name = ReadFavoriteName(keys, program_.os.system, n);
        if (name.empty()) {
            // A free slot sends the window to the tray.
            if (toTrayWhenFree) options.SetWindowState(ui::WindowState::Minimized);
            continue;
        }
        ShowFavoriteItem(n, name);
    }
}

void App::RebuildFavoritesMenu() {
    for (auto& item : trayMenu.favoriteItems) item->Reset();
    FavoriteKeys keys(program_.os.registry);
    FillFavoritesMenu(keys, false);
}

void App::ShowFavoriteItem(int slot, const std::wstring& name) {
    ui::MenuItem& item = *trayMenu.favoriteItems[slot];
    // The name as typed: an "&" in it is shown, not taken for an access key.
    item.SetCaption(ui::MenuCaptionOf(name));
    item.SetVisible(true);
    item.SetEnabled(true);
}

// ---- the commands' handlers ----

void App::Perform(const Request& request, const RequestInbox::Reply& reply) {
    const Command* command = CommandOf(request.kind);
    if (!command || !command->perform) {
        reply(kExitUnknownRequest);
        return;
    }
    (this->*command->perform)(request, reply);
}

void App::LaunchCommand(const Request&, const RequestInbox::Reply& reply) {
    // The sender hears when the launch's outcome is known, which may be
    // after its folder answered; a launch whose sender gave up waiting is
    // no longer wanted.
    StartPlan(BuildLaunchPlan(options.ReadLaunchSettings(), program_.WinDir), ToldBy(reply), WantedBy(reply));
}

void App::OpenCommand(const Request& request, const RequestInbox::Reply& reply) {
    // The names read only as far as the one asked for: the sender waits.
    std::vector<std::wstring> names(kFavoriteSlots);
    int slot = -1;
    {
        // One open of each key for all the names read.
        FavoriteKeys keys(program_.os.registry);
        slot = FavoriteSlotNamed(
            program_.os.system, kFavoriteSlots,
            [this, &keys, &names](int n) { return names[n] = ReadFavoriteName(keys, program_.os.system, n); },
            request.text);
    }
    // The sender hears the outcome before the message, which may stay open
    // as long as the user likes.
    if (slot < 0) {
        reply(kExitNotDone);
        ui::Warn(options, L"There is no favorite named \"" + request.text + L"\".");
        return;
    }
    // Told as a choice in the menu tells it; the answer may come once the
    // launch's folder has answered, and only while the sender waits.
    StartFavorite(slot, names[slot], ToldBy(reply), WantedBy(reply));
}

void App::OptionsCommand(const Request&, const RequestInbox::Reply& reply) {
    ShowOptions();
    reply(kExitDone);
}

void App::ExplorerFolderCommand(const Request&, const RequestInbox::Reply& reply) {
    reply(kExitDone);
    // The shell's list of windows is an object of COM's.
    program_.JoinShellApartment();
    const ExplorerFolder front = FrontExplorerFolder(program_.os.shell);
    switch (front.kind) {
        case ExplorerFolder::Kind::Folder:
            SaveAsFavorite(front.folder);
            return;
        case ExplorerFolder::Kind::NoWindow:
            ui::Warn(options, L"No Explorer window is open, so there is no folder to save. Open the folder in "
                              L"Explorer, then choose \"Save Explorer's Folder as Favorite...\" again.");
            return;
        case ExplorerFolder::Kind::NotOnDisk:
            ui::Warn(options, L"The Explorer window in front shows no folder on a disk (such as This PC, or a "
                              L"search), so there is no folder to save. Open a folder in it, then choose "
                              L"\"Save Explorer's Folder as Favorite...\" again.");
            return;
        case ExplorerFolder::Kind::Refused:
            ui::Warn(options, L"The folders of the Explorer windows could not be read, so no folder can be "
                              L"saved from Explorer.\n\n" +
                                  program_.os.system.FormatMessageW(static_cast<std::uint32_t>(front.result)));
            return;
    }
}

void App::AboutCommand(const Request&, const RequestInbox::Reply& reply) {
    about.Show();
    reply(kExitDone);
}

void App::ShortcutCommand(const Request&, const RequestInbox::Reply& reply) {
    keyboardShortcut.Show();
    program_.os.tray.SetForegroundWindow(keyboardShortcut.hWnd());
    reply(kExitDone);
}

void App::StartupCommand(const Request&, const RequestInbox::Reply& reply) {
    // What the check mark showed, read again: the choice turns it over.
    auto& os = program_.os;
    const bool starts = StartsWithWindows(os.registry, os.system);
    const auto failure = starts ? StopStartingWithWindows(os.registry) : StartWithWindows(os.registry, os.system);
    reply(failure ? kExitNotDone : kExitDone);
    if (failure) ui::Warn(options, StartupFailureText(os.system, !starts, *failure));
}

void App::MenuCommand(const Request&, const RequestInbox::Reply& reply) {
    // Where the pointer is.
    OpenTrayMenu(std::nullopt);
    reply(kExitDone);
}

void App::ExitCommand(const Request&, const RequestInbox::Reply& reply) {
    // The sender hears first: nothing runs after the end.
    reply(kExitDone);
    ExitFromTray();
}

void App::ReloadCommand(const Request&, const RequestInbox::Reply& reply) {
    // Another process imported favourites.
    RebuildFavoritesMenu();
    editFavorites.Refill();
    reply(kExitDone);
}

// ---- favourites ----

void App::SaveAsFavorite(const std::optional<std::wstring>& folder) {
    LaunchSettings settings = options.ReadLaunchSettings();
    if (folder) settings.Folder = *folder;
    const LaunchPlan plan = BuildLaunchPlan(settings, program_.WinDir);
    // With all ten slots used there is no place for it: said before asking.
    if (FirstFreeSlot(program_.os.registry) == kNoFreeSlot) {
        ReportNoFreeSlot();
        return;
    }
    // Cancel saves nothing; so does an empty name, which would only mark the
    // slot free. Any other answer is used as it is.
    // A folder taken from elsewhere is offered by its name, ready to be
    // typed over: the user sees which folder it is.
    const auto answer =
        options.InputBox(L"Enter a name for these settings.", L"Save to Favorites", folder ? FolderName(*folder) : L"");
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
        ui::Warn(options, L"The favorite \"" + name +
                              L"\" could not be saved: the registry could not be read to find a free "
                              L"slot. Nothing was written.");
        return;
    }
    if (const auto failure = WriteFavoriteSlot(program_.os.registry, slot, FavoriteFromPlan(name, plan))) {
        ui::Warn(options, SaveFailureText(program_.os.system, name, *failure));
        return;
    }
    ShowFavoriteItem(slot, name);
}

void App::ReportNoFreeSlot() {
    ui::Warn(options,
             L"All ten favorites are in use, so this one cannot be saved. Delete one in "
             L"\"Edit Favorites\" to make room for it.");
}

void App::OpenFavorite(int slot) {
    const std::wstring name = ReadFavoriteName(program_.os.registry, program_.os.system, slot);
    if (name.empty()) {
        // Deleted since the menu was made (by another copy of the program),
        // or a registry that refuses the read.
        const bool unreadable = ReadFavoriteValue(program_.os.registry, slot, L"name").outcome == RegTextRead::Refused;
        TellLaunchFailure([this, unreadable] {
            ui::Warn(options, unreadable ? L"This favorite could not be read from the registry. Nothing was started."
                                         : L"This favorite is no longer stored: it was deleted after the menu "
                                           L"was made. Nothing was started.");
        });
        return;
    }
    StartFavorite(slot, name, nullptr);
}

void App::StartFavorite(int slot, const std::wstring& name, const std::function<void(bool started)>& started,
                        const std::function<bool()>& wanted) {
    const FavoritePlanRead read = ReadFavoritePlan(program_.os.registry, program_.os.system, slot);
    if (read.plan) {
        StartPlan(*read.plan, started, wanted);
        return;
    }
    if (started) started(false);
    TellLaunchFailure([&] { ui::Warn(options, BrokenFavoriteText(name, read.failure)); });
}

// ---- launches ----

void App::StartPlan(const LaunchPlan& plan, const std::function<void(bool started)>& started,
                    const std::function<bool()>& wanted) {
    // The message box's own loop still hands the tray icon's clicks and
    // menu to the options window: until the message about a launch is closed, no
    // launch starts, nor looks at its folder, nor is told again.
    if (launchFailureOpen_) {
        if (started) started(false);
        return;
    }
    launchWaiting_.Start(plan, {started, wanted});
}

void App::ReportStartFailure(const StartFailure& failure) { ui::Warn(options, StartFailureText(failure)); }

void App::TellLaunchFailure(const std::function<void()>& tell) {
    // One at a time: while one is told, another launch is not told again.
    if (launchFailureOpen_) return;
    launchFailureOpen_ = true;
    struct Closed {
        App& app;
        ~Closed() {
            app.launchFailureOpen_ = false;
            // Requests held while the message was open are done now.
            app.requests_.Wake();
        }
    } closed{*this};
    tell();
}

// ---- the tray and the program's end ----

void App::TrayNotified(std::uint32_t event, int x, int y, std::uint32_t time) {
    if (event == kNinBalloonShow) {
        trayHint_.BalloonShown();
        return;
    }
    // The name prompt is modal to the whole program, its tray icon included:
    // the tray's Exit would end the program under it.
    if (options.GetBackend().PromptOpen()) return;
    switch (trayIcon_.ActionOf(event, time)) {
        case TrayAction::Launch:
            Perform(RequestKind::Launch);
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

void App::GoToTray() {
    options.Hide();
    // The start-up's own hide has its hint at the start-up's end.
    if (startedUp_) OfferTrayHint();
}

void App::OfferTrayHint() {
    // Until the user has seen it, the icon says where the window went.
    trayHint_.Offer([this] {
        const std::optional<Hotkey>& key = hotkey_.Wanted();
        const bool works = key && hotkey_.Registered();
        return trayIcon_.ShowBalloon(ui::kMessageCaption,
                                     TrayHintText(works ? std::optional(HotkeyText(*key)) : std::nullopt));
    });
}

void App::OpenTrayMenu(const std::optional<ui::ScreenPoint>& at) {
    // In the foreground first, so that the keyboard is in the menu and the
    // menu closes when the user clicks elsewhere.
    program_.os.tray.SetForegroundWindow(options.hWnd());
    // The check mark as the registry has it now: Task Manager, the Settings
    // app or another copy may have changed it since the menu last opened.
    MenuItemOf(RequestKind::Startup).SetChecked(StartsWithWindows(program_.os.registry, program_.os.system));
    options.PopupMenu(trayMenu.root, &MenuItemOf(RequestKind::Launch), at);
}

void App::ShowOptions() {
    options.SetWindowState(ui::WindowState::Normal);
    program_.os.tray.SetForegroundWindow(options.hWnd());
    options.Show();
}

void App::ExitNow() {
    // The icon goes first: left behind, it would stay in the notification
    // area until the pointer passed over it.
    trayIcon_.Remove();
    End();
}

void App::ExitFromTray() {
    options.Unload();
    End();
}

void App::End() {
    LetGo();
    program_.os.lifetime.EndNow();
}

void App::LetGo() {
    // The process may outlive the end by far: it cannot end while a
    // worker's thread is in a call the system cannot cancel (a share that
    // does not answer). So the mailbox and the instance lock go first, the
    // mailbox before the lock: a new start or a request finds no copy at
    // once, never a copy that can no longer do anything.
    program_.os.copies.DestroyMailbox();
    program_.os.instance.CloseInstanceMutex();
}

// ---- requests ----

void App::DoRequest(const Request& request) { requests_.Submit(request); }

bool App::RequestsWait() const {
    return !startedUp_ || options.GetBackend().PromptOpen() || launchFailureOpen_ || launchWaiting_.Waiting();
}

}  // namespace pk
