// Managing the favourites in place: Rename, Move Up and Move Down in Edit
// Favorites, a swap that fails anywhere, favourites an administrator writes
// as REG_EXPAND_SZ, favourites that cannot be started, and a slot taken
// while the name prompt is open.

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/commands.h"
#include "platform/headless/headless.h"
#include "request/hand_off.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"
#include "storage/slot_edits.h"
#include "text/text_encoding.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;
using Values = std::vector<std::wstring>;  // name, path, dat, new, state
const wchar_t* const kSuffixes[] = {L"name", L"path", L"dat", L"new", L"state"};

bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

class ManageTest : public testing::Test {
public:
    ManageTest() {
        machine.registry.Set(kProgramKey, L"", platform::kRegSz, L"C:\\Program Files\\Pathkite\\pathkite.exe");
        machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
        machine.disk.Put(L"C:\\Program Files\\Pathkite\\pathkite.dat", "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
        machine.disk.AddDrive(L"d:", L"DATA");
        for (const wchar_t* folder : {L"D:\\Zero", L"D:\\One", L"D:\\Two", L"D:\\Three", L"C:\\Users\\user\\Documents"})
            machine.disk.AddFolder(folder);
    }
    static Values Fav(int n) {
        const wchar_t* folders[] = {L"D:\\Zero", L"D:\\One", L"D:\\Two", L"D:\\Three"};
        return {L"fav " + std::to_wstring(n), folders[n], std::to_wstring(n + 1), L"True", n % 2 ? L"Open" : L"Explore"};
    }
    void Put(platform::RegKey root, int slot, const Values& values, std::uint32_t type = platform::kRegSz) {
        const std::wstring& key = root == platform::kHKeyLocalMachine ? kProgramKey : kUserKey;
        for (int i = 0; i < 5; ++i) machine.registry.Set(root, key, FavoriteValueName(slot, kSuffixes[i]), type, values[i]);
    }
    // The text each value holds as the user sees it, before its NUL.
    std::wstring Value(int slot, const wchar_t* suffix) {
        auto v = machine.registry.GetText(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, suffix));
        if (!v) v = machine.registry.GetText(kProgramKey, FavoriteValueName(slot, suffix));
        return v ? v->substr(0, v->find(L'\0')) : L"<missing>";
    }
    Values Slot(int slot) {
        Values values;
        for (const wchar_t* suffix : kSuffixes) values.push_back(Value(slot, suffix));
        return values;
    }
    // Slots 0 to 3 of the user's own, and Edit Favorites open.
    void OpenEditFavorites() {
        for (int n = 0; n < 4; ++n) Put(platform::kHKeyCurrentUser, n, Fav(n));
        app.options.Show();
        app.options.editFavoritesButton.Click();
        ASSERT_TRUE(app.editFavorites.IsLoaded());
        machine.ui.messages.clear();
    }
    Values Rows() {
        Values rows;
        for (const auto& row : app.editFavorites.favoriteList.Rows()) rows.push_back(row.text);
        return rows;
    }
    ui::ListBox& List() { return app.editFavorites.favoriteList; }
    void Rename(int row, std::optional<std::wstring> answer) {
        List().UserSelect(row);
        machine.ui.answers = {std::move(answer)};
        app.editFavorites.renameButton.Click();
    }
    std::vector<std::wstring> MenuCaptions() {
        std::vector<std::wstring> captions;
        for (const auto& item : app.trayMenu.favoriteItems)
            if (item->Visible()) captions.push_back(item->Caption());
        return captions;
    }

    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

// ---- Rename ---------------------------------------------------------------------

TEST_F(ManageTest, RenameAsksWithTheNameAndWritesOnlyTheName) {
    // A favourite put there for every user: the new name is the user's own,
    // and the machine's other values stay where they are, unwritten.
    Put(platform::kHKeyLocalMachine, 4, {L"Everyone", L"D:\\Two", L"1", L"True", L"Open"});
    OpenEditFavorites();
    Rename(4, L" Tom & Jerry ");
    ASSERT_EQ(machine.ui.prompts.size(), 1u);
    EXPECT_EQ(machine.ui.prompts[0].title, L"Rename Favorite");
    EXPECT_EQ(machine.ui.prompts[0].initial, L"Everyone");
    EXPECT_TRUE(machine.ui.messages.empty());
    // Used as typed, as Save as Favorite uses its answer.
    EXPECT_EQ(Slot(4), (Values{L" Tom & Jerry ", L"D:\\Two", L"1", L"True", L"Open"}));
    for (const wchar_t* suffix : {L"path", L"dat", L"new", L"state"})
        EXPECT_FALSE(machine.registry.Get(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(4, suffix))) << suffix;
    EXPECT_EQ(machine.registry.GetText(kProgramKey, L" 4name"), L"Everyone");
    EXPECT_EQ(Rows()[4], L" Tom & Jerry ");
    EXPECT_EQ(List().ListIndex(), 4);
    // The menu shows it once Exit has loaded the options window anew.
    app.editFavorites.exitButton.Click();
    EXPECT_EQ(MenuCaptions(), (Values{L"fav 0", L"fav 1", L"fav 2", L"fav 3", L" Tom && Jerry "}));
    app.trayMenu.favoriteItems[4]->Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, L"D:\\Two");
}

