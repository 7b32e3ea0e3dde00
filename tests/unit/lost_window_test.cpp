// The options window lost to the system (destroyed without the program's
// unloading it, or gone with its desktop): the program ends, its icon and
// hotkey given up, rather than run on with nothing to reach it by.

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/headless/headless.h"

namespace pk {
namespace {

using platform::kNimDelete;

class LostWindow : public testing::Test {
protected:
    LostWindow() {
        app.options.Show();
        EXPECT_FALSE(machine.hotkeys.registered.empty());
    }
    void ExpectEndedCleanly() {
        EXPECT_TRUE(machine.lifetime.ended);
        EXPECT_FALSE(app.options.IsLoaded());
        ASSERT_FALSE(machine.tray.calls.empty());
        EXPECT_EQ(machine.tray.calls.back().message, kNimDelete);
        EXPECT_EQ(machine.tray.calls.back().data.hWnd, machine.tray.calls.front().data.hWnd);
        EXPECT_TRUE(machine.hotkeys.registered.empty());
    }
    headless::HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(LostWindow, TheOptionsWindowDestroyedByTheSystemEndsTheProgram) {
    const struct {
        const char* what;
        bool inTray;
        bool aboutOpen;
        bool desktopGone;  // else the options window's own destroy
    } cases[] = {
        {"shown", false, false, false},
        {"shown, the About window open", false, true, false},
        {"hidden in the tray", true, false, false},
        {"with its desktop, the About window open", false, true, true},
        {"with its desktop, hidden in the tray", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        machine.tray.calls.clear();
        machine.lifetime.ended = false;
        app.options.Show();
        if (c.inTray) {
            app.options.minimizeButton.Click();
            ASSERT_FALSE(app.options.IsVisible());
        }
        if (c.aboutOpen) app.about.Show();
        EXPECT_TRUE(headless::EndsProgram([&] {
            if (c.desktopGone)
                machine.ui.SystemDesktopGone();
            else
                app.options.SystemDestroyed();
        }));
        ExpectEndedCleanly();
        app.about.Unload();
    }
}

// Another window lost alone is only unloaded; the program's own unload of
// the options window is no loss.
TEST_F(LostWindow, OnlyTheOptionsWindowsLossEndsTheProgram) {
    app.about.Show();
    EXPECT_FALSE(headless::EndsProgram([&] { app.about.SystemDestroyed(); }));
    EXPECT_FALSE(app.about.IsLoaded());
    EXPECT_TRUE(app.options.IsLoaded());
    EXPECT_NE(machine.tray.calls.back().message, kNimDelete);

    EXPECT_FALSE(headless::EndsProgram([&] { app.options.Unload(); }));
    EXPECT_FALSE(machine.lifetime.ended);
    EXPECT_TRUE(machine.ui.programEnded);
    // Lost once unloaded, it is nothing more.
    EXPECT_FALSE(headless::EndsProgram([&] { app.options.SystemDestroyed(); }));
}

}  // namespace
}  // namespace pk
