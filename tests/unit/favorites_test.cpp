#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "storage/defaults_file.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

TEST(FavoriteValueName, IsASpaceTheDigitAndTheSuffix) {
    EXPECT_EQ(FavoriteValueName(0, L"name"), L" 0name");
    EXPECT_EQ(FavoriteValueName(9, L"state"), L" 9state");
    EXPECT_EQ(FavoriteValueName(4, L"dat"), L" 4dat");
}

class FavoritesTest : public testing::Test {
public:  // the fault sweeps below drive it from outside
    FavoritesTest() {
        machine.registry.Set(kProgramKey, L"", platform::kRegSz, L"C:\\Program Files\\Pathkite\\pathkite.exe");
        machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
        machine.disk.AddDrive(L"d:", L"DATA");
        machine.disk.AddFolder(L"D:\\Work");
    }
    void WithDefaults() {
        machine.disk.Put(L"C:\\Program Files\\Pathkite\\pathkite.dat", "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
    }
    // A name of the user's own, or one put in the program's key for every user.
    void Name(int slot, const std::wstring& name) {
        machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, L"name"), platform::kRegSz,
                             name);
    }
    void MachineName(int slot, const std::wstring& name) {
        machine.registry.Set(kProgramKey, FavoriteValueName(slot, L"name"), platform::kRegSz, name);
    }
    std::wstring Value(int slot, const wchar_t* suffix) {
        // The text a value holds, as the user sees it: their own value, or
        // else the machine's; its units before the NUL that ends them.
        auto v = machine.registry.GetText(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, suffix));
        if (!v) v = machine.registry.GetText(kProgramKey, FavoriteValueName(slot, suffix));
        return v ? v->substr(0, v->find(L'\0')) : L"<missing>";
    }
    std::vector<std::wstring> Slot(int slot) {
        return {Value(slot, L"name"), Value(slot, L"path"), Value(slot, L"dat"), Value(slot, L"new"),
                Value(slot, L"state")};
    }
    void Start() { app.options.Show(); }
    void SaveAs(std::optional<std::wstring> answer) {
        machine.ui.answers = {answer};
        app.options.saveFavoriteButton.Click();
    }
    const ui::MenuItem& Item(int n) { return *app.trayMenu.favoriteItems[n]; }

    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(FavoritesTest, SavesThePlanValueByValue) {
    Start();
    app.options.folderList.SetPath(L"D:\\Work");
    app.options.singlePaneOption.UserClick();
    app.options.windowStateBox.UserSelect(2);  // Normal
    SaveAs(L"Work");
    ASSERT_EQ(machine.ui.prompts.size(), 1u);
    EXPECT_EQ(machine.ui.prompts[0].prompt, L"Enter a name for these settings.");
    EXPECT_EQ(machine.ui.prompts[0].title, L"Save to Favorites");
    EXPECT_EQ(machine.ui.prompts[0].initial, L"");
    EXPECT_EQ(Slot(0), (std::vector<std::wstring>{L"Work", L"D:\\Work", L"1", L"True", L"Open"}));
    EXPECT_EQ(Item(0).Caption(), L"Work");
    EXPECT_TRUE(Item(0).Visible());
    EXPECT_TRUE(Item(0).Enabled());

    app.options.doublePaneOption.UserClick();
    app.options.onlyThisFolderBox.UserClick();
    app.options.windowStateBox.UserSelect(1);  // Minimized
    SaveAs(L"Root");
    EXPECT_EQ(Slot(1), (std::vector<std::wstring>{L"Root", L"C:\\WINDOWS\\explorer.exe /e,/root,D:\\Work", L"2", L"False",
                                                  L"Explore"}));
    // Both boxes ticked: the line ends in /select,c:\.
    app.options.collapseDrivesBox.UserClick();
    app.options.windowStateBox.UserSelect(0);  // Maximized
    SaveAs(L"Root");  // a name already used is saved again
    EXPECT_EQ(Slot(2), (std::vector<std::wstring>{L"Root", L"C:\\WINDOWS\\explorer.exe /e,/select,c:\\", L"3", L"False",
                                                  L"Explore"}));
    EXPECT_EQ(Item(2).Caption(), L"Root");
}

