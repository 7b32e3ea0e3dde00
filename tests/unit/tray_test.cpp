#include <gtest/gtest.h>

#include <map>

#include "app/options_window.h"
#include "platform/headless/headless.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"
#include "tray/tray_icon.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

std::uint32_t At(const std::array<std::uint8_t, 88>& r, std::size_t offset) {
    return r[offset] | (r[offset + 1] << 8) | (r[offset + 2] << 16) | (static_cast<std::uint32_t>(r[offset + 3]) << 24);
}

TEST(TrayRecord, Is88AnsiBytesInTheLayoutOfTheShell) {
    HeadlessPlatform machine;
    TrayIconData data;
    FillTrayIconData(data, 0x00012345, 0x0BADF00D);
    const auto r = ToAnsiRecord(data, machine.codePage);
    EXPECT_EQ(At(r, 0), 88u);
    EXPECT_EQ(At(r, 4), 0x00012345u);
    EXPECT_EQ(At(r, 8), 1u);
    EXPECT_EQ(At(r, 12), 7u);
    EXPECT_EQ(At(r, 16), ui::kTrayNotifyMessage);
    EXPECT_EQ(At(r, 20), 0x0BADF00Du);
    const std::string tip(r.begin() + 24, r.end());
    EXPECT_EQ(tip, std::string("Pathkite") + '\0' + std::string(55, ' '));
}

TEST(TrayPointer, DecodesXBackIntoTheMessageNumber) {
    struct Case {
        float x;
        int scaleMode;
        std::int32_t number;
    } cases[] = {
        {7710, 1, 514}, {7755, 1, 517}, {7680, 1, 512}, {514, 3, 514}, {517, 3, 517},
        // An exact half goes to the even neighbour.
        {7717.5f, 1, 514}, {7732.5f, 1, 516}, {514.5f, 3, 514}, {515.5f, 3, 516},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeTrayPointer(c.x, c.scaleMode, 15), c.number) << c.x;
}

class TrayTest : public testing::Test {
protected:
    void Start() { form.Show(); }
    // What the shell sends for a pointer message over the icon.
    void Pointer(int number) { form.SystemTrayNotify(number); }
    bool TimerRuns() const {
        auto it = machine.ui.timers.find(form.hWnd());
        return it != machine.ui.timers.end() && !it->second.empty();
    }
    void Tick() {
        for (auto& [window, timers] : std::map(machine.ui.timers))
            for (auto& [id, ms] : timers)
                if (window == form.hWnd()) form.SystemTimer(id);
    }
    HeadlessPlatform machine;
    Program program{machine.os};
    OptionsWindow form{program};
};

TEST_F(TrayTest, StartUpAddsTheIconForTheWindowAndUnloadRemovesIt) {
    Start();
    ASSERT_EQ(machine.tray.calls.size(), 1u);
    EXPECT_EQ(machine.tray.calls[0].message, kNimAdd);
    EXPECT_EQ(At(machine.tray.calls[0].data, 4), form.hWnd());
    EXPECT_EQ(At(machine.tray.calls[0].data, 20), form.hIcon());
    const platform::Handle first = form.hWnd();
    form.Unload();
    ASSERT_EQ(machine.tray.calls.size(), 2u);
    EXPECT_EQ(machine.tray.calls[1].message, kNimDelete);
    EXPECT_EQ(machine.tray.calls[1].data, machine.tray.calls[0].data);
    // Loaded anew, it adds the icon again with its new handle.
    form.Show();
    ASSERT_EQ(machine.tray.calls.size(), 3u);
    EXPECT_EQ(machine.tray.calls[2].message, kNimAdd);
    EXPECT_NE(At(machine.tray.calls[2].data, 4), first);
    EXPECT_EQ(At(machine.tray.calls[2].data, 4), form.hWnd());
}

