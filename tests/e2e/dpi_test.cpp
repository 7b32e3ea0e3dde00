// The program at a high DPI, where the options window is wider than 517
// pixels: the pointer's real moves and clicks over it never act as a click on
// the tray icon, and real clicks on the icon still do.

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"

namespace {

using namespace e2e;

class AtHighDpi : public ShownProgramTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        StartShown(static_cast<DWORD>(GetParam()));
        ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    }
};

TEST_P(AtHighDpi, ThePointerOverTheWindowIsNeverATrayClickAndTheIconStillWorks) {
    // 4860 twips at 8 or 7 twips to the pixel.
    const int width = GetParam() == 168 ? 608 : 694;
    const SIZE client = ClientSize(window_);
    ASSERT_EQ(client.cx, width);

    // Across the whole window, along its bare top strip and its bottom edge,
    // slowly over the columns that are the tray's numbers, with a click there.
    const auto ids = ProcessIds();
    for (const int y : {2, static_cast<int>(client.cy) - 2}) {
        // In pieces: a command line has a length limit.
        for (int from = 0; from < width; from += 100) {
            std::wstring moves = L"search --name '^Pathkite Options$'";
            for (int x = from; x < width && x < from + 100; ++x) {
                moves += L" mousemove --window %1 " + std::to_wstring(x) + L" " + std::to_wstring(y);
                if (x >= 505 && x <= 525) moves += L" sleep 0.02";
                if (y == 2 && (x == 514 || x == 517)) moves += L" click 1";
            }
            ASSERT_TRUE(Xdotool(moves));
        }
    }
    PostMessageW(window_, WM_NULL, 0, 0);
    WaitForInputIdle(program_.handle, 5000);
    EXPECT_FALSE(WaitUntil([&] { return !NewProcesses(ids, L"explorer.exe").empty(); }, 3000));
    EXPECT_TRUE(OpenMenus(program_.pid).empty());
    EXPECT_TRUE(IsVisible(window_));

    // A real left click on the icon launches; a real right click opens the menu.
    ASSERT_TRUE(ClickTrayIcon(false));
    const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].commandLine.find(L"\"C:\\windows\""), std::wstring::npos);
    ASSERT_TRUE(ClickTrayIcon(true));
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus(program_.pid).size() == 1; }));
    Xdotool(L"key Escape");
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus(program_.pid).empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Dpi, AtHighDpi, testing::Values(168, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
