// A folder deeper than MAX_PATH in the real program: listed and opened from
// the folder list with the mouse, and launched.

#include <gtest/gtest.h>

#include <cwctype>

#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

using namespace options;

std::wstring Lowered(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// The volume and file number of a path: the same for two names of one folder.
std::wstring Identity(const std::wstring& path) {
    HANDLE h = CreateFileW((L"\\\\?\\" + path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return L"none";
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return std::to_wstring(info.dwVolumeSerialNumber) + L":" + std::to_wstring(info.nFileIndexHigh) + L":" +
           std::to_wstring(info.nFileIndexLow);
}

class LongFolders : public ShownProgramTest {
protected:
    void SetUp() override {
        // C:\0pk-long sorts first among C:\'s folders, right below the root.
        std::wstring folder = L"C:\\0pk-long";
        parts_ = {L"0pk-long"};
        for (wchar_t letter = L'a'; folder.size() < 300; ++letter) {
            ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr) ||
                        GetLastError() == ERROR_ALREADY_EXISTS);
            made_.push_back(folder);
            parts_.push_back(std::wstring(1, letter) + L" folder of a long name " + std::wstring(70, letter));
            folder += L"\\" + parts_.back();
        }
        for (const std::wstring& path : {folder, folder + L"\\inside"}) {
            ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr) ||
                        GetLastError() == ERROR_ALREADY_EXISTS);
            made_.push_back(path);
        }
        deep_ = folder;
        ASSERT_GE(deep_.size(), 300u);
        StartShown();
    }
    void TearDown() override {
        ShownProgramTest::TearDown();
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) RemoveDirectoryW((L"\\\\?\\" + *it).c_str());
    }
    HWND Control(Row row) const { return controls_[row]; }
    // A real double click on a row of the folder list, scrolled into view
    // first when it is not; true once the list shows `opened` as the open
    // folder's row.
    bool OpenRow(int index, const std::wstring& opened) {
        POINT at{};
        if (!ListRowMiddle(Control(kFolders), index, at)) {
            SendMessageW(Control(kFolders), LB_SETTOPINDEX, index, 0);
            if (!ListRowMiddle(Control(kFolders), index, at)) return false;
        }
        if (!ClickAt(at, 2)) return false;
        return WaitUntil([&] {
            const auto rows = ListItems(Control(kFolders));
            const auto data = SendMessageW(Control(kFolders), LB_GETITEMDATA, index, 0);
            return static_cast<int>(rows.size()) > index && rows[index] == opened && HIWORD(data) != 0 &&
                   (static_cast<int>(rows.size()) == index + 1 || HIWORD(SendMessageW(Control(kFolders),
                                                                                     LB_GETITEMDATA, index + 1,
                                                                                     0)) == 0);
        });
    }
    std::vector<std::wstring> parts_;  // below C:\, down to the deep folder
    std::vector<std::wstring> made_;
    std::wstring deep_;
};

TEST_F(LongFolders, AFolderOf300CharactersIsOpenedByDoubleClicksAndLaunched) {
    // From the root down, a row at a time: each opened folder's rows are
    // its ancestors, itself, then its subfolders.
    ASSERT_TRUE(OpenRow(0, L"C:\\")) << testing::PrintToString(ListItems(Control(kFolders)));
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const auto rows = ListItems(Control(kFolders));
        ASSERT_GT(rows.size(), i + 1) << testing::PrintToString(rows);
        ASSERT_EQ(rows[i + 1], parts_[i]) << testing::PrintToString(rows);
        ASSERT_TRUE(OpenRow(static_cast<int>(i + 1), parts_[i])) << testing::PrintToString(ListItems(Control(kFolders)));
    }
    // The deep folder's rows, as Windows names them, and its subfolder.
    std::vector<std::wstring> expected{L"C:\\"};
    expected.insert(expected.end(), parts_.begin(), parts_.end());
    expected.push_back(L"inside");
    EXPECT_EQ(ListItems(Control(kFolders)), expected);

    // Launch Now: Explorer is handed a form of the folder it takes.
    const auto ids = ProcessIds();
    Click(Control(kLaunch));
    const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u) << "no Explorer; a message box: "
                                  << testing::PrintToString(MessageBoxText(FindTopWindow(L"Pathkite", program_.pid)));
    const std::wstring line = started[0].commandLine;
    std::wstring given;
    if (const std::size_t at = line.find(L"/root,"); at != std::wstring::npos) {
        given = line.substr(at + 6);
    } else {
        const std::size_t close = line.rfind(L'"');
        const std::size_t open = close == std::wstring::npos || close == 0 ? std::wstring::npos
                                                                           : line.rfind(L'"', close - 1);
        if (open != std::wstring::npos) given = line.substr(open + 1, close - open - 1);
    }
    if (given.size() >= 2 && given.front() == L'"') given = given.substr(1, given.size() - 2);
    EXPECT_LE(given.size(), 259u) << testing::PrintToString(line);
    EXPECT_NE(Identity(given), L"none") << testing::PrintToString(line);
    EXPECT_EQ(Identity(given), Identity(deep_)) << testing::PrintToString(line);
    EXPECT_EQ(Lowered(given).find(L"\\\\?\\"), std::wstring::npos);
}

}  // namespace
