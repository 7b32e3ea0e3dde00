#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/headless/headless.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

class OptionsWindowTest : public testing::Test {
protected:
    OptionsWindowTest() {
        machine.disk.AddDrive(L"d:", L"DATA");
        machine.disk.AddFolder(L"D:\\Data\\Photos");
        machine.disk.AddFolder(L"D:\\Work");
        machine.disk.SetDriveCurrentFolder(L"d:", L"D:\\Data");
        machine.disk.AddDrive(L"e:", L"", /*ready=*/false);
    }
    void Start() { app.options.Show(); }

    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(OptionsWindowTest, FirstStartShowsTheWindowOnTheWindowsDirectoryWithNothingChosen) {
    Start();
    EXPECT_EQ(program.WinDir, L"C:\\WINDOWS");
    // No defaults to restore; the favourites are looked at all the same, and
    // the window stays on the screen although every slot is free.
    EXPECT_TRUE(app.options.IsVisible());
    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Normal);
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
    EXPECT_EQ(app.options.driveList.Drive(), L"c:");
    EXPECT_EQ(app.options.driveList.Items(), (std::vector<std::wstring>{L"c: [SYSTEM]", L"d: [DATA]", L"e:"}));
    EXPECT_FALSE(app.options.singlePaneOption.Value());
    EXPECT_FALSE(app.options.doublePaneOption.Value());
    EXPECT_EQ(app.options.onlyThisFolderBox.Value(), 0);
    EXPECT_EQ(app.options.collapseDrivesBox.Value(), 0);
    EXPECT_EQ(app.options.windowStateBox.Text(), L"");
    EXPECT_EQ(app.options.windowStateBox.Items(), (std::vector<std::wstring>{L"Maximized", L"Minimized", L"Normal"}));
    // Drawn at once, with the focus on "Exit".
    EXPECT_EQ(machine.ui.refreshed.size(), 1u);
    EXPECT_EQ(machine.ui.focus[app.options.hWnd()], &app.options.exitButton);
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(OptionsWindowTest, TheLayoutIsTheWindowsTableInTwips) {
    EXPECT_EQ(app.options.Caption(), L"Pathkite Options");
    EXPECT_EQ(app.options.ClientWidth(), 4860);
    EXPECT_EQ(app.options.ClientHeight(), 4770);
    std::vector<std::wstring> order;
    for (const ui::Control* c : app.options.TabOrder())
        if (c->TakesFocus()) order.push_back(c->Name());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"Command1", L"applyCmd", L"Drive1", L"Dir1", L"onlyCheck",
                                                 L"launchCmd", L"singleOpt", L"doubleOpt", L"allCheck",
                                                 L"Command2", L"maxCombo", L"savFavCmd", L"Command3"}));
    // The two option buttons make one group for the arrow keys; the control
    // after them starts the next.
    std::vector<std::wstring> groupStarts;
    for (const ui::Control* c : app.options.TabOrder())
        if (c->TakesFocus() && c->StartsGroup()) groupStarts.push_back(c->Name());
    EXPECT_EQ(groupStarts, (std::vector<std::wstring>{L"Command1", L"applyCmd", L"Drive1", L"Dir1", L"onlyCheck",
                                                       L"launchCmd", L"singleOpt", L"allCheck", L"Command2",
                                                       L"maxCombo", L"savFavCmd", L"Command3"}));
    EXPECT_EQ(app.options.launchButton.Font()->weight, 700);
    EXPECT_EQ(app.options.launchButton.Font()->face, L"Microsoft Sans Serif");
    EXPECT_FALSE(app.options.exitButton.Font().has_value());
    EXPECT_EQ(app.options.Font().points, 8.25);
    EXPECT_TRUE(app.options.minimizeButton.IsDefault());
    EXPECT_FALSE(app.options.launchButton.IsDefault());
    const ui::Bounds b = app.options.folderList.GetBounds();
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.width, b.height}), (std::vector<int>{2520, 480, 1935, 1440}));
}