TEST_F(FavoritesTest, FillsTheFirstFreeSlotAndWithNoneFreeSavesNothing) {
    for (int n : {0, 1, 3}) Name(n, L"used");
    Start();
    SaveAs(L"Gap");
    EXPECT_EQ(Value(2, L"name"), L"Gap");
    EXPECT_TRUE(Item(2).Visible());
    EXPECT_EQ(Value(3, L"name"), L"used");

    // Only the last slot free: it takes the favourite.
    for (int n = 0; n < 9; ++n) Name(n, L"used");
    SaveAs(L"Tenth");
    EXPECT_EQ(Value(9, L"name"), L"Tenth");
    EXPECT_EQ(Item(9).Caption(), L"Tenth");
    EXPECT_TRUE(Item(9).Visible());

    // All ten used: the user is told so before being asked, and nothing is written.
    for (int n = 0; n < 10; ++n) Name(n, L"used");
    machine.ui.messages.clear();
    const std::size_t asked = machine.ui.prompts.size();
    const auto last = Slot(9);
    SaveAs(L"Eleventh");
    EXPECT_EQ(machine.ui.prompts.size(), asked);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(Value(n, L"name"), L"used");
    EXPECT_EQ(Slot(9), last);
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"All ten favorites are in use"), std::wstring::npos);
}

TEST_F(FavoritesTest, CancelOrAnEmptyNameSavesNothing) {
    for (int n : {0, 1, 2, 3}) Name(n, L"used");
    Start();
    for (const std::optional<std::wstring>& answer : {std::optional<std::wstring>(), std::optional<std::wstring>(L"")}) {
        SaveAs(answer);
        EXPECT_EQ(Slot(4), std::vector<std::wstring>(5, L"<missing>"));
        EXPECT_FALSE(Item(4).Visible());
    }
    EXPECT_EQ(machine.ui.prompts.size(), 2u);
    EXPECT_TRUE(machine.ui.messages.empty());
    SaveAs(L"Next");
    EXPECT_EQ(Value(4, L"name"), L"Next");
}

TEST_F(FavoritesTest, ANameShowsAsTypedAndADashIsAnItem) {
    Name(0, L"R&D");
    const std::pair<const wchar_t*, const wchar_t*> dash[] = {
        {L"name", L"-"}, {L"path", L"D:\\Work"}, {L"dat", L"1"}, {L"new", L"True"}, {L"state", L"Open"}};
    for (const auto& [suffix, text] : dash)
        machine.registry.Set(kProgramKey, FavoriteValueName(1, suffix), platform::kRegSz, text);
    Start();
    // "&" is doubled for the menu, so that it shows and marks no access key.
    EXPECT_EQ(Item(0).Caption(), L"R&&D");
    EXPECT_EQ(Item(1).Caption(), L"-");
    EXPECT_FALSE(Item(1).IsSeparator());
    SaveAs(L"Tom & Jerry");
    EXPECT_EQ(Value(2, L"name"), L"Tom & Jerry");
    EXPECT_EQ(Item(2).Caption(), L"Tom && Jerry");
    // The menu as the system builds it: the tray menu's own line is the only
    // separator; the "-" favourite is a command that can be chosen.
    std::vector<std::pair<ui::MenuEntry::Kind, std::wstring>> built;
    for (const ui::MenuEntry& entry : ui::MenuEntries(app.trayMenu.root, &app.MenuItemOf(RequestKind::Launch)))
        built.push_back({entry.kind, entry.item ? entry.item->Caption() : L""});
    using K = ui::MenuEntry::Kind;
    EXPECT_EQ(built, (std::vector<std::pair<K, std::wstring>>{
                         {K::Command, L"&LAUNCH!!!"}, {K::Command, L"&Options"},
                         {K::Command, L"Save &Explorer's Folder as Favorite..."}, {K::Command, L"&About"},
                         {K::Command, L"&Keyboard shortcut..."}, {K::Command, L"Start with &Windows"}, {K::Command, L"E&xit"},
                         {K::Separator, L"-"}, {K::SubmenuBegin, L"Favorites"},
                         {K::Command, L"R&&D"}, {K::Command, L"-"}, {K::Command, L"Tom && Jerry"},
                         {K::SubmenuEnd, L""}}));
    machine.ui.choices = {app.trayMenu.favoriteItems[1].get()};
    app.options.PopupMenu(app.trayMenu.root, &app.MenuItemOf(RequestKind::Launch));
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, L"D:\\Work");
    // Edit Favorites lists the names as they are: a list box shows "&" as it is.
    app.options.editFavoritesButton.Click();
    EXPECT_EQ(app.editFavorites.favoriteList.Rows()[0].text, L"R&D");
    EXPECT_EQ(app.editFavorites.favoriteList.Rows()[1].text, L"-");
    EXPECT_EQ(app.editFavorites.favoriteList.Rows()[2].text, L"Tom & Jerry");
}

