#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"
#include "tray/tray_icon.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

TEST(TrayRecord, NamesTheWindowItsIconTheProgramsMessageAndTheTip) {
    platform::NotifyIconData data;
    FillTrayIconData(data, 0x00012345, 0x0BADF00D);
    EXPECT_EQ(data.hWnd, 0x00012345u);
    EXPECT_EQ(data.uID, 1u);
    EXPECT_EQ(data.uFlags, kNifMessage | kNifIcon | kNifTip | kNifShowTip);
    EXPECT_EQ(data.uCallbackMessage, ui::kTrayNotifyMessage);
    EXPECT_EQ(data.hIcon, 0x0BADF00Du);
    EXPECT_EQ(data.szTip, L"Pathkite");
    EXPECT_EQ(data.szInfo, L"");
}

// In version 4 a click is its button's release and then NIN_SELECT or
// WM_CONTEXTMENU: only the second acts. The old way has the releases alone.
TEST(TrayAction, EachEventAsksForOneThingInEitherVersion) {
    const struct {
        std::uint32_t event;
        TrayAction version4, old;
    } cases[] = {
        {kNinSelect, TrayAction::Launch, TrayAction::None},
        {kNinKeySelect, TrayAction::Launch, TrayAction::None},
        {kWmContextMenu, TrayAction::Menu, TrayAction::None},
        {kWmLButtonUp, TrayAction::None, TrayAction::Launch},
        {kWmRButtonUp, TrayAction::None, TrayAction::Menu},
        {kWmMouseMove, TrayAction::None, TrayAction::None},
        {0x0201, TrayAction::None, TrayAction::None},  // left press
        {0x0203, TrayAction::None, TrayAction::None},  // left double click
        {0x0204, TrayAction::None, TrayAction::None},  // right press
        {0x0206, TrayAction::None, TrayAction::None},  // right double click
        {0x0402, TrayAction::None, TrayAction::None},  // a balloon shown
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayActionOf(c.event, true), c.version4) << c.event;
        EXPECT_EQ(TrayActionOf(c.event, false), c.old) << c.event;
    }
}

class TrayTest : public testing::Test {
protected:
    void Start() { app.options.Show(); }
    // What the shell sends for a click on the icon, the left or the right button.
    void LeftClick() { machine.tray.Click(app.options, false); }
    void RightClick() { machine.tray.Click(app.options, true); }
    bool TimerRuns() const {
        auto it = machine.ui.timers.find(app.options.hWnd());
        return it != machine.ui.timers.end() && !it->second.empty();
    }
    void Tick() {
        for (auto& [window, timers] : std::map(machine.ui.timers))
            for (auto& [id, ms] : timers)
                if (window == app.options.hWnd()) app.options.SystemTimer(id);
    }
    // The messages of the calls into the shell so far.
    std::vector<std::uint32_t> Messages() const {
        std::vector<std::uint32_t> messages;
        for (const auto& call : machine.tray.calls) messages.push_back(call.message);
        return messages;
    }
    using Calls = std::vector<std::uint32_t>;
    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(TrayTest, StartUpAddsTheIconForTheWindowAndUnloadRemovesIt) {
    Start();
    // Added, then asked for today's notifications.
    ASSERT_EQ(Messages(), (Calls{kNimAdd, kNimSetVersion}));
    EXPECT_EQ(machine.tray.calls[0].data.hWnd, app.options.hWnd());
    EXPECT_EQ(machine.tray.calls[0].data.hIcon, app.options.TrayIconHandle());
    EXPECT_EQ(machine.tray.calls[1].data.uVersion, 4u);
    EXPECT_EQ(machine.tray.calls[1].data.uID, 1u);
    EXPECT_EQ(machine.tray.calls[1].data.hWnd, app.options.hWnd());
    const platform::Handle first = app.options.hWnd();
    app.options.Unload();
    ASSERT_EQ(Messages(), (Calls{kNimAdd, kNimSetVersion, kNimDelete}));
    EXPECT_EQ(machine.tray.calls[2].data, machine.tray.calls[0].data);
    // Loaded anew, it adds the icon again with its new handle.
    app.options.Show();
    ASSERT_EQ(Messages(), (Calls{kNimAdd, kNimSetVersion, kNimDelete, kNimAdd, kNimSetVersion}));
    EXPECT_NE(machine.tray.calls[3].data.hWnd, first);
    EXPECT_EQ(machine.tray.calls[3].data.hWnd, app.options.hWnd());
}

TEST_F(TrayTest, AShellThatRefusesTheIconChangesNothing) {
    machine.faults.FailAlways(headless::Call::Shell_NotifyIconW, headless::AccessDenied());
    Start();
    EXPECT_TRUE(app.options.IsVisible());
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(TrayTest, ALeftReleaseLaunchesAndARightReleaseOpensTheMenu) {
    Start();
    app.options.minimizeButton.Click();  // hidden in the tray: the icon still works
    ASSERT_FALSE(app.options.IsVisible());
    LeftClick();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, L"C:\\WINDOWS");

    RightClick();
    ASSERT_EQ(machine.ui.popups.size(), 1u);
    EXPECT_EQ(machine.ui.popups[0].menu, &app.trayMenu.root);
    EXPECT_EQ(machine.ui.popups[0].defaultItem, &app.MenuItemOf(RequestKind::Launch));
    EXPECT_EQ(machine.tray.foreground, std::vector<platform::Handle>{app.options.hWnd()});
    EXPECT_FALSE(app.options.IsVisible());  // closing the menu changes nothing

    // Presses, double clicks, moves over the icon or over the client area: nothing.
    // In version 4 the button releases alone are nothing either: NIN_SELECT
    // and WM_CONTEXTMENU follow them.
    for (std::uint32_t number : {512u, 513u, 514u, 515u, 516u, 517u, 518u, 300u, 0u}) app.options.SystemTrayNotify(number);
    EXPECT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.ui.popups.size(), 1u);
}