// The names a screen reader reads: the three lists have their own (each
// label comes after its list in tab order, where Windows does not look for
// one, and the folder list has none), given through the system's annotation
// of each one's window, and of the window-state box's edit field too, where
// the keyboard focus sits; every other control is named by the system, from
// its caption. The annotation loads the accessibility libraries, so it waits
// until the window has been shown and drawn and the program is idle, and
// then only for a screen reader at work; without one, until one starts or a
// client asks the window for its object.
enum class NamesWanted { ByAReaderAtWork, ByAReaderThatStartsLater, ByAClientAskingTheWindow };
class ScreenReaderNames : public OptionsWindowTest, public testing::WithParamInterface<NamesWanted> {};

TEST_P(ScreenReaderNames, TheListsAreNamedOnceTheWindowIsIdle) {
    machine.ui.screenReader = GetParam() == NamesWanted::ByAReaderAtWork;
    Start();
    EXPECT_TRUE(machine.ui.annotations.empty());
    machine.ui.Idle();
    if (GetParam() != NamesWanted::ByAReaderAtWork) {
        // Idle with no reader: nothing is loaded for names.
        EXPECT_TRUE(machine.ui.annotations.empty());
        if (GetParam() == NamesWanted::ByAReaderThatStartsLater)
            machine.ui.ScreenReaderStarts();
        else
            app.options.SystemAccessibilityWanted();
    }
    const auto& windows = machine.ui.controlWindows;
    const std::vector<platform::Handle>& state = windows.at(&app.options.windowStateBox);
    ASSERT_EQ(state.size(), 2u);  // the box and its edit field
    const struct {
        platform::Handle window;
        const wchar_t* name;
    } cases[] = {
        {windows.at(&app.options.driveList)[0], L"Explore from this Directory:"},
        {windows.at(&app.options.folderList)[0], L"Folders"},
        {state[0], L"Window State:"},
        {state[1], L"Window State:"},
    };
    for (const auto& c : cases) EXPECT_EQ(machine.ui.AnnotatedName(c.window), c.name) << c.name;
    // Nothing else, each once, and no more when the window is shown again or
    // asked again.
    EXPECT_EQ(machine.ui.annotations.size(), 4u);
    app.options.Hide();
    app.options.Show();
    machine.ui.Idle();
    app.options.SystemAccessibilityWanted();
    EXPECT_EQ(machine.ui.annotations.size(), 4u);
}
INSTANTIATE_TEST_SUITE_P(OptionsWindowTest, ScreenReaderNames,
                         testing::Values(NamesWanted::ByAReaderAtWork, NamesWanted::ByAReaderThatStartsLater,
                                         NamesWanted::ByAClientAskingTheWindow));

TEST_F(OptionsWindowTest, LaunchNowUntouchedExploresTheWindowsDirectoryNormally) {
    Start();
    app.options.launchButton.Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    const auto& r = machine.shell.requests[0];
    EXPECT_EQ(r.owner, 0u);
    EXPECT_EQ(r.operation, L"Explore");
    EXPECT_EQ(r.file, L"C:\\WINDOWS");
    EXPECT_FALSE(r.parameters.has_value());
    EXPECT_FALSE(r.directory.has_value());
    EXPECT_EQ(r.showCommand, 1);
    EXPECT_TRUE(machine.processes.started.empty());
}

TEST_F(OptionsWindowTest, LaunchNowByTheShellPassesTheWindowState) {
    const std::pair<int, int> cases[] = {{0, 3}, {1, 2}, {2, 1}};  // Maximized, Minimized, Normal
    Start();
    app.options.singlePaneOption.UserClick();
    for (const auto& [item, show] : cases) {
        app.options.windowStateBox.UserSelect(item);
        app.options.launchButton.Click();
        ASSERT_FALSE(machine.shell.requests.empty());
        EXPECT_EQ(machine.shell.requests.back().operation, L"Open");
        EXPECT_EQ(machine.shell.requests.back().showCommand, show) << item;
    }
    EXPECT_TRUE(machine.processes.started.empty());
}

