#pragma once
// The options window: the program's main window and its start-up object.

#include "app/folder_opening.h"
#include "app/launch_waiting.h"
#include "dialogs/about.h"
#include "dialogs/edit_favorites.h"
#include "dialogs/keyboard_shortcut.h"
#include "hotkey/global_hotkey.h"
#include "launch/launch_plan.h"
#include "launch/launcher.h"
#include "platform/ui/toolkit.h"
#include "program/program.h"
#include "request/command_line.h"
#include "request/request_inbox.h"
#include "storage/defaults_file.h"
#include "storage/tray_hint.h"
#include "theme/app_theme.h"
#include "tray/tray_icon.h"
#include "tray/tray_menu.h"

namespace pk {

class OptionsWindow : public ui::Window {
public:
    explicit OptionsWindow(Program& program);

    ui::Label folderLabel;
    ui::DriveList driveList;
    ui::FolderList folderList;
    ui::OptionButton singlePaneOption;
    ui::OptionButton doublePaneOption;
    ui::Label windowStateLabel;
    ui::ComboBox windowStateBox;
    ui::CheckBox onlyThisFolderBox;
    ui::CheckBox collapseDrivesBox;
    ui::CommandButton launchButton;
    ui::CommandButton saveDefaultButton;
    ui::CommandButton minimizeButton;  // the default button
    ui::CommandButton saveFavoriteButton;
    ui::CommandButton exitButton;
    ui::CommandButton editFavoritesButton;
    TrayMenu trayMenu;
    // The Edit Favorites and About windows, one of each.
    EditFavoritesWindow editFavorites;
    AboutWindow about;
    // The global hotkey's window, opened from the tray menu.
    KeyboardShortcutWindow keyboardShortcut;
    // The window of a launch that waits for its folder.
    LaunchWaitWindow launchWait;

    // The six controls that hold the launch options, read afresh.
    LaunchSettings ReadLaunchSettings() const;

    // A request of the program's own command line, done once the start-up
    // has ended, as the running copy does one handed to it.
    void DoRequest(const Request& request);

private:
    void StartUp();
    // Start-up step 7: the defaults read, and the saved folder opened; the
    // start-up goes on in EndStartUp when the folder answered, or did not.
    void RestoreDefaults();
    // The rest of step 7 once the folder is open; false when it failed,
    // leaving the controls after the failing one as they were.
    bool RestoreAfterFolder(const DefaultsValues& values);
    // Steps 8 to 11, with whether step 7 restored the defaults.
    void EndStartUp(bool restored);
    // Start-up step 8: the favourites menu; a free slot sends the window to
    // the tray when `toTrayWhenFree`.
    void FillFavoritesMenu(bool toTrayWhenFree);
    // The favourites menu made again from the slots, after an import.
    void RebuildFavoritesMenu();
    void SaveAsFavorite();
    void ReportNoFreeSlot();
    void OpenFavorite(int slot);
    // Starts a favourite's stored plan; one whose values make no launch is
    // told, naming it. `started` as for StartPlan.
    void StartFavorite(int slot, const std::wstring& name, const std::function<void(bool started)>& started,
                       const std::function<bool()>& wanted = nullptr);
    void ShowFavoriteItem(int slot, const std::wstring& name);
    void ReportStartFailure(const StartFailure& failure);
    void Launch();
    // Starts a plan; a failure is told. While that message is open, every
    // launch (Launch Now, the tray's, a favourite) starts nothing.
    // `started`, when given, is told whether Explorer started, before a
    // failure is told.
    // `wanted`, when given, says whether the launch is still wanted when
    // its folder answers.
    void StartPlan(const LaunchPlan& plan, const std::function<void(bool started)>& started = nullptr,
                   const std::function<bool()>& wanted = nullptr);
    void LaunchFailed(const StartFailure& failure);
    // Tells a launch's failure with `tell`, which shows the message; while
    // it is open no launch starts and requests wait. Nothing while another
    // failure is being told.
    void TellLaunchFailure(const std::function<void()>& tell);
    void SaveAsDefault();
    void DriveChanged();
    void ExitNow();
    // The tray icon's notification: its event and the point it names.
    void TrayNotified(std::uint32_t event, int x, int y);
    // Hides the window into the tray; the first time for the user, the
    // icon's balloon says where it went.
    void GoToTray();
    void ShowOptions();
    // The tray menu, at a point of the screen or at the pointer, with the
    // keyboard in it.
    void OpenTrayMenu(const std::optional<ui::ScreenPoint>& at);
    void ExitFromTray();

    Program& program_;
    // The notification area's icon: the window is hidden only while the
    // icon is there, or nothing would be left to bring it back.
    TrayIcon trayIcon_;
    TrayHint trayHint_;
    // The key that opens the tray menu from anywhere.
    GlobalHotkey hotkey_;
    // The light and dark themes, followed while the window lives; the tray
    // icon follows the taskbar's.
    AppTheme theme_;
    bool restoringDrive_ = false;
    // A launch's failure is being told.
    bool launchFailureOpen_ = false;
    // The folder list's folders, read off the window's thread.
    FolderOpening opening_;
    // A launch waiting for its folder.
    LaunchWaiting launchWaiting_;
    // Until the start-up has ended, requests wait.
    bool startedUp_ = false;

    // ---- requests from the command line and from new processes ----
    // Whether a request must wait: a name prompt is open, or a launch's
    // failure is being told.
    bool RequestsWait() const;
    void PerformRequest(const Request& request, const RequestInbox::Reply& reply);
    void OpenFavoriteNamed(const std::wstring& name, const RequestInbox::Reply& reply);
    RequestInbox requests_;
};

}  // namespace pk