TEST(MenuEntries, NumberTheShownCommandsAndMarkTheDefault) {
    ui::MenuItem top{L"top", L"top"}, a{L"a", L"&A"}, hidden{L"h", L"H", false}, line{L"l", L"-", true, true,
                                                                                     ui::MenuItem::Kind::Separator};
    ui::MenuItem sub{L"s", L"Sub"}, b{L"b", L"B", true, false}, c{L"c", L"C"};
    for (ui::MenuItem* item : {&a, &hidden, &line, &sub}) top.Add(*item);
    for (ui::MenuItem* item : {&b, &c}) sub.Add(*item);
    const auto entries = ui::MenuEntries(top, &c);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].item, &a);
    EXPECT_EQ(entries[0].command, 1u);
    EXPECT_EQ(entries[1].kind, ui::MenuEntry::Kind::Separator);
    EXPECT_EQ(entries[2].kind, ui::MenuEntry::Kind::SubmenuBegin);
    EXPECT_EQ(entries[3].item, &b);  // greyed, still there
    EXPECT_EQ(entries[3].command, 2u);
    EXPECT_FALSE(entries[3].isDefault);
    EXPECT_EQ(entries[4].item, &c);
    EXPECT_EQ(entries[4].command, 3u);
    EXPECT_TRUE(entries[4].isDefault);
    EXPECT_EQ(entries[5].kind, ui::MenuEntry::Kind::SubmenuEnd);
}

TEST_F(FavoritesTest, OnlyNamesWithTheLeadingSpaceAreSlots) {
    machine.registry.Set(kProgramKey, L"0name", platform::kRegSz, L"digit first");
    WithDefaults();
    Start();
    for (int n = 0; n < 10; ++n) EXPECT_FALSE(n > 0 && Item(n).Visible());
    EXPECT_EQ(Item(0).Caption(), L"");
    SaveAs(L"First");
    EXPECT_EQ(Value(0, L"name"), L"First");
}

TEST_F(FavoritesTest, StepEightListsTheSlotsAndHidesTheWindowForAFreeOne) {
    WithDefaults();
    for (int n = 0; n < 10; ++n) Name(n, L"fav " + std::to_wstring(n));
    Start();
    EXPECT_TRUE(app.options.IsVisible());
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(Item(n).Caption(), L"fav " + std::to_wstring(n));
        EXPECT_TRUE(Item(n).Visible() && Item(n).Enabled());
    }
    Name(9, L"");
    app.options.Unload();
    app.options.Show();
    EXPECT_FALSE(app.options.IsVisible());
    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Minimized);
    EXPECT_FALSE(Item(9).Visible());
}

TEST_F(FavoritesTest, WithoutReadableDefaultsTheFavoritesAreListedAllTheSame) {
    Name(3, L"used");
    // No defaults file, then one naming a folder that is gone.
    for (const char* line : {static_cast<const char*>(nullptr), "\"C:\\Gone\",0,0,#FALSE#,#FALSE#,\"1\"\r\n"}) {
        if (line) machine.disk.Put(L"C:\\Program Files\\Pathkite\\pathkite.dat", line);
        app.options.Unload();
        Start();
        EXPECT_EQ(Item(3).Caption(), L"used");
        EXPECT_TRUE(Item(3).Visible() && Item(3).Enabled());
        EXPECT_TRUE(app.options.IsVisible());  // a slot is free, but nothing was restored
        EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS");
        EXPECT_EQ(machine.disk.OpenHandles(), 0);
    }
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(FavoritesTest, OpensByTheStoredRouteAndLeavesTheWindowAlone) {
    auto put = [&](int slot, const wchar_t* path, const wchar_t* dat, const wchar_t* isNew, const wchar_t* state) {
        const std::pair<const wchar_t*, const wchar_t*> values[] = {
            {L"name", L"f"}, {L"path", path}, {L"dat", dat}, {L"new", isNew}, {L"state", state}};
        for (const auto& [suffix, text] : values)
            machine.registry.Set(kProgramKey, FavoriteValueName(slot, suffix), platform::kRegSz, text);
    };
    put(0, L"D:\\Work", L"3", L"True", L"Open");
    put(1, L"C:\\WINDOWS\\explorer.exe /n,/root,D:\\Work", L"2", L"False", L"Open");
    put(2, L"C:\\WINDOWS\\explorer.exe /e,", L"1", L"true", L"Explore");
    put(3, L"C:\\WINDOWS\\explorer.exe /e,", L"1", L" True ", L"Explore");
    Start();
    app.options.singlePaneOption.UserClick();
    app.options.windowStateBox.UserEdit(L"Maximized");
    const LaunchSettings shown = app.options.ReadLaunchSettings();
    for (int n = 0; n < 4; ++n) app.trayMenu.favoriteItems[n]->Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].operation, L"Open");
    EXPECT_EQ(machine.shell.requests[0].file, L"D:\\Work");
    EXPECT_EQ(machine.shell.requests[0].showCommand, 3);
    ASSERT_EQ(machine.processes.started.size(), 3u);
    EXPECT_EQ(machine.processes.started[0].commandLine, L"\"C:\\WINDOWS\\explorer.exe\" /n,/root,D:\\Work");
    EXPECT_EQ(machine.processes.started[0].showWindow, 2);
    EXPECT_EQ(machine.processes.started[1].commandLine, L"\"C:\\WINDOWS\\explorer.exe\" /e,");
    EXPECT_EQ(app.options.ReadLaunchSettings(), shown);
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(FavoritesTest, AFavoriteTheShellWillNotOpenIsReported) {
    const std::pair<const wchar_t*, const wchar_t*> values[] = {
        {L"name", L"Refused"}, {L"path", L"C:\\WINDOWS\\Fonts"}, {L"dat", L"1"}, {L"new", L"True"}, {L"state", L"Explore"}};
    for (const auto& [suffix, text] : values)
        machine.registry.Set(kProgramKey, FavoriteValueName(6, suffix), platform::kRegSz, text);
    Start();
    machine.faults.FailOnce(headless::Call::ShellExecuteW, headless::PathNotFound());
    app.trayMenu.favoriteItems[6]->Click();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"C:\\WINDOWS\\Fonts"), std::wstring::npos);
    EXPECT_NE(machine.ui.messages[0].text.find(headless::PathNotFound().reason), std::wstring::npos);
}