TEST_F(TrayTest, TheMenuStartsFromItsDeclaredStates) {
    Start();
    const TrayMenu& m = app.trayMenu;
    EXPECT_FALSE(m.root.Visible());
    std::vector<std::wstring> captions;
    for (const ui::MenuItem* item : m.root.Items()) {
        captions.push_back(item->Caption());
        EXPECT_TRUE(item->Visible());
        EXPECT_TRUE(item->Enabled());
    }
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"&LAUNCH!!!", L"&Options",
                                                    L"Save &Explorer's Folder as Favorite...", L"&About",
                                                    L"&Keyboard shortcut...", L"Start with &Windows", L"E&xit", L"-",
                                                    L"Favorites"}));
    EXPECT_TRUE(m.separator.IsSeparator());
    ASSERT_EQ(m.favoritesMenu.Items().size(), 10u);
    for (std::size_t n = 0; n < 10; ++n) {
        EXPECT_EQ(m.favoritesMenu.Items()[n], m.favoriteItems[n].get());
        EXPECT_EQ(m.favoriteItems[n]->Caption(), L"");
        EXPECT_EQ(m.favoriteItems[n]->Visible(), n == 0);
        EXPECT_FALSE(m.favoriteItems[n]->Enabled());
    }
    // A load starts from them again.
    app.trayMenu.favoriteItems[3]->SetVisible(true);
    app.trayMenu.favoriteItems[3]->SetCaption(L"Work");
    app.options.Unload();
    app.options.Show();
    EXPECT_FALSE(m.favoriteItems[3]->Visible());
    EXPECT_EQ(m.favoriteItems[3]->Caption(), L"");
}

TEST_F(TrayTest, MinimizedMeansHiddenAndOptionsBringsItBackUnchanged) {
    Start();
    app.options.singlePaneOption.UserClick();
    app.options.windowStateBox.UserEdit(L"Minimized");
    app.options.minimizeButton.Click();
    EXPECT_FALSE(app.options.IsVisible());
    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Minimized);
    machine.ui.choices = {&app.MenuItemOf(RequestKind::Options)};
    RightClick();
    EXPECT_TRUE(app.options.IsVisible());
    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Normal);
    EXPECT_EQ(machine.tray.foreground.back(), app.options.hWnd());
    EXPECT_TRUE(app.options.singlePaneOption.Value());
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Minimized");
    // The user minimizing it from the title bar hides it too.
    app.options.SystemStateChanged(ui::WindowState::Minimized);
    EXPECT_FALSE(app.options.IsVisible());
}

