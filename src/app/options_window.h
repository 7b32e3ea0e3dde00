#pragma once
// The options window: the program's main window and its start-up object.

#include "dialogs/about.h"
#include "dialogs/edit_favorites.h"
#include "launch/launch_plan.h"
#include "launch/launcher.h"
#include "platform/ui/toolkit.h"
#include "program/program.h"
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

    // The six controls that hold the launch options, read afresh.
    LaunchSettings ReadLaunchSettings() const;

private:
    void StartUp();
    // Start-up step 7; false when it failed, leaving the controls after the
    // failing one as they were.
    bool RestoreDefaults();
    // Start-up step 8: the favourites menu; a free slot sends the window to
    // the tray when `toTrayWhenFree`.
    void FillFavoritesMenu(bool toTrayWhenFree);
    void SaveAsFavorite();
    void ReportNoFreeSlot();
    void OpenFavorite(int slot);
    void ShowFavoriteItem(int slot, const std::wstring& name);
    void ReportStartFailure(const StartFailure& failure);
    void Launch();
    // Starts a plan; a failure is told. While that message is open, every
    // launch (Launch Now, the tray's, a favourite) starts nothing.
    void StartPlan(const LaunchPlan& plan);
    void SaveAsDefault();
    void DriveChanged();
    void ExitNow();
    // The tray icon's notification: its event and the point it names.
    void TrayNotified(std::uint32_t event, int x, int y);
    // Hides the window into the tray; the first time for the user, the
    // icon's balloon says where it went.
    void GoToTray();
    void ShowOptions();
    void ExitFromTray();

    Program& program_;
    // The notification area's icon: the window is hidden only while the
    // icon is there, or nothing would be left to bring it back.
    TrayIcon trayIcon_;
    TrayHint trayHint_;
    // The light and dark themes, followed while the window lives; the tray
    // icon follows the taskbar's.
    AppTheme theme_;
    bool restoringDrive_ = false;
    // A launch's failure is being told.
    bool launchFailureOpen_ = false;
};

}  // namespace pk