TEST_F(OptionsWindowTest, LaunchNowReadsTheControlsAsTheyStand) {
    Start();
    app.options.singlePaneOption.UserClick();
    app.options.onlyThisFolderBox.UserClick();
    app.options.windowStateBox.UserSelect(0);  // "Maximized"
    app.options.launchButton.Click();
    app.options.collapseDrivesBox.UserClick();
    app.options.doublePaneOption.UserClick();
    app.options.windowStateBox.UserEdit(L"Minimized");
    app.options.launchButton.Click();
    ASSERT_EQ(machine.processes.started.size(), 2u);
    EXPECT_EQ(machine.processes.started[0].applicationName, L"C:\\WINDOWS\\explorer.exe");
    EXPECT_EQ(machine.processes.started[0].commandLine, L"\"C:\\WINDOWS\\explorer.exe\" /n,/root,C:\\WINDOWS");
    EXPECT_EQ(machine.processes.started[0].showWindow, 3);
    EXPECT_EQ(machine.processes.started[1].commandLine, L"\"C:\\WINDOWS\\explorer.exe\" /e,/select,c:\\");
    EXPECT_EQ(machine.processes.started[1].showWindow, 2);
    EXPECT_FALSE(app.options.singlePaneOption.Value());
    EXPECT_EQ(app.options.ReadLaunchSettings().OnlyThisFolder, 1);
}

TEST_F(OptionsWindowTest, OnlyAnOpenedFolderIsThePath) {
    Start();
    const auto& entries = app.options.folderList.Entries();
    // C:\, WINDOWS, then its subfolders.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, L"C:\\");
    EXPECT_EQ(entries[1].name, L"WINDOWS");
    EXPECT_EQ(entries[2].fullPath, L"C:\\WINDOWS\\Fonts");
    EXPECT_EQ(entries[3].fullPath, L"C:\\WINDOWS\\system32");
    app.options.folderList.UserHighlight(3);
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
    app.options.folderList.UserOpen(3);
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS\\system32");
    app.options.folderList.UserOpen(0);
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\");
    app.options.launchButton.Click();
    EXPECT_EQ(machine.shell.requests.back().file, L"C:\\");
}

TEST_F(OptionsWindowTest, AFolderThatCannotBeOpenedIsToldLikeEveryOtherMessage) {
    Start();
    machine.disk.RemoveFolder(L"C:\\WINDOWS\\system32");
    app.options.folderList.UserOpen(3);
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_EQ(machine.ui.messages[0].caption, L"Pathkite");
    EXPECT_NE(machine.ui.messages[0].text.find(L"C:\\WINDOWS\\system32 cannot be opened"), std::wstring::npos);
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
}

TEST_F(OptionsWindowTest, ChoosingADriveMovesTheFolderListToItsCurrentFolder) {
    Start();
    app.options.driveList.UserSelect(1);
    EXPECT_EQ(app.options.driveList.Drive(), L"d:");
    EXPECT_EQ(app.options.folderList.Path(), L"D:\\Data");
    app.options.launchButton.Click();
    EXPECT_EQ(machine.shell.requests.back().file, L"D:\\Data");
}

TEST_F(OptionsWindowTest, ADriveNotReadySaysSoAndGoesBackToTheFoldersDrive) {
    Start();
    app.options.driveList.UserSelect(1);  // d:, D:\Data
    app.options.driveList.UserSelect(2);  // e:, not ready
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"Drive E: is not ready."), std::wstring::npos);
    EXPECT_NE(machine.ui.messages[0].text.find(headless::NotReady().reason), std::wstring::npos);
    EXPECT_EQ(app.options.driveList.Drive(), L"d:");
    EXPECT_EQ(app.options.folderList.Path(), L"D:\\Data");
}

TEST_F(OptionsWindowTest, TheFolderListStartsOnTheWindowsDirectoryWhateverTheCurrentDrive) {
    machine.disk.SetCurrentDrive(L"d:");
    Start();
    EXPECT_EQ(app.options.driveList.Drive(), L"d:");
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
}

TEST_F(OptionsWindowTest, ASecondInstanceEndsAtOnceShowingNothing) {
    machine.instance.answer = platform::kErrorAlreadyExists;
    EXPECT_TRUE(headless::EndsProgram([&] { Start(); }));
    EXPECT_FALSE(app.options.IsVisible());
    EXPECT_TRUE(program.WinDir.empty());
    EXPECT_TRUE(machine.ui.refreshed.empty());
    EXPECT_TRUE(machine.tray.calls.empty());
}