TEST_F(TrayTest, AShellThatRefusesTheIconChangesNothing) {
    // All ten slots used, so that the start-up leaves the window on the screen.
    for (int n = 0; n < 10; ++n)
        machine.registry.Set(kProgramKey, FavoriteValueName(n, L"name"), platform::kRegSz, L"used");
    machine.faults.FailAlways(headless::Call::Shell_NotifyIconA, headless::AccessDenied());
    Start();
    EXPECT_TRUE(form.IsVisible());
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(TrayTest, ALeftReleaseLaunchesAndARightReleaseOpensTheMenu) {
    Start();
    form.minimizeButton.Click();  // hidden in the tray: the icon still works
    ASSERT_FALSE(form.IsVisible());
    Pointer(514);
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, L"C:\\WINDOWS");

    Pointer(517);
    ASSERT_EQ(machine.ui.popups.size(), 1u);
    EXPECT_EQ(machine.ui.popups[0].menu, &form.trayMenu.root);
    EXPECT_EQ(machine.ui.popups[0].defaultItem, &form.trayMenu.launchItem);
    EXPECT_EQ(machine.tray.foreground, std::vector<platform::Handle>{form.hWnd()});
    EXPECT_FALSE(form.IsVisible());  // closing the menu changes nothing

    // Presses, double clicks, moves over the icon or over the client area: nothing.
    for (int number : {512, 513, 515, 516, 300, 0}) Pointer(number);
    EXPECT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.ui.popups.size(), 1u);
}

TEST_F(TrayTest, TheMenuStartsFromItsDeclaredStates) {
    Start();
    const TrayMenu& m = form.trayMenu;
    EXPECT_FALSE(m.root.Visible());
    std::vector<std::wstring> captions;
    for (const ui::MenuItem* item : m.root.Items()) {
        captions.push_back(item->Caption());
        EXPECT_TRUE(item->Visible());
        EXPECT_TRUE(item->Enabled());
    }
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"&LAUNCH!!!", L"&Options", L"&About", L"E&xit", L"-", L"Favorites"}));
    EXPECT_TRUE(m.separator.IsSeparator());
    ASSERT_EQ(m.favoritesMenu.Items().size(), 10u);
    for (std::size_t n = 0; n < 10; ++n) {
        EXPECT_EQ(m.favoritesMenu.Items()[n], m.favoriteItems[n].get());
        EXPECT_EQ(m.favoriteItems[n]->Caption(), L"");
        EXPECT_EQ(m.favoriteItems[n]->Visible(), n == 0);
        EXPECT_FALSE(m.favoriteItems[n]->Enabled());
    }
    // A load starts from them again.
    form.trayMenu.favoriteItems[3]->SetVisible(true);
    form.trayMenu.favoriteItems[3]->SetCaption(L"Work");
    form.Unload();
    form.Show();
    EXPECT_FALSE(m.favoriteItems[3]->Visible());
    EXPECT_EQ(m.favoriteItems[3]->Caption(), L"");
}

TEST_F(TrayTest, MinimizedMeansHiddenAndOptionsBringsItBackUnchanged) {
    Start();
    form.singlePaneOption.UserClick();
    form.windowStateBox.UserEdit(L"Minimized");
    form.minimizeButton.Click();
    EXPECT_FALSE(form.IsVisible());
    EXPECT_EQ(form.GetWindowState(), ui::WindowState::Minimized);
    machine.ui.choices = {&form.trayMenu.optionsItem};
    Pointer(517);
    EXPECT_TRUE(form.IsVisible());
    EXPECT_EQ(form.GetWindowState(), ui::WindowState::Normal);
    EXPECT_EQ(machine.tray.foreground.back(), form.hWnd());
    EXPECT_TRUE(form.singlePaneOption.Value());
    EXPECT_EQ(form.windowStateBox.Text(), L"Minimized");
    // The user minimizing it from the title bar hides it too.
    form.SystemStateChanged(ui::WindowState::Minimized);
    EXPECT_FALSE(form.IsVisible());
}

