#pragma once
// The program's composition root: the options window and the other
// windows, the tray icon and its menu, the hotkey, the theme, the request
// inbox and the wait of a launch, made and wired here. The options window
// is the one the notification area, the hotkey and the timers speak to;
// what they ask for is done here, through the table of commands.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/launch_waiting.h"
#include "app/options_window.h"
#include "dialogs/about.h"
#include "dialogs/edit_favorites.h"
#include "dialogs/keyboard_shortcut.h"
#include "dialogs/launch_wait.h"
#include "hotkey/global_hotkey.h"
#include "launch/launch_plan.h"
#include "launch/launcher.h"
#include "program/program.h"
#include "request/command_line.h"
#include "request/request_inbox.h"
#include "storage/favorites.h"
#include "storage/tray_hint.h"
#include "theme/app_theme.h"
#include "tray/tray_icon.h"
#include "tray/tray_menu.h"

namespace pk {

class App {
public:
    explicit App(Program& program);

    OptionsWindow options;
    TrayMenu trayMenu;
    // The Edit Favorites and About windows, one of each.
    EditFavoritesWindow editFavorites;
    AboutWindow about;
    // The global hotkey's window, opened from the tray menu.
    KeyboardShortcutWindow keyboardShortcut;
    // The window of a launch that waits for its folder.
    LaunchWaitWindow launchWait;

    // Loads and shows the options window: its load is the start-up.
    void Start() { options.Show(); }
    // A request of the program's own command line, done once the start-up
    // has ended, as the running copy does one handed to it.
    void DoRequest(const Request& request);
    // The tray menu's item of a command of the table.
    ui::MenuItem& MenuItemOf(RequestKind kind);
    // The mailbox and the instance lock go, the mailbox first: from here on
    // a new start and a request find no copy running. Done by every end,
    // and once the message loop has ended (the last window closed).
    void LetGo();

private:
    friend std::span<const Command> Commands();

    // ---- the start-up ----
    void StartUp();
    // Steps 8 to 11, with whether step 7 restored the defaults.
    void EndStartUp(bool restored);
    // Start-up step 8: the favourites menu; a free slot sends the window to
    // the tray when `toTrayWhenFree`.
    void FillFavoritesMenu(FavoriteKeys& keys, bool toTrayWhenFree);
    // The favourites menu made again from the slots, after an import.
    void RebuildFavoritesMenu();
    void ShowFavoriteItem(int slot, const std::wstring& name);

    // ---- the commands' handlers (the table's rows) ----
    void LaunchCommand(const Request& request, const RequestInbox::Reply& reply);
    void OpenCommand(const Request& request, const RequestInbox::Reply& reply);
    void OptionsCommand(const Request& request, const RequestInbox::Reply& reply);
    void ExplorerFolderCommand(const Request& request, const RequestInbox::Reply& reply);
    void AboutCommand(const Request& request, const RequestInbox::Reply& reply);
    void ShortcutCommand(const Request& request, const RequestInbox::Reply& reply);
    void StartupCommand(const Request& request, const RequestInbox::Reply& reply);
    void MenuCommand(const Request& request, const RequestInbox::Reply& reply);
    void ExitCommand(const Request& request, const RequestInbox::Reply& reply);
    void ReloadCommand(const Request& request, const RequestInbox::Reply& reply);
    // Does a command of the running copy; a kind of no such row is unknown.
    void Perform(const Request& request, const RequestInbox::Reply& reply);
    // From the menu, the hotkey, the tray icon or a button: nobody to reply to.
    void Perform(RequestKind kind) { Perform({kind, {}}, {}); }

    // ---- favourites ----
    // The options window's settings saved as a favourite under a name the
    // user gives; `folder`, when given, in place of the folder list's.
    void SaveAsFavorite(const std::optional<std::wstring>& folder = std::nullopt);
    void ReportNoFreeSlot();
    // The tray menu's favourite item of a slot was chosen.
    void OpenFavorite(int slot);
    // Starts a favourite's stored plan; one whose values make no launch is
    // told, naming it. `started` and `wanted` as for StartPlan.
    void StartFavorite(int slot, const std::wstring& name, const std::function<void(bool started)>& started,
                       const std::function<bool()>& wanted = nullptr);

    // ---- launches ----
    // Starts a plan; a failure is told. While that message is open, every
    // launch (Launch Now, the tray's, a favourite) starts nothing.
    // `started`, when given, is told whether Explorer started, before a
    // failure is told. `wanted`, when given, says whether the launch is
    // still wanted when its folder answers.
    void StartPlan(const LaunchPlan& plan, const std::function<void(bool started)>& started = nullptr,
                   const std::function<bool()>& wanted = nullptr);
    void ReportStartFailure(const StartFailure& failure);
    // Tells a launch's failure with `tell`, which shows the message; while
    // it is open no launch starts and requests wait. Nothing while another
    // failure is being told.
    void TellLaunchFailure(const std::function<void()>& tell);

    // ---- the tray and the program's end ----
    // The tray icon's notification: its event, the point it names, its time.
    void TrayNotified(std::uint32_t event, int x, int y, std::uint32_t time);
    // Hides the options window into the tray; until the user has seen it,
    // the icon's balloon says where it went (OfferTrayHint).
    void GoToTray();
    void OfferTrayHint();
    void ShowOptions();
    // The tray menu, at a point of the screen or at the pointer, with the
    // keyboard in it.
    void OpenTrayMenu(const std::optional<ui::ScreenPoint>& at);
    // The options window's Exit: at once, the icon gone first.
    void ExitNow();
    // The tray menu's Exit: the options window unloaded, then the end.
    void ExitFromTray();
    // The end of every way out, once the icon has gone: LetGo, then the
    // process ends.
    void End();

    // ---- requests ----
    // Whether a request must wait: the start-up has not ended, a name
    // prompt is open, a launch's failure is being told, or a launch waits.
    bool RequestsWait() const;

    Program& program_;
    // The tray menu's items of the table's commands, in its order.
    std::vector<std::pair<RequestKind, std::unique_ptr<ui::MenuItem>>> commandItems_;
    // The notification area's icon: the window is hidden only while the
    // icon is there, or nothing would be left to bring it back.
    TrayIcon trayIcon_;
    TrayHint trayHint_;
    // The key that opens the tray menu from anywhere.
    GlobalHotkey hotkey_;
    // The light and dark themes, followed while the program runs; the tray
    // icon follows the taskbar's.
    AppTheme theme_;
    // A launch's failure is being told.
    bool launchFailureOpen_ = false;
    // A launch waiting for its folder.
    LaunchWaiting launchWaiting_;
    // Until the start-up has ended, requests wait.
    bool startedUp_ = false;
    RequestInbox requests_;
};

}  // namespace pk