TEST_F(TrayTest, TheMenusLaunchIsLaunchNow) {
    Start();
    app.options.onlyThisFolderBox.UserClick();
    machine.ui.choices = {&app.MenuItemOf(RequestKind::Launch)};
    RightClick();
    ASSERT_EQ(machine.processes.started.size(), 1u);
    EXPECT_EQ(machine.processes.started[0].commandLine, L"\"C:\\WINDOWS\\explorer.exe\" /e,/root,C:\\WINDOWS");
}

// A folder gone while the window still shows it: the first launch is told,
// and while that message is open the tray's launches, a favourite and
// Launch Now start nothing, look at nothing and tell nothing; once it is
// closed, the next launch looks again.
TEST_F(TrayTest, WhileALaunchsMessageIsOpenNoLaunchStartsAndTheNextOneAfterItChecksAgain) {
    machine.disk.AddFolder(L"C:\\WINDOWS\\Work");
    ASSERT_FALSE(WriteFavoriteSlot(machine.registry, 0, {L"Home", L"C:\\WINDOWS", L"1", Route::ShellVerb, L"Open"})
                     .has_value());
    Start();
    ASSERT_TRUE(app.options.folderList.SetPath(L"C:\\WINDOWS\\Work"));
    machine.disk.RemoveFolder(L"C:\\WINDOWS\\Work");
    std::size_t askedWhileOpen = 0;
    bool launchNowTookTheClick = true;
    machine.ui.whileMessageOpen = [&] {
        const std::size_t asked = machine.disk.asked.size();
        LeftClick();
        machine.ui.choices = {&app.MenuItemOf(RequestKind::Launch)};
        RightClick();
        machine.ui.choices = {app.trayMenu.favoriteItems[0].get()};
        RightClick();
        launchNowTookTheClick = machine.ui.UserClick(app.options.launchButton);
        askedWhileOpen = machine.disk.asked.size() - asked;
    };
    LeftClick();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"C:\\WINDOWS\\Work"), std::wstring::npos);
    EXPECT_EQ(machine.ui.popups.size(), 2u);  // the menu opened, its choices started nothing
    EXPECT_EQ(askedWhileOpen, 0u);
    EXPECT_FALSE(launchNowTookTheClick);  // the message is modal to the window
    EXPECT_TRUE(machine.shell.requests.empty());
    EXPECT_TRUE(machine.processes.started.empty());

    LeftClick();
    ASSERT_EQ(machine.ui.messages.size(), 2u);
    EXPECT_EQ(machine.ui.messages[1].text, machine.ui.messages[0].text);
    EXPECT_TRUE(machine.shell.requests.empty());
    // The favourite's folder is there: it starts, now that nothing is open.
    app.trayMenu.favoriteItems[0]->Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, L"C:\\WINDOWS");
}

TEST_F(TrayTest, TheWaysOfEnding) {
    Start();
    // The tray menu's Exit: the icon goes, then the program ends.
    machine.ui.choices = {&app.MenuItemOf(RequestKind::Exit)};
    EXPECT_TRUE(headless::EndsProgram([&] { RightClick(); }));
    EXPECT_EQ(machine.tray.calls.back().message, kNimDelete);
    EXPECT_FALSE(app.options.IsLoaded());
}

TEST_F(TrayTest, ExitAndTheCloseBoxBothRemoveTheIcon) {
    Start();
    // "Exit" ends at once, but takes its icon along: left behind, it would
    // stay in the notification area until the pointer passed over it.
    EXPECT_TRUE(headless::EndsProgram([&] { app.options.exitButton.Click(); }));
    ASSERT_EQ(Messages(), (Calls{kNimAdd, kNimSetVersion, kNimDelete}));
    EXPECT_EQ(machine.tray.calls[2].data, machine.tray.calls[0].data);

    HeadlessPlatform other;
    Program program2{other.os};
    App second{program2};
    second.options.Show();
    second.options.SystemClose();
    EXPECT_EQ(other.tray.calls.back().message, kNimDelete);
    EXPECT_TRUE(other.ui.programEnded);
}

