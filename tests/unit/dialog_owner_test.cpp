// What every dialog of the program is opened over: its window while that
// is shown, no window at all while it is hidden (the options window in the
// tray) or minimized, and in front either way.

#include <gtest/gtest.h>

#include <functional>

#include "app/app.h"
#include "app/commands.h"
#include "platform/headless/headless.h"
#include "request/hand_off.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;
using Kind = headless::HeadlessUi::DialogKind;

constexpr wchar_t kDefaults[] = L"C:\\Program Files\\Pathkite\\pathkite.dat";
constexpr wchar_t kFile[] = L"C:\\WINDOWS\\favorites.reg";
constexpr unsigned kModControl = 0x2, kModShift = 0x4, kVkF11 = 0x7A;

struct Machine {
    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

enum class Over { Options, EditFavorites, None };

// Each dialog of the program, opened with the window it is about shown and
// then hidden: the options window sent to the tray, Edit Favorites (which
// has no tray) minimized; and the new process's message, which has no window.
struct Case {
    const char* name;
    Kind kind;
    Over over;
    // Brings the window up (shown) or puts it away; then opens the dialog.
    std::function<void(Machine&, bool shown)> open;
};

void OptionsShownOrInTheTray(Machine& m, bool shown) {
    m.app.options.Show();
    if (!shown) m.app.options.minimizeButton.Click();
}

void EditFavoritesShownOrMinimized(Machine& m, bool shown) {
    m.app.options.Show();
    m.app.options.editFavoritesButton.Click();
    if (!shown) m.app.editFavorites.SetWindowState(ui::WindowState::Minimized);
}

const Case kCases[] = {
    {"a launch from the tray whose folder is gone", Kind::Message, Over::Options,
     [](Machine& m, bool shown) {
         m.machine.disk.AddFolder(L"C:\\WINDOWS\\Work");
         OptionsShownOrInTheTray(m, true);
         ASSERT_TRUE(m.app.options.folderList.SetPath(L"C:\\WINDOWS\\Work"));
         if (!shown) m.app.options.minimizeButton.Click();
         m.machine.disk.RemoveFolder(L"C:\\WINDOWS\\Work");
         m.machine.tray.Click(m.app.options, /*right=*/false);
     }},
    {"a request for a favourite that does not exist", Kind::Message, Over::Options,
     [](Machine& m, bool shown) {
         OptionsShownOrInTheTray(m, shown);
         HandOff(m.machine.copies, m.machine.clock, m.machine.ui, Syntaxes(), {RequestKind::Open, L"Nowhere"});
     }},
    {"the keyboard shortcut that another program holds, at the start", Kind::Message, Over::Options,
     [](Machine& m, bool shown) {
         // Saved defaults and a free place: the start goes to the tray.
         if (!shown) {
             m.machine.disk.Put(kDefaults, "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
             m.machine.registry.Set(kProgramKey, L"", platform::kRegSz, L"C:\\Program Files\\Pathkite\\pathkite.exe");
             m.machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
         }
         m.machine.hotkeys.heldElsewhere.insert({kModControl | kModShift, kVkF11});
         m.app.options.Show();
     }},
    {"Save as Favorite's name prompt", Kind::Prompt, Over::Options,
     [](Machine& m, bool shown) {
         OptionsShownOrInTheTray(m, shown);
         m.app.options.saveFavoriteButton.Click();
     }},
    {"Export's file dialog", Kind::FileDialog, Over::EditFavorites,
     [](Machine& m, bool shown) {
         EditFavoritesShownOrMinimized(m, shown);
         m.app.editFavorites.exportButton.Click();
     }},
    {"Import's question", Kind::Question, Over::EditFavorites,
     [](Machine& m, bool shown) {
         EditFavoritesShownOrMinimized(m, true);
         m.machine.ui.chosenFiles = {kFile, kFile};
         m.app.editFavorites.exportButton.Click();
         if (!shown) m.app.editFavorites.SetWindowState(ui::WindowState::Minimized);
         m.machine.ui.opened.clear();
         m.app.editFavorites.importButton.Click();
         // The file dialog before it is placed alike.
         ASSERT_EQ(m.machine.ui.opened.size(), 2u);
         EXPECT_EQ(m.machine.ui.opened[0].owner, m.machine.ui.opened[1].owner);
         m.machine.ui.opened.erase(m.machine.ui.opened.begin());
     }},
    {"a new process's message that the running copy did not answer", Kind::Message, Over::None,
     [](Machine& m, bool) {
         HandOff(m.machine.copies, m.machine.clock, m.machine.ui, Syntaxes(), {RequestKind::Launch, L""});
     }},
};

TEST(DialogOwner, EachDialogIsOwnedByItsWindowOnlyWhileThatIsShownAndComesToTheFront) {
    for (const Case& c : kCases) {
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (shown ? ", shown" : ", hidden"));
            Machine m;
            c.open(m, shown);
            const platform::Handle window = c.over == Over::Options         ? m.app.options.hWnd()
                                            : c.over == Over::EditFavorites ? m.app.editFavorites.hWnd()
                                                                            : 0;
            ASSERT_EQ(m.machine.ui.opened.size(), 1u);
            EXPECT_EQ(m.machine.ui.opened[0].kind, c.kind);
            const ui::DialogOwner expected = shown && window ? ui::DialogOwner{window, ui::kSetForeground}
                                                             : ui::DialogOwner{0, ui::kSetForeground | ui::kTaskModal};
            EXPECT_EQ(m.machine.ui.opened[0].owner.window, expected.window);
            EXPECT_EQ(m.machine.ui.opened[0].owner.flags, expected.flags);
            if (c.over == Over::Options && !shown) EXPECT_FALSE(m.app.options.IsVisible());
        }
    }
}