TEST_F(ManageTest, RenameChangesNothingOnCancelAnEmptyNameNoRowOrAFreeRow) {
    OpenEditFavorites();
    for (const std::optional<std::wstring>& answer : {std::optional<std::wstring>(), std::optional<std::wstring>(L"")}) {
        Rename(1, answer);
        EXPECT_EQ(Slot(1), Fav(1));
        EXPECT_EQ(Rows()[1], L"fav 1");
    }
    EXPECT_EQ(machine.ui.prompts.size(), 2u);
    // No row chosen: no prompt.
    List().UserSelect(-1);
    app.editFavorites.renameButton.Click();
    EXPECT_EQ(machine.ui.prompts.size(), 2u);
    EXPECT_TRUE(machine.ui.messages.empty());
    // A free place: nothing to rename, and it says so.
    Rename(6, L"Name");
    EXPECT_EQ(machine.ui.prompts.size(), 2u);
    EXPECT_EQ(Value(6, L"name"), L"<missing>");
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(Has(machine.ui.messages[0].text, L"nothing to rename"));
}

TEST_F(ManageTest, ARenameTheRegistryRefusesOrOfAFavoriteDeletedMeanwhileIsTold) {
    OpenEditFavorites();
    machine.faults.FailOnce(headless::Call::RegSetValueExW, headless::AccessDenied());
    Rename(2, L"New");
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(Has(machine.ui.messages[0].text, L"\"fav 2\" could not be renamed"));
    EXPECT_TRUE(Has(machine.ui.messages[0].text, L"Access is denied."));
    EXPECT_EQ(Slot(2), Fav(2));
    EXPECT_EQ(Rows()[2], L"fav 2");

    // Deleted by another copy while the prompt was open: no name is written
    // over the empty values.
    machine.ui.whilePromptOpen = [&] { ClearFavoriteSlot(machine.registry, 3); };
    Rename(3, L"Back");
    ASSERT_EQ(machine.ui.messages.size(), 2u);
    EXPECT_TRUE(Has(machine.ui.messages[1].text, L"\"fav 3\" was deleted"));
    EXPECT_EQ(Slot(3), Values(5, L""));
    EXPECT_EQ(Rows()[3], L"");
}

// ---- Move Up and Move Down ----------------------------------------------------