TEST_F(TrayTest, ARefusedIconIsAskedForAgainAndTheWindowHidesOnlyOnceItIsThere) {
    machine.faults.FailAlways(headless::Call::Shell_NotifyIconW, headless::AccessDenied());
    Start();
    ASSERT_TRUE(TimerRuns());
    // Minimized without an icon, the window stays on the taskbar.
    app.options.minimizeButton.Click();
    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Minimized);
    EXPECT_TRUE(app.options.IsVisible());
    Tick();
    EXPECT_TRUE(app.options.IsVisible());
    // The notification area answers at last: the icon, and then the tray.
    machine.faults.Clear();
    Tick();
    ASSERT_GE(machine.tray.calls.size(), 2u);
    EXPECT_EQ(machine.tray.calls[0].message, kNimAdd);
    EXPECT_EQ(machine.tray.calls[0].data.hWnd, app.options.hWnd());
    EXPECT_EQ(machine.tray.calls[1].message, kNimSetVersion);
    EXPECT_FALSE(app.options.IsVisible());
    EXPECT_FALSE(TimerRuns());
    const auto calls = machine.tray.calls.size();
    Tick();
    EXPECT_EQ(machine.tray.calls.size(), calls);
}

// Windows sends NIN_KEYSELECT twice for one Enter, 15 ms apart, and a
// double-click can bring a second NIN_SELECT: by the messages' own times,
// one within the double-click time of the last launch is the same press.
TEST_F(TrayTest, ALaunchWithinTheDoubleClickTimeOfTheLastIsTheSamePress) {
    Start();
    ASSERT_EQ(machine.tray.version, platform::kNotifyIconVersion4);
    const auto launches = [&] { return machine.shell.requests.size() + machine.processes.started.size(); };
    const struct {
        std::uint32_t event;
        std::uint32_t time;
        std::size_t launchesAfter;
    } events[] = {
        {kNinKeySelect, 10000, 1},
        {kNinKeySelect, 10015, 1},  // the same Enter
        {kNinKeySelect, 11500, 2},  // 1.5 s later: an Enter of its own
        {kNinSelect, 20000, 3},
        {kNinSelect, 20200, 3},     // the double-click's second
        {kNinKeySelect, 20499, 3},  // still within 500 ms of the launch taken
        {kNinSelect, 20500, 4},     // the double-click time has passed
        {kNinSelect, 20400, 4},     // posted a little before the sent one taken
        {kNinSelect, 0xFFFFFF00u, 5},
        {kNinSelect, 0x00000010u, 5},  // the tick count wrapped, 272 ms later
    };
    for (const auto& e : events) {
        app.options.SystemTrayNotify(e.event, 12, 12, e.time);
        EXPECT_EQ(launches(), e.launchesAfter) << e.event << " at " << e.time;
    }
    // A user's Enter in the model is the shell's two messages: one launch.
    machine.tray.PressEnter(app.options);
    EXPECT_EQ(launches(), 6u);
}

TEST_F(TrayTest, TheAskingEndsAfterAWhileWithTheWindowStillReachable) {
    machine.faults.FailAlways(headless::Call::Shell_NotifyIconW, headless::AccessDenied());
    Start();
    app.options.minimizeButton.Click();
    int ticks = 0;
    while (TimerRuns() && ticks < 1000) {
        Tick();
        ++ticks;
    }
    EXPECT_FALSE(TimerRuns());
    // Every two seconds for two minutes.
    EXPECT_EQ(ticks, 60);
    EXPECT_TRUE(app.options.IsVisible());
    // A new taskbar asks again.
    machine.faults.Clear();
    app.options.SystemTaskbarCreated();
    ASSERT_GE(machine.tray.calls.size(), 2u);
    EXPECT_EQ(machine.tray.calls[0].message, kNimAdd);
    EXPECT_EQ(machine.tray.calls[1].message, kNimSetVersion);
    EXPECT_FALSE(app.options.IsVisible());
}

TEST_F(TrayTest, AnIconTheShellAddedWithoutSayingSoCounts) {
    // A NIM_ADD that timed out may have added the icon all the same: the
    // shell then takes a change to it, and the window may go to the tray.
    machine.faults.FailOnce(headless::Call::Shell_NotifyIconW, headless::AccessDenied());
    Start();
    ASSERT_EQ(Messages(), (Calls{kNimModify, kNimSetVersion}));
    EXPECT_FALSE(TimerRuns());
    app.options.minimizeButton.Click();
    EXPECT_FALSE(app.options.IsVisible());
}