// A message box with no owner is modal to the whole program in its owner's
// stead: the window that was hidden, brought back from the tray meanwhile,
// takes no click until the box is closed; then it does again.
TEST(DialogOwner, AnUnownedMessageHoldsEveryWindowUntilItCloses) {
    Machine m;
    OptionsShownOrInTheTray(m, false);
    m.app.editFavorites.Show();
    bool exitTookTheClick = true, deleteTookTheClick = true;
    std::set<platform::Handle> disabled;
    m.machine.ui.whileMessageOpen = [&] {
        m.app.MenuItemOf(RequestKind::Options).Click();
        disabled = m.machine.ui.disabled;
        exitTookTheClick = m.machine.ui.UserClick(m.app.options.exitButton);
        deleteTookTheClick = m.machine.ui.UserClick(m.app.editFavorites.deleteButton);
    };
    HandOff(m.machine.copies, m.machine.clock, m.machine.ui, Syntaxes(), {RequestKind::Open, L"Nowhere"});
    ASSERT_EQ(m.machine.ui.messages.size(), 1u);
    EXPECT_EQ(m.machine.ui.opened[0].owner.window, 0u);
    EXPECT_EQ(disabled, (std::set<platform::Handle>{m.app.options.hWnd(), m.app.editFavorites.hWnd()}));
    EXPECT_FALSE(exitTookTheClick);
    EXPECT_FALSE(deleteTookTheClick);
    EXPECT_TRUE(m.app.options.IsLoaded());
    EXPECT_TRUE(m.machine.ui.disabled.empty());
    EXPECT_TRUE(m.machine.ui.UserClick(m.app.editFavorites.exitButton));
}

// A name prompt with no owner disables the hidden window too, as it does
// every other window of the program.
TEST(DialogOwner, AnUnownedPromptHoldsTheHiddenWindowToo) {
    Machine m;
    OptionsShownOrInTheTray(m, false);
    m.app.options.saveFavoriteButton.Click();
    ASSERT_EQ(m.machine.ui.prompts.size(), 1u);
    EXPECT_EQ(m.machine.ui.prompts[0].disabled, std::set<platform::Handle>{m.app.options.hWnd()});
    EXPECT_TRUE(m.machine.ui.disabled.empty());
}

}  // namespace
}  // namespace pk