TEST_F(ManageTest, MovesSwapTheFiveValuesAndTheSelectionFollows) {
    OpenEditFavorites();
    List().UserSelect(1);
    app.editFavorites.moveDownButton.Click();
    EXPECT_EQ(Slot(1), Fav(2));
    EXPECT_EQ(Slot(2), Fav(1));
    EXPECT_EQ(Rows(), (Values{L"fav 0", L"fav 2", L"fav 1", L"fav 3", L"", L"", L"", L"", L"", L""}));
    EXPECT_EQ(List().ListIndex(), 2);
    // Up twice: to the top, where Up does nothing more.
    for (int n = 0; n < 3; ++n) app.editFavorites.moveUpButton.Click();
    EXPECT_EQ(List().ListIndex(), 0);
    EXPECT_EQ(Slot(0), Fav(1));
    EXPECT_EQ(Slot(1), Fav(0));
    EXPECT_EQ(Slot(2), Fav(2));
    // An empty slot moves like any other: fav 3 into place 5.
    List().UserSelect(3);
    app.editFavorites.moveDownButton.Click();
    EXPECT_EQ(Slot(3), Values(5, L""));
    EXPECT_EQ(Slot(4), Fav(3));
    // At the last row Down does nothing; with no row, neither does either.
    List().UserSelect(9);
    app.editFavorites.moveDownButton.Click();
    EXPECT_EQ(List().ListIndex(), 9);
    List().UserSelect(-1);
    app.editFavorites.moveUpButton.Click();
    app.editFavorites.moveDownButton.Click();
    EXPECT_EQ(Rows(), (Values{L"fav 1", L"fav 0", L"fav 2", L"", L"fav 3", L"", L"", L"", L"", L""}));
    EXPECT_TRUE(machine.ui.messages.empty());
    // Exit: the menu in the new order, each item starting its own values.
    app.editFavorites.exitButton.Click();
    EXPECT_EQ(MenuCaptions(), (Values{L"fav 1", L"fav 0", L"fav 2", L"fav 3"}));
    app.trayMenu.favoriteItems[4]->Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, L"D:\\Three");
    EXPECT_EQ(machine.shell.requests[0].operation, L"Open");
    EXPECT_EQ(machine.shell.requests[0].showCommand, 4);
}

TEST_F(ManageTest, AMoveTakesWhatTheUserSeesAndKeepsEachValuesType) {
    // Slot 0 the machine's, slot 1 the user's with a REG_EXPAND_SZ path and
    // a window state of another type.
    Put(platform::kHKeyLocalMachine, 0, Fav(0));
    Put(platform::kHKeyCurrentUser, 1, Fav(1));
    machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, L" 1path", platform::kRegExpandSz,
                         std::wstring(L"%USERPROFILE%\\Documents") + L'\0');
    machine.registry.SetBytes(platform::kHKeyCurrentUser, kUserKey, L" 1dat", platform::kRegDword,
                              std::string("\1\0\0\0", 4));
    const auto path = machine.registry.Get(platform::kHKeyCurrentUser, kUserKey, L" 1path");
    const auto dat = machine.registry.Get(platform::kHKeyCurrentUser, kUserKey, L" 1dat");
    app.options.Show();
    app.options.editFavoritesButton.Click();
    List().UserSelect(1);
    app.editFavorites.moveUpButton.Click();
    EXPECT_TRUE(machine.ui.messages.empty());
    const auto moved = [&](const wchar_t* name) { return machine.registry.Get(platform::kHKeyCurrentUser, kUserKey, name); };
    ASSERT_TRUE(moved(L" 0path") && moved(L" 0dat"));
    EXPECT_EQ(moved(L" 0path")->type, platform::kRegExpandSz);
    EXPECT_EQ(moved(L" 0path")->data, path->data);
    EXPECT_EQ(moved(L" 0dat")->type, platform::kRegDword);
    EXPECT_EQ(moved(L" 0dat")->data, dat->data);
    // The machine's favourite is now the user's own in place 2; the machine's key is as it was.
    EXPECT_EQ(Slot(1), Fav(0));
    EXPECT_EQ(machine.registry.GetText(kProgramKey, L" 0name"), L"fav 0");
}

TEST_F(ManageTest, AfterADeleteAMoveTakesTheNeighbouringRowsSlot) {
    OpenEditFavorites();
    List().UserSelect(1);
    app.editFavorites.deleteButton.Click();  // slot 1's row goes
    List().UserSelect(1);                     // slot 2's
    app.editFavorites.moveUpButton.Click();
    EXPECT_EQ(Slot(0), Fav(2));
    EXPECT_EQ(Slot(2), Fav(0));
    EXPECT_EQ(Slot(1), Values(5, L""));
    EXPECT_EQ(Rows()[0], L"fav 2");
    EXPECT_EQ(List().ListIndex(), 0);
}