TEST_F(TrayTest, ATaskbarThatWillNotTakeTheIconBringsTheHiddenWindowBack) {
    Start();
    app.options.minimizeButton.Click();
    ASSERT_FALSE(app.options.IsVisible());
    machine.faults.FailAlways(headless::Call::Shell_NotifyIconW, headless::AccessDenied());
    app.options.SystemTaskbarCreated();
    EXPECT_TRUE(app.options.IsVisible());
    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Minimized);
    EXPECT_TRUE(TimerRuns());
}

// At every DPI from 96 to 288 the client area's width in pixels, and the
// tray's notifications, which act though from 192 DPI on the window is wider
// than 517 pixels. (The window hears no pointer moves at all; the e2e Dpi
// tests move the real pointer over it.)
TEST_F(TrayTest, AtEveryDpiOnlyTheIconsNotificationsAct) {
    const struct {
        int dpi, width;
    } dpis[] = {{96, 324}, {120, 405}, {144, 486}, {168, 567}, {192, 648}, {240, 810}, {288, 972}};
    for (const auto& d : dpis) {
        SCOPED_TRACE(d.dpi);
        HeadlessPlatform screen;
        screen.ui.dpi = d.dpi;
        Program atDpi{screen.os};
        App window{atDpi};
        window.options.Show();
        EXPECT_EQ(window.options.Dpi(), d.dpi);
        EXPECT_EQ(screen.ui.Pixels(window.options.ClientWidth()), d.width);
        EXPECT_TRUE(screen.shell.requests.empty());
        EXPECT_TRUE(screen.processes.started.empty());
        EXPECT_TRUE(screen.ui.popups.empty());
        screen.tray.Click(window.options, false);
        EXPECT_EQ(screen.shell.requests.size(), 1u);
        screen.tray.Click(window.options, true);
        EXPECT_EQ(screen.ui.popups.size(), 1u);
    }
}

TEST_F(TrayTest, ARefusedForegroundOpensTheMenuAllTheSame) {
    Start();
    machine.faults.FailAlways(headless::Call::SetForegroundWindow, headless::AccessDenied());
    RightClick();
    EXPECT_EQ(machine.ui.popups.size(), 1u);
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(TrayTest, ANewTaskbarGetsTheIconAgain) {
    Start();
    app.options.SystemTaskbarCreated();
    // Added again, and asked for version 4 again: a new taskbar knows
    // nothing of the old one's.
    ASSERT_EQ(Messages(), (Calls{kNimAdd, kNimSetVersion, kNimAdd, kNimSetVersion}));
    EXPECT_EQ(machine.tray.calls[2].data, machine.tray.calls[0].data);
}

}  // namespace
}  // namespace pk

