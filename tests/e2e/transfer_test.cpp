// Export and import of the favourites on the real program: Edit Favorites'
// buttons with real clicks and keys in the system's file dialog, the
// /export and /import switches and their exit codes, and both round trips
// with Wine's own reg.exe, which no one here wrote.

#include <gtest/gtest.h>

#include <shlobj.h>

#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

const std::wstring kFolder = L"C:\\pathkite";
const std::wstring kDefaults = L"C:\\pathkite\\pathkite.dat";
const std::wstring kFiles = L"C:\\transfer";
const wchar_t* const kSuffixes[] = {L"name", L"path", L"dat", L"new", L"state"};

using namespace edit_favorites;

std::wstring ValueName(int index) {
    return L" " + std::wstring(1, static_cast<wchar_t>(L'0' + index / 5)) + kSuffixes[index % 5];
}

// The fifty values of the user's key, read with RegQueryValueExW.
std::vector<std::wstring> Values() {
    std::vector<std::wstring> values;
    for (int i = 0; i < 50; ++i) values.push_back(ReadRegText(HKEY_CURRENT_USER, kUserKey, ValueName(i)).value_or(L"<missing>"));
    return values;
}

void PutValues(const std::vector<std::wstring>& values) {
    for (int i = 0; i < 50; ++i) WriteRegText(HKEY_CURRENT_USER, kUserKey, ValueName(i), values[i]);
}

// Names and paths that a registry file must carry exactly.
std::vector<std::wstring> Table() {
    const std::wstring names[] = {L"\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B",  // Документы
                                  L"\u6587\u6863\u5939",                                     // 文档夹
                                  L"say \"cheese\"",
                                  L"back\\slash\\",
                                  L"Tom & Jerry",
                                  L"trailing ",
                                  L"",
                                  L"Long",
                                  L"",
                                  L"Last"};
    std::vector<std::wstring> values;
    for (int slot = 0; slot < 10; ++slot) {
        const bool used = !names[slot].empty();
        values.push_back(names[slot]);
        // A path of 300 characters.
        values.push_back(!used ? L"" : slot == 7 ? L"C:\\" + std::wstring(297, L'x')
                                                 : L"C:\\windows\\explorer.exe /n,/root,C:\\windows");
        values.push_back(used ? L"1" : L"");
        values.push_back(used ? L"False" : L"");
        values.push_back(used ? L"Open" : L"");
    }
    return values;
}

// Other favourites, which an import replaces.
std::vector<std::wstring> Others() {
    std::vector<std::wstring> values;
    for (int i = 0; i < 50; ++i) values.push_back(L"other " + std::to_wstring(i));
    return values;
}

std::wstring Utf16Text(const std::optional<std::string>& bytes) {
    if (!bytes || bytes->size() < 2) return L"";
    std::wstring text;
    for (std::size_t i = 0; i + 1 < bytes->size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>((*bytes)[i]) |
                                     static_cast<unsigned char>((*bytes)[i + 1]) << 8);
    return text;
}