// Which buttons a selection greys: Delete and Rename need a row, Move Up
// one below the first, Move Down one above the last. What the user meets:
// a greyed button takes no click and Tab passes it by.
TEST_F(ManageTest, TheButtonsAreGreyedWhereTheyCannotApply) {
    OpenEditFavorites();
    auto& w = app.editFavorites;
    const auto greyed = [&] {
        return std::vector<bool>{!w.deleteButton.Enabled(), !w.renameButton.Enabled(), !w.moveUpButton.Enabled(),
                                 !w.moveDownButton.Enabled()};
    };
    using G = std::vector<bool>;  // Delete, Rename, Move Up, Move Down
    EXPECT_EQ(greyed(), (G{true, true, true, true})) << "no row at the start";
    EXPECT_TRUE(w.exportButton.Enabled() && w.importButton.Enabled() && w.exitButton.Enabled());
    const struct {
        int row;
        G greyed;
    } cases[] = {{0, {false, false, true, false}}, {4, {false, false, false, false}}, {9, {false, false, false, true}},
                 {-1, {true, true, true, true}}};
    for (const auto& c : cases) {
        List().UserSelect(c.row);
        EXPECT_EQ(greyed(), c.greyed) << "row " << c.row;
    }
    EXPECT_FALSE(machine.ui.UserClick(w.deleteButton));
    EXPECT_EQ(Rows().size(), 10u);
    machine.ui.PressTab(w);  // from the list, past the greyed Delete
    EXPECT_EQ(machine.ui.focus[w.hWnd()], &w.exitButton);

    // A move that reaches the last row greys the button that has the focus,
    // which hands the focus to the list, as the keyboard would be lost.
    List().UserSelect(8);
    machine.ui.focus[w.hWnd()] = &w.moveDownButton;
    EXPECT_TRUE(machine.ui.UserClick(w.moveDownButton));
    EXPECT_EQ(List().ListIndex(), 9);
    EXPECT_EQ(greyed(), (G{false, false, false, true}));
    EXPECT_EQ(machine.ui.focus[w.hWnd()], &w.favoriteList);
    // A Delete leaves no row chosen.
    List().UserSelect(2);
    EXPECT_TRUE(machine.ui.UserClick(w.deleteButton));
    EXPECT_EQ(greyed(), (G{true, true, true, true}));
    // The window loaded anew starts with none chosen, so all four greyed.
    List().UserSelect(1);
    w.Unload();
    app.options.editFavoritesButton.Click();
    EXPECT_EQ(greyed(), (G{true, true, true, true}));
}

// A swap of slots 1 and 2 with every registry call it makes failing in turn,
// once or from there on.
class SwapSweep : public ManageTest {
public:
    void TestBody() override {}
    void Prepare() { OpenEditFavorites(); List().UserSelect(1); }
    void Act() { app.editFavorites.moveDownButton.Click(); }
};

