#include "app/options_window.h"

#include <cwctype>
#include <string>

#include "app/timers.h"
#include "dialogs/storage_messages.h"
#include "pickup/handed_folder.h"
#include "platform/ui/warning.h"
#include "storage/defaults_file.h"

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
constexpr std::uint32_t kErrorFileNotFound = 2, kErrorPathNotFound = 3;

const wchar_t kNothingPasted[] =
    L"The clipboard holds no folder to open. Copy a folder in Explorer, or its path, then press Ctrl+V here.";

// A text as a message quotes it: a long one cut, with an ellipsis.
std::wstring Shortened(const std::wstring& text) {
    constexpr std::size_t kMost = 260;
    return text.size() <= kMost ? text : text.substr(0, kMost) + L"\u2026";
}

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
      program_(program),
      opening_(*this, folderList, program.os.fileSystem, program.os.folders, program.os.workers, kListingTimer) {
    SetIconResource(1);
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

    saveDefaultButton.OnClick = [this] { SaveAsDefault(); };
    minimizeButton.OnClick = [this] { SetWindowState(ui::WindowState::Minimized); };
    driveList.OnChange = [this] { DriveChanged(); };
    folderList.OnOpen = [this](const std::wstring& folder) { OpenFolder(folder); };
    // A folder copied, or dragged here, from Explorer.
    OnPaste = [this] { PasteFolder(); };
    SetAcceptsFiles(true);
    OnFilesDropped = [this](const std::vector<std::wstring>& items) { OpenHandedItems(items); };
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

void OptionsWindow::OpenWindowsDirectory() {
    // The first n characters of a MAX_PATH buffer.
    std::wstring buffer(kMaxPath, L'\0');
    const unsigned count = program_.os.system.GetWindowsDirectoryW(buffer);
    buffer.resize(count <= buffer.size() ? count : 0);
    program_.WinDir = buffer;
    folderList.SetPath(program_.WinDir);
}

void OptionsWindow::Tick(unsigned id) { opening_.Tick(id); }

void OptionsWindow::RestoreDefaults(std::function<void(bool restored)> done) {
    const auto items = LoadDefaults(DefaultsAccessOf(program_));
    if (!items) {
        done(false);
        return;
    }
    const DefaultsValues values = ReadDefaultsValues(*items, program_.os.codePage);
    // Each control is set in turn; a failure leaves the ones before it set.
    if (!values.folder) {
        done(false);
        return;
    }
    opening_.Open(*values.folder, [this, values, done](FolderOpening::Outcome outcome, const platform::SystemError&) {
        done(outcome == FolderOpening::Outcome::Opened && RestoreAfterFolder(values));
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

void OptionsWindow::SaveAsDefault() {
    const LaunchSettings settings = ReadLaunchSettings();
    if (const auto failure = SaveDefaults(DefaultsAccessOf(program_), settings))
        ui::Warn(*this, DefaultsSaveFailureText(program_.os.system, *failure));
}

void OptionsWindow::OpenFolder(const std::wstring& folder) {
    // Read off the window's thread; a folder that cannot be read, or does
    // not answer, is told.
    opening_.Open(folder, [this, folder](FolderOpening::Outcome outcome, const platform::SystemError& error) {
        if (outcome != FolderOpening::Outcome::Failed) return;
        ui::Warn(*this, L"The folder " + folder + L" cannot be opened.\n\n" + error.reason);
    });
}

void OptionsWindow::PasteFolder() {
    const ClipboardItems pasted = ReadClipboardItems(program_.os.clipboard, hWnd());
    switch (pasted.kind) {
        case ClipboardItems::Kind::Items:
            OpenHandedItems(pasted.items);
            return;
        case ClipboardItems::Kind::Empty:
            ui::Warn(*this, kNothingPasted);
            return;
        case ClipboardItems::Kind::NoPath:
            ui::Warn(*this, L"The clipboard holds no folder to open: \"" + Shortened(pasted.text) +
                                L"\" is not the path of a folder or a file.");
            return;
        case ClipboardItems::Kind::Refused:
            ui::Warn(*this, L"The clipboard could not be read, so no folder was opened.\n\n" + pasted.error.reason);
            return;
    }
}

void OptionsWindow::OpenHandedItems(const std::vector<std::wstring>& items) {
    if (items.empty()) return;
    // Opened as a double click opens a folder, and the drive list shows
    // its drive, which this change of drive does not open again.
    opening_.OpenFirstFolderOf(items, [this, named = items.front()](FolderOpening::Outcome outcome,
                                                                     const platform::SystemError& error) {
        if (outcome == FolderOpening::Outcome::Opened) {
            restoringDrive_ = true;
            driveList.SetDrive(folderList.Path());
            restoringDrive_ = false;
            return;
        }
        if (outcome != FolderOpening::Outcome::Failed) return;
        if (error.code == kErrorFileNotFound || error.code == kErrorPathNotFound)
            ui::Warn(*this, L"\"" + Shortened(named) + L"\" does not exist, so there is no folder to open.");
        else
            ui::Warn(*this, L"The folder " + named + L" cannot be opened.\n\n" + error.reason);
    });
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
        ui::Warn(*this, text);
        restoringDrive_ = true;
        driveList.SetDrive(folderList.Path());
        restoringDrive_ = false;
    });
}

}  // namespace pk
