#include "app/form1.h"

#include <cwctype>
#include <string>

#include "launch/folder_check.h"
#include "launch/launcher.h"
#include "storage/defaults_file.h"
#include "storage/favorites.h"

namespace pk {

namespace {

// The options window's layout, in twips, in the order the controls stand from
// top to bottom. The last column is the tab index.
constexpr ui::ControlSpec kLayout[] = {
    {L"Label1", L"Explore from this Directory:", {240, 120, 2775, 255}, 4},
    {L"Drive1", nullptr, {240, 480, 2055, 315}, 2},
    {L"Dir1", nullptr, {2520, 480, 1935, 1440}, 3},
    {L"singleOpt", L"Single-pane", {240, 960, 1935, 255}, 7},
    {L"doubleOpt", L"Double-pane", {240, 1200, 1935, 375}, 8},
    {L"Label2", L"Window State:", {240, 1680, 1815, 255}, 12},
    {L"maxCombo", nullptr, {240, 2040, 2055, 315}, 11},
    {L"onlyCheck", L"Show only this folder.", {2520, 2160, 1935, 255}, 5},
    {L"allCheck", L"Collapse all drives.", {2520, 2520, 1935, 375}, 9},
    {L"launchCmd", L"Launch Now", {240, 2520, 1815, 375}, 6},
    {L"applyCmd", L"Save as Default", {240, 3240, 1815, 375}, 1},
    {L"Command2", L"Minimize", {3120, 3240, 1215, 375}, 10},
    {L"savFavCmd", L"Save as Favorite", {240, 3720, 1815, 375}, 13},
    {L"Command1", L"Exit", {3120, 3720, 1215, 375}, 0},
    {L"Command3", L"Edit Favorites", {240, 4200, 1815, 375}, 14},
};

constexpr int kMaxPath = 260;

// At sign-in the notification area may not be up yet, or too busy to answer:
// a refused icon is asked for again every two seconds, for two minutes.
constexpr unsigned kIconRetryTimer = 1;
constexpr unsigned kIconRetryMilliseconds = 2000;
constexpr int kIconRetries = 60;

const wchar_t kMessageCaption[] = L"Pathkite";

// What the defaults file reaches of the program.
DefaultsAccess DefaultsAccessOf(Program& program) {
    auto& os = program.os;
    return {os.files, os.system, os.registry, os.codePage, program.fileNumber1};
}

}  // namespace

Form1::Form1(Program& program)
    : ui::Window(program.os.ui, L"Pathkite Options", 4860, 4770),
      Label1(*this, kLayout[0]),
      Drive1(*this, kLayout[1], program.os.fileSystem),
      Dir1(*this, kLayout[2], program.os.fileSystem),
      singleOpt(*this, kLayout[3]),
      doubleOpt(*this, kLayout[4]),
      Label2(*this, kLayout[5]),
      maxCombo(*this, kLayout[6], {L"Maximized", L"Minimized", L"Normal"}),
      onlyCheck(*this, kLayout[7]),
      allCheck(*this, kLayout[8]),
      launchCmd(*this, kLayout[9]),
      applyCmd(*this, kLayout[10]),
      Command2(*this, kLayout[11]),
      savFavCmd(*this, kLayout[12]),
      Command1(*this, kLayout[13]),
      Command3(*this, kLayout[14]),
      form2(program, *this),
      form3(program),
      program_(program) {
    SetIconResource(1);
    ui::FontSpec bold;
    bold.weight = 700;
    launchCmd.SetFont(bold);
    Command2.SetDefault(true);

    OnLoad = [this] { StartUp(); };
    launchCmd.OnClick = [this] { Launch(); };
    applyCmd.OnClick = [this] { SaveAsDefault(); };
    Command2.OnClick = [this] { SetWindowState(ui::WindowState::Minimized); };
    Command1.OnClick = [this] { ExitNow(); };
    Drive1.OnChange = [this] { DriveChanged(); };
    Dir1.OnOpenFailed = [this](const std::wstring& folder, const platform::SystemError& error) {
        GetBackend().MessageBox(this, L"The folder " + folder + L" cannot be opened.\n\n" + error.reason,
                                kMessageCaption, ui::kIconExclamation);
    };

    AddMenu(menu.mPopupsys);
    OnResize = [this] {
        // Minimized means hidden: the window lives on in the tray. Without
        // its icon it stays minimized on the taskbar, where it can be reached.
        if (GetWindowState() == ui::WindowState::Minimized && iconShown_) Hide();
    };
    OnUnload = [this] { RemoveTrayIcon(); };
    OnMouseMove = [this](int, int, float x, float) { MouseMoved(x); };
    // The notification area was made anew: the icon has to be added again,
    // or a hidden window could no longer be reached at all.
    OnTaskbarCreated = [this] { KeepTrayIcon(); };
    OnTimer = [this](unsigned id) {
        if (id == kIconRetryTimer) RetryTrayIcon();
    };
    menu.mnuLaunch.OnClick = [this] { Launch(); };
    menu.mPopOptions.OnClick = [this] { ShowOptions(); };
    menu.mPopExit.OnClick = [this] { ExitFromTray(); };
    menu.mnuAbout.OnClick = [this] { form3.Show(); };
    for (int n = 0; n < kFavoriteSlots; ++n) menu.mnuFav[n]->OnClick = [this, n] { OpenFavoriteItem(n); };
    savFavCmd.OnClick = [this] { SaveAsFavorite(); };
    Command3.OnClick = [this] { form2.Show(); };
}

LaunchSettings Form1::ReadLaunchSettings() const {
    LaunchSettings settings;
    settings.Folder = Dir1.Path();
    settings.SinglePane = singleOpt.Value();
    settings.DoublePane = doubleOpt.Value();
    settings.OnlyThisFolder = onlyCheck.Value();
    settings.CollapseAllDrives = allCheck.Value();
    settings.WindowStateText = maxCombo.Text();
    return settings;
}

void Form1::StartUp() {
    auto& os = program_.os;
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
    Dir1.SetPath(program_.WinDir);
    // 4. Drawn before the slower steps that follow.
    Show();
    Refresh();
    // 5. The tray icon.
    AddTrayIcon();
    // 6. From here on a failure ends its step quietly.
    // 7. The defaults. A failure leaves the controls it had not reached as
    // they were, and is told to nobody.
    RestoreDefaults();
    // 8. The favourites menu, whatever step 7 did: favourites do not hang on
    // the defaults.
    FillFavoritesMenu();
    // 9. Closes the defaults file if a failure left it open.
    CloseFileNumber1(program_.os.files, program_.fileNumber1);
}

bool Form1::RestoreDefaults() {
    const auto items = LoadDefaults(DefaultsAccessOf(program_));
    if (!items) return false;
    const auto& codePage = program_.os.codePage;
    // Each control is set in turn; a failure leaves the ones before it set.
    const auto folder = DefaultsText((*items)[0], codePage);
    if (!folder || !Dir1.SetPath(*folder)) return false;
    const auto only = DefaultsNumber((*items)[1], codePage);
    if (!only || !onlyCheck.SetValue(*only)) return false;
    const auto all = DefaultsNumber((*items)[2], codePage);
    if (!all || !allCheck.SetValue(*all)) return false;
    const auto single = DefaultsTruth((*items)[3]);
    if (!single) return false;
    singleOpt.SetValue(*single);
    const auto dual = DefaultsTruth((*items)[4]);
    if (!dual) return false;
    doubleOpt.SetValue(*dual);
    // The drive list shows the folder's drive. The folder restored above
    // stays: this change of drive is not the user's choice of a drive.
    restoringDrive_ = true;
    const bool driveSet = Drive1.SetDrive(Dir1.Path());
    restoringDrive_ = false;
    if (!driveSet) return false;
    const auto code = DefaultsText((*items)[5], codePage);
    const auto state = code ? WindowStateTextFromCode(*code) : std::nullopt;
    if (!state) return false;
    maxCombo.SetText(*state);
    return true;
}

void Form1::FillFavoritesMenu() {
    for (int n = 0; n < kFavoriteSlots; ++n) {
        const std::wstring name = ReadFavoriteName(program_.os.registry, n);
        if (name.empty()) {
            // A free slot sends the window to the tray.
            SetWindowState(ui::WindowState::Minimized);
            continue;
        }
        ShowFavoriteItem(n, name);
    }
}

void Form1::ShowFavoriteItem(int slot, const std::wstring& name) {
    ui::MenuItem& item = *menu.mnuFav[slot];
    // The name as typed: an "&" in it is shown, not taken for an access key.
    item.SetCaption(ui::MenuCaptionOf(name));
    item.SetVisible(true);
    item.SetEnabled(true);
}

void Form1::ReportStartFailure(const StartFailure& failure) {
    if (failure.folder) {
        GetBackend().MessageBox(this,
                                L"Explorer was not started, because this folder cannot be opened:\n\n" +
                                    *failure.folder + L"\n\n" + failure.reason,
                                kMessageCaption, ui::kIconExclamation);
        return;
    }
    const wchar_t* what = failure.shellVerb ? L"Explorer could not be started on this folder:\n\n"
                                            : L"Explorer could not be started with this command line:\n\n";
    GetBackend().MessageBox(this, what + failure.commandLine + L"\n\n" + failure.reason, kMessageCaption,
                            ui::kIconExclamation);
}

void Form1::SaveAsFavorite() {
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

void Form1::ReportNoFreeSlot() {
    GetBackend().MessageBox(this,
                            L"All ten favorites are in use, so this one cannot be saved. Delete one in "
                            L"\"Edit Favorites\" to make room for it.",
                            kMessageCaption, ui::kIconExclamation);
}

void Form1::OpenFavoriteItem(int slot) {
    auto& os = program_.os;
    if (auto failure = OpenFavorite(os.registry, os.folders, os.shell, os.processes, slot))
        ReportStartFailure(*failure);
}

void Form1::SaveAsDefault() {
    const LaunchSettings settings = ReadLaunchSettings();
    if (auto failure = SaveDefaults(DefaultsAccessOf(program_), settings)) {
        std::wstring text = L"The defaults could not be saved";
        text += failure->path.empty() ? L"." : L" to\n\n" + failure->path;
        text += L"\n\n" + failure->reason;
        GetBackend().MessageBox(this, text, kMessageCaption, ui::kIconExclamation);
    }
}

void Form1::AddTrayIcon() {
    FillTrayIconData(program_.trayIconData, hWnd(), hIcon());
    KeepTrayIcon();
}

void Form1::KeepTrayIcon() {
    iconRetries_ = 0;
    if (TryTrayIcon()) return;
    StartTimer(kIconRetryTimer, kIconRetryMilliseconds);
    // Hidden in a tray that lost its icon: back on the taskbar, minimized.
    if (GetWindowState() == ui::WindowState::Minimized && !IsVisible()) Show();
}

bool Form1::ShowTrayIcon() {
    if (NotifyTray(kNimAdd)) return true;
    // A shell that was slow to answer may have added it all the same; it
    // takes a change to an icon only while that icon exists.
    return NotifyTray(kNimModify);
}

bool Form1::TryTrayIcon() {
    iconShown_ = ShowTrayIcon();
    if (!iconShown_) return false;
    StopTimer(kIconRetryTimer);
    // Minimized while the icon was missing: now it can go to the tray.
    if (GetWindowState() == ui::WindowState::Minimized) Hide();
    return true;
}

void Form1::RetryTrayIcon() {
    if (!IsLoaded() || iconShown_) return;
    if (!TryTrayIcon() && ++iconRetries_ >= kIconRetries) StopTimer(kIconRetryTimer);
}

void Form1::RemoveTrayIcon() {
    StopTimer(kIconRetryTimer);
    NotifyTray(kNimDelete);
    iconShown_ = false;
}

bool Form1::NotifyTray(std::uint32_t message) {
    return program_.os.tray.Shell_NotifyIconA(message, ToAnsiRecord(program_.trayIconData, program_.os.codePage));
}

void Form1::ExitNow() {
    // The icon goes first: left behind, it would stay in the notification
    // area until the pointer passed over it.
    RemoveTrayIcon();
    program_.os.lifetime.EndNow();
}

void Form1::MouseMoved(float x) {
    // The name prompt is modal to the whole program, its tray icon included:
    // the tray's Exit would end the program under it.
    if (GetBackend().PromptOpen()) return;
    switch (DecodeTrayPointer(x, ScaleMode(), GetBackend().TwipsPerPixelX())) {
        case kWmLButtonUp:
            Launch();
            break;
        case kWmRButtonUp:
            // In the foreground first, so that the menu closes when the user clicks elsewhere.
            program_.os.tray.SetForegroundWindow(hWnd());
            PopupMenu(menu.mPopupsys, &menu.mnuLaunch);
            break;
        default:
            break;
    }
}

void Form1::ShowOptions() {
    SetWindowState(ui::WindowState::Normal);
    program_.os.tray.SetForegroundWindow(hWnd());
    Show();
}

void Form1::ExitFromTray() {
    Unload();
    program_.os.lifetime.EndNow();
}

void Form1::Launch() {
    const LaunchSettings settings = ReadLaunchSettings();
    LaunchPlan plan = BuildLaunchPlan(settings, program_.WinDir);
    // Explorer opens another folder, without a word, for one that is not
    // there: the folder is looked at first.
    auto failure = CheckPlanFolder(program_.os.folders, plan);
    if (!failure) failure = RunLaunchPlan(program_.os.processes, program_.os.shell, plan);
    if (failure) ReportStartFailure(*failure);
}

void Form1::DriveChanged() {
    // Setting the drive list to the folder's own drive changes nothing else.
    if (restoringDrive_) return;
    platform::SystemError error;
    if (Dir1.SetPath(Drive1.Drive(), &error)) return;
    std::wstring drive = Drive1.Drive();
    for (wchar_t& c : drive) c = static_cast<wchar_t>(std::towupper(c));
    std::wstring text = L"Drive " + drive + L" is not ready.";
    if (!error.reason.empty()) text += L"\n\n" + error.reason;
    GetBackend().MessageBox(this, text, kMessageCaption, ui::kIconExclamation);
    restoringDrive_ = true;
    Drive1.SetDrive(Dir1.Path());
    restoringDrive_ = false;
}

}  // namespace pk