TEST_F(TrayTest, TheMenusLaunchIsLaunchNow) {
    Start();
    form.onlyThisFolderBox.UserClick();
    machine.ui.choices = {&form.trayMenu.launchItem};
    Pointer(517);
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
    ASSERT_TRUE(form.folderList.SetPath(L"C:\\WINDOWS\\Work"));
    machine.disk.RemoveFolder(L"C:\\WINDOWS\\Work");
    std::size_t askedWhileOpen = 0;
    bool launchNowTookTheClick = true;
    machine.ui.whileMessageOpen = [&] {
        const std::size_t asked = machine.disk.asked.size();
        Pointer(514);
        machine.ui.choices = {&form.trayMenu.launchItem};
        Pointer(517);
        machine.ui.choices = {form.trayMenu.favoriteItems[0].get()};
        Pointer(517);
        launchNowTookTheClick = machine.ui.UserClick(form.launchButton);
        askedWhileOpen = machine.disk.asked.size() - asked;
    };
    Pointer(514);
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"C:\\WINDOWS\\Work"), std::wstring::npos);
    EXPECT_EQ(machine.ui.popups.size(), 2u);  // the menu opened, its choices started nothing
    EXPECT_EQ(askedWhileOpen, 0u);
    EXPECT_FALSE(launchNowTookTheClick);  // the message is modal to the window
    EXPECT_TRUE(machine.shell.requests.empty());
    EXPECT_TRUE(machine.processes.started.empty());

    Pointer(514);
    ASSERT_EQ(machine.ui.messages.size(), 2u);
    EXPECT_EQ(machine.ui.messages[1].text, machine.ui.messages[0].text);
    EXPECT_TRUE(machine.shell.requests.empty());
    // The favourite's folder is there: it starts, now that nothing is open.
    form.trayMenu.favoriteItems[0]->Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, L"C:\\WINDOWS");
}

TEST_F(TrayTest, TheWaysOfEnding) {
    Start();
    // The tray menu's Exit: the icon goes, then the program ends.
    machine.ui.choices = {&form.trayMenu.exitItem};
    EXPECT_TRUE(headless::EndsProgram([&] { Pointer(517); }));
    EXPECT_EQ(machine.tray.calls.back().message, kNimDelete);
    EXPECT_FALSE(form.IsLoaded());
}

TEST_F(TrayTest, ExitAndTheCloseBoxBothRemoveTheIcon) {
    Start();
    // "Exit" ends at once, but takes its icon along: left behind, it would
    // stay in the notification area until the pointer passed over it.
    EXPECT_TRUE(headless::EndsProgram([&] { form.exitButton.Click(); }));
    ASSERT_EQ(machine.tray.calls.size(), 2u);
    EXPECT_EQ(machine.tray.calls[1].message, kNimDelete);
    EXPECT_EQ(machine.tray.calls[1].data, machine.tray.calls[0].data);

    HeadlessPlatform other;
    Program program2{other.os};
    OptionsWindow second{program2};
    second.Show();
    second.SystemClose();
    EXPECT_EQ(other.tray.calls.back().message, kNimDelete);
    EXPECT_TRUE(other.ui.programEnded);
}

TEST_F(TrayTest, ARefusedIconIsAskedForAgainAndTheWindowHidesOnlyOnceItIsThere) {
    machine.faults.FailAlways(headless::Call::Shell_NotifyIconA, headless::AccessDenied());
    Start();
    ASSERT_TRUE(TimerRuns());
    // Minimized without an icon, the window stays on the taskbar.
    form.minimizeButton.Click();
    EXPECT_EQ(form.GetWindowState(), ui::WindowState::Minimized);
    EXPECT_TRUE(form.IsVisible());
    Tick();
    EXPECT_TRUE(form.IsVisible());
    // The notification area answers at last: the icon, and then the tray.
    machine.faults.Clear();
    Tick();
    ASSERT_EQ(machine.tray.calls.size(), 1u);
    EXPECT_EQ(machine.tray.calls[0].message, kNimAdd);
    EXPECT_EQ(At(machine.tray.calls[0].data, 4), form.hWnd());
    EXPECT_FALSE(form.IsVisible());
    EXPECT_FALSE(TimerRuns());
    Tick();
    EXPECT_EQ(machine.tray.calls.size(), 1u);
}

TEST_F(TrayTest, TheAskingEndsAfterAWhileWithTheWindowStillReachable) {
    machine.faults.FailAlways(headless::Call::Shell_NotifyIconA, headless::AccessDenied());
    Start();
    form.minimizeButton.Click();
    int ticks = 0;
    while (TimerRuns() && ticks < 1000) {
        Tick();
        ++ticks;
    }
    EXPECT_FALSE(TimerRuns());
    EXPECT_GT(ticks, 10);
    EXPECT_LT(ticks, 1000);
    EXPECT_TRUE(form.IsVisible());
    // A new taskbar asks again.
    machine.faults.Clear();
    form.SystemTaskbarCreated();
    EXPECT_EQ(machine.tray.calls.size(), 1u);
    EXPECT_FALSE(form.IsVisible());
}

