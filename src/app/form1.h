#pragma once
// The options window: the program's main window and its start-up object.

#include "dialogs/about.h"
#include "dialogs/edit_favorites.h"
#include "launch/launch_plan.h"
#include "launch/launcher.h"
#include "platform/ui/toolkit.h"
#include "program/program.h"
#include "tray/tray_menu.h"

namespace pk {

class Form1 : public ui::Window {
public:
    explicit Form1(Program& program);

    ui::Label Label1;
    ui::DriveList Drive1;
    ui::FolderList Dir1;
    ui::OptionButton singleOpt;
    ui::OptionButton doubleOpt;
    ui::Label Label2;
    ui::ComboBox maxCombo;
    ui::CheckBox onlyCheck;
    ui::CheckBox allCheck;
    ui::CommandButton launchCmd;  // "Launch Now"
    ui::CommandButton applyCmd;   // "Save as Default"
    ui::CommandButton Command2;   // "Minimize", the default button
    ui::CommandButton savFavCmd;  // "Save as Favorite"
    ui::CommandButton Command1;   // "Exit"
    ui::CommandButton Command3;   // "Edit Favorites"
    TrayMenu menu;
    // The Edit Favorites and About windows, one of each.
    Form2 form2;
    Form3 form3;

    // The six controls that hold the launch options, read afresh.
    LaunchSettings ReadLaunchSettings() const;

private:
    void StartUp();
    // Start-up step 7; false when it failed, leaving the controls after the
    // failing one as they were.
    bool RestoreDefaults();
    // Start-up step 8.
    void FillFavoritesMenu();
    void SaveAsFavorite();
    void ReportNoFreeSlot();
    void OpenFavoriteItem(int slot);
    void ShowFavoriteItem(int slot, const std::wstring& name);
    void ReportStartFailure(const StartFailure& failure);
    void Launch();
    void SaveAsDefault();
    void DriveChanged();
    void AddTrayIcon();
    // Puts the icon into the notification area, or keeps asking for it.
    void KeepTrayIcon();
    // Adds the icon, or finds that the shell has it already; true when it is there.
    bool ShowTrayIcon();
    // One ask for the icon; once it is there, no more asking, and a
    // minimized window goes to the tray.
    bool TryTrayIcon();
    void RetryTrayIcon();
    void RemoveTrayIcon();
    bool NotifyTray(std::uint32_t message);
    void ExitNow();
    void MouseMoved(float x);
    void ShowOptions();
    void ExitFromTray();

    Program& program_;
    bool restoringDrive_ = false;
    // Whether the notification area holds the icon: the window is hidden
    // only while it does, or nothing would be left to bring it back.
    bool iconShown_ = false;
    int iconRetries_ = 0;
};

}  // namespace pk