TEST_F(FavoritesTest, AFailedSaveSaysSoAndLeavesTheMenuAsItWas) {
    Start();
    for (int failing = 1; failing <= 5; ++failing) {
        machine.faults.FailOnce(headless::Call::RegSetValueExW, headless::AccessDenied(), failing);
        machine.ui.messages.clear();
        SaveAs(L"Lost");
        ASSERT_EQ(machine.ui.messages.size(), 1u) << failing;
        EXPECT_NE(machine.ui.messages[0].text.find(L"could not be saved"), std::wstring::npos);
        EXPECT_FALSE(Item(1).Visible());
        EXPECT_EQ(Item(0).Caption(), L"");
        // No half-written favourite: the slot reads free.
        EXPECT_EQ(ReadFavoriteName(machine.registry, 0), L"") << failing;
    }
}

// The registry calls a save or a Delete makes, each failing at every call
// number the operation reaches, once or from there on.
const headless::Call kRegistryCalls[] = {headless::Call::RegOpenKeyW, headless::Call::RegQueryValueExW,
                                         headless::Call::RegCreateKeyW, headless::Call::RegSetValueExW,
                                         headless::Call::RegCloseKey};

template <typename Fixture, typename Act, typename Check>
void SweepRegistryFaults(Act act, Check check) {
    for (const headless::Call call : kRegistryCalls) {
        int calls = 0;
        {
            Fixture clean;
            clean.Prepare();
            const int before = clean.machine.faults.Calls(call);
            act(clean);
            calls = clean.machine.faults.Calls(call) - before;
        }
        for (int nth = 1; nth <= calls; ++nth) {
            for (bool from : {false, true}) {
                SCOPED_TRACE(testing::Message() << headless::NameOf(call) << (from ? " failing from call " : " failing at call ") << nth);
                Fixture x;
                x.Prepare();
                if (from) {
                    x.machine.faults.FailFrom(call, headless::AccessDenied(), nth);
                } else {
                    x.machine.faults.FailOnce(call, headless::AccessDenied(), nth);
                }
                act(x);
                x.machine.faults.Clear();
                check(x);
            }
        }
    }
}

class SaveSweep : public FavoritesTest {
public:
    void TestBody() override {}
    void Prepare() {
        Name(0, L"used");
        // Slot 1 is free, but holds values left from before: a save stopped
        // part-way (refused, or its process ended) must never show its name
        // over them.
        for (const auto& [suffix, text] : {std::pair{L"path", L"D:\\Old"}, std::pair{L"dat", L"3"},
                                           std::pair{L"new", L"False"}, std::pair{L"state", L"Explore"}})
            machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(1, suffix), platform::kRegSz,
                                 text);
        Start();
        app.options.folderList.SetPath(L"D:\\Work");
        app.options.singlePaneOption.UserClick();
        machine.ui.messages.clear();
    }
};