TEST_F(OptionsWindowTest, ACommandLineThatCannotStartIsReportedAndTheProgramRunsOn) {
    Start();
    app.options.onlyThisFolderBox.UserClick();
    machine.faults.FailOnce(headless::Call::CreateProcessW, headless::FileNotFound());
    app.options.launchButton.Click();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    const std::wstring& text = machine.ui.messages[0].text;
    EXPECT_NE(text.find(L"C:\\WINDOWS\\explorer.exe /e,/root,C:\\WINDOWS"), std::wstring::npos);
    EXPECT_NE(text.find(headless::FileNotFound().reason), std::wstring::npos);
    EXPECT_FALSE(machine.lifetime.ended);
    app.options.launchButton.Click();
    EXPECT_EQ(machine.processes.started.size(), 1u);
}

TEST_F(OptionsWindowTest, AFolderTheShellWillNotOpenIsReported) {
    Start();
    ASSERT_TRUE(app.options.folderList.SetPath(L"D:\\Work"));
    // Launch Now, and the tray menu's launch, on the shell-verb route.
    const std::function<void()> launches[] = {[&] { app.options.launchButton.Click(); },
                                              [&] { app.MenuItemOf(RequestKind::Launch).Click(); }};
    for (const auto& launch : launches) {
        machine.ui.messages.clear();
        machine.faults.FailOnce(headless::Call::ShellExecuteW, headless::FileNotFound());
        launch();
        ASSERT_EQ(machine.ui.messages.size(), 1u);
        const std::wstring& text = machine.ui.messages[0].text;
        EXPECT_NE(text.find(L"Explorer could not be started on this folder:\n\nD:\\Work"), std::wstring::npos)
            << testing::PrintToString(text);
        EXPECT_NE(text.find(headless::FileNotFound().reason), std::wstring::npos);
        EXPECT_EQ(machine.ui.messages[0].style, ui::kIconExclamation);
    }
    EXPECT_TRUE(machine.shell.requests.empty());
    app.options.launchButton.Click();
    EXPECT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.ui.messages.size(), 1u);
}

TEST_F(OptionsWindowTest, TheButtonsMinimizeAndEnd) {
    Start();
    app.MenuItemOf(RequestKind::Options).Click();  // back from the tray
    ASSERT_TRUE(app.options.IsVisible());
    app.options.minimizeButton.Click();
    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Minimized);
    EXPECT_FALSE(app.options.IsVisible());
    EXPECT_FALSE(machine.lifetime.ended);
    app.options.editFavoritesButton.Click();
    EXPECT_TRUE(app.editFavorites.IsVisible());
    // Exit ends the program with the Edit Favorites window open too.
    EXPECT_TRUE(headless::EndsProgram([&] { app.options.exitButton.Click(); }));
    EXPECT_TRUE(app.options.IsLoaded());  // no unload step runs
}

TEST_F(OptionsWindowTest, ClosingTheLastWindowEndsTheProgram) {
    Start();
    app.options.SystemClose();
    EXPECT_FALSE(app.options.IsLoaded());
    EXPECT_TRUE(machine.ui.programEnded);
    // Loaded anew, it starts from the initial state again.
    app.options.singlePaneOption.UserClick();
    app.options.Show();
    EXPECT_FALSE(app.options.singlePaneOption.Value());
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
}

// On Windows an automatic option button that takes the keyboard focus
// clicks itself; the headless backend does the same. Tab walking through the
// window, either way, must not choose a pane: that would change the launch
// and what is saved without the user choosing anything.
TEST_F(OptionsWindowTest, TheFocusPassingThroughTheOptionButtonsChoosesNothing) {
    Start();
    for (int n = 0; n < 30; ++n) machine.ui.PressTab(app.options, /*backwards=*/n >= 15);
    EXPECT_FALSE(app.options.singlePaneOption.Value());
    EXPECT_FALSE(app.options.doublePaneOption.Value());
    app.options.launchButton.Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].operation, L"Explore");

    // A choice the user made stays through the focus going by.
    app.options.singlePaneOption.UserClick();
    for (int n = 0; n < 15; ++n) machine.ui.PressTab(app.options);
    EXPECT_TRUE(app.options.singlePaneOption.Value());
    EXPECT_FALSE(app.options.doublePaneOption.Value());
}

}  // namespace
}  // namespace pk
