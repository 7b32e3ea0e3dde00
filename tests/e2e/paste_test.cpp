// A folder the user hands the real pathkite.exe from elsewhere: a path
// copied to the clipboard and pasted with Ctrl+V (real keys), and the tray
// menu's "Save Explorer's Folder as Favorite...", whose list of Explorer
// windows Wine 8 does not give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;
using namespace options;

constexpr wchar_t kParent[] = L"C:\\PathkitePaste";
constexpr wchar_t kFolder[] = L"C:\\PathkitePaste\\Target";
constexpr wchar_t kFile[] = L"C:\\PathkitePaste\\Target\\notes.txt";

std::wstring Lowered(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// Puts text on the clipboard, as a program that copies it does.
bool CopyText(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool put = false;
    if (memory) {
        if (void* at = GlobalLock(memory)) {
            std::memcpy(at, text.c_str(), bytes);
            GlobalUnlock(memory);
            put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!put) GlobalFree(memory);
    }
    CloseClipboard();
    return put;
}

class Paste : public ShownProgramTest {
protected:
    void SetUp() override {
        CreateDirectoryW(kParent, nullptr);
        CreateDirectoryW(kFolder, nullptr);
        ASSERT_TRUE(PutFile(kFile, "notes"));
        StartShown();
    }
    void TearDown() override {
        ShownProgramTest::TearDown();
        DeleteFileW(kFile);
        RemoveDirectoryW(kFolder);
        RemoveDirectoryW(kParent);
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    HWND Control(Row row) const { return controls_[row]; }
    HWND StateEdit() const { return FindWindowExW(Control(kState), nullptr, L"Edit", nullptr); }
    // Ctrl+V from the keyboard, to the options window and its focused control.
    bool PressCtrlV() {
        return Xdotool(L"search --name '^Pathkite Options$' windowfocus --sync key ctrl+v");
    }
    bool ShowsTarget() const {
        const auto rows = ListItems(Control(kFolders));
        return rows.size() >= 3 && Lowered(rows[1]) == L"pathkitepaste" && Lowered(rows[2]) == L"target";
    }
};

TEST_F(Paste, CtrlVOpensTheCopiedPathsFolderAndLaunchNowStartsIt) {
    // As Explorer's "Copy as path" copies a file.
    ASSERT_TRUE(CopyText(L"\"" + std::wstring(kFile) + L"\""));
    ASSERT_EQ(FocusOf(window_), Control(kExit));
    ASSERT_TRUE(PressCtrlV());
    ASSERT_TRUE(WaitUntil([&] { return ShowsTarget(); })) << testing::PrintToString(ListItems(Control(kFolders)));
    // The drive list shows the folder's drive.
    EXPECT_EQ(Lowered(TextOf(Control(kDrives))).substr(0, 2), L"c:");

    const auto ids = ProcessIds();
    Click(Control(kLaunch));
    const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(Lowered(started[0].commandLine).find(Lowered(kFolder)), std::wstring::npos)
        << testing::PrintToString(started[0].commandLine);
}

TEST_F(Paste, CtrlVInTheWindowStateFieldPastesTheText) {
    ASSERT_TRUE(CopyText(L"Maximized"));
    ASSERT_TRUE(ClickAtMiddle(StateEdit()));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == StateEdit(); }));
    ASSERT_TRUE(PressCtrlV());
    EXPECT_TRUE(WaitUntil([&] { return TextOf(StateEdit()) == L"Maximized"; }));
    EXPECT_EQ(Lowered(ListItems(Control(kFolders)).at(1)), L"windows");
    EXPECT_EQ(WaitForMessageBox(program_.pid, 500), nullptr);
}

TEST_F(Paste, TextThatIsNoPathIsToldAndChangesNothing) {
    ASSERT_TRUE(CopyText(L"Holiday photos"));
    const auto before = ListItems(Control(kFolders));
    ASSERT_TRUE(PressCtrlV());
    const HWND box = WaitForMessageBox(program_.pid);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(MessageBoxText(box).find(L"\"Holiday photos\" is not the path of a folder or a file"), std::wstring::npos)
        << testing::PrintToString(MessageBoxText(box));
    // Nothing changed meanwhile, nor once the message is closed.
    EXPECT_EQ(ListItems(Control(kFolders)), before);
    CloseMessageBox(box);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(ListItems(Control(kFolders)), before);
}

// Wine 8's list of Explorer windows answers E_NOTIMPL: the item says that no
// folder can be read from Explorer, and asks for no name.
TEST_F(Paste, TheExplorerFolderItemTellsThatNoFolderCanBeReadUnderWine) {
    ASSERT_TRUE(OpenTrayMenu(window_, program_.pid));
    ASSERT_TRUE(Xdotool(L"key e"));
    const HWND box = WaitForMessageBox(program_.pid);
    ASSERT_NE(box, nullptr);
    const std::wstring text = MessageBoxText(box);
    EXPECT_NE(text.find(L"The folders of the Explorer windows could not be read"), std::wstring::npos)
        << testing::PrintToString(text);
    EXPECT_EQ(FindTopWindow(L"Save to Favorites", program_.pid), nullptr);
    CloseMessageBox(box);
    EXPECT_FALSE(ReadRegText(HKEY_CURRENT_USER, L"Software\\Pathkite", L" 0name").has_value());
}

}  // namespace