TEST(FavoriteFaults, ASaveThatFailsAnywhereSaysWhatItLeft) {
    SweepRegistryFaults<SaveSweep>([](SaveSweep& x) { x.SaveAs(L"Work"); },
                                   [](SaveSweep& x) {
        const std::vector<std::wstring> stored{L"Work", L"D:\\Work", L"1", L"True", L"Open"};
        const std::wstring name = ReadFavoriteName(x.machine.registry, 1);
        // Free, or whole: never the new name over other values.
        if (name == L"Work") EXPECT_EQ(x.Slot(1), stored);
        if (x.machine.ui.messages.empty()) {
            // Saved whole, and listed at once.
            EXPECT_EQ(x.Slot(1), stored);
            EXPECT_EQ(x.Item(1).Caption(), L"Work");
            return;
        }
        ASSERT_EQ(x.machine.ui.messages.size(), 1u);
        const std::wstring& text = x.machine.ui.messages[0].text;
        EXPECT_NE(text.find(L"could not be saved"), std::wstring::npos);
        EXPECT_TRUE(text.find(L"Access is denied.") != std::wstring::npos ||
                    text.find(L"Nothing was written.") != std::wstring::npos)
            << testing::PrintToString(text);
        EXPECT_FALSE(x.Item(1).Visible());
        // The message says a half-written favourite stays exactly when one does.
        const bool half = text.find(L"half-written") != std::wstring::npos;
        EXPECT_EQ(half, name == L"Work") << testing::PrintToString(text);
        if (!half) {
            EXPECT_EQ(name, L"");
        }
        EXPECT_EQ(ReadFavoriteName(x.machine.registry, 0), L"used");
    });
}

class DeleteSweep : public FavoritesTest {
public:
    void TestBody() override {}
    void Prepare() {
        WithDefaults();
        for (int n = 0; n < 3; ++n)
            for (const wchar_t* suffix : {L"name", L"path", L"dat", L"new", L"state"})
                machine.registry.Set(kProgramKey, FavoriteValueName(n, suffix), platform::kRegSz,
                                     L"fav " + std::to_wstring(n));
        Start();
        app.options.editFavoritesButton.Click();
        app.editFavorites.favoriteList.UserSelect(1);
        machine.ui.messages.clear();
    }
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> rows;
        for (const auto& row : app.editFavorites.favoriteList.Rows()) rows.push_back(row.text);
        return rows;
    }
};

TEST(FavoriteFaults, ADeleteThatFailsAnywhereSaysWhatStateTheSlotIsIn) {
    SweepRegistryFaults<DeleteSweep>([](DeleteSweep& x) { x.app.editFavorites.deleteButton.Click(); },
                                     [](DeleteSweep& x) {
        const std::vector<std::wstring> before(5, L"fav 1");
        const bool free = ReadFavoriteName(x.machine.registry, 1).empty();
        const bool rowGone = x.Rows().size() == 9;
        // The list shows what the slots hold: the row goes exactly when the slot reads free.
        EXPECT_EQ(rowGone, free);
        EXPECT_TRUE(free || x.Slot(1) == before) << "a kept favourite was changed";
        if (x.machine.ui.messages.empty()) {
            EXPECT_EQ(x.Slot(1), std::vector<std::wstring>(5, L""));
            return;
        }
        ASSERT_EQ(x.machine.ui.messages.size(), 1u);
        const std::wstring& text = x.machine.ui.messages[0].text;
        EXPECT_NE(text.find(L"fav 1"), std::wstring::npos);
        EXPECT_NE(text.find(L"Access is denied."), std::wstring::npos);
        if (free) {
            EXPECT_NE(text.find(L"was deleted, but some of its values could not be cleared"), std::wstring::npos);
        } else {
            EXPECT_NE(text.find(L"could not be deleted"), std::wstring::npos);
            EXPECT_NE(text.find(L"kept as it was"), std::wstring::npos);
        }
        EXPECT_EQ(ReadFavoriteName(x.machine.registry, 0), L"fav 0");
        EXPECT_EQ(ReadFavoriteName(x.machine.registry, 2), L"fav 2");
    });
}

TEST_F(FavoritesTest, TheAboutLinksWorkingFolderIsTheDriveRootForAProgramThere) {
    machine.system.modulePath = L"C:\\pathkite.exe";
    Start();
    app.MenuItemOf(RequestKind::About).Click();
    app.about.webPageLink.Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].directory, std::optional<std::wstring>(L"C:\\"));
}

class EditFavoritesTest : public FavoritesTest {
protected:
    void Open() {
        WithDefaults();
        for (int n = 0; n < 4; ++n) Name(n, L"fav " + std::to_wstring(n));
        Start();
        app.options.editFavoritesButton.Click();
        ASSERT_TRUE(app.editFavorites.IsLoaded());
    }
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> rows;
        for (const auto& row : app.editFavorites.favoriteList.Rows()) rows.push_back(row.text);
        return rows;
    }
};

