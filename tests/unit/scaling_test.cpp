// Twips to pixels at the display scalings users choose: exact, so that every
// window is its twip size at every DPI.

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/headless/headless.h"

namespace pk {
namespace {

TEST(Scaling, TwipsArePixelsByExactArithmeticRoundedAsMulDivRounds) {
    const struct {
        int twips, dpi, pixels;
    } cases[] = {
        {4860, 168, 567}, {4860, 192, 648},  // not 608 and 694, as 8 and 7 twips to the pixel gave
        {4770, 168, 557},                    // 556.5: a half rounds away from zero
        {255, 168, 30},   {255, 96, 17},     // 29.75 and 17.0
        {15, 120, 1},     {6, 120, 1},       // 1.25 and 0.5
        {5, 120, 0},      {0, 240, 0},
        {-6, 120, -1},    {-5, 120, 0},      // negative places round as MulDiv does, symmetrically
        {1440, 240, 240}, {32767, 480, 10922},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.twips << " twips at " << c.dpi);
        EXPECT_EQ(ui::PixelsAt(c.twips, c.dpi), c.pixels);
    }
    // Place and size each on its own.
    EXPECT_EQ(ui::PixelsAt(ui::Bounds{2520, 2520, 1935, 375}, 168), (ui::PixelBounds{294, 294, 226, 44}));
}

TEST(Scaling, OnlyPerMonitorV1AloneAsksForTheFrameToBeScaled) {
    EXPECT_FALSE(ui::AsksNonClientScaling(ui::DpiOffer::PerMonitorV2));
    EXPECT_TRUE(ui::AsksNonClientScaling(ui::DpiOffer::PerMonitorV1Only));
    EXPECT_FALSE(ui::AsksNonClientScaling(ui::DpiOffer::NotPerMonitor));
}

TEST(Scaling, EveryWindowIsItsTwipSizeAtEveryDpi) {
    const struct {
        int dpi;
        int options[2], editFavorites[2], about[2];
    } dpis[] = {
        {96, {324, 318}, {250, 273}, {205, 227}},  {120, {405, 398}, {313, 341}, {256, 284}},
        {144, {486, 477}, {375, 410}, {308, 341}}, {168, {567, 557}, {438, 478}, {359, 397}},
        {192, {648, 636}, {500, 546}, {410, 454}}, {240, {810, 795}, {625, 683}, {513, 568}},
    };
    for (const auto& d : dpis) {
        SCOPED_TRACE(d.dpi);
        headless::HeadlessPlatform screen;
        screen.ui.dpi = d.dpi;
        Program program{screen.os};
        App options{program};
        options.options.Show();
        options.editFavorites.Show();
        options.about.Show();
        const std::pair<ui::Window*, const int*> windows[] = {
            {&options.options, d.options}, {&options.editFavorites, d.editFavorites}, {&options.about, d.about}};
        for (const auto& [window, size] : windows) {
            SCOPED_TRACE(window->Caption());
            EXPECT_EQ(window->Dpi(), d.dpi);
            EXPECT_EQ(window->ClientPixelsAt(window->Dpi()), (ui::TextSize{size[0], size[1]}));
            for (const ui::Control* control : window->Controls())
                EXPECT_EQ(window->PlaceAt(*control, d.dpi), ui::PixelsAt(control->GetBounds(), d.dpi))
                    << testing::PrintToString(control->Name());
        }
    }
}

// ---- captions in the face the system really draws ---------------------------

// Every window of the program, loaded, the waiting window naming a folder.
std::vector<ui::Window*> EveryWindow(App& app) {
    app.options.Show();
    app.editFavorites.Show();
    app.about.Show();
    app.keyboardShortcut.Show();
    app.launchWait.ShowFor(L"C:\\Users\\Public\\Documents");
    return {&app.options, &app.editFavorites, &app.about, &app.keyboardShortcut, &app.launchWait};
}

// Checks, with the system's own sizes, that each caption is whole in its
// control as laid out: a label's lines within it, a button's caption
// inside its edges (4 px at 96 DPI a side), a check box's or option
// button's after its 13 px glyph and half a "0"; and that every control
// stays inside the client area.
void ExpectCaptionsWhole(headless::HeadlessUi& ui, const ui::Window& window, int dpi) {
    const auto scaled = [dpi](int px) { return (px * dpi + 48) / 96; };
    const ui::TextSize client = window.ClientPixelsAt(dpi);
    for (const ui::Control* control : window.Controls()) {
        SCOPED_TRACE(testing::PrintToString(control->Caption()));
        const ui::PixelBounds place = window.PlaceAt(*control, dpi);
        EXPECT_LE(place.left + place.width, client.width);
        if (control->Caption().empty()) continue;
        const ui::FontStyle& font = control->ShownFont();
        const ui::TextSize line = ui.MeasureText(font, dpi, control->Caption(), 0);
        switch (control->GetKind()) {
            case ui::Kind::Label: {
                const ui::TextSize wrapped = ui.MeasureText(font, dpi, control->Caption(), place.width);
                EXPECT_LE(wrapped.width, place.width);
                EXPECT_LE(wrapped.height, place.height);
                break;
            }
            case ui::Kind::CommandButton: EXPECT_LE(line.width, place.width - scaled(8)); break;
            default:
                EXPECT_LE(line.width, place.width - scaled(13) - ui.MeasureText(font, dpi, L"0", 0).width / 2);
        }
    }
}

TEST(Scaling, InAWiderFaceThanAskedForEveryWindowWidensUntilEveryCaptionIsWhole) {
    for (const int dpi : {96, 144, 240}) {
        for (const double wider : {1.0, 1.17, 1.4}) {
            SCOPED_TRACE(testing::Message() << dpi << " DPI, " << wider << " times as wide");
            headless::HeadlessPlatform screen;
            screen.ui.dpi = dpi;
            screen.ui.substitutedWidth[L"Microsoft Sans Serif"] = wider;
            screen.ui.substitutedWidth[L""] = wider;  // the system's own
            Program program{screen.os};
            App app{program};
            for (ui::Window* window : EveryWindow(app)) {
                SCOPED_TRACE(window->Caption());
                ExpectCaptionsWhole(screen.ui, *window, dpi);
                const ui::TextSize client = window->ClientPixelsAt(dpi);
                // The heights stay; only a face wider than the layout's
                // widens it, and then no more than it needs: one step less
                // leaves a caption cut.
                EXPECT_EQ(client.height, ui::PixelsAt(window->ClientHeight(), dpi));
                if (wider == 1.0) {
                    EXPECT_EQ(window->Widening(dpi), 1000);
                    EXPECT_EQ(client.width, ui::PixelsAt(window->ClientWidth(), dpi));
                }
            }
            // The faults seen: the options window's check box and the
            // Keyboard Shortcut window's label need more than their twips
            // in a face some 17 % wider.
            if (wider > 1.1) {
                EXPECT_GT(app.options.Widening(dpi), 1000);
                EXPECT_GT(app.options.ClientPixelsAt(dpi).width, ui::PixelsAt(4860, dpi));
            }
        }
    }
}

TEST(Scaling, TheLeastWideningIsTaken) {
    headless::HeadlessPlatform screen;
    screen.ui.substitutedWidth[L"Microsoft Sans Serif"] = 1.17;
    Program program{screen.os};
    App app{program};
    app.options.Show();
    const int widening = app.options.Widening(96);
    ASSERT_GT(widening, 1000);
    // One step less cuts a caption short.
    bool cut = false;
    for (const ui::Control* control : app.options.Controls()) {
        const ui::Bounds& b = control->GetBounds();
        const auto less = [&](int twips) { return ui::PixelsAt((twips * (widening - 10) + 500) / 1000, 96); };
        const ui::PixelBounds place{less(b.left), ui::PixelsAt(b.top, 96), less(b.width), ui::PixelsAt(b.height, 96)};
        cut = cut || !app.options.CaptionFits(*control, place, 96);
    }
    EXPECT_TRUE(cut);
}

TEST(Scaling, ACaptionSetWhileTheWindowIsLoadedWidensItWhereItMust) {
    headless::HeadlessPlatform screen;
    Program program{screen.os};
    App app{program};
    // A folder that fits keeps the layout; a longer one widens the window
    // as it is named, and its caption is whole.
    app.launchWait.ShowFor(L"C:\\Windows");
    EXPECT_EQ(app.launchWait.Widening(96), 1000);
    EXPECT_TRUE(screen.ui.relayouts.empty());
    app.launchWait.Close();
    const std::wstring deep = L"C:\\Users\\Public\\Documents\\AVeryLongFolderNameThatGoesOnAndOn\\AndFurtherStill";
    app.launchWait.ShowFor(deep);
    EXPECT_GT(app.launchWait.Widening(96), 1000);
    EXPECT_EQ(screen.ui.relayouts, std::vector<platform::Handle>{app.launchWait.hWnd()});
    ExpectCaptionsWhole(screen.ui, app.launchWait, 96);
    // Loaded again, it starts from its own layout.
    app.launchWait.Close();
    app.launchWait.Load();
    EXPECT_EQ(app.launchWait.Widening(96), 1000);
}

}  // namespace
}  // namespace pk