TEST(SwapFaults, ASwapThatFailsAnywhereLosesNothingUntoldAndSaysWhatEachPlaceHolds) {
    const headless::Call calls[] = {headless::Call::RegOpenKeyW, headless::Call::RegQueryValueExW,
                                    headless::Call::RegCreateKeyW, headless::Call::RegSetValueExW,
                                    headless::Call::RegCloseKey};
    for (const headless::Call call : calls) {
        int count = 0;
        {
            SwapSweep clean;
            clean.Prepare();
            const int before = clean.machine.faults.Calls(call);
            clean.Act();
            count = clean.machine.faults.Calls(call) - before;
        }
        for (int nth = 1; nth <= count; ++nth)
            for (const bool from : {false, true}) {
                SCOPED_TRACE(testing::Message() << headless::NameOf(call) << (from ? " failing from call " : " at call ") << nth);
                SwapSweep x;
                x.Prepare();
                if (from) {
                    x.machine.faults.FailFrom(call, headless::AccessDenied(), nth);
                } else {
                    x.machine.faults.FailOnce(call, headless::AccessDenied(), nth);
                }
                x.Act();
                x.machine.faults.Clear();
                const Values one = x.Slot(1), two = x.Slot(2);
                // Each place holds a favourite whole, or reads free.
                for (const Values& now : {one, two}) EXPECT_TRUE(now == ManageTest::Fav(1) || now == ManageTest::Fav(2) || now[0].empty());
                // The rows show what the places hold.
                EXPECT_EQ(x.Rows()[1], one[0]);
                EXPECT_EQ(x.Rows()[2], two[0]);
                EXPECT_EQ(x.Slot(0), ManageTest::Fav(0));
                EXPECT_EQ(x.Slot(3), ManageTest::Fav(3));
                if (x.machine.ui.messages.empty()) {
                    EXPECT_EQ(one, ManageTest::Fav(2));
                    EXPECT_EQ(two, ManageTest::Fav(1));
                    continue;
                }
                ASSERT_EQ(x.machine.ui.messages.size(), 1u);
                const std::wstring& text = x.machine.ui.messages[0].text;
                EXPECT_TRUE(Has(text, L"\"fav 1\" could not be moved")) << testing::PrintToString(text);
                // What each place holds, as it does.
                for (const auto& [place, now] : {std::pair{L"Place 2", one}, std::pair{L"Place 3", two}}) {
                    if (now[0].empty()) {
                        EXPECT_TRUE(Has(text, std::wstring(place) + L" is now free.")) << testing::PrintToString(text);
                    } else if (!Has(text, L"Nothing was moved")) {
                        EXPECT_TRUE(Has(text, std::wstring(place) + L" holds \"" + now[0] + L"\", as before.") ||
                                    Has(text, std::wstring(place) + L" now holds \"" + now[0] + L"\"."))
                            << testing::PrintToString(text);
                    }
                }
                if (Has(text, L"Nothing was moved")) {
                    EXPECT_EQ(one, ManageTest::Fav(1));
                    EXPECT_EQ(two, ManageTest::Fav(2));
                }
                // A favourite no place holds is told in full; one that a
                // place still holds is never told lost.
                for (int n : {1, 2}) {
                    if (one == ManageTest::Fav(n) || two == ManageTest::Fav(n)) {
                        EXPECT_FALSE(Has(text, L"\"fav " + std::to_wstring(n) + L"\" is no longer stored"))
                            << testing::PrintToString(text);
                        continue;
                    }
                    const Values lost = ManageTest::Fav(n);
                    EXPECT_TRUE(Has(text, L"The favorite \"" + lost[0] + L"\" is no longer stored"));
                    for (const std::wstring& value : lost) EXPECT_TRUE(Has(text, L"\"" + value + L"\"")) << value;
                }
            }
    }
}

TEST_F(ManageTest, ASwapRefusedPartWayIsUndoneToTheByte) {
    // Values a text read would not tell apart from others: a REG_EXPAND_SZ,
    // a text stored without its NUL, a REG_DWORD, a REG_BINARY of odd size.
    OpenEditFavorites();
    const auto set = [&](const wchar_t* name, std::uint32_t type, const std::string& data) {
        machine.registry.SetBytes(platform::kHKeyCurrentUser, kUserKey, name, type, data);
    };
    set(L" 1path", platform::kRegExpandSz, ToUtf16Le(L"%USERPROFILE%\\One"));
    set(L" 1dat", platform::kRegDword, std::string("\2\0\0\0", 4));
    set(L" 2new", 3, std::string("\1\2\3", 3));
    set(L" 2name", platform::kRegSz, ToUtf16Le(L"fav 2"));
    const auto stored = [&] {
        std::vector<std::optional<headless::HeadlessRegistry::Value>> values;
        for (int slot : {1, 2})
            for (const wchar_t* suffix : kSuffixes)
                values.push_back(machine.registry.Get(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, suffix)));
        return values;
    };
    const auto before = stored();
    // Twelve writes make the swap, six a place (its name cleared, four
    // values, its name): each refused in turn, once.
    for (int nth = 1; nth <= 12; ++nth) {
        SCOPED_TRACE(testing::Message() << "write " << nth << " refused");
        machine.ui.messages.clear();
        List().UserSelect(1);
        machine.faults.FailOnce(headless::Call::RegSetValueExW, headless::AccessDenied(), nth);
        app.editFavorites.moveDownButton.Click();
        machine.faults.Clear();
        ASSERT_EQ(machine.ui.messages.size(), 1u);
        EXPECT_TRUE(Has(machine.ui.messages[0].text, L"Nothing was moved: both places hold what they held before."))
            << testing::PrintToString(machine.ui.messages[0].text);
        const auto after = stored();
        for (std::size_t i = 0; i < before.size(); ++i) {
            ASSERT_TRUE(before[i] && after[i]) << i;
            EXPECT_EQ(after[i]->type, before[i]->type) << i;
            EXPECT_EQ(after[i]->data, before[i]->data) << i;
        }
        EXPECT_EQ(Rows()[1], L"fav 1");
        EXPECT_EQ(Rows()[2], L"fav 2");
    }
}