TEST_F(EditFavoritesTest, ListsTheTenSlotsInOrder) {
    Open();
    EXPECT_EQ(app.editFavorites.Caption(), L"Edit Favorites");
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"fav 0", L"fav 1", L"fav 2", L"fav 3", L"", L"", L"", L"", L"",
                                                  L""}));
    for (int n = 0; n < 10; ++n) EXPECT_EQ(app.editFavorites.favoriteList.Rows()[n].data, n);
    EXPECT_FALSE(app.editFavorites.deleteButton.IsDefault());
    EXPECT_FALSE(app.editFavorites.exitButton.IsDefault());
    // The options window stays usable beside it.
    app.options.launchButton.Click();
    EXPECT_EQ(machine.shell.requests.size(), 1u);
}

TEST_F(EditFavoritesTest, DeleteClearsTheRowsOwnSlot) {
    Open();
    app.editFavorites.favoriteList.UserSelect(3);
    app.editFavorites.deleteButton.Click();
    EXPECT_EQ(Slot(3), (std::vector<std::wstring>(5, L"")));
    // The row of slot 4 now stands where slot 3's was.
    app.editFavorites.favoriteList.UserSelect(3);
    app.editFavorites.deleteButton.Click();
    EXPECT_EQ(Slot(4), (std::vector<std::wstring>(5, L"")));
    EXPECT_EQ(Rows().size(), 8u);
    EXPECT_EQ(Value(2, L"name"), L"fav 2");
    // The menu keeps the deleted favourite until the options window reloads.
    EXPECT_TRUE(Item(3).Visible());
    // No row selected: nothing.
    app.editFavorites.deleteButton.Click();
    EXPECT_EQ(Rows().size(), 8u);
}

TEST_F(EditFavoritesTest, ExitReloadsTheOptionsWindow) {
    Open();
    app.editFavorites.favoriteList.UserSelect(1);
    app.editFavorites.deleteButton.Click();
    app.options.singlePaneOption.UserClick();  // not saved as default: dropped by the reload
    const platform::Handle before = app.options.hWnd();
    machine.tray.calls.clear();
    app.editFavorites.exitButton.Click();
    EXPECT_FALSE(app.editFavorites.IsLoaded());
    EXPECT_TRUE(app.options.IsLoaded());
    EXPECT_NE(app.options.hWnd(), before);
    ASSERT_GE(machine.tray.calls.size(), 3u);
    EXPECT_EQ(machine.tray.calls[0].message, kNimDelete);
    EXPECT_EQ(machine.tray.calls[1].message, kNimAdd);
    EXPECT_EQ(machine.tray.calls[2].message, kNimSetVersion);
    EXPECT_FALSE(Item(1).Visible());
    EXPECT_TRUE(Item(2).Visible());
    EXPECT_FALSE(app.options.singlePaneOption.Value());
    EXPECT_FALSE(app.options.IsVisible());  // a free slot: back in the tray
    EXPECT_FALSE(machine.ui.programEnded);
}

TEST_F(EditFavoritesTest, ThePromptIsModalToEveryWindowOfTheProgram) {
    Open();
    app.MenuItemOf(RequestKind::Options).Click();  // the options window on the screen, beside the others
    app.MenuItemOf(RequestKind::About).Click();
    const platform::Handle options = app.options.hWnd();
    machine.ui.answers = {std::wstring(L"Work")};
    bool exitRan = true, deleteRan = true;
    machine.ui.whilePromptOpen = [&] {
        exitRan = machine.ui.UserClick(app.editFavorites.exitButton);
        app.editFavorites.favoriteList.UserSelect(0);
        deleteRan = machine.ui.UserClick(app.editFavorites.deleteButton);
        // The tray icon takes no click either: its Exit would end the
        // program under the prompt.
        machine.ui.choices = {&app.MenuItemOf(RequestKind::Exit)};
        machine.tray.Click(app.options, true);
        machine.tray.Click(app.options, false);
    };
    ASSERT_TRUE(machine.ui.UserClick(app.options.saveFavoriteButton));
    ASSERT_EQ(machine.ui.prompts.size(), 1u);
    EXPECT_EQ(machine.ui.prompts[0].disabled,
              (std::set<platform::Handle>{options, app.editFavorites.hWnd(), app.about.hWnd()}));
    EXPECT_FALSE(exitRan);
    EXPECT_FALSE(deleteRan);
    EXPECT_TRUE(machine.ui.popups.empty());
    EXPECT_TRUE(machine.shell.requests.empty());
    machine.ui.choices.clear();
    EXPECT_EQ(app.options.hWnd(), options);
    EXPECT_TRUE(app.editFavorites.IsLoaded());
    EXPECT_EQ(Value(0, L"name"), L"fav 0");
    EXPECT_EQ(Slot(4), (std::vector<std::wstring>{L"Work", L"C:\\WINDOWS", L"1", L"True", L"Explore"}));
    EXPECT_EQ(Item(4).Caption(), L"Work");
    // Once it is closed, every window takes input again.
    EXPECT_TRUE(machine.ui.disabled.empty());
    app.editFavorites.favoriteList.UserSelect(0);
    EXPECT_TRUE(machine.ui.UserClick(app.editFavorites.deleteButton));
    EXPECT_EQ(Value(0, L"name"), L"");
}

