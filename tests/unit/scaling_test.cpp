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
        {96, {324, 318}, {250, 305}, {205, 227}},  {120, {405, 398}, {313, 381}, {256, 284}},
        {144, {486, 477}, {375, 458}, {308, 341}}, {168, {567, 557}, {438, 534}, {359, 397}},
        {192, {648, 636}, {500, 610}, {410, 454}}, {240, {810, 795}, {625, 763}, {513, 568}},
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
            EXPECT_EQ(ui::PixelsAt(window->ClientWidth(), window->Dpi()), size[0]);
            EXPECT_EQ(ui::PixelsAt(window->ClientHeight(), window->Dpi()), size[1]);
        }
    }
}

}  // namespace
}  // namespace pk
