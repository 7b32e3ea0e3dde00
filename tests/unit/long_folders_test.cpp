// Folders deeper than MAX_PATH: listed through the extended form of their
// path, shown and opened as Windows names them.

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "platform/long_path.h"

namespace pk {
namespace {

// A folder of `length` characters or a little more, of parts of 60.
std::wstring DeepFolder(std::wstring root, std::size_t length) {
    std::wstring folder = std::move(root);
    for (wchar_t part = L'a'; folder.size() < length; ++part) folder += L"\\" + std::wstring(60, part);
    return folder;
}

TEST(LongPath, TheListingPatternTakesTheExtendedFormFromMaxPathOn) {
    const std::wstring fits(257 - 3, L'x');   // "C:\" and it: 257, its pattern 259
    const std::wstring over(258 - 3, L'x');   // its pattern 260
    const std::wstring share = L"\\\\server\\share\\" + std::wstring(300, L'y');
    struct Case {
        std::wstring folder, pattern;
    } cases[] = {
        {L"C:\\Windows", L"C:\\Windows\\*"},
        {L"C:\\", L"C:\\*"},
        {L"C:\\" + fits, L"C:\\" + fits + L"\\*"},
        {L"C:\\" + over, L"\\\\?\\C:\\" + over + L"\\*"},
        {share, L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'y') + L"\\*"},
        {L"\\\\?\\C:\\short", L"\\\\?\\C:\\short\\*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.folder));
        EXPECT_EQ(platform::ListingPattern(c.folder), c.pattern);
        const std::wstring named = platform::WithoutExtendedPrefix(c.pattern);
        EXPECT_FALSE(platform::IsExtendedPath(named));
    }
}

class LongFolders : public testing::Test {
protected:
    LongFolders() { app.options.Show(); }
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (const auto& entry : app.options.folderList.Entries()) names.push_back(entry.name);
        return names;
    }
    headless::HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

// The disk refuses a long pattern without the prefix, as Windows does.
TEST_F(LongFolders, AFolderOf300CharactersIsListedAndOpenedFromItsParentsRow) {
    const std::wstring deep = DeepFolder(L"C:\\long", 300);
    ASSERT_GE(deep.size(), 300u);
    machine.disk.AddFolder(deep + L"\\inside");
    const std::wstring parent = deep.substr(0, deep.find_last_of(L'\\'));
    ASSERT_TRUE(app.options.folderList.SetPath(parent));
    const auto& rows = app.options.folderList.Entries();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().fullPath, deep);
    app.options.folderList.UserOpen(static_cast<int>(rows.size()) - 1);
    EXPECT_EQ(app.options.folderList.Path(), deep);
    EXPECT_TRUE(machine.ui.messages.empty());
    const auto names = Names();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), L"C:\\");
    EXPECT_EQ(names[1], L"long");
    EXPECT_EQ(names.back(), L"inside");
    EXPECT_EQ(app.options.folderList.Entries().back().fullPath, deep + L"\\inside");
    for (const auto& entry : app.options.folderList.Entries()) {
        EXPECT_EQ(entry.name.find(L'?'), std::wstring::npos) << testing::PrintToString(entry.name);
        EXPECT_FALSE(platform::IsExtendedPath(entry.fullPath)) << testing::PrintToString(entry.fullPath);
    }
}

// A path given in its extended form (a favourite's, a saved default's) is
// shown and kept as Windows names it, for a drive's path and a share's.
TEST_F(LongFolders, AFolderGivenWithThePrefixIsShownWithout) {
    const std::wstring onDrive = DeepFolder(L"C:\\long", 300);
    const std::wstring onShare = DeepFolder(L"\\\\server\\share", 300);
    struct Case {
        std::wstring folder, given, root;
    } cases[] = {
        {onDrive, L"\\\\?\\" + onDrive, L"C:\\"},
        {onShare, L"\\\\?\\UNC\\" + onShare.substr(2), L"\\\\server\\share"},
        {onShare, onShare, L"\\\\server\\share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.given));
        machine.disk.AddFolder(c.folder + L"\\inside");
        ASSERT_TRUE(app.options.folderList.SetPath(c.given));
        EXPECT_EQ(app.options.folderList.Path(), c.folder);
        const auto names = Names();
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names.front(), c.root);
        EXPECT_EQ(names.back(), L"inside");
    }
}

}  // namespace
}  // namespace pk