class Transfer : public InstalledProgramTest {
protected:
    Transfer() : InstalledProgramTest(kFolder) {}
    void SetUp() override {
        InstalledProgramTest::SetUp();
        // With defaults restored and free slots, a start goes to the tray.
        ASSERT_TRUE(PutFile(kDefaults, "\"C:\\windows\",0,0,#FALSE#,#FALSE#,\"1\"\r\n"));
        RemoveFiles();
        CreateDirectoryW(kFiles.c_str(), nullptr);
    }
    void TearDown() override {
        for (Proc& p : started_) Kill(p);
        InstalledProgramTest::TearDown();
        RemoveFiles();
    }
    void RemoveFiles() {
        for (const wchar_t* name : {L"\\mine.reg", L"\\reg.reg", L"\\bad.reg", L"\\edited.reg"})
            DeleteFileW((kFiles + name).c_str());
        RemoveDirectoryW(kFiles.c_str());
    }
    Proc StartWith(const std::wstring& exe, const std::wstring& arguments) {
        started_.push_back(Start(exe, folder_, arguments));
        return started_.back();
    }
    // The exit code of a process that ends by itself; STILL_ACTIVE if it does not.
    DWORD Run(const std::wstring& exe, const std::wstring& arguments) {
        const Proc p = StartWith(exe, arguments);
        if (!WaitExit(p, 30000)) return STILL_ACTIVE;
        return ExitCode(p);
    }
    DWORD Pathkite(const std::wstring& arguments) { return Run(program_, arguments); }
    DWORD Reg(const std::wstring& arguments) { return Run(L"C:\\windows\\system32\\reg.exe", arguments); }
    // A process that tells something in a message: the text, the box closed,
    // and the exit code.
    DWORD RunTold(const std::wstring& arguments, std::wstring& told) {
        const Proc p = StartWith(program_, arguments);
        HWND box = WaitForMessageBox(p.pid, 20000);
        told = box ? MessageBoxText(box) : L"<no message>";
        if (box) CloseMessageBox(box);
        if (!WaitExit(p, 20000)) return STILL_ACTIVE;
        return ExitCode(p);
    }
    size_t Copies() { return NewProcesses(before_, L"pathkite.exe").size(); }
    // The key with the fifty values and nothing else, as reg export is to write it.
    void OnlyTheFiftyValues(const std::vector<std::wstring>& values) {
        RegDeleteKeyW(HKEY_CURRENT_USER, kUserKey);
        PutValues(values);
    }
    // The system's file dialog of the running program, over the window it
    // was opened from (shown), its file name typed by the user and Enter.
    void ChooseInFileDialog(const std::wstring& title, const std::wstring& path, HWND owner) {
        HWND dialog = WaitForTopWindow(title, running_.pid, 15000);
        ASSERT_NE(dialog, nullptr) << "no dialog " << std::string(title.begin(), title.end());
        ASSERT_TRUE(WaitUntil([&] { return IsVisible(dialog); }));
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
        WaitForInputIdle(running_.handle, 5000);
        ASSERT_TRUE(Xdotool(L"search --sync --onlyvisible --name '^" + title + L"$' windowfocus --sync"));
        // The name offered is replaced by the typed one.
        ASSERT_TRUE(Xdotool(L"key Home shift+End BackSpace"));
        ASSERT_TRUE(Xdotool(L"type --delay 30 " + ShellQuote(path)));
        ASSERT_TRUE(Xdotool(L"key Return"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsVisible(dialog); }, 15000));
    }
    // Edit Favorites, opened as a user opens it: the options window shown
    // from the tray, then a real click on its button.
    HWND OpenEditFavorites() {
        if (!ShowOptionsFromTray(window_, running_.pid)) return nullptr;
        if (!ClickAtMiddle(controls_[options::kEditFavorites])) return nullptr;
        HWND edit = WaitForTopWindow(L"Edit Favorites", running_.pid, 10000);
        if (edit) WaitUntil([&] { return IsVisible(edit); });
        if (edit) WaitForInputIdle(running_.handle, 5000);
        return edit;
    }

    std::vector<Proc> started_;
};