TEST_F(EditFavoritesTest, AFailedDeleteSaysSoAndKeepsTheRow) {
    Open();
    machine.faults.FailOnce(headless::Call::RegSetValueExW, headless::AccessDenied());
    app.editFavorites.favoriteList.UserSelect(0);
    app.editFavorites.deleteButton.Click();
    EXPECT_EQ(Rows().size(), 10u);
    EXPECT_EQ(Value(0, L"name"), L"fav 0");
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"fav 0"), std::wstring::npos);
}

// A standard user (or an administrator without elevation): Windows refuses
// every write under HKEY_LOCAL_MACHINE and in the program's folder.
class StandardUserTest : public FavoritesTest {
public:
    StandardUserTest() { machine.ActAsStandardUser(); }
    void PutMachineSlot(int slot, const std::wstring& name) {
        const wchar_t* suffixes[] = {L"name", L"path", L"dat", L"new", L"state"};
        const std::wstring values[] = {name, L"C:\\WINDOWS\\Fonts", L"2", L"True", L"Open"};
        for (int i = 0; i < 5; ++i)
            machine.registry.Set(kProgramKey, FavoriteValueName(slot, suffixes[i]), platform::kRegSz, values[i]);
    }
    void PutUserSlot(int slot, const std::vector<std::wstring>& values) {
        const wchar_t* suffixes[] = {L"name", L"path", L"dat", L"new", L"state"};
        for (int i = 0; i < 5; ++i)
            machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, suffixes[i]),
                                 platform::kRegSz, values[i]);
    }
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> rows;
        for (const auto& row : app.editFavorites.favoriteList.Rows()) rows.push_back(row.text);
        return rows;
    }
};

TEST_F(StandardUserTest, SavesDeletesAndARestartWorkWithTheUsersOwnData) {
    Start();
    app.options.folderList.SetPath(L"C:\\WINDOWS\\system32");
    app.options.singlePaneOption.UserClick();
    app.options.windowStateBox.UserSelect(0);  // Maximized
    app.options.saveDefaultButton.Click();
    SaveAs(L"Work");
    EXPECT_TRUE(machine.ui.messages.empty()) << testing::PrintToString(machine.ui.messages[0].text);
    EXPECT_EQ(machine.disk.Contents(L"C:\\Users\\user\\AppData\\Roaming\\Pathkite\\pathkite.dat"),
              "\"C:\\WINDOWS\\system32\",0,0,#TRUE#,#FALSE#,\"3\"\r\n");
    EXPECT_FALSE(machine.disk.Contents(L"C:\\Program Files\\Pathkite\\pathkite.dat").has_value());
    EXPECT_TRUE(machine.registry.Get(platform::kHKeyCurrentUser, kUserKey, L" 0name").has_value());
    EXPECT_FALSE(machine.registry.Get(kProgramKey, L" 0name").has_value());

    app.options.Unload();
    app.options.Show();
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS\\system32");
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Maximized");
    EXPECT_EQ(Item(0).Caption(), L"Work");
    EXPECT_TRUE(Item(0).Enabled());

    app.options.editFavoritesButton.Click();
    app.editFavorites.favoriteList.UserSelect(0);
    app.editFavorites.deleteButton.Click();
    EXPECT_EQ(Rows().size(), 9u);
    app.editFavorites.exitButton.Click();
    EXPECT_FALSE(Item(0).Enabled());
    EXPECT_TRUE(machine.ui.messages.empty()) << testing::PrintToString(machine.ui.messages[0].text);
}

