#pragma once
// The options window: the program's main window, holding the launch
// options in its controls. It is the window the tray icon, the hotkey and
// the timers speak to; the program's parts are wired to it in app.h.

#include <functional>

#include "app/folder_opening.h"
#include "launch/launch_plan.h"
#include "platform/ui/toolkit.h"
#include "program/program.h"
#include "storage/defaults_file.h"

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

    // The six controls that hold the launch options, read afresh.
    LaunchSettings ReadLaunchSettings() const;

    // Start-up steps 2 and 3: the Windows directory read, and the folder
    // list opened on it.
    void OpenWindowsDirectory();
    // Start-up step 7: the defaults read, and the saved folder opened off
    // the window's thread; `done` hears whether they were restored, once
    // the folder answered or did not. A failure leaves the controls after
    // the failing one as they were.
    void RestoreDefaults(std::function<void(bool restored)> done);
    // The window's timer fired: the folder listing's bound.
    void Tick(unsigned id);

    // Ctrl+V: the folder the clipboard holds (items copied in Explorer, or a
    // path copied as text) opened in the drive and folder lists, as a
    // double click opens one; a file opens its folder. What names no
    // folder there is told, and nothing changes.
    void PasteFolder();
    // Items dropped from Explorer: the first folder among them opened so.
    void OpenHandedItems(const std::vector<std::wstring>& items);

private:
    // The rest of step 7 once the folder is open; false when it failed.
    bool RestoreAfterFolder(const DefaultsValues& values);
    void SaveAsDefault();
    void DriveChanged();
    void OpenFolder(const std::wstring& folder);

    Program& program_;
    bool restoringDrive_ = false;
    // The folder list's folders, read off the window's thread.
    FolderOpening opening_;
};

}  // namespace pk