TEST_F(Transfer, ExportAndImportThroughEditFavoritesWithRealClicksAndKeys) {
    PutValues(Table());
    StartProgram();
    HWND edit = OpenEditFavorites();
    ASSERT_NE(edit, nullptr);
    const auto children = ChildrenInZOrder(edit);
    ASSERT_EQ(children.size(), 8u);
    EXPECT_EQ(TextOf(children[kExport]), L"Export...");
    EXPECT_EQ(TextOf(children[kImport]), L"Import...");

    // Export...: the file dialog, a name typed with its folder, Enter; the
    // extension is the dialog's.
    ASSERT_TRUE(ClickAtMiddle(children[kExport]));
    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(L"Export Favorites", kFiles + L"\\mine", edit));
    std::optional<std::string> bytes;
    ASSERT_TRUE(WaitUntil([&] { return (bytes = FileBytes(kFiles + L"\\mine.reg")) && bytes->size() > 2000; }));
    const std::wstring text = Utf16Text(bytes);
    EXPECT_EQ(text.substr(0, 80), L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Pathkite]\r\n");
    EXPECT_NE(text.find(L"\r\n\" 2name\"=\"say \\\"cheese\\\"\"\r\n\" 2path\"="), std::wstring::npos);
    EXPECT_NE(text.find(L"\r\n\" 3name\"=\"back\\\\slash\\\\\"\r\n"), std::wstring::npos);
    EXPECT_EQ(text.find(L"TrayHintShown"), std::wstring::npos);

    // Other favourites meanwhile; Import... asks, and Yes (its key) replaces them.
    PutValues(Others());
    ASSERT_TRUE(ClickAtMiddle(children[kImport]));
    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(L"Import Favorites", kFiles + L"\\mine.reg", edit));
    HWND question = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        question = FindTopWindow(L"Pathkite", running_.pid);
        return question && IsVisible(question) && ClassOf(question) == L"#32770";
    }, 15000));
    EXPECT_NE(MessageBoxText(question).find(L"The ten favorites will be replaced by those in C:\\transfer\\mine.reg"),
              std::wstring::npos);
    EXPECT_EQ(GetWindow(question, GW_OWNER), edit);
    EXPECT_EQ(Values(), Others());  // nothing before the answer
    ASSERT_TRUE(Xdotool(L"search --sync --onlyvisible --name '^Pathkite$' windowfocus --sync"));
    ASSERT_TRUE(Xdotool(L"key y"));
    ASSERT_TRUE(WaitUntil([&] { return Values() == Table(); }, 15000));
    // The list is filled anew.
    const std::vector<std::wstring> table = Table();
    std::vector<std::wstring> names;
    for (int slot = 0; slot < 10; ++slot) names.push_back(table[slot * 5]);
    EXPECT_TRUE(WaitUntil([&] { return ListItems(children[kList]) == names; }));
    EXPECT_EQ(FindTopWindow(L"Pathkite", running_.pid), nullptr);  // nothing told
}

// The export's dialog opens in the user's Documents: Enter on the name it
// offers saves there, not beside the program, also where registry files
// lie in the program's folder, which is the current one (the dialog's own
// choice would then be that folder).
TEST_F(Transfer, TheExportDialogOpensInDocuments) {
    wchar_t documents[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
    const std::wstring saved = std::wstring(documents) + L"\\Pathkite favorites.reg";
    DeleteFileW(saved.c_str());
    ASSERT_TRUE(PutFile(folder_ + L"\\old.reg", "REGEDIT4\r\n"));
    PutValues(Table());
    StartProgram();
    HWND edit = OpenEditFavorites();
    ASSERT_NE(edit, nullptr);
    const auto children = ChildrenInZOrder(edit);
    ASSERT_EQ(children.size(), 8u);
    ASSERT_TRUE(ClickAtMiddle(children[kExport]));
    const std::wstring title = L"Export Favorites";
    HWND dialog = WaitForTopWindow(title, running_.pid, 15000);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsVisible(dialog); }));
    WaitForInputIdle(running_.handle, 5000);
    ASSERT_TRUE(Xdotool(L"search --sync --onlyvisible --name '^" + title + L"$' windowfocus --sync"));
    ASSERT_TRUE(Xdotool(L"key Return"));
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(saved).value_or("").size() > 2000; }, 15000)) << "nothing in Documents";
    EXPECT_FALSE(FileBytes(folder_ + L"\\Pathkite favorites.reg"));  // the program's own, and the current folder
    DeleteFileW(saved.c_str());
}

TEST_F(Transfer, RegImportOfTheExportGivesExactlyTheSameFiftyValues) {
    // What the user sees: a slot they do not have is the machine's.
    std::vector<std::wstring> table = Table();
    PutValues(table);
    for (int i = 40; i < 45; ++i) RegDeleteKeyValueW(HKEY_CURRENT_USER, kUserKey, ValueName(i).c_str());
    const std::wstring machine[] = {L"For everyone", L"C:\\windows\\explorer.exe /e,C:\\windows", L"2", L"False", L"Explore"};
    for (int i = 40; i < 45; ++i) {
        WriteRegText(HKEY_LOCAL_MACHINE, kProgramKey, ValueName(i), machine[i - 40]);
        table[i] = machine[i - 40];
    }
    EXPECT_EQ(Pathkite(L"/export " + kFiles + L"\\mine.reg"), 0u);
    EXPECT_EQ(Copies(), 0u);  // it started no copy, and ended

    RegDeleteKeyW(HKEY_CURRENT_USER, kUserKey);
    ASSERT_EQ(Reg(L"import " + kFiles + L"\\mine.reg"), 0u);
    EXPECT_EQ(Values(), table);
    // Only the favourites' values went in.
    EXPECT_EQ(ReadRegText(HKEY_CURRENT_USER, kUserKey, L"TrayHintShown"), std::nullopt);
}

