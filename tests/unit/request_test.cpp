// The command line, the request on the wire, the favourite a name means,
// and requests handed from a new process to the running copy's options
// window: done, answered, held while the program cannot do them, dropped
// when their sender has given up.

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/commands.h"
#include "platform/headless/headless.h"
#include "request/command_line.h"
#include "request/favorite_lookup.h"
#include "request/hand_off.h"
#include "request/request_wire.h"
#include "storage/favorites.h"
#include "storage/favorites_file.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

using Args = std::vector<std::wstring>;

bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }
const std::wstring kProgram = L"\"C:\\Program Files\\Pathkite\\pathkite.exe\"";

TEST(CommandLine, SplitsAsWindowsDoes) {
    const struct {
        std::wstring line;
        Args arguments;
    } cases[] = {
        {kProgram, {}},
        {kProgram + L"   ", {}},
        {L"pathkite.exe", {}},
        {L"pathkite.exe /open Work", {L"/open", L"Work"}},
        // The program's name takes no backslash rules: its quotes end it.
        {L"\"C:\\a b\\\"pathkite.exe\" /launch", {L"pathkite.exe /launch"}},
        {L"C:\\Pathkite\\pathkite.exe\t/exit", {L"/exit"}},
        {kProgram + L" /open \"My Docs\"", {L"/open", L"My Docs"}},
        {kProgram + L" /open My\t  Docs", {L"/open", L"My", L"Docs"}},
        {kProgram + L" /open \"\"", {L"/open", L""}},
        {kProgram + L" a\"b c\"d", {L"ab cd"}},
        {kProgram + L" \"ab\\\"c\" \"\\\\\" d", {L"ab\"c", L"\\", L"d"}},
        {kProgram + L" a\\\\\\b d\"e f\"g h", {L"a\\\\\\b", L"de fg", L"h"}},
        {kProgram + L" a\\\\\\\"b c d", {L"a\\\"b", L"c", L"d"}},
        {kProgram + L" a\\\\\\\\\"b c\" d e", {L"a\\\\b c", L"d", L"e"}},
        {kProgram + L" a\"b\"\" c d", {L"ab\"", L"c", L"d"}},
        {kProgram + L" C:\\Folder\\", {L"C:\\Folder\\"}},
        {kProgram + L" \"unclosed name", {L"unclosed name"}},
        {kProgram + L" /open \"\u041C\u043E\u0438 \u0434\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B\"",
         {L"/open", L"\u041C\u043E\u0438 \u0434\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandLineArguments(c.line), c.arguments) << c.line;
}

TEST(CommandLine, GivesTheRequest) {
    const std::wstring longName(260, L'n');
    const struct {
        std::wstring arguments;
        Request request;
    } cases[] = {
        {L"", {}},
        {L"/open Work", {RequestKind::Open, L"Work"}},
        {L"/OPEN \"My Docs\"", {RequestKind::Open, L"My Docs"}},
        {L"-Open My   Docs", {RequestKind::Open, L"My Docs"}},
        {L"/open \" spaced \"", {RequestKind::Open, L" spaced "}},
        {L"/open 3", {RequestKind::Open, L"3"}},
        {L"/open /exit", {RequestKind::Open, L"/exit"}},
        {L"/open " + longName, {RequestKind::Open, longName}},
        {L"/open \"" + longName + L"\"", {RequestKind::Open, longName}},
        {L"/launch", {RequestKind::Launch, L""}},
        {L"-LAUNCH", {RequestKind::Launch, L""}},
        {L"/Options", {RequestKind::Options, L""}},
        {L"/exit", {RequestKind::Exit, L""}},
        {L"-EXIT", {RequestKind::Exit, L""}},
        {L"/?", {RequestKind::Help, L""}},
        {L"-?", {RequestKind::Help, L""}},
        {L"/Help", {RequestKind::Help, L""}},
        {L"/open", {RequestKind::Unknown, L"/open"}},
        {L"/open \"\"", {RequestKind::Unknown, L"/open "}},
        {L"/launch now", {RequestKind::Unknown, L"/launch now"}},
        {L"/exit /exit", {RequestKind::Unknown, L"/exit /exit"}},
        {L"/start", {RequestKind::Unknown, L"/start"}},
        {L"open Work", {RequestKind::Unknown, L"open Work"}},
        {L"/", {RequestKind::Unknown, L"/"}},
        {L"\\open Work", {RequestKind::Unknown, L"\\open Work"}},
        {L"\"\"", {RequestKind::Unknown, L""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RequestOfCommandLine(Syntaxes(), kProgram + L" " + c.arguments), c.request) << c.arguments;
}

// ---- the wire ------------------------------------------------------------------

std::string Utf16(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

TEST(RequestWire, CarriesEachRequestExactly) {
    const std::wstring names[] = {L"Work", L"\u041C\u043E\u0438 \u0434\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B",
                                  std::wstring(260, L'x'), L"two\nlines", L"\xD83D\xDE00 \"q\" \\"};
    for (const auto& name : names) {
        const WireRequest open{{RequestKind::Open, name}, 0x00A1B2C3, 0xDEADBEEF};
        EXPECT_EQ(DecodeRequest(Syntaxes(), kRequestTag, EncodeRequest(Syntaxes(), open)), open);
    }
    for (RequestKind kind : {RequestKind::Launch, RequestKind::Options, RequestKind::Exit}) {
        const WireRequest other{{kind, L""}, 0xFFFFFFFF, 0};
        EXPECT_EQ(DecodeRequest(Syntaxes(), kRequestTag, EncodeRequest(Syntaxes(), other)), other);
    }
    EXPECT_EQ(EncodeRequest(Syntaxes(), {{RequestKind::Open, L"A"}, 0x10, 0x20}), Utf16(L"open\n00000010\n00000020\nA"));
    EXPECT_EQ(EncodeRequest(Syntaxes(), {{RequestKind::Help, L""}, 1, 2}), "");
}

TEST(RequestWire, IgnoresAnythingElse) {
    const std::string good = Utf16(L"open\n00000010\n00000020\nWork");
    ASSERT_TRUE(DecodeRequest(Syntaxes(), kRequestTag, good));
    const struct {
        const char* what;
        std::uint32_t tag;
        std::string bytes;
    } cases[] = {
        {"another tag", 0x504B5252, good},
        {"no tag", 0, good},
        {"an odd size", kRequestTag, good + 'x'},
        {"cut in the middle of a unit", kRequestTag, good.substr(0, good.size() - 1)},
        {"over the bound", kRequestTag, good + Utf16(std::wstring(platform::kMaxCopyDataBytes / 2, L'x'))},
        {"a NUL in the name", kRequestTag, Utf16(L"open\n00000010\n00000020\nWo") + std::string(2, '\0') + Utf16(L"rk")},
        {"a NUL at the end", kRequestTag, good + std::string(2, '\0')},
        {"nothing", kRequestTag, ""},
        {"no name", kRequestTag, Utf16(L"open\n00000010\n00000020")},
        {"an empty name", kRequestTag, Utf16(L"open\n00000010\n00000020\n")},
        {"a cut token", kRequestTag, Utf16(L"open\n00000010\n0000002")},
        {"a window only", kRequestTag, Utf16(L"launch\n00000010")},
        {"the verb only", kRequestTag, Utf16(L"launch")},
        {"lower-case digits", kRequestTag, Utf16(L"launch\n0000abcd\n00000020")},
        {"a sign", kRequestTag, Utf16(L"launch\n+0000010\n00000020")},
        {"an unknown verb", kRequestTag, Utf16(L"start\n00000010\n00000020")},
        {"a verb in capitals", kRequestTag, Utf16(L"EXIT\n00000010\n00000020")},
        {"more after the token", kRequestTag, Utf16(L"exit\n00000010\n00000020\n")},
        {"a blank for a separator", kRequestTag, Utf16(L"exit 00000010 00000020")},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeRequest(Syntaxes(), c.tag, c.bytes), std::nullopt) << c.what;
}

// ---- the favourite a name means ------------------------------------------------

TEST(FavoriteSlotNamed, ComparesAsWindowsComparesNames) {
    headless::Faults faults;
    headless::HeadlessSystem system{faults};
    std::vector<std::wstring> names(10);
    names[0] = L"Work";
    names[1] = L"\u041C\u043E\u0438 \u0434\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B";  // Мои документы
    names[2] = L"\u00C9t\u00E9 \u03A3\u039F\u03A6\u0399\u0391";                              // Été ΣΟΦΙΑ
    names[4] = L"7";
    names[6] = L"Work";
    const struct {
        std::wstring wanted;
        int slot;
    } cases[] = {
        {L"Work", 0},
        {L"WORK", 0},  // the first of two
        {L"work ", -1},
        {L"\u043C\u043E\u0438 \u0414\u041E\u041A\u0423\u041C\u0415\u041D\u0422\u042B", 1},
        {L"\u00E9T\u00C9 \u03C3\u03BF\u03C6\u03B9\u03B1", 2},
        {L"Ete Sofia", -1},
        // A place, only when no slot has that name, and only a used one.
        {L"1", 0},
        {L"2", 1},
        {L"7", 4},
        {L"5", 4},
        {L"4", -1},
        {L"10", -1},
        {L"01", -1},
        {L"0", -1},
        {L"11", -1},
        {L"+1", -1},
        {L"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FavoriteSlotNamed(system, names, c.wanted), c.slot) << c.wanted;
    names[9] = L"Last";
    EXPECT_EQ(FavoriteSlotNamed(system, names, L"10"), 9);
}

TEST(FavoriteSlotNamed, ReadsTheNamesOnlyAsFarAsTheOneFound) {
    // The running copy reads each name from the registry while its sender
    // waits: a name found stops the reading; a place reads all ten first,
    // as a name could still be "3".
    headless::Faults faults;
    headless::HeadlessSystem system{faults};
    const std::vector<std::wstring> names = {L"Home", L"Work", L"", L"3"};
    const struct {
        std::wstring wanted;
        int slot, read;
    } cases[] = {{L"home", 0, 1}, {L"Work", 1, 2}, {L"3", 3, 4}, {L"2", 1, 4}, {L"Elsewhere", -1, 4}};
    for (const auto& c : cases) {
        std::vector<int> read;
        const auto nameOf = [&](int slot) {
            read.push_back(slot);
            return names[slot];
        };
        EXPECT_EQ(FavoriteSlotNamed(system, 4, nameOf, c.wanted), c.slot) << c.wanted;
        std::vector<int> inOrder(c.read);
        for (int n = 0; n < c.read; ++n) inOrder[n] = n;
        EXPECT_EQ(read, inOrder) << c.wanted;
    }
}

// ---- requests handed to the running copy ----------------------------------------

class Requests : public testing::Test {
protected:
    Requests() {
        machine.disk.AddDrive(L"d:", L"DATA");
        machine.disk.AddFolder(L"D:\\Work");
        Put(0, L"Work", L"C:\\WINDOWS\\explorer.exe /n,/root,D:\\Work");
        Put(1, L"\u0420\u0430\u0431\u043E\u0442\u0430", L"C:\\WINDOWS\\explorer.exe /e,D:\\Work");  // Работа
        Put(2, L"Broken", L"");
        app.options.Show();
    }
    void Put(int slot, const std::wstring& name, const std::wstring& path) {
        const auto set = [&](const wchar_t* suffix, const std::wstring& text) {
            machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, suffix),
                                 platform::kRegSz, text);
        };
        set(L"name", name);
        set(L"path", path);
        set(L"dat", L"1");
        set(L"new", L"False");
        set(L"state", L"Open");
    }
    int HandOff(const Request& request) { return pk::HandOff(machine.copies, machine.clock, machine.ui, Syntaxes(), request); }
    // A request sent as a new process sends it, without waiting for the
    // answer: its reply window.
    platform::Handle Send(const Request& request, std::uint32_t token) {
        const platform::Handle reply = machine.copies.CreateReplyWindow();
        EXPECT_EQ(machine.copies.SendCopyData(machine.copies.mailbox, reply, kRequestTag,
                                              EncodeRequest(Syntaxes(), {request, reply, token}), 1000),
                  platform::CopyDataAnswer::Taken);
        return reply;
    }
    std::vector<std::wstring> Started() const {
        std::vector<std::wstring> lines;
        for (const auto& started : machine.processes.started) lines.push_back(started.commandLine);
        return lines;
    }

    headless::HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(Requests, AFavouriteByNameOrPlaceStartsAndAnswersDone) {
    EXPECT_EQ(HandOff({RequestKind::Open, L"work"}), kExitDone);
    EXPECT_EQ(HandOff({RequestKind::Open, L"\u0420\u0410\u0411\u041E\u0422\u0410"}), kExitDone);
    EXPECT_EQ(HandOff({RequestKind::Open, L"1"}), kExitDone);
    EXPECT_EQ(Started(), (std::vector<std::wstring>{L"\"C:\\WINDOWS\\explorer.exe\" /n,/root,D:\\Work",
                                                    L"\"C:\\WINDOWS\\explorer.exe\" /e,D:\\Work",
                                                    L"\"C:\\WINDOWS\\explorer.exe\" /n,/root,D:\\Work"}));
    EXPECT_TRUE(machine.ui.messages.empty());
    // The copy may take the foreground; the reply windows are gone.
    EXPECT_EQ(machine.copies.foregroundAllowed, std::vector<std::uint32_t>(3, machine.copies.mailboxProcessId));
    EXPECT_EQ(machine.copies.windows, std::set<platform::Handle>{machine.copies.mailbox});
}

TEST_F(Requests, TheNewProcessMakesTheToolkitOnlyToTellWhatWentWrong) {
    // A request for the running copy is handed to it before anything of the
    // window is made: the toolkit only for a message of the new process's own.
    machine.instance.answer = platform::kErrorAlreadyExists;
    int made = 0;
    const auto teller = [&]() -> ui::Backend& {
        ++made;
        return machine.ui;
    };
    const auto handed = [&](const Request& request) {
        return HandedToTheRunningCopy(machine.instance, machine.copies, machine.clock, teller, request);
    };
    EXPECT_EQ(handed({RequestKind::Open, L"work"}), kExitDone);
    EXPECT_EQ(handed({RequestKind::Open, L"Home"}), kExitNotDone);  // the copy tells this one
    EXPECT_EQ(made, 0);
    machine.copies.mailboxHangs = true;
    EXPECT_EQ(handed({RequestKind::Launch, L""}), kExitNoAnswer);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(Has(machine.ui.messages.back().text, L"did not answer within 10 seconds"));
    // A plain start and a command of the new process go on to the start.
    EXPECT_EQ(handed({}), std::nullopt);
    EXPECT_EQ(handed({RequestKind::Export, L"favorites.reg"}), std::nullopt);
    EXPECT_EQ(handed({RequestKind::Unknown, L"/nonsense"}), std::nullopt);
}

TEST_F(Requests, WhatCannotStartAnswersOneBeforeTheCopyTellsWhy) {
    bool answeredBeforeTheMessage = false;
    const auto checkAnswered = [&] { answeredBeforeTheMessage = machine.copies.replies.size() == 1; };
    machine.ui.whileMessageOpen = checkAnswered;
    EXPECT_EQ(HandOff({RequestKind::Open, L"Home"}), kExitNotDone);
    EXPECT_TRUE(answeredBeforeTheMessage);
    EXPECT_EQ(HandOff({RequestKind::Open, L"broken"}), kExitNotDone);
    EXPECT_EQ(HandOff({RequestKind::Open, L"4"}), kExitNotDone);
    machine.faults.FailOnce(headless::Call::CreateProcessW, headless::FileNotFound());
    answeredBeforeTheMessage = false;
    machine.ui.whileMessageOpen = checkAnswered;
    EXPECT_EQ(HandOff({RequestKind::Open, L"Work"}), kExitNotDone);
    EXPECT_TRUE(answeredBeforeTheMessage);
    ASSERT_EQ(machine.ui.messages.size(), 4u);
    EXPECT_EQ(machine.ui.messages[0].text, L"There is no favorite named \"Home\".");
    EXPECT_EQ(machine.ui.messages[1].text,
              L"The favorite \"Broken\" cannot be started: its folder or command line (value \" 2path\") is "
              L"empty.\n\nNothing was started.");
    EXPECT_EQ(machine.ui.messages[2].text, L"There is no favorite named \"4\".");
    EXPECT_NE(machine.ui.messages[3].text.find(L"Explorer could not be started"), std::wstring::npos);
    EXPECT_TRUE(Started().empty());
}

TEST_F(Requests, LaunchOptionsAndExitDoWhatTheTrayDoes) {
    app.options.folderList.SetPath(L"D:\\Work");
    EXPECT_EQ(HandOff({RequestKind::Launch, L""}), kExitDone);
    EXPECT_EQ(machine.shell.requests.size() + machine.processes.started.size(), 1u);

    app.options.SetWindowState(ui::WindowState::Minimized);
    ASSERT_FALSE(app.options.IsVisible());
    machine.tray.foreground.clear();
    EXPECT_EQ(HandOff({RequestKind::Options, L""}), kExitDone);
    EXPECT_TRUE(app.options.IsVisible());
    EXPECT_EQ(app.options.GetWindowState(), ui::WindowState::Normal);
    EXPECT_EQ(machine.tray.foreground, std::vector<platform::Handle>{app.options.hWnd()});

    EXPECT_EQ(HandOff({RequestKind::Exit, L""}), kExitDone);
    EXPECT_TRUE(machine.copies.copyEnded);
    EXPECT_TRUE(machine.lifetime.ended);
    EXPECT_FALSE(app.options.IsLoaded());
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(Requests, ARequestWhileThePromptIsOpenIsDoneWhenItCloses) {
    platform::Handle reply = 0;
    machine.ui.whilePromptOpen = [&] {
        reply = Send({RequestKind::Open, L"Work"}, 7);
        machine.copies.Pump();  // the copy's loop runs: the request waits
        EXPECT_TRUE(Started().empty());
        EXPECT_TRUE(machine.copies.replies.empty());
    };
    machine.ui.answers = {std::nullopt};
    app.options.saveFavoriteButton.Click();
    machine.copies.Pump();
    EXPECT_EQ(Started(), std::vector<std::wstring>{L"\"C:\\WINDOWS\\explorer.exe\" /n,/root,D:\\Work"});
    ASSERT_EQ(machine.copies.replies.size(), 1u);
    EXPECT_EQ(machine.copies.replies[0].window, reply);
    EXPECT_EQ(machine.copies.replies[0].token, 7u);
    EXPECT_EQ(machine.copies.replies[0].code, static_cast<std::uint32_t>(kExitDone));
}

TEST_F(Requests, ARequestWhileRenamesPromptIsOpenIsDoneWhenItCloses) {
    app.options.editFavoritesButton.Click();
    app.editFavorites.favoriteList.UserSelect(0);
    machine.ui.whilePromptOpen = [&] {
        Send({RequestKind::Open, L"Work"}, 5);
        machine.copies.Pump();
        EXPECT_TRUE(Started().empty());
    };
    machine.ui.answers = {std::wstring(L"Home")};
    app.editFavorites.renameButton.Click();
    machine.copies.Pump();
    // Sent while the name was still "Work": done as it was asked when it came.
    ASSERT_EQ(machine.copies.replies.size(), 1u);
    EXPECT_EQ(machine.copies.replies[0].code, static_cast<std::uint32_t>(kExitNotDone));
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_EQ(machine.ui.messages[0].text, L"There is no favorite named \"Work\".");
    EXPECT_EQ(HandOff({RequestKind::Open, L"home"}), kExitDone);
    EXPECT_EQ(Started(), std::vector<std::wstring>{L"\"C:\\WINDOWS\\explorer.exe\" /n,/root,D:\\Work"});
}

TEST_F(Requests, ARequestWhileAFileDialogIsOpenIsDoneWhenItCloses) {
    // Export's and Import's file dialogs (here cancelled), and Import's
    // question (answered No) hold requests as the name prompt does.
    app.options.editFavoritesButton.Click();
    machine.disk.Put(L"C:\\f.reg", *FormatFavoritesFile(FavoriteTexts{}));
    const struct {
        const char* what;
        std::optional<std::wstring> chosen;
        ui::CommandButton& button;
    } cases[] = {{"export", std::nullopt, app.editFavorites.exportButton},
                 {"import", std::nullopt, app.editFavorites.importButton},
                 {"the import's question", L"C:\\f.reg", app.editFavorites.importButton}};
    std::size_t started = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto sendAndWait = [&] {
            Send({RequestKind::Open, L"Work"}, 3);
            machine.copies.Pump();
            EXPECT_EQ(Started().size(), started);
        };
        if (c.chosen) machine.ui.whileQuestionOpen = sendAndWait;
        else machine.ui.whileFileDialogOpen = sendAndWait;
        machine.ui.chosenFiles = {c.chosen};
        machine.ui.yesNoAnswers = {false};
        c.button.Click();
        machine.copies.Pump();
        EXPECT_EQ(Started().size(), ++started);
    }
    EXPECT_TRUE(machine.ui.messages.empty());
}

TEST_F(Requests, ASenderThatGaveUpWhileThePromptWasOpenLeavesNothingToDo) {
    // Whatever it asked for: a launch, a name no favourite has (whose
    // message would pop up for nobody), the window, the end.
    const Request asked[] = {{RequestKind::Open, L"Work"},
                             {RequestKind::Open, L"Nobody"},
                             {RequestKind::Options, L""},
                             {RequestKind::Exit, L""}};
    for (const Request& request : asked) {
        SCOPED_TRACE(EncodeRequest(Syntaxes(), {request, 0, 0}));
        app.options.SetWindowState(ui::WindowState::Minimized);
        ASSERT_FALSE(app.options.IsVisible());
        machine.ui.messages.clear();
        int code = -1;
        const std::uint32_t start = machine.clock.now;
        machine.ui.whilePromptOpen = [&] { code = HandOff(request); };
        machine.ui.answers = {std::nullopt};
        app.options.saveFavoriteButton.Click();
        EXPECT_EQ(code, kExitNoAnswer);
        EXPECT_GE(machine.clock.now - start, kHandOffMilliseconds);
        ASSERT_EQ(machine.ui.messages.size(), 1u);
        EXPECT_NE(machine.ui.messages[0].text.find(L"did not answer within 10 seconds"), std::wstring::npos);
        machine.copies.Pump();
        EXPECT_TRUE(Started().empty());
        EXPECT_TRUE(machine.copies.replies.empty());
        EXPECT_EQ(machine.ui.messages.size(), 1u);
        EXPECT_FALSE(app.options.IsVisible());
        EXPECT_FALSE(machine.lifetime.ended);
        EXPECT_TRUE(app.options.IsLoaded());
    }
}

TEST_F(Requests, ARequestWhileALaunchFailureIsToldWaitsForTheMessage) {
    machine.faults.FailOnce(headless::Call::CreateProcessW, headless::FileNotFound());
    machine.ui.whileMessageOpen = [&] {
        Send({RequestKind::Open, L"\u0440\u0430\u0431\u043E\u0442\u0430"}, 9);
        machine.copies.Pump();
        EXPECT_TRUE(Started().empty());
    };
    EXPECT_EQ(HandOff({RequestKind::Open, L"Work"}), kExitNotDone);
    machine.copies.Pump();
    EXPECT_EQ(Started(), std::vector<std::wstring>{L"\"C:\\WINDOWS\\explorer.exe\" /e,D:\\Work"});
    ASSERT_EQ(machine.copies.replies.size(), 1u);
    EXPECT_EQ(machine.copies.replies[0].code, static_cast<std::uint32_t>(kExitDone));
}

TEST_F(Requests, HeldRequestsAreBoundedAndWhatIsNotARequestIsRefused) {
    // Sixteen held; the seventeenth is answered busy, and its sender, asking
    // again for its ten seconds while the prompt stays open, says so.
    int code = -1;
    std::uint32_t spent = 0;
    machine.ui.whilePromptOpen = [&] {
        for (std::uint32_t n = 0; n < RequestInbox::kMaxHeld; ++n) Send({RequestKind::Open, L"Work"}, n);
        const platform::Handle reply = machine.copies.CreateReplyWindow();
        EXPECT_EQ(machine.copies.SendCopyData(machine.copies.mailbox, reply, kRequestTag,
                                              EncodeRequest(Syntaxes(), {{RequestKind::Launch, L""}, reply, 99}), 1000),
                  platform::CopyDataAnswer::Busy);
        const std::uint32_t start = machine.clock.now;
        code = HandOff({RequestKind::Launch, L""});
        spent = machine.clock.now - start;
    };
    machine.ui.answers = {std::nullopt};
    app.options.saveFavoriteButton.Click();
    EXPECT_EQ(code, kExitNoAnswer);
    EXPECT_EQ(spent, kHandOffMilliseconds);
    EXPECT_GT(machine.copies.sent.size(), RequestInbox::kMaxHeld + 2);  // sent again, not once
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_EQ(machine.ui.messages[0].text,
              L"The running Pathkite is busy with too many requests: it could not take this one within 10 seconds, "
              L"so the request was not done. It may be waiting for an answer in one of its windows.");
    machine.copies.Pump();
    EXPECT_EQ(Started().size(), RequestInbox::kMaxHeld);
    EXPECT_EQ(machine.copies.replies.size(), RequestInbox::kMaxHeld);

    const platform::Handle reply = machine.copies.CreateReplyWindow();
    EXPECT_EQ(machine.copies.SendCopyData(machine.copies.mailbox, reply, 0x1234,
                                          EncodeRequest(Syntaxes(), {{RequestKind::Exit, L""}, reply, 1}), 1000),
              platform::CopyDataAnswer::Refused);
    EXPECT_EQ(machine.copies.SendCopyData(machine.copies.mailbox, reply, kRequestTag, "odd", 1000),
              platform::CopyDataAnswer::Refused);
    machine.copies.Pump();
    EXPECT_FALSE(machine.lifetime.ended);
}

TEST_F(Requests, ASenderAnsweredBusySendsAgainWithinItsTenSeconds) {
    // A copy that takes the request on the fourth send: done, the three
    // pauses spent of the one bound.
    machine.copies.busyAnswers = 3;
    std::uint32_t start = machine.clock.now;
    EXPECT_EQ(HandOff({RequestKind::Open, L"Work"}), kExitDone);
    EXPECT_EQ(machine.clock.now - start, 3 * kBusyRetryMilliseconds);
    ASSERT_EQ(machine.copies.sent.size(), 4u);
    EXPECT_EQ(machine.copies.sent[3].bytes, machine.copies.sent[0].bytes);
    EXPECT_EQ(Started().size(), 1u);
    EXPECT_TRUE(machine.ui.messages.empty());

    // Busy for longer than the bound: told so, at the bound, and not done.
    machine.copies.busyAnswers = 1000;
    start = machine.clock.now;
    EXPECT_EQ(HandOff({RequestKind::Open, L"Work"}), kExitNoAnswer);
    EXPECT_EQ(machine.clock.now - start, kHandOffMilliseconds);
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"busy with too many requests"), std::wstring::npos);
    machine.copies.busyAnswers = 0;
    machine.copies.Pump();
    EXPECT_EQ(Started().size(), 1u);
}

TEST_F(Requests, AnAnswerGoesOnlyToAReplyWindow) {
    // Any process may send a request; one that names another window (here
    // the mailbox itself) to be answered at gets the work done, and no
    // message is posted there.
    const platform::Handle other = machine.copies.mailbox;
    ASSERT_EQ(machine.copies.SendCopyData(machine.copies.mailbox, other, kRequestTag,
                                          EncodeRequest(Syntaxes(), {{RequestKind::Open, L"Work"}, other, 7}), 1000),
              platform::CopyDataAnswer::Taken);
    machine.copies.Pump();
    EXPECT_EQ(Started().size(), 1u);
    EXPECT_TRUE(machine.copies.replies.empty());
}

TEST_F(Requests, TheSenderLooksAgainForAMailboxNotYetMadeAndGivesUpAtTheBound) {
    machine.copies.searchesBeforeMailbox = 3;
    const std::uint32_t start = machine.clock.now;
    EXPECT_EQ(HandOff({RequestKind::Open, L"Work"}), kExitDone);
    EXPECT_EQ(machine.copies.mailboxSearches, 4);
    EXPECT_EQ(machine.clock.now - start, 3 * kMailboxRetryMilliseconds);

    machine.copies.mailboxHangs = true;
    EXPECT_EQ(HandOff({RequestKind::Open, L"Work"}), kExitNoAnswer);
    machine.copies.mailboxHangs = false;

    machine.copies.windows.erase(machine.copies.mailbox);
    machine.copies.mailbox = 0;
    const std::uint32_t again = machine.clock.now;
    EXPECT_EQ(HandOff({RequestKind::Open, L"Work"}), kExitNoAnswer);
    EXPECT_EQ(machine.clock.now - again, kHandOffMilliseconds);
    EXPECT_EQ(Started().size(), 1u);
    EXPECT_EQ(machine.ui.messages.size(), 2u);
}

TEST_F(Requests, TheTenSecondsAreOneBoundForTheSearchTheSendAndTheWait) {
    // Four seconds looking for a mailbox not yet made; then a copy that
    // takes no message, or one that holds the request and never answers:
    // the send and the wait have what is left, not ten seconds more.
    const std::uint32_t searches = 4000 / kMailboxRetryMilliseconds;
    for (const bool hangs : {true, false}) {
        SCOPED_TRACE(hangs ? "the copy takes no message" : "the copy never answers");
        machine.copies.searchesBeforeMailbox = searches;
        machine.copies.mailboxSearches = 0;
        machine.copies.mailboxHangs = hangs;
        machine.ui.messages.clear();
        int code = -1;
        std::uint32_t spent = 0;
        machine.ui.whilePromptOpen = [&] {
            const std::uint32_t start = machine.clock.now;
            code = HandOff({RequestKind::Launch, L""});
            spent = machine.clock.now - start;
        };
        machine.ui.answers = {std::nullopt};
        app.options.saveFavoriteButton.Click();
        EXPECT_EQ(code, kExitNoAnswer);
        EXPECT_EQ(spent, kHandOffMilliseconds);
        machine.copies.Pump();
        EXPECT_TRUE(Started().empty());
    }
}

TEST_F(Requests, AReplyWindowThatCannotBeMadeSendsNothing) {
    machine.copies.replyWindowRefused = true;
    EXPECT_EQ(HandOff({RequestKind::Open, L"Work"}), kExitNoAnswer);
    EXPECT_TRUE(machine.copies.sent.empty());
    machine.copies.Pump();
    EXPECT_TRUE(Started().empty());
}

TEST_F(Requests, ARequestOfTheProgramsOwnCommandLineIsDoneAfterTheStartUp) {
    app.DoRequest({RequestKind::Open, L"Work"});
    EXPECT_TRUE(Started().empty());  // from the message loop
    machine.copies.Pump();
    EXPECT_EQ(Started(), std::vector<std::wstring>{L"\"C:\\WINDOWS\\explorer.exe\" /n,/root,D:\\Work"});
    EXPECT_TRUE(machine.copies.replies.empty());
    EXPECT_TRUE(app.options.IsLoaded());
}

TEST(TellUsage, HelpIsDoneAndAnUnknownRequestIsTwo) {
    headless::HeadlessUi ui;
    EXPECT_EQ(TellUsage(ui, Syntaxes(), {RequestKind::Help, L""}), kExitDone);
    EXPECT_EQ(TellUsage(ui, Syntaxes(), {RequestKind::Unknown, L"/start now"}), kExitUnknownRequest);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[0].text.find(L"/open NAME"), std::wstring::npos);
    EXPECT_NE(ui.messages[1].text.find(L"/start now"), std::wstring::npos);
    EXPECT_NE(ui.messages[1].text.find(L"/open NAME"), std::wstring::npos);
}

// ---- the table of commands ------------------------------------------------------

TEST(CommandTable, EverySwitchIsReadAndShownInTheUsage) {
    const std::wstring usage = UsageText(Syntaxes());
    for (const Command& command : Commands()) {
        const CommandSyntax& syntax = command.syntax;
        if (!syntax.switchName) continue;
        SCOPED_TRACE(syntax.switchName);
        const std::wstring argument = syntax.argument ? L" My Thing" : L"";
        const Request expected{syntax.kind, syntax.argument ? L"My Thing" : L""};
        EXPECT_EQ(RequestOfCommandLine(Syntaxes(), kProgram + L" /" + syntax.switchName + argument), expected);
        if (syntax.alias)
            EXPECT_EQ(RequestOfCommandLine(Syntaxes(), kProgram + L" -" + syntax.alias + argument), expected);
        // Its line: the switch, the argument it takes, its words.
        std::wstring line = std::wstring(L"/") + syntax.switchName;
        if (syntax.argument) line += std::wstring(L" ") + syntax.argument;
        if (syntax.alias) line += std::wstring(L"  or  /") + syntax.alias;
        EXPECT_TRUE(Has(usage, L"\n" + line + L"\t" + syntax.help + L"\n"));
        // One that takes nothing takes nothing; one that takes a NAME or a
        // FILE takes one.
        const Request wrong = RequestOfCommandLine(Syntaxes(), kProgram + L" /" + syntax.switchName +
                                                                   (syntax.argument ? L"" : L" extra"));
        EXPECT_EQ(wrong.kind, RequestKind::Unknown);
    }
}

TEST(CommandTable, EveryCommandOfTheRunningCopyWithAVerbTravelsAndNoOtherDoes) {
    for (const Command& command : Commands()) {
        const CommandSyntax& syntax = command.syntax;
        SCOPED_TRACE(static_cast<int>(syntax.kind));
        // A row does its work in one place: the running copy's handler or
        // the new process's.
        EXPECT_EQ(command.perform != nullptr, syntax.runsIn == RunsIn::RunningCopy);
        EXPECT_EQ(command.run != nullptr, syntax.runsIn == RunsIn::NewProcess);
        const WireRequest wire{{syntax.kind, syntax.argument ? L"Some \"thing\"\n" : L""}, 0x00C0FFEE, 0x12345678};
        const std::string bytes = EncodeRequest(Syntaxes(), wire);
        if (!syntax.verb) {
            EXPECT_EQ(bytes, "");
            continue;
        }
        EXPECT_EQ(syntax.runsIn, RunsIn::RunningCopy);
        EXPECT_EQ(DecodeRequest(Syntaxes(), kRequestTag, bytes), wire);
    }
}

}  // namespace
}  // namespace pk
