// Starting with Windows: the Run value and the Startup page's switch read
// into one check mark, and the tray menu's "Start with Windows" that turns
// it over, its refused writes told.

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "storage/startup_entry.h"
#include "text/text_encoding.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

const std::wstring kProgram = L"C:\\Program Files\\Pathkite\\pathkite.exe";
const std::string kOn = std::string(1, '\x02') + std::string(11, '\0');
std::string Switch(char first) { return std::string(1, first) + std::string("\0\0\0\xd4\x0d\x43\x8d\xc8\x3b\xd9\x01", 11); }

bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

TEST(RunCommand, ItsProgramIsTheQuotedHeadOrTheHeadUpToExe) {
    const struct {
        const wchar_t* command;
        const wchar_t* program;
    } cases[] = {
        {L"\"C:\\Program Files\\Pathkite\\pathkite.exe\"", L"C:\\Program Files\\Pathkite\\pathkite.exe"},
        {L"  \"C:\\Program Files\\Pathkite\\pathkite.exe\" /options", L"C:\\Program Files\\Pathkite\\pathkite.exe"},
        {L"C:\\Program Files\\Pathkite\\PATHKITE.EXE /options", L"C:\\Program Files\\Pathkite\\PATHKITE.EXE"},
        // ".exe" inside a folder's name is not the end of the program.
        {L"C:\\a.exe.d\\tool.exe -x", L"C:\\a.exe.d\\tool.exe"},
        {L"C:\\Tools\\run.cmd now", L"C:\\Tools\\run.cmd"},
        {L"\"C:\\unclosed", L"C:\\unclosed"},
        {L"   ", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramOfRunCommand(c.command), c.program) << testing::PrintToString(c.command);
}

// Whether the check mark shows: the Run value as found, with the Startup
// page's switch as found.
TEST(StartupEntry, IsTickedOnlyForThisProgramNotSwitchedOff) {
    const struct {
        const char* what;
        std::optional<std::uint32_t> runType;  // none: no Run value
        std::wstring run;
        std::optional<std::uint32_t> switchType;
        std::string switchBytes;
        bool ticked;
    } cases[] = {
        {"missing", std::nullopt, L"", std::nullopt, "", false},
        {"ours", platform::kRegSz, L"\"" + kProgram + L"\"", std::nullopt, "", true},
        {"ours in another letter case, with arguments", platform::kRegSz,
         L"\"c:\\program files\\PATHKITE\\Pathkite.exe\" /options", std::nullopt, "", true},
        {"ours unquoted", platform::kRegSz, kProgram, std::nullopt, "", true},
        {"another copy's path", platform::kRegSz, L"\"D:\\Old\\pathkite.exe\"", std::nullopt, "", false},
        {"another program", platform::kRegSz, L"\"C:\\Program Files\\Pathkite\\pathkite.exe.bak\"", std::nullopt, "",
         false},
        {"another type", platform::kRegExpandSz, L"\"" + kProgram + L"\"", std::nullopt, "", false},
        {"empty", platform::kRegSz, L"", std::nullopt, "", false},
        {"switched off", platform::kRegSz, L"\"" + kProgram + L"\"", platform::kRegBinary, Switch('\x03'), false},
        {"switched on", platform::kRegSz, L"\"" + kProgram + L"\"", platform::kRegBinary, kOn, true},
        {"switched on by the Settings app", platform::kRegSz, L"\"" + kProgram + L"\"", platform::kRegBinary,
         Switch('\x06'), true},
        {"a switch of another type", platform::kRegSz, L"\"" + kProgram + L"\"", platform::kRegDword,
         std::string("\x03\0\0\0", 4), true},
        {"an empty switch", platform::kRegSz, L"\"" + kProgram + L"\"", platform::kRegBinary, "", true},
        {"switched off, and another program's", platform::kRegSz, L"\"D:\\Old\\pathkite.exe\"", platform::kRegBinary,
         Switch('\x03'), false},
    };
    for (const auto& c : cases) {
        HeadlessPlatform m;
        if (c.runType) m.registry.Set(platform::kHKeyCurrentUser, kRunKey, L"Pathkite", *c.runType, c.run + L'\0');
        if (c.switchType)
            m.registry.SetBytes(platform::kHKeyCurrentUser, kStartupApprovedKey, L"Pathkite", *c.switchType,
                                c.switchBytes);
        EXPECT_EQ(StartsWithWindows(m.registry, m.system), c.ticked) << c.what;
    }
}

class StartupItem : public testing::Test {
protected:
    StartupItem() {
        // Some other program's entry, which nothing here touches.
        machine.registry.Set(platform::kHKeyCurrentUser, kRunKey, L"Other", platform::kRegSz, L"C:\\other.exe");
        app.options.Show();
        machine.ui.messages.clear();
    }
    ui::MenuItem& Item() { return app.MenuItemOf(RequestKind::Startup); }
    // The menu opened with a right click: the check mark as it showed.
    bool TickedInTheMenu() {
        bool ticked = false;
        machine.ui.whileMenuOpen = [&] { ticked = Item().Checked(); };
        machine.tray.Click(app.options, true);
        return ticked;
    }
    // The item chosen in the menu.
    void Choose() {
        machine.ui.choices = {&Item()};
        machine.tray.Click(app.options, true);
    }
    std::optional<std::wstring> Run() {
        return machine.registry.GetText(platform::kHKeyCurrentUser, kRunKey, L"Pathkite");
    }
    std::optional<std::string> Approved() {
        const auto value = machine.registry.Get(platform::kHKeyCurrentUser, kStartupApprovedKey, L"Pathkite");
        if (!value) return std::nullopt;
        EXPECT_EQ(value->type, platform::kRegBinary);
        return value->data;
    }

    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(StartupItem, ChoosingItWritesTheQuotedPathAndChoosingItAgainRemovesIt) {
    EXPECT_FALSE(TickedInTheMenu());
    Choose();
    EXPECT_EQ(Run(), L"\"" + kProgram + L"\"" + L'\0');
    EXPECT_EQ(machine.registry.Get(platform::kHKeyCurrentUser, kRunKey, L"Pathkite")->type, platform::kRegSz);
    // Nothing was switched off: no switch is written.
    EXPECT_FALSE(Approved());
    EXPECT_TRUE(TickedInTheMenu());

    Choose();
    EXPECT_FALSE(Run());
    EXPECT_FALSE(TickedInTheMenu());
    EXPECT_EQ(machine.registry.GetText(platform::kHKeyCurrentUser, kRunKey, L"Other"), L"C:\\other.exe");
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(StartupItem, TheMarkIsReadAsTheMenuOpensAndASwitchedOffEntryIsSwitchedOn) {
    // Task Manager switched it off while the program ran.
    machine.registry.Set(platform::kHKeyCurrentUser, kRunKey, L"Pathkite", platform::kRegSz, L"\"" + kProgram + L"\"");
    EXPECT_TRUE(TickedInTheMenu());
    machine.registry.SetBytes(platform::kHKeyCurrentUser, kStartupApprovedKey, L"Pathkite", platform::kRegBinary,
                              Switch('\x03'));
    EXPECT_FALSE(TickedInTheMenu());
    // Choosing it switches it on as Task Manager does, the Run value kept.
    Choose();
    EXPECT_EQ(Approved(), kOn);
    EXPECT_EQ(Run(), L"\"" + kProgram + L"\"" + L'\0');
    EXPECT_TRUE(TickedInTheMenu());
    // Another program's path in the value: unticked, and written over.
    machine.registry.Set(platform::kHKeyCurrentUser, kRunKey, L"Pathkite", platform::kRegSz, L"\"D:\\Old\\pathkite.exe\"");
    EXPECT_FALSE(TickedInTheMenu());
    Choose();
    EXPECT_EQ(Run(), L"\"" + kProgram + L"\"" + L'\0');
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(StartupItem, ARefusedWriteIsToldWithTheSystemsReasonAndChangesNothing) {
    const struct {
        const char* what;
        bool ticked, switchedOff;
        headless::Call call;
        int nth;
        const wchar_t* says;
        const wchar_t* key;
    } cases[] = {
        {"the Run value", false, false, headless::Call::RegSetValueExW, 1, L"could not be set to start with Windows",
         L"CurrentVersion\\Run"},
        {"the switch", false, true, headless::Call::RegSetValueExW, 2, L"could not be set to start with Windows",
         L"StartupApproved\\Run"},
        {"the key", false, false, headless::Call::RegCreateKeyW, 1, L"could not be set to start with Windows",
         L"CurrentVersion\\Run"},
        {"the removal", true, false, headless::Call::RegDeleteValueW, 1, L"could not be kept from starting with Windows",
         L"CurrentVersion\\Run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        machine.registry.Remove(platform::kHKeyCurrentUser, kRunKey, L"Pathkite");
        machine.registry.Remove(platform::kHKeyCurrentUser, kStartupApprovedKey, L"Pathkite");
        if (c.ticked || c.switchedOff)
            machine.registry.Set(platform::kHKeyCurrentUser, kRunKey, L"Pathkite", platform::kRegSz,
                                 L"\"" + kProgram + L"\"");
        if (c.switchedOff)
            machine.registry.SetBytes(platform::kHKeyCurrentUser, kStartupApprovedKey, L"Pathkite",
                                      platform::kRegBinary, Switch('\x03'));
        machine.ui.messages.clear();
        machine.faults.FailOnce(c.call, headless::AccessDenied(), c.nth);
        Choose();
        machine.faults.Clear();
        ASSERT_EQ(machine.ui.messages.size(), 1u);
        const std::wstring& text = machine.ui.messages[0].text;
        EXPECT_TRUE(Has(text, c.says)) << testing::PrintToString(text);
        EXPECT_TRUE(Has(text, L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\")) << testing::PrintToString(text);
        EXPECT_TRUE(Has(text, c.key)) << testing::PrintToString(text);
        EXPECT_TRUE(Has(text, headless::AccessDenied().reason)) << testing::PrintToString(text);
        EXPECT_EQ(machine.ui.messages[0].style, ui::kIconExclamation);
        // The mark shows what the registry holds: as it was.
        EXPECT_EQ(TickedInTheMenu(), c.ticked);
    }
}

}  // namespace
}  // namespace pk