namespace pk {
namespace {

// The calls into the shell that carried a balloon.
std::vector<platform::NotifyIconData> Balloons(const HeadlessPlatform& machine) {
    std::vector<platform::NotifyIconData> balloons;
    for (const auto& call : machine.tray.calls)
        if (call.data.uFlags & kNifInfo) balloons.push_back(call.data);
    return balloons;
}

TEST_F(TrayTest, TheFirstTimeTheWindowGoesToTheTrayTheIconSaysWhereItWent) {
    Start();
    EXPECT_TRUE(Balloons(machine).empty());
    app.options.minimizeButton.Click();
    ASSERT_FALSE(app.options.IsVisible());
    auto balloons = Balloons(machine);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(machine.tray.calls.back().message, kNimModify);
    EXPECT_EQ(balloons[0].uID, 1u);
    EXPECT_EQ(balloons[0].szInfoTitle, L"Pathkite");
    EXPECT_NE(balloons[0].szInfo.find(L"notification area"), std::wstring::npos);
    EXPECT_LE(balloons[0].szInfo.size(), 255u);
    EXPECT_EQ(balloons[0].dwInfoFlags, kNiifInfo | kNiifRespectQuietTime);
    // Seen once the shell says it showed. Not a favourite's value: every
    // slot still reads free.
    EXPECT_EQ(QueryRegText(machine.registry, platform::kHKeyCurrentUser, kUserKey, L"TrayHintShown"), L"");
    machine.tray.ShowBalloon(app.options);
    EXPECT_EQ(QueryRegText(machine.registry, platform::kHKeyCurrentUser, kUserKey, L"TrayHintShown"), L"1");
    EXPECT_EQ(FirstFreeSlot(machine.registry), 0);

    // Never again: not on the next hide, nor after the icon is added anew,
    // nor in the next start.
    machine.ui.choices = {&app.MenuItemOf(RequestKind::Options)};
    RightClick();
    app.options.minimizeButton.Click();
    app.options.SystemTaskbarCreated();
    app.options.Unload();
    Start();
    app.options.minimizeButton.Click();
    EXPECT_EQ(Balloons(machine).size(), 1u);
    // The record the later calls carry holds no balloon.
    for (const auto& call : machine.tray.calls) {
        if (call.data.uFlags & kNifInfo) continue;
        EXPECT_EQ(call.data.szInfo, L"");
    }
}

TEST_F(TrayTest, AStartThatGoesToTheTrayIsAFirstTimeToo) {
    machine.disk.Put(L"C:\\Program Files\\Pathkite\\pathkite.dat", "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
    machine.registry.Set(kProgramKey, L"", platform::kRegSz, L"C:\\Program Files\\Pathkite\\pathkite.exe");
    machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
    Start();
    EXPECT_FALSE(app.options.IsVisible());
    EXPECT_EQ(Balloons(machine).size(), 1u);
}

TEST_F(TrayTest, ABalloonThatCannotBeShownOrRememberedChangesNothingElse) {
    // A flag of another type reads as not shown; a refused balloon is not
    // remembered, and is asked for at the next hide.
    machine.registry.SetBytes(platform::kHKeyCurrentUser, kUserKey, L"TrayHintShown", 4, std::string("\1\0\0\0", 4));
    Start();
    machine.faults.FailOnce(headless::Call::Shell_NotifyIconW, headless::AccessDenied());
    app.options.minimizeButton.Click();
    EXPECT_FALSE(app.options.IsVisible());
    EXPECT_TRUE(Balloons(machine).empty());
    EXPECT_TRUE(machine.ui.messages.empty());
    LeftClick();
    EXPECT_EQ(machine.shell.requests.size(), 1u);
    machine.ui.choices = {&app.MenuItemOf(RequestKind::Options)};
    RightClick();
    // The user's key refuses the write: shown all the same, once in this run.
    machine.faults.FailAlways(headless::Call::RegSetValueExW, headless::AccessDenied());
    app.options.minimizeButton.Click();
    EXPECT_EQ(Balloons(machine).size(), 1u);
    machine.tray.ShowBalloon(app.options);
    machine.ui.choices = {&app.MenuItemOf(RequestKind::Options)};
    RightClick();
    app.options.minimizeButton.Click();
    EXPECT_EQ(Balloons(machine).size(), 1u);
    EXPECT_TRUE(machine.ui.messages.empty());
}

// Quiet time, Focus Assist and notifications turned off take the balloon
// and show nothing: until the shell says it showed, every hide asks again.
// Only a balloon the program asked for counts.
TEST_F(TrayTest, TheHintIsSeenOnlyOnceTheShellShowedIt) {
    const auto flag = [&] {
        return QueryRegText(machine.registry, platform::kHKeyCurrentUser, kUserKey, L"TrayHintShown");
    };
    const auto hideAgain = [&] {
        machine.ui.choices = {&app.MenuItemOf(RequestKind::Options)};
        RightClick();
        ASSERT_TRUE(app.options.IsVisible());
        app.options.minimizeButton.Click();
        ASSERT_FALSE(app.options.IsVisible());
    };
    Start();
    // A show before any hint was asked for is not the hint's.
    machine.tray.ShowBalloon(app.options);
    app.options.minimizeButton.Click();
    EXPECT_EQ(Balloons(machine).size(), 1u);
    EXPECT_EQ(flag(), L"");
    // Nothing came of it: asked again.
    hideAgain();
    EXPECT_EQ(Balloons(machine).size(), 2u);
    // It went after its time, or at a click, without having shown: again.
    machine.tray.EndBalloon(app.options);
    hideAgain();
    machine.tray.EndBalloon(app.options, /*clicked=*/true);
    EXPECT_EQ(Balloons(machine).size(), 3u);
    EXPECT_EQ(flag(), L"");
    // A new start asks too, while nothing has shown.
    app.options.Unload();
    Start();
    app.options.minimizeButton.Click();
    EXPECT_EQ(Balloons(machine).size(), 4u);
    // Shown: remembered, and never asked again.
    machine.tray.ShowBalloon(app.options);
    machine.tray.EndBalloon(app.options);
    EXPECT_EQ(flag(), L"1");
    hideAgain();
    EXPECT_EQ(Balloons(machine).size(), 4u);
}

// The hint names the keyboard shortcut as it is set, and says nothing of one
// when there is none or it does not work (another program holds the key).
TEST(TrayHint, NamesTheShortcutThatWorks) {
    const struct {
        const wchar_t* stored;  // the Hotkey value; none: the default
        bool heldElsewhere;
        const wchar_t* named;   // none: no shortcut in the text
    } cases[] = {
        {nullptr, false, L"Ctrl+Shift+F11"},
        {L"alt+ctrl+home", false, L"Ctrl+Alt+Home"},
        {L"", false, nullptr},
        {L"Ctrl+Shift+F9", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : L"(default)");
        HeadlessPlatform machine;
        if (c.stored) machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, L"Hotkey", platform::kRegSz, c.stored);
        if (c.heldElsewhere) machine.hotkeys.heldElsewhere.insert({0x0002 | 0x0004, 0x78});
        Program program{machine.os};
        App app{program};
        // A start that goes to the tray at once: its hint comes once the
        // shortcut is known.
        machine.disk.Put(L"C:\\Program Files\\Pathkite\\pathkite.dat",
                         "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
        machine.registry.Set(kProgramKey, L"", platform::kRegSz, L"C:\\Program Files\\Pathkite\\pathkite.exe");
        machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
        app.options.Show();
        ASSERT_FALSE(app.options.IsVisible());
        const auto balloons = Balloons(machine);
        ASSERT_EQ(balloons.size(), 1u);
        const std::wstring& text = balloons[0].szInfo;
        EXPECT_EQ(text.find(L"Pathkite keeps running here, in the notification area."), 0u) << text;
        if (c.named)
            EXPECT_NE(text.find(std::wstring(L" ") + c.named + L" opens the menu from anywhere."), std::wstring::npos)
                << text;
        else
            EXPECT_EQ(text.find(L"anywhere"), std::wstring::npos) << text;
    }
}

// One click is one launch and one right click one menu, whichever way the
// shell reports them; the keyboard's Enter or Space launches, the menu key
// opens the menu at the icon, not at the pointer.
TEST_F(TrayTest, TheIconFromTheMouseAndTheKeyboard) {
    for (bool version4 : {true, false}) {
        SCOPED_TRACE(version4);
        HeadlessPlatform screen;
        screen.tray.takesVersion4 = version4;
        Program p{screen.os};
        App window{p};
        window.options.Show();
        screen.tray.Click(window.options, false, {700, 1000});
        EXPECT_EQ(screen.shell.requests.size(), 1u);
        screen.tray.Click(window.options, true, {700, 1000});
        ASSERT_EQ(screen.ui.popups.size(), 1u);
        if (version4) {
            EXPECT_EQ(screen.ui.popups[0].at, (ui::ScreenPoint{700, 1000}));
            screen.tray.PressEnter(window.options);
            EXPECT_EQ(screen.shell.requests.size(), 2u);
            screen.tray.PressMenuKey(window.options, {1250, 1010});
            ASSERT_EQ(screen.ui.popups.size(), 2u);
            EXPECT_EQ(screen.ui.popups[1].at, (ui::ScreenPoint{1250, 1010}));
            EXPECT_EQ(screen.ui.popups[1].defaultItem, &window.MenuItemOf(RequestKind::Launch));
        } else {
            EXPECT_EQ(screen.ui.popups[0].at, std::nullopt);  // at the pointer
        }
    }
}

TEST_F(TrayTest, ARefusedVersionLeavesTheOldWayWorking) {
    // The add goes through, the ask for version 4 does not.
    machine.faults.FailOnce(headless::Call::Shell_NotifyIconW, headless::AccessDenied(), 2);
    Start();
    EXPECT_EQ(machine.tray.version, 0u);
    LeftClick();
    EXPECT_EQ(machine.shell.requests.size(), 1u);
    RightClick();
    EXPECT_EQ(machine.ui.popups.size(), 1u);
    EXPECT_TRUE(machine.ui.messages.empty());
}

// ShellExecute may hand a request to extensions that COM makes: the window's
// thread joins a single-threaded apartment before the shell's first request,
// whatever asks it, and leaves it once at the end; a start that asks the
// shell nothing joins none.
TEST(ShellApartment, EveryRequestToTheShellComesFromTheWindowsThreadInOne) {
    constexpr std::uint32_t kWanted = platform::kCoinitApartmentThreaded | platform::kCoinitDisableOle1Dde;
    using Ask = std::function<void(HeadlessPlatform&, App&)>;
    const struct {
        const char* what;
        Ask ask;
    } cases[] = {
        {"Launch Now", [](HeadlessPlatform&, App& app) { app.options.launchButton.Click(); }},
        {"the icon", [](HeadlessPlatform& m, App& app) { m.tray.Click(app.options, /*right=*/false); }},
        {"a launch whose folder answers later, off the window's thread",
         [](HeadlessPlatform& m, App& app) {
             const std::size_t before = m.shell.requests.size();
             m.workers.holdEvery = true;
             app.options.launchButton.Click();
             EXPECT_EQ(m.shell.requests.size(), before);
             m.workers.AnswerAll();
         }},
        {"About's link",
         [](HeadlessPlatform&, App& app) {
             app.MenuItemOf(RequestKind::About).Click();
             app.about.webPageLink.Click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessPlatform machine;
        {
            Program program{machine.os};
            App app{program};
            app.options.Show();
            EXPECT_TRUE(machine.shell.apartments.empty());
            c.ask(machine, app);
            c.ask(machine, app);
            ASSERT_EQ(machine.shell.requests.size(), 2u);
            for (const auto& request : machine.shell.requests)
                EXPECT_EQ(request.apartment, std::optional<std::uint32_t>(kWanted));
            // Joined once, on this thread.
            ASSERT_EQ(machine.shell.apartments.size(), 1u);
            EXPECT_EQ(machine.shell.apartments.begin()->first, std::this_thread::get_id());
            EXPECT_EQ(machine.shell.apartments.begin()->second.joins, 1u);
        }
        EXPECT_TRUE(machine.shell.apartments.empty());
        EXPECT_EQ(machine.shell.strayLeaves, 0u);
    }
}

// The file dialogs show the shell's folders, whose extensions COM makes: the
// window's thread is in the apartment when Export's or Import's opens, as
// for a request to the shell.
TEST(ShellApartment, TheFileDialogsOpenInIt) {
    constexpr std::uint32_t kWanted = platform::kCoinitApartmentThreaded | platform::kCoinitDisableOle1Dde;
    for (const bool import : {false, true}) {
        SCOPED_TRACE(import ? "Import" : "Export");
        HeadlessPlatform machine;
        Program program{machine.os};
        App app{program};
        app.options.Show();
        app.editFavorites.Show();
        std::optional<std::uint32_t> apartment;
        machine.ui.whileFileDialogOpen = [&] {
            const auto it = machine.shell.apartments.find(std::this_thread::get_id());
            if (it != machine.shell.apartments.end()) apartment = it->second.flags;
        };
        (import ? app.editFavorites.importButton : app.editFavorites.exportButton).Click();
        ASSERT_EQ(machine.ui.fileDialogs.size(), 1u);
        EXPECT_EQ(apartment, std::optional<std::uint32_t>(kWanted));
    }
}

// A thread already in another kind of apartment cannot join: the shell is
// asked all the same, and the program leaves nothing it did not join.
TEST(ShellApartment, AThreadInAnotherApartmentAsksTheShellAsItIs) {
    HeadlessPlatform machine;
    ASSERT_EQ(machine.shell.CoInitializeEx(0), 0);  // COINIT_MULTITHREADED, by whoever came first
    {
        Program program{machine.os};
        App app{program};
        app.options.Show();
        app.options.launchButton.Click();
        app.options.launchButton.Click();
        ASSERT_EQ(machine.shell.requests.size(), 2u);
        EXPECT_EQ(machine.shell.requests[1].apartment, std::optional<std::uint32_t>(0));
    }
    ASSERT_EQ(machine.shell.apartments.size(), 1u);
    EXPECT_EQ(machine.shell.apartments.begin()->second.joins, 1u);
}

}  // namespace
}  // namespace pk