TEST_F(StandardUserTest, WhatIsPutThereForEveryUserIsReadWhereTheUserHasNothing) {
    machine.disk.Put(L"C:\\Program Files\\Pathkite\\pathkite.dat", "\"C:\\WINDOWS\\Fonts\",1,0,#FALSE#,#TRUE#,\"2\"\r\n");
    PutMachineSlot(0, L"Everyone");
    PutMachineSlot(1, L"Hidden");
    PutUserSlot(1, std::vector<std::wstring>(5, std::wstring(1, L'\0')));  // cleared by this user
    PutUserSlot(2, {L"Mine", L"C:\\WINDOWS", L"3", L"True", L"Explore"});
    Start();
    EXPECT_EQ(app.options.folderList.Path(), L"C:\\WINDOWS\\Fonts");
    EXPECT_EQ(app.options.onlyThisFolderBox.Value(), 1);
    EXPECT_EQ(app.options.windowStateBox.Text(), L"Minimized");
    EXPECT_EQ(Item(0).Caption(), L"Everyone");
    EXPECT_FALSE(Item(1).Visible());
    EXPECT_EQ(Item(2).Caption(), L"Mine");
    // The machine's favourite opens with the machine's values.
    app.trayMenu.favoriteItems[0]->Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, L"C:\\WINDOWS\\Fonts");
    EXPECT_EQ(machine.shell.requests[0].showCommand, 2);

    // The next save takes the slot the user cleared.
    SaveAs(L"Next");
    EXPECT_EQ(Item(1).Caption(), L"Next");
    // Deleting the machine's favourite hides it for this user only.
    app.options.editFavoritesButton.Click();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Everyone", L"Next", L"Mine", L"", L"", L"", L"", L"", L"", L""}));
    app.editFavorites.favoriteList.UserSelect(0);
    app.editFavorites.deleteButton.Click();
    EXPECT_TRUE(machine.ui.messages.empty()) << testing::PrintToString(machine.ui.messages[0].text);
    EXPECT_EQ(ReadFavoriteName(machine.registry, 0), L"");
    EXPECT_EQ(machine.registry.GetText(kProgramKey, L" 0name"), L"Everyone");
}

// A value of the user's own hides the machine's whatever its type: one that
// is not text reads as a free slot, which the next save takes.
TEST(FavoriteSlots, AUserValueOfAnotherTypeHidesTheMachinesAndTheSlotIsFree) {
    HeadlessPlatform machine;
    constexpr std::uint32_t kRegDword = 4;
    machine.registry.Set(kProgramKey, L" 0name", platform::kRegSz, L"Everyone");
    ASSERT_EQ(ReadFavoriteName(machine.registry, 0), L"Everyone");
    ASSERT_EQ(FirstFreeSlot(machine.registry), 1);
    machine.registry.SetBytes(platform::kHKeyCurrentUser, kUserKey, L" 0name", kRegDword,
                              std::string("\1\0\0\0", 4));
    EXPECT_EQ(ReadFavoriteName(machine.registry, 0), L"");
    EXPECT_EQ(FirstFreeSlot(machine.registry), 0);
}

TEST_F(FavoritesTest, TheAboutWindowIsOneAndItsLinkOpensThePage) {
    Start();
    app.MenuItemOf(RequestKind::About).Click();
    const platform::Handle about = app.about.hWnd();
    app.MenuItemOf(RequestKind::About).Click();
    EXPECT_EQ(app.about.hWnd(), about);
    EXPECT_TRUE(app.about.IsVisible());
    EXPECT_EQ(app.about.Caption(), L"Pathkite");
    EXPECT_EQ(app.about.webPageLink.Caption(), kProductWebPage);
    EXPECT_EQ(app.about.webPageLink.TextColor(), std::optional<std::uint32_t>(0x00FF0000));
    // The link alone is underlined; the name is in Comic Sans MS, 12 points, regular.
    EXPECT_TRUE(app.about.webPageLink.ShownFont().underline);
    for (const ui::Control* c : app.about.Controls()) {
        if (c == &app.about.webPageLink) continue;
        EXPECT_FALSE(c->ShownFont().underline) << testing::PrintToString(c->Name());
    }
    EXPECT_EQ(app.about.productName.ShownFont(), (ui::FontStyle{L"Comic Sans MS", 12, 400, false}));

    app.about.webPageLink.Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    const auto& r = machine.shell.requests[0];
    EXPECT_EQ(r.owner, about);
    EXPECT_EQ(r.operation, L"Open");
    EXPECT_EQ(r.file, kProductWebPage);
    EXPECT_EQ(r.parameters, std::optional<std::wstring>(L""));
    EXPECT_EQ(r.directory, std::optional<std::wstring>(L"C:\\Program Files\\Pathkite"));
    EXPECT_EQ(r.showCommand, 1);
    EXPECT_TRUE(app.about.IsVisible());

    app.about.okButton.Click();
    EXPECT_FALSE(app.about.IsLoaded());
    EXPECT_FALSE(machine.ui.programEnded);  // the options window still runs
}

}  // namespace
}  // namespace pk