// ---- favourites an administrator writes, and favourites that cannot start -------

TEST_F(ManageTest, AnExpandableValueIsExpandedFromTheEnvironment) {
    machine.system.environment[L"Team"] = L"Blue team";
    // Each value REG_EXPAND_SZ, in the program's key, as an administrator puts it there for every user.
    Put(platform::kHKeyLocalMachine, 0, {L"%team%'s documents", L"%USERPROFILE%\\Documents", L"1", L"True", L"Open"},
        platform::kRegExpandSz);
    Put(platform::kHKeyLocalMachine, 1,
        {L"Root", L"%SystemRoot%\\explorer.exe /n,/root,%USERPROFILE%\\Documents", L"3", L"False", L"Open"},
        platform::kRegExpandSz);
    Put(platform::kHKeyLocalMachine, 2, {L"Unknown", L"%NOWHERE%\\Documents", L"1", L"True", L"Open"},
        platform::kRegExpandSz);
    app.options.Show();
    EXPECT_EQ(MenuCaptions(), (Values{L"Blue team's documents", L"Root", L"Unknown"}));
    app.trayMenu.favoriteItems[0]->Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, L"C:\\Users\\user\\Documents");
    app.trayMenu.favoriteItems[1]->Click();
    ASSERT_EQ(machine.processes.started.size(), 1u);
    EXPECT_EQ(machine.processes.started[0].commandLine, L"\"C:\\WINDOWS\\explorer.exe\" /n,/root,C:\\Users\\user\\Documents");
    EXPECT_EQ(machine.processes.started[0].showWindow, 3);
    // A name the environment lacks stays as written: its folder is not there, which is told.
    EXPECT_TRUE(machine.ui.messages.empty());
    app.trayMenu.favoriteItems[2]->Click();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(Has(machine.ui.messages[0].text, L"%NOWHERE%\\Documents"));
    // The list shows the names as the menu does, and /open finds them so.
    app.options.editFavoritesButton.Click();
    EXPECT_EQ(Rows()[0], L"Blue team's documents");
    EXPECT_EQ(FirstFreeSlot(machine.registry), 3);
}

