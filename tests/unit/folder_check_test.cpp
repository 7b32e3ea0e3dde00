#include <gtest/gtest.h>

#include "launch/folder_check.h"
#include "platform/headless/headless.h"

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
    machine.fileSystem.AddDrive(L"d:", L"DATA");
    machine.fileSystem.AddDrive(L"e:", L"", /*ready=*/false);
    machine.files.Put(L"C:\\WINDOWS\\notepad.exe", "MZ");
    machine.fileSystem.AddFolder(LongFolder());
    machine.fileSystem.AddFolder(L"D:\\Deeper");
    const std::wstring tooLong = L"D:\\Deeper\\" + std::wstring(280, L'x');
    machine.fileSystem.AddFolder(tooLong);
    machine.folders.shortForms[LongFolder()] = L"D:\\DEEP\\AFOLDE~1\\AFOLDE~1";
    machine.folders.unanswering = {L"\\\\server\\share"};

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
        {L"\\\\server\\share\\Work", false, L"",
         L"Its drive or network share did not answer within 2 seconds."},
        {LongFolder(), true, L"D:\\DEEP\\AFOLDE~1\\AFOLDE~1", L""},
        // The file system gives such a path back as it is: no short form.
        {tooLong, false, L"",
         L"Its path is longer than the 259 characters Explorer takes, and the file system keeps no short form of "
         L"it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.folder));
        const FolderCheck check = CheckFolder(machine.folders, c.folder);
        EXPECT_EQ(check.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(check.folder, c.handedOn);
        }
        EXPECT_EQ(check.reason, c.reason);
    }
    // A share is waited for, never for longer than a moment.
    for (const auto& asked : machine.folders.asked) EXPECT_EQ(asked.milliseconds, kFolderAnswerMilliseconds);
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

}  // namespace
}  // namespace pk
