// Folders the code page cannot express, and folders with odd names: the
// program never opens, stores or restores another folder than the one shown.

#include <gtest/gtest.h>

#include "app/form1.h"
#include "platform/headless/headless.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

constexpr wchar_t kFile[] = L"C:\\Program Files\\Pathkite\\pathkite.dat";
constexpr wchar_t kUserFile[] = L"C:\\Users\\user\\AppData\\Roaming\\Pathkite\\pathkite.dat";

class OddFolders : public testing::Test {
protected:
    OddFolders() {
        machine.registry.Set(kProgramKey, L"", platform::kRegSz, "C:\\Program Files\\Pathkite\\pathkite.exe");
        machine.files.AddFolder(L"C:\\Program Files\\Pathkite");
    }
    void Open(const std::wstring& folder) {
        machine.fileSystem.AddFolder(folder);
        form.Show();
        ASSERT_TRUE(form.Dir1.SetPath(folder));
        ASSERT_EQ(form.Dir1.Path(), folder);
    }
    headless::HeadlessPlatform machine;
    Program program{machine.os};
    Form1 form{program};
};

TEST_F(OddFolders, AFolderTheCodePageCannotExpressIsNeitherOpenedNorStored) {
    const std::wstring folder = L"C:\\\u0414\u0430\u043D\u043D\u044B\u0435";  // Cyrillic: not in this code page
    machine.files.Put(kFile, "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
    Open(folder);
    form.launchCmd.Click();
    form.onlyCheck.UserClick();
    form.launchCmd.Click();
    form.applyCmd.Click();
    machine.ui.answers = {std::wstring(L"Data")};
    form.savFavCmd.Click();
    EXPECT_TRUE(machine.shell.requests.empty());
    EXPECT_TRUE(machine.processes.started.empty());
    EXPECT_EQ(machine.files.Contents(kFile), "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
    EXPECT_FALSE(machine.files.Contents(kUserFile).has_value());
    EXPECT_EQ(ReadFavoriteName(program, 0), L"");
    EXPECT_TRUE(machine.ui.prompts.empty());
    ASSERT_EQ(machine.ui.messages.size(), 4u);
    for (const auto& message : machine.ui.messages) EXPECT_NE(message.text.find(folder), std::wstring::npos);
}

TEST_F(OddFolders, ADoubleByteNameTheCodePageHoldsGoesThroughWhole) {
    machine.codePage.doubleByte = true;
    const std::wstring folder = L"C:\\\u4E01\u4E02";
    Open(folder);
    form.applyCmd.Click();
    ASSERT_TRUE(machine.files.Contents(kUserFile).has_value());
    EXPECT_EQ(machine.files.Contents(kUserFile)->size(), std::string("\"C:\\\",0,0,#FALSE#,#FALSE#,\"1\"\r\n").size() + 4);
    form.Unload();
    form.Show();
    EXPECT_EQ(form.Dir1.Path(), folder);
    form.launchCmd.Click();
    ASSERT_EQ(machine.shell.requests.size(), 1u);
    EXPECT_EQ(machine.shell.requests[0].file, folder);
}

TEST_F(OddFolders, OddNamesAreRestoredAsTheyWereSaved) {
    const std::wstring longFolder = L"C:\\" + std::wstring(120, L'a') + L"\\" + std::wstring(125, L'b');
    ASSERT_GT(longFolder.size(), 245u);
    for (const std::wstring& folder : {std::wstring(L"C:\\a,b"), std::wstring(L"C:\\tail "), std::wstring(L"C:\\"),
                                      std::wstring(L"C:\\it's #TRUE#"), longFolder}) {
        SCOPED_TRACE(testing::PrintToString(folder));
        Open(folder);
        form.maxCombo.UserSelect(0);
        form.applyCmd.Click();
        EXPECT_TRUE(machine.ui.messages.empty());
        form.Unload();
        form.Show();
        EXPECT_EQ(form.Dir1.Path(), folder);
        EXPECT_EQ(form.maxCombo.Text(), L"Maximized");
        form.Unload();
    }
}

TEST_F(OddFolders, AFolderWithAQuoteIsNotSavedAsTheDefault) {
    // Windows does not allow the name; a file system below it might.
    machine.files.Put(kFile, "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
    Open(L"C:\\say \"hi\"");
    form.applyCmd.Click();
    EXPECT_EQ(machine.files.Contents(kFile), "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n");
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_NE(machine.ui.messages[0].text.find(L"double quote"), std::wstring::npos);
}

}  // namespace
}  // namespace pk