TEST_F(TrayTest, AnIconTheShellAddedWithoutSayingSoCounts) {
    // A NIM_ADD that timed out may have added the icon all the same: the
    // shell then takes a change to it, and the window may go to the tray.
    machine.faults.FailOnce(headless::Call::Shell_NotifyIconA, headless::AccessDenied());
    Start();
    ASSERT_EQ(machine.tray.calls.size(), 1u);
    EXPECT_EQ(machine.tray.calls[0].message, kNimModify);
    EXPECT_FALSE(TimerRuns());
    form.minimizeButton.Click();
    EXPECT_FALSE(form.IsVisible());
}

TEST_F(TrayTest, ATaskbarThatWillNotTakeTheIconBringsTheHiddenWindowBack) {
    Start();
    form.minimizeButton.Click();
    ASSERT_FALSE(form.IsVisible());
    machine.faults.FailAlways(headless::Call::Shell_NotifyIconA, headless::AccessDenied());
    form.SystemTaskbarCreated();
    EXPECT_TRUE(form.IsVisible());
    EXPECT_EQ(form.GetWindowState(), ui::WindowState::Minimized);
    EXPECT_TRUE(TimerRuns());
}

// At every DPI from 96 to 288 the client area's width in pixels, the tray's
// notifications decoded, and the pointer's real moves over the window, which
// never act, though from 168 DPI on the window is wider than 517 pixels.
TEST_F(TrayTest, AtEveryDpiOnlyTheIconsNotificationsAct) {
    const struct {
        int dpi, twipsPerPixel, width;
    } dpis[] = {{96, 15, 324}, {120, 12, 405}, {144, 10, 486}, {168, 8, 608},
                {192, 7, 694}, {240, 6, 810}, {288, 5, 972}};
    for (const auto& d : dpis) {
        SCOPED_TRACE(d.dpi);
        HeadlessPlatform screen;
        screen.ui.twipsPerPixel = 1440 / d.dpi;
        ASSERT_EQ(screen.ui.twipsPerPixel, d.twipsPerPixel);
        Program atDpi{screen.os};
        OptionsWindow window{atDpi};
        window.Show();
        EXPECT_EQ(screen.ui.Pixels(window.ClientWidth(), true), d.width);
        for (int number = 510; number <= 520; ++number)
            EXPECT_EQ(DecodeTrayPointer(static_cast<float>(number * d.twipsPerPixel), 1, d.twipsPerPixel), number);
        const int height = screen.ui.Pixels(window.ClientHeight(), false);
        for (int x = 0; x < d.width; ++x)
            for (int y : {0, height / 2, height - 1}) window.SystemMouseMove(0, 0, x, y);
        EXPECT_TRUE(screen.shell.requests.empty());
        EXPECT_TRUE(screen.processes.started.empty());
        EXPECT_TRUE(screen.ui.popups.empty());
        window.SystemTrayNotify(514);
        EXPECT_EQ(screen.shell.requests.size(), 1u);
        window.SystemTrayNotify(517);
        EXPECT_EQ(screen.ui.popups.size(), 1u);
    }
}

TEST_F(TrayTest, ARefusedForegroundOpensTheMenuAllTheSame) {
    Start();
    machine.faults.FailAlways(headless::Call::SetForegroundWindow, headless::AccessDenied());
    Pointer(517);
    EXPECT_EQ(machine.ui.popups.size(), 1u);
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(TrayTest, ANewTaskbarGetsTheIconAgain) {
    Start();
    form.SystemTaskbarCreated();
    ASSERT_EQ(machine.tray.calls.size(), 2u);
    EXPECT_EQ(machine.tray.calls[1].message, kNimAdd);
    EXPECT_EQ(machine.tray.calls[1].data, machine.tray.calls[0].data);
}

}  // namespace
}  // namespace pk