TEST_F(Transfer, ImportOfRegExportGivesExactlyWhatWasExported) {
    OnlyTheFiftyValues(Table());
    ASSERT_EQ(Reg(L"export HKCU\\Software\\Pathkite " + kFiles + L"\\reg.reg /y"), 0u);
    PutValues(Others());
    EXPECT_EQ(Pathkite(L"/import " + kFiles + L"\\reg.reg"), 0u);
    EXPECT_EQ(Values(), Table());
    EXPECT_EQ(Copies(), 0u);
}

TEST_F(Transfer, TheSwitchesTellWhatFailedWithTheirExitCodes) {
    PutValues(Table());
    std::wstring told;
    EXPECT_EQ(RunTold(L"/export", told), 2u);
    EXPECT_NE(told.find(L"/export FILE"), std::wstring::npos);
    EXPECT_EQ(RunTold(L"/import " + kFiles + L"\\none.reg", told), 1u);
    EXPECT_NE(told.find(L"The favorites were not imported from C:\\transfer\\none.reg."), std::wstring::npos);
    EXPECT_EQ(RunTold(L"/export C:\\no\\such\\folder\\f.reg", told), 1u);
    EXPECT_NE(told.find(L"The favorites could not be exported to C:\\no\\such\\folder\\f.reg."), std::wstring::npos);

    // A file that writes elsewhere is refused whole, naming its line.
    const std::wstring bad = L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n"
                             L"[HKEY_CURRENT_USER\\Software\\Pathkite]\r\n\" 0name\"=\"x\"\r\n"
                             L"[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"
                             L"\"evil\"=\"C:\\\\evil.exe\"\r\n";
    std::string badBytes;
    for (wchar_t c : bad) badBytes += static_cast<char>(c & 0xFF), badBytes += static_cast<char>(c >> 8);
    ASSERT_TRUE(PutFile(kFiles + L"\\bad.reg", badBytes));
    EXPECT_EQ(RunTold(L"/import " + kFiles + L"\\bad.reg", told), 1u);
    EXPECT_NE(told.find(L"Line 5 names another key"), std::wstring::npos);
    EXPECT_EQ(Values(), Table());
    EXPECT_EQ(ReadRegText(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"evil"),
              std::nullopt);
    EXPECT_EQ(Copies(), 0u);
}

TEST_F(Transfer, AnImportWhileACopyRunsChangesThatCopysTrayMenu) {
    // The file: one favourite, of system32.
    std::vector<std::wstring> one(50, L"");
    one[0] = L"Imported";
    one[1] = L"C:\\windows\\explorer.exe /n,/root,C:\\windows\\system32";
    one[2] = L"1";
    one[3] = L"False";
    one[4] = L"Open";
    PutValues(one);
    ASSERT_EQ(Pathkite(L"/export " + kFiles + L"\\edited.reg"), 0u);
    // The copy starts with no favourite at all: its menu's first row is blank and greyed.
    PutValues(std::vector<std::wstring>(50, L""));
    StartProgram();
    EXPECT_EQ(Pathkite(L"/import " + kFiles + L"\\edited.reg"), 0u);
    EXPECT_EQ(Values(), one);
    EXPECT_EQ(Copies(), 1u);  // the running copy only
    const auto ids = ProcessIds();
    ASSERT_TRUE(ChooseFavorite(window_, running_.pid));
    const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, L"\"C:\\windows\\explorer.exe\" /n,/root,C:\\windows\\system32");
}

}  // namespace
