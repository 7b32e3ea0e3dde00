#include <gtest/gtest.h>

#include "app/app.h"
#include "dialogs/launch_messages.h"
#include "launch/folder_check.h"
#include "platform/headless/headless.h"
#include "storage/favorites.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

std::wstring LongFolder() {
    std::wstring path = L"D:\\Deep";
    while (path.size() < 300) path += L"\\A folder with a long name";
    return path;
}

TEST(FolderCheck, TellsWhatIsWrongWithAFolderOrGivesTheFormExplorerTakes) {
    HeadlessPlatform machine;
    machine.disk.AddDrive(L"d:", L"DATA");
    machine.disk.AddDrive(L"e:", L"", /*ready=*/false);
    machine.disk.Put(L"C:\\WINDOWS\\notepad.exe", "MZ");
    machine.disk.AddFolder(LongFolder());
    machine.disk.AddFolder(L"D:\\Deeper");
    const std::wstring tooLong = L"D:\\Deeper\\" + std::wstring(280, L'x');
    machine.disk.AddFolder(tooLong);
    machine.disk.shortForms[LongFolder()] = L"D:\\DEEP\\AFOLDE~1\\AFOLDE~1";
    // Either side of the longest folder Explorer takes, each with a short form.
    const std::wstring longest = L"D:\\Deeper\\" + std::wstring(249, L'y');
    const std::wstring oneMore = longest + L'z';
    machine.disk.AddFolder(longest);
    machine.disk.AddFolder(oneMore);
    machine.disk.shortForms[longest] = L"D:\\DEEPER\\YYYYYY~1";
    machine.disk.shortForms[oneMore] = L"D:\\DEEPER\\YYYYYY~2";

    const struct {
        std::wstring folder;
        bool ok;
        std::wstring handedOn;
        std::wstring reason;
    } cases[] = {
        {L"C:\\WINDOWS", true, L"C:\\WINDOWS", L""},
        {L"C:\\WINDOWS\\Gone", false, L"", L"It does not exist."},
        {L"Q:\\Work", false, L"", L"It does not exist."},
        {L"C:\\WINDOWS\\notepad.exe", false, L"", L"It is a file, not a folder."},
        {L"E:\\Data", false, L"", L"Its drive is not ready."},
        {LongFolder(), true, L"D:\\DEEP\\AFOLDE~1\\AFOLDE~1", L""},
        {longest, true, longest, L""},
        {oneMore, true, L"D:\\DEEPER\\YYYYYY~2", L""},
        // The file system gives such a path back as it is: no short form.
        {tooLong, false, L"",
         L"Its path is longer than the 259 characters Explorer takes, and the file system keeps no short form of "
         L"it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.folder));
        const FolderCheck check = CheckFolder(machine.disk, c.folder);
        EXPECT_EQ(check.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(check.folder, c.handedOn);
        }
        EXPECT_EQ(LaunchReasonText(check.why), c.reason);
    }
}

TEST(FolderCheck, ALookThatFailsSaysWhyInTheUsersWords) {
    const struct {
        platform::SystemError error;
        std::wstring reason;
    } cases[] = {
        {{53, L"The network path was not found."}, L"The network share does not answer."},
        {{1222, L"The network is not present or not started."}, L"The network share does not answer."},
        {{1231, L"The network location cannot be reached."}, L"The network share does not answer."},
        // Any other error in the system's own words, or in general ones.
        {{5, L"Access is denied."}, L"Access is denied."},
        {{1117, L""}, L"It cannot be read."},
    };
    for (const auto& c : cases) {
        HeadlessPlatform machine;
        machine.disk.AddFolder(L"C:\\WINDOWS\\Work");
        machine.faults.FailOnce(headless::Call::GetFileAttributesW, c.error);
        const FolderCheck check = CheckFolder(machine.disk, L"C:\\WINDOWS\\Work");
        EXPECT_FALSE(check.ok) << c.error.code;
        EXPECT_EQ(LaunchReasonText(check.why), c.reason) << c.error.code;
    }
}

TEST(FolderCheck, FindsTheFolderACommandLineOpens) {
    const struct {
        std::wstring line;
        std::optional<std::wstring> folder;
    } cases[] = {
        {L"C:\\WINDOWS\\explorer.exe /e,/root,D:\\Work", L"D:\\Work"},
        {L"C:\\WINDOWS\\explorer.exe /n,/root,D:\\My Data", L"D:\\My Data"},
        {L"C:\\WINDOWS\\explorer.exe /n,/root,\"D:\\a,b\"", L"D:\\a,b"},
        {L"C:\\WINDOWS\\explorer.exe /e,/select,c:\\", std::nullopt},
        {L"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = FolderOfCommandLine(c.line);
        EXPECT_EQ(found ? std::optional(found->folder) : std::nullopt, c.folder) << testing::PrintToString(c.line);
    }
}

// Every launch looks at its folder first: from the options window by both
// routes, and a favourite from the tray menu by both routes. A folder that
// cannot be opened starts nothing and is told once, with the folder and
// why; a long one is handed on in its short form.
struct LaunchFolders : testing::Test {
    LaunchFolders() {
        machine.disk.AddDrive(L"d:", L"DATA");
        machine.disk.AddDrive(L"e:", L"MEDIA");
        machine.disk.AddFolder(L"E:\\Films");
        machine.disk.AddFolder(L"C:\\WINDOWS\\Work");
        machine.disk.AddFolder(LongFolder());
        machine.disk.AddFolder(L"D:\\" + std::wstring(290, L'x'));
    }
    enum class Route { Shell, CommandLine, FavoriteShell, FavoriteCommandLine };
    // Opens the folder in the folder list, saves it as favourite 1, lets
    // `spoil` change the disk, and launches it by the route.
    void Launch(const std::wstring& folder, Route route) {
        app.options.Show();
        ASSERT_TRUE(app.options.folderList.SetPath(folder));
        if (route == Route::CommandLine || route == Route::FavoriteCommandLine) app.options.onlyThisFolderBox.UserClick();
        const LaunchPlan plan = BuildLaunchPlan(app.options.ReadLaunchSettings(), program.WinDir);
        ASSERT_FALSE(WriteFavoriteSlot(machine.registry, 0, FavoriteFromPlan(L"Fav", plan)).has_value());
        if (spoil) spoil();
        if (route == Route::Shell || route == Route::CommandLine)
            app.options.launchButton.Click();
        else
            app.trayMenu.favoriteItems[0]->Click();
    }
    std::function<void()> spoil;
    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST(LaunchFoldersTable, WhatStartsAndWhatTheUserIsTold) {
    const struct {
        const char* name;
        std::wstring folder;
        std::function<void(HeadlessPlatform&)> spoil;
        std::wstring reason;     // empty: it launches
        std::wstring handedOn;   // the folder Explorer gets
    } cases[] = {
        {"present", L"C:\\WINDOWS\\Work", nullptr, L"", L"C:\\WINDOWS\\Work"},
        {"gone", L"C:\\WINDOWS\\Work", [](HeadlessPlatform& m) { m.disk.RemoveFolder(L"C:\\WINDOWS\\Work"); },
         L"It does not exist.", L""},
        {"a file", L"C:\\WINDOWS\\Work",
         [](HeadlessPlatform& m) {
             m.disk.RemoveFolder(L"C:\\WINDOWS\\Work");
             m.disk.Put(L"C:\\WINDOWS\\Work", "");
         },
         L"It is a file, not a folder.", L""},
        {"drive not ready", L"E:\\Films", [](HeadlessPlatform& m) { m.disk.SetReady(L"e:", false); },
         L"Its drive is not ready.", L""},
        {"long, with a short form", LongFolder(),
         [](HeadlessPlatform& m) { m.disk.shortForms[LongFolder()] = L"D:\\DEEP\\AFOLDE~1"; }, L"",
         L"D:\\DEEP\\AFOLDE~1"},
        {"long, without", L"D:\\" + std::wstring(290, L'x'), nullptr,
         L"Its path is longer than the 259 characters Explorer takes, and the file system keeps no short form of "
         L"it.",
         L""},
    };
    using Route = LaunchFolders::Route;
    for (const auto& c : cases) {
        for (Route route : {Route::Shell, Route::CommandLine, Route::FavoriteShell, Route::FavoriteCommandLine}) {
            SCOPED_TRACE(testing::Message() << c.name << ", route " << static_cast<int>(route));
            struct Run : LaunchFolders {
                void TestBody() override {}
            } run;
            run.machine.disk.AddFolder(c.folder);
            if (c.spoil) run.spoil = [&] { c.spoil(run.machine); };
            run.Launch(c.folder, route);
            const bool shell = route == Route::Shell || route == Route::FavoriteShell;
            if (c.reason.empty()) {
                EXPECT_TRUE(run.machine.ui.messages.empty());
                if (shell) {
                    ASSERT_EQ(run.machine.shell.requests.size(), 1u);
                    EXPECT_EQ(run.machine.shell.requests[0].file, c.handedOn);
                } else {
                    ASSERT_EQ(run.machine.processes.started.size(), 1u);
                    const std::wstring& line = run.machine.processes.started[0].commandLine;
                    EXPECT_EQ(line.substr(line.size() - c.handedOn.size()), c.handedOn);
                }
                continue;
            }
            // Nothing starts, and the user hears it once: the folder (not the
            // command line) and why.
            EXPECT_TRUE(run.machine.shell.requests.empty());
            EXPECT_TRUE(run.machine.processes.started.empty());
            ASSERT_EQ(run.machine.ui.messages.size(), 1u);
            EXPECT_EQ(run.machine.ui.messages[0].text,
                      L"Explorer was not started, because this folder cannot be opened:\n\n" + c.folder + L"\n\n" +
                          c.reason);
        }
    }
}

TEST_F(LaunchFolders, ALaunchThatNamesNoFolderChecksNothingAndAFavoriteIsToldOnce) {
    app.options.Show();
    // "/select,c:\" names no folder: the one in the list is not looked at.
    machine.disk.AddFolder(L"C:\\WINDOWS\\Work");
    ASSERT_TRUE(app.options.folderList.SetPath(L"C:\\WINDOWS\\Work"));
    machine.disk.RemoveFolder(L"C:\\WINDOWS\\Work");
    app.options.collapseDrivesBox.UserClick();
    app.options.launchButton.Click();
    EXPECT_EQ(machine.processes.started.size(), 1u);
    EXPECT_TRUE(machine.disk.asked.empty());
    // A favourite from the tray menu whose folder is gone: one message.
    ASSERT_FALSE(WriteFavoriteSlot(machine.registry, 3, {L"Gone", L"D:\\Gone", L"1", pk::Route::ShellVerb, L"Open"}).has_value());
    app.trayMenu.favoriteItems[3]->Click();
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"D:\\Gone"), std::wstring::npos);
    EXPECT_NE(machine.ui.messages[0].text.find(L"It does not exist."), std::wstring::npos);
    EXPECT_TRUE(machine.shell.requests.empty());
}

// The files, the folder lists and the look at a launch's folder are one
// disk: a folder the program makes is listed and can be launched at once.
TEST_F(LaunchFolders, WhatTheProgramMakesOnTheDiskIsThereForEveryReader) {
    app.options.Show();
    platform::SystemError error;
    ASSERT_TRUE(machine.disk.CreateDirectoryW(L"C:\\WINDOWS\\Made", error));
    ASSERT_TRUE(app.options.folderList.SetPath(L"C:\\WINDOWS"));
    bool listed = false;
    for (const auto& entry : app.options.folderList.Entries()) listed = listed || entry.fullPath == L"C:\\WINDOWS\\Made";
    EXPECT_TRUE(listed);
    ASSERT_TRUE(app.options.folderList.SetPath(L"C:\\WINDOWS\\Made"));
    app.options.launchButton.Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, L"C:\\WINDOWS\\Made");
}

}  // namespace
}  // namespace pk
