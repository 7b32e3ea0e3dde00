// What one start asks of the system: each registry key it reads is opened
// once, however many of its values are read, and closed again.

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

const wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

TEST(StartCalls, EachKeyIsOpenedOnceForAllItsValuesAndClosed) {
    HeadlessPlatform machine;
    // Favourites of the user's and of the machine's, a cleared slot of the
    // user's hiding one of the machine's, a hotkey and a theme.
    machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(0, L"name"), platform::kRegSz,
                         L"Mine");
    machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(4, L"name"), platform::kRegSz, L"");
    machine.registry.Set(kProgramKey, FavoriteValueName(4, L"name"), platform::kRegSz, L"Hidden");
    machine.registry.Set(kProgramKey, FavoriteValueName(7, L"name"), platform::kRegSz, L"Everyone's");
    machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, L"Hotkey", platform::kRegSz, L"Ctrl+F9");
    machine.registry.SetBytes(platform::kHKeyCurrentUser, kPersonalizeKey, L"AppsUseLightTheme", platform::kRegDword,
                              std::string(4, '\0'));
    Program program{machine.os};
    App app{program};
    app.Start();

    // What was read is all there.
    const auto shown = [&](int slot) {
        const ui::MenuItem& item = *app.trayMenu.favoriteItems[slot];
        return item.Visible() ? item.Caption() : L"";
    };
    EXPECT_EQ(shown(0), L"Mine");
    EXPECT_EQ(shown(4), L"");
    EXPECT_EQ(shown(7), L"Everyone's");
    ASSERT_EQ(machine.hotkeys.registered.size(), 1u);
    EXPECT_EQ(machine.hotkeys.registered[0].keys.key, 0x78u);  // F9

    EXPECT_EQ(machine.registry.Opens(platform::kHKeyCurrentUser, kUserKey), 1);
    EXPECT_EQ(machine.registry.Opens(platform::kHKeyCurrentUser, kPersonalizeKey), 1);
    // Once for the program's path (the defaults beside it), once for the
    // favourites.
    EXPECT_LE(machine.registry.Opens(platform::kHKeyLocalMachine, kProgramKey), 2);
    EXPECT_EQ(machine.registry.OpenHandles(), 0);

    // Edit Favorites' ten rows: one more open of each.
    app.editFavorites.Show();
    EXPECT_EQ(machine.registry.Opens(platform::kHKeyCurrentUser, kUserKey), 2);
    EXPECT_EQ(machine.registry.OpenHandles(), 0);
}

}  // namespace
}  // namespace pk