TEST_F(ManageTest, AFavoriteThatCannotStartIsToldNamingItAndWhatIsWrong) {
    const struct {
        const char* what;
        std::function<void(HeadlessPlatform&)> spoil;  // slot 2, "Broken"
        std::wstring told;
    } cases[] = {
        {"no path", [](HeadlessPlatform& m) { m.registry.Remove(platform::kHKeyCurrentUser, kUserKey, L" 2path"); },
         L"its value \" 2path\" is missing."},
        {"no route", [](HeadlessPlatform& m) { m.registry.Remove(platform::kHKeyCurrentUser, kUserKey, L" 2new"); },
         L"its value \" 2new\" is missing."},
        {"no verb", [](HeadlessPlatform& m) { m.registry.Remove(platform::kHKeyCurrentUser, kUserKey, L" 2state"); },
         L"its value \" 2state\" is missing."},
        {"a dword window state",
         [](HeadlessPlatform& m) {
             m.registry.SetBytes(platform::kHKeyCurrentUser, kUserKey, L" 2dat", platform::kRegDword, std::string("\1\0\0\0", 4));
         },
         L"its value \" 2dat\" is not text but REG_DWORD."},
        {"an empty path",
         [](HeadlessPlatform& m) { m.registry.Set(platform::kHKeyCurrentUser, kUserKey, L" 2path", platform::kRegSz, L""); },
         L"its folder or command line (value \" 2path\") is empty."},
        {"a window state that is no number",
         [](HeadlessPlatform& m) { m.registry.Set(platform::kHKeyCurrentUser, kUserKey, L" 2dat", platform::kRegSz, L"max"); },
         L"its window state \"max\" (value \" 2dat\") is not a number."},
        {"a path that cannot be expanded",
         [](HeadlessPlatform& m) {
             m.registry.Set(platform::kHKeyCurrentUser, kUserKey, L" 2path", platform::kRegExpandSz, L"%USERPROFILE%");
             m.faults.FailAlways(headless::Call::ExpandEnvironmentStringsW, headless::AccessDenied());
         },
         L"its value \" 2path\" (\"%USERPROFILE%\") could not be expanded.\n\nAccess is denied."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessPlatform m;
        Program p{m.os};
        App window{p};
        const Values broken{L"Broken", L"D:\\Two", L"1", L"True", L"Open"};
        for (int i = 0; i < 5; ++i)
            m.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(2, kSuffixes[i]), platform::kRegSz, broken[i]);
        m.disk.AddDrive(L"d:", L"DATA");
        m.disk.AddFolder(L"D:\\Two");
        c.spoil(m);
        window.options.Show();
        // From the tray menu, and by /open from another process: the same words.
        window.trayMenu.favoriteItems[2]->Click();
        ASSERT_EQ(m.ui.messages.size(), 1u);
        EXPECT_EQ(m.ui.messages[0].text, L"The favorite \"Broken\" cannot be started: " + c.told + L"\n\nNothing was started.");
        EXPECT_EQ(HandOff(m.copies, m.clock, m.ui, Syntaxes(), {RequestKind::Open, L"broken"}), kExitNotDone);
        ASSERT_EQ(m.ui.messages.size(), 2u);
        EXPECT_EQ(m.ui.messages[1].text, m.ui.messages[0].text);
        EXPECT_TRUE(m.shell.requests.empty());
        EXPECT_TRUE(m.processes.started.empty());
    }
}

TEST_F(ManageTest, AFavoriteDeletedAfterTheMenuWasMadeIsTold) {
    Put(platform::kHKeyCurrentUser, 0, Fav(0));
    app.options.Show();
    ClearFavoriteSlot(machine.registry, 0);  // by another copy
    app.trayMenu.favoriteItems[0]->Click();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(Has(machine.ui.messages[0].text, L"no longer stored"));
    EXPECT_TRUE(machine.shell.requests.empty());
}

// ---- a slot taken while the name prompt is open --------------------------------

TEST_F(ManageTest, TheLastFreeSlotTakenWhileThePromptIsOpenStopsTheSave) {
    for (int n = 0; n < 9; ++n) Put(platform::kHKeyCurrentUser, n, {L"used", L"D:\\Zero", L"1", L"True", L"Open"});
    app.options.Show();
    // Another copy of the program saves into slot 9 meanwhile.
    machine.ui.whilePromptOpen = [&] {
        Put(platform::kHKeyCurrentUser, 9, {L"theirs", L"D:\\One", L"2", L"True", L"Open"});
    };
    machine.ui.answers = {std::wstring(L"Mine")};
    const int writes = machine.faults.Calls(headless::Call::RegSetValueExW);
    app.options.saveFavoriteButton.Click();
    ASSERT_EQ(machine.ui.prompts.size(), 1u);
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(Has(machine.ui.messages[0].text, L"All ten favorites are in use"));
    EXPECT_EQ(machine.faults.Calls(headless::Call::RegSetValueExW), writes);
    EXPECT_EQ(Slot(9), (Values{L"theirs", L"D:\\One", L"2", L"True", L"Open"}));
    EXPECT_FALSE(machine.registry.Get(platform::kHKeyCurrentUser, kUserKey, L" /name"));
    EXPECT_FALSE(app.trayMenu.favoriteItems[9]->Visible());
}

}  // namespace
}  // namespace pk
