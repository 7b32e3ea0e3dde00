#include <gtest/gtest.h>

#include "app/app.h"
#include "app/commands.h"
#include "app/transfer.h"
#include "dialogs/storage_messages.h"
#include "platform/headless/headless.h"
#include "request/request_wire.h"
#include "storage/favorites.h"
#include "storage/favorites_file.h"
#include "storage/favorites_transfer.h"
#include "storage/registry_text.h"
#include "text/text_encoding.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// Fifty texts that a registry file has to carry exactly: scripts, quotes,
// backslashes, "&", a trailing blank, a long path.
FavoriteTexts Sample() {
    FavoriteTexts texts;
    const std::wstring names[] = {L"\u0420\u0430\u0431\u043E\u0442\u0430",  // Работа
                                  L"\u6587\u6863",                          // 文档
                                  L"say \"cheese\"",
                                  L"back\\slash\\\\",
                                  L"Tom & Jerry",
                                  L"trailing ",
                                  L"",
                                  L"",
                                  L"\xD83D\xDE00",
                                  L"last"};
    for (int slot = 0; slot < kFavoriteSlots; ++slot) {
        const bool used = !names[slot].empty();
        texts[slot * 5 + 0] = names[slot];
        texts[slot * 5 + 1] = used ? L"D:\\" + std::wstring(slot == 9 ? 297 : 4, L'p') : L"";
        texts[slot * 5 + 2] = used ? L"1" : L"";
        texts[slot * 5 + 3] = used ? L"False" : L"";
        texts[slot * 5 + 4] = used ? L"Open" : L"";
    }
    return texts;
}

// A file's lines: the header, a blank line, the key, the fifty values.
std::vector<std::wstring> Lines(const FavoriteTexts& texts, const std::wstring& header) {
    std::vector<std::wstring> lines = {header, L"", L"[HKEY_CURRENT_USER\\Software\\Pathkite]"};
    for (int i = 0; i < kFavoriteValueCount; ++i) {
        std::wstring text;
        for (wchar_t c : texts[i]) {
            if (c == L'"' || c == L'\\') text += L'\\';
            text += c;
        }
        lines.push_back(L"\"" + FavoriteValueNameAt(i) + L"\"=\"" + text + L"\"");
    }
    return lines;
}

std::string Unicode(const std::vector<std::wstring>& lines) {
    std::wstring text = L"\xFEFF";
    for (const auto& line : lines) text += line + L"\r\n";
    return ToUtf16Le(text);
}

std::string Ansi(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

// An ANSI file of ASCII texts, with one line of its own after the key.
std::string AnsiWith(const std::string& extra) {
    FavoriteTexts texts;
    std::vector<std::string> lines;
    for (const auto& line : Lines(texts, L"REGEDIT4")) lines.push_back(std::string(line.begin(), line.end()));
    lines.insert(lines.begin() + 3, extra);
    return Ansi(lines);
}

TEST(FavoritesFile, IsWrittenAsRegeditWritesIt) {
    FavoriteTexts texts;
    texts[0] = L"a \"b\" \\c";
    texts[49] = L"Explore";
    const auto bytes = FormatFavoritesFile(texts);
    ASSERT_TRUE(bytes);
    const std::wstring text = FromUtf16Le(*bytes);
    const std::wstring head = L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n"
                              L"[HKEY_CURRENT_USER\\Software\\Pathkite]\r\n"
                              L"\" 0name\"=\"a \\\"b\\\" \\\\c\"\r\n"
                              L"\" 0path\"=\"\"\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::wstring tail = L"\" 9new\"=\"\"\r\n\" 9state\"=\"Explore\"\r\n\r\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // Fifty values, one a line, every line ended by CR LF.
    std::size_t lineEnds = 0, feeds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n') ++feeds;
        if (text.compare(i, 2, L"\r\n") == 0) ++lineEnds;
    }
    EXPECT_EQ(lineEnds, 3u + 50u + 1u);
    EXPECT_EQ(feeds, lineEnds);

    // A line break cannot be a text of the file, nor a CR alone, which no
    // line of a file the reader takes holds, nor what the reader refuses in
    // a name (a C1 control, half of a surrogate pair): no file is written
    // that the import would refuse.
    HeadlessPlatform machine;
    for (const wchar_t* text : {L"two\nlines", L"two\rlines", L"ends\r", L"two\r\nlines", L"c1 \x0081 control",
                                L"lone \xD83D high", L"lone \xDE00 low", L"ends high \xD83D", L"pair \xD83D\xDE00 ok"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        texts[7] = text;
        int bad = -1;
        const auto broken = FormatFavoritesFile(texts, &bad);
        if (broken) {
            EXPECT_EQ(ReadFavoritesFile(*broken, machine.codePage).texts, texts);
        } else {
            EXPECT_EQ(bad, 7);
        }
    }
}

TEST(FavoritesFile, ReadsWhatItWritesAndWhatOtherToolsWrite) {
    HeadlessPlatform machine;
    const FavoriteTexts sample = Sample();
    const auto written = FormatFavoritesFile(sample);
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadFavoritesFile(*written, machine.codePage).texts, sample);

    // Another tool's file: the values in another order, comments, blank
    // lines, the key in other letters, blanks around "=", no line end at the end.
    auto lines = Lines(sample, L"Windows Registry Editor Version 5.00");
    std::reverse(lines.begin() + 3, lines.end());
    lines.insert(lines.begin() + 3, L"; exported by hand");
    lines.insert(lines.begin() + 5, L"   ");
    lines[2] = L"[hkey_current_user\\SOFTWARE\\pathkite]";
    lines.push_back(L"\" 0NAME\" = \"" + std::wstring(L"\u0420\u0430\u0431\u043E\u0442\u0430") + L"\"");
    lines.erase(std::find(lines.begin(), lines.end(), L"\" 0name\"=\"\u0420\u0430\u0431\u043E\u0442\u0430\""));
    std::string bytes = Unicode(lines);
    bytes.resize(bytes.size() - 4);
    EXPECT_EQ(ReadFavoritesFile(bytes, machine.codePage).texts, sample);

    // REGEDIT4: the code page's characters read as themselves.
    FavoriteTexts ansiTexts;
    ansiTexts[0] = L"caf\u00E9";
    std::string ansi = AnsiWith("; a comment");
    const std::size_t at = ansi.find("\" 0name\"=\"\"");
    ansi.replace(at, 11, "\" 0name\"=\"caf\xE9\"");
    EXPECT_EQ(ReadFavoritesFile(ansi, machine.codePage).texts, ansiTexts);
    machine.codePage.doubleByte = true;
    std::string doubleByte = AnsiWith("");
    doubleByte.replace(doubleByte.find("\" 0name\"=\"\""), 11, "\" 0name\"=\"\x81\x5C\"");  // its trail byte is a "\"
    const auto read = ReadFavoritesFile(doubleByte, machine.codePage);
    ASSERT_TRUE(read.texts) << "refused at line " << read.failure.line;
    EXPECT_EQ((*read.texts)[0], std::wstring(1, static_cast<wchar_t>(0x4E00 + 0x5C - 0x40)));
}

// ---- files refused, and nothing written ------------------------------------

class FavoritesImport : public testing::Test {
protected:
    FavoritesImport() {
        for (int n = 0; n < 3; ++n) Name(n, L"mine " + std::to_wstring(n));
        app.options.Show();
        app.options.editFavoritesButton.Click();
    }
    void Name(int slot, const std::wstring& name) {
        machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(slot, L"name"), platform::kRegSz,
                             name + L'\0');
    }
    // The fifty values as the user's key holds them.
    FavoriteTexts Held() {
        FavoriteTexts texts;
        for (int i = 0; i < kFavoriteValueCount; ++i) {
            const auto text = machine.registry.GetText(platform::kHKeyCurrentUser, kUserKey, FavoriteValueNameAt(i));
            texts[i] = text ? text->substr(0, text->find(L'\0')) : L"<missing>";
        }
        return texts;
    }
    void ImportThroughTheWindow(const std::string& bytes, bool yes = true) {
        machine.disk.Put(kFile, bytes);
        machine.ui.chosenFiles = {kFile};
        machine.ui.yesNoAnswers = {yes};
        app.editFavorites.importButton.Click();
    }
    int Writes() { return machine.faults.Calls(headless::Call::RegSetValueExW); }

    const std::wstring kFile = L"C:\\Users\\user\\favorites.reg";
    HeadlessPlatform machine;
    Program program{machine.os};
    App app{program};
};

TEST_F(FavoritesImport, ABadFileIsRefusedNamingItsFirstBadLineAndWritesNothing) {
    const std::string good = Unicode(Lines(Sample(), L"Windows Registry Editor Version 5.00"));
    auto with = [](const std::wstring& extra, int at = 3) {
        auto lines = Lines(Sample(), L"Windows Registry Editor Version 5.00");
        lines.insert(lines.begin() + at, extra);
        return Unicode(lines);
    };
    auto withoutLine = [](int at) {
        auto lines = Lines(Sample(), L"Windows Registry Editor Version 5.00");
        lines.erase(lines.begin() + at);
        return Unicode(lines);
    };
    auto replacing = [](int at, const std::wstring& line) {
        auto lines = Lines(Sample(), L"Windows Registry Editor Version 5.00");
        lines[at] = line;
        return Unicode(lines);
    };
    const std::string truncated = good.substr(0, good.size() - 12);  // within " 9state"'s text
    const struct {
        const char* what;
        std::string bytes;
        bool doubleByte;
        std::wstring told;
    } cases[] = {
        {"another key", with(L"[HKEY_CURRENT_USER\\Software\\Other]"), false,
         L"Line 4 names another key than [HKEY_CURRENT_USER\\Software\\Pathkite]:\n\n[HKEY_CURRENT_USER\\Software\\Other]"},
        {"a key beneath", with(L"[HKEY_CURRENT_USER\\Software\\Pathkite\\More]"), false, L"Line 4 names another key"},
        {"another machine's key", with(L"[HKEY_LOCAL_MACHINE\\Software\\Pathkite]"), false, L"Line 4 names another key"},
        {"another value name", with(L"\"Hotkey\"=\"Ctrl+F1\""), false,
         L"Line 4 sets another value than the favorites':\n\n\"Hotkey\"=\"Ctrl+F1\""},
        {"an eleventh slot", with(L"\" :name\"=\"x\""), false, L"Line 4 sets another value"},
        {"the default value", with(L"@=\"x\""), false, L"Line 4 sets another value"},
        {"a dword", with(L"\" 0dat\"=dword:00000001"), false, L"Line 4 holds a number, not a text"},
        {"hex data", with(L"\" 0name\"=hex(2):41,00,00,00"), false, L"Line 4 holds hex data, not a text"},
        {"hex continued", with(L"\" 0name\"=hex:41,\\", 3) , false, L"Line 4 holds hex data"},
        {"a deleted value", with(L"\" 0name\"=-"), false, L"Line 4 deletes a value"},
        {"a deleted key", with(L"[-HKEY_CURRENT_USER\\Software\\Pathkite]"), false, L"Line 4 deletes a key"},
        {"a value named twice", with(L"\" 9state\"=\"Open\"", 53), false, L"Line 54 sets a value that an earlier line set"},
        {"a value before the key", with(L"\" 0name\"=\"x\"", 2), false, L"Line 3 sets a value before the key"},
        {"a text going on in the next line", with(L"\" 0name\"=\"abc\\"), false, L"Line 4 is cut short, or goes on"},
        {"another escape", with(L"\" 0name\"=\"a\\nb\""), false, L"Line 4 holds an escape other than"},
        {"a line of nothing known", with(L"Hello"), false, L"Line 4 is not a line of a registry file:\n\nHello"},
        {"a truncated line", truncated, false, L"Line 53 is cut short"},
        {"a value left out", withoutLine(10), false, L"The file has no value \" 1dat\""},
        {"the last value left out", withoutLine(52), false, L"The file has no value \" 9state\""},
        {"more after a text", replacing(3, L"\" 0name\"=\"x\" y"), false,
         L"Line 4 holds more after its text:\n\n\" 0name\"=\"x\" y"},
        {"a file cut between lines", good.substr(0, good.find(ToUtf16Le(L"\" 5name\""))), false,
         L"The file has no value \" 5name\""},
        {"an odd size", good.substr(0, good.size() - 1), false, L"The file is cut short: it ends in the middle of a UTF-16 character."},
        {"UTF-16 without its mark", good.substr(2), false, L"The file is not a registry file Pathkite can read: it looks like UTF-16 text without its byte-order mark."},
        {"UTF-16 big-endian", "\xFE\xFF" + good.substr(2), false, L"The file is not a registry file"},
        {"another header", Unicode({L"Windows Registry Editor Version 4.00", L""}), false,
         L"The file is not a registry file"},
        {"a text file", "hello\r\n", false, L"The file is not a registry file"},
        {"empty", "", false, L"The file is empty."},
        {"2 MiB", std::string(2 * 1024 * 1024, ';'), false, L"The file is larger than 1 MiB"},
        {"REGEDIT4 with a byte the code page lacks", AnsiWith("\" 0name\"=\"\x80\""), true,
         L"Line 4 holds a byte that the system's code page does not define"},
        {"REGEDIT4 with a broken double-byte pair", AnsiWith("\" 0name\"=\"\x81\x22"), true,
         L"Line 4 holds a byte that the system's code page does not define"},
        {"REGEDIT4 with another key", AnsiWith("[HKEY_CLASSES_ROOT\\.reg]"), false, L"Line 4 names another key"},
        // A message box ends at a NUL: the line's characters a message would
        // not show are shown as their numbers, and the message is whole.
        {"a NUL in a line", with(std::wstring(L"\" 0name\"=\"a") + L'\0' + L"b\""), false,
         L"Line 4 holds a character that no line of a registry file holds:\n\n\" 0name\"=\"a<U+0000>b\""},
        {"a C1 control in REGEDIT4", AnsiWith("\" 0name\"=\"a\x81\""), false,
         L"Line 4 holds a control character (U+0080 to U+009F):\n\n\" 0name\"=\"a<U+0081>\""},
        {"a C1 control in UTF-16", with(L"\" 0path\"=\"\x9F\x85\""), false, L"Line 4 holds a control character"},
        {"a lone high surrogate", with(L"\" 0name\"=\"\xD83Dx\""), false,
         L"Line 4 holds half of a UTF-16 surrogate pair, which is no character:\n\n\" 0name\"=\"<U+D83D>x\""},
        {"a lone low surrogate", with(L"\" 0name\"=\"\xDE00\"", 20), false,
         L"Line 21 holds half of a UTF-16 surrogate pair, which is no character:\n\n\" 0name\"=\"<U+DE00>\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        machine.codePage.doubleByte = c.doubleByte;
        const FavoriteTexts before = Held();
        const int writes = Writes();
        machine.ui.messages.clear();
        machine.ui.questions.clear();
        ImportThroughTheWindow(c.bytes);
        // Told before anything is asked; nothing written.
        EXPECT_TRUE(machine.ui.questions.empty());
        ASSERT_EQ(machine.ui.messages.size(), 1u);
        EXPECT_TRUE(Has(machine.ui.messages[0].text, L"The favorites were not imported from " + kFile + L".\n\n" + c.told))
            << std::string(machine.ui.messages[0].text.begin(), machine.ui.messages[0].text.end());
        EXPECT_TRUE(Has(machine.ui.messages[0].text, L"No favorite was changed."));
        EXPECT_EQ(machine.ui.messages[0].text.find(L'\0'), std::wstring::npos);
        EXPECT_EQ(Writes(), writes);
        EXPECT_EQ(Held(), before);
    }
}

// ---- the round trip on the registry ----------------------------------------

TEST_F(FavoritesImport, ExportAndImportThroughTheWindowGiveBackExactlyTheTen) {
    // What the user sees: their own values, and where they have none the
    // machine's; nothing else of the key goes into the file.
    const FavoriteTexts sample = Sample();
    for (int i = 0; i < kFavoriteValueCount; ++i)
        if (i / 5 != 4)
            machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueNameAt(i), platform::kRegSz,
                                 sample[i] + L'\0');
    for (int i = 20; i < 25; ++i) machine.registry.Set(kProgramKey, FavoriteValueNameAt(i), platform::kRegSz, sample[i]);
    machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, L"Hotkey", platform::kRegSz, L"Ctrl+F9");

    machine.ui.chosenFiles = {kFile};
    app.editFavorites.exportButton.Click();
    ASSERT_EQ(machine.ui.fileDialogs.size(), 1u);
    const ui::FileDialogRequest& dialog = machine.ui.fileDialogs[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.filterName, L"Registration entries (*.reg)");
    EXPECT_EQ(dialog.pattern, L"*.reg");
    EXPECT_EQ(dialog.defaultExtension, L"reg");
    EXPECT_TRUE(machine.ui.messages.empty());
    const auto file = machine.disk.Contents(kFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, *FormatFavoritesFile(sample));
    EXPECT_FALSE(Has(FromUtf16Le(*file), L"Hotkey"));

    // Other favourites meanwhile; No changes nothing, Yes brings the ten back.
    for (int n = 0; n < kFavoriteSlots; ++n) Name(n, L"other " + std::to_wstring(n));
    const FavoriteTexts others = Held();
    ImportThroughTheWindow(*file, false);
    ASSERT_EQ(machine.ui.questions.size(), 1u);
    EXPECT_TRUE(Has(machine.ui.questions[0], L"The ten favorites will be replaced by those in " + kFile));
    EXPECT_EQ(Held(), others);
    EXPECT_FALSE(machine.ui.fileDialogs.back().save);

    ImportThroughTheWindow(*file, true);
    EXPECT_TRUE(machine.ui.messages.empty());
    EXPECT_EQ(Held(), sample);
    EXPECT_EQ(machine.registry.GetText(platform::kHKeyCurrentUser, kUserKey, L"Hotkey"), L"Ctrl+F9");
    // The list and the tray menu show them at once.
    EXPECT_EQ(app.editFavorites.favoriteList.Rows().size(), 10u);
    EXPECT_EQ(app.editFavorites.favoriteList.Rows()[1].text, sample[5]);
    EXPECT_EQ(app.editFavorites.favoriteList.Rows()[6].text, L"");
    EXPECT_EQ(app.trayMenu.favoriteItems[4]->Caption(), L"Tom && Jerry");
    EXPECT_FALSE(app.trayMenu.favoriteItems[6]->Visible());
    EXPECT_TRUE(app.trayMenu.favoriteItems[9]->Visible());

    // Cancel in the file dialog does nothing.
    machine.ui.chosenFiles = {std::nullopt};
    app.editFavorites.importButton.Click();
    EXPECT_TRUE(machine.ui.messages.empty());
}

// The file dialogs open in the user's Documents, not in the program's
// folder, and then in the folder of the file last chosen in this run,
// whichever of the two dialogs chose it.
TEST_F(FavoritesImport, TheDialogsOpenInDocumentsThenWhereTheLastFileWas) {
    machine.disk.AddFolder(L"D:\\Backups");
    const auto folders = [&] {
        std::vector<std::wstring> shown;
        for (const auto& dialog : machine.ui.fileDialogs) shown.push_back(dialog.initialFolder);
        return shown;
    };
    machine.ui.chosenFiles = {L"D:\\Backups\\favorites.reg"};
    app.editFavorites.exportButton.Click();
    machine.ui.chosenFiles = {std::nullopt};  // a Cancel changes nothing
    app.editFavorites.importButton.Click();
    machine.ui.chosenFiles = {L"E:\\top.reg"};
    app.editFavorites.exportButton.Click();
    app.editFavorites.importButton.Click();
    EXPECT_EQ(folders(), (std::vector<std::wstring>{L"C:\\Users\\user\\Documents", L"D:\\Backups",
                                                     L"D:\\Backups", L"E:\\"}));

    // The next run starts in Documents again; where the system cannot say
    // where that is, the dialog is left to choose.
    Program again{machine.os};
    App next{again};
    next.options.Show();
    next.editFavorites.Show();
    machine.ui.fileDialogs.clear();
    machine.ui.chosenFiles = {std::nullopt};
    next.editFavorites.importButton.Click();
    machine.faults.FailOnce(headless::Call::SHGetFolderPathW, headless::AccessDenied());
    next.editFavorites.exportButton.Click();
    EXPECT_EQ(folders(), (std::vector<std::wstring>{L"C:\\Users\\user\\Documents", L""}));
}

TEST_F(FavoritesImport, AnExpandableValueIsExportedAsTheMenuShowsIt) {
    // A file's text cannot keep the type, so what the user sees goes out.
    machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, L" 0name", platform::kRegSz, L"Tools" + std::wstring(1, L'\0'));
    machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, L" 0path", platform::kRegExpandSz,
                         L"%SystemRoot%\\Tools" + std::wstring(1, L'\0'));
    machine.ui.chosenFiles = {kFile};
    app.editFavorites.exportButton.Click();
    EXPECT_TRUE(machine.ui.messages.empty());
    const auto file = machine.disk.Contents(kFile);
    ASSERT_TRUE(file);
    EXPECT_TRUE(Has(FromUtf16Le(*file), L"\" 0path\"=\"C:\\\\WINDOWS\\\\Tools\"\r\n"));
}

TEST_F(FavoritesImport, AWriteRefusedPartWayIsToldWithWhatTheSlotsHold) {
    const auto file = FormatFavoritesFile(Sample());
    // Six writes a slot (its name cleared, path, dat, new, state, its name):
    // the fifteenth is " 2dat", slots 1 and 2 are in, slot 3 begun.
    machine.faults.FailOnce(headless::Call::RegSetValueExW, headless::AccessDenied(), 15);
    ImportThroughTheWindow(*file);
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    const std::wstring& told = machine.ui.messages[0].text;
    EXPECT_TRUE(Has(told, L"imported only in part: the registry refused to write the value \" 2dat\" of favorite 3"));
    EXPECT_TRUE(Has(told, headless::AccessDenied().reason));
    EXPECT_TRUE(Has(told, L"1. \"\u0420\u0430\u0431\u043E\u0442\u0430\" - from the file\n2. \"\u6587\u6863\" - from the file"));
    EXPECT_TRUE(Has(told, L"3. (free) - free: its import stopped part-way\n4. (free) - as it was"));
    // Slot 3's name was cleared again: no half favourite.
    const FavoriteTexts held = Held();
    EXPECT_EQ(held[10], L"");
    EXPECT_EQ(held[11], Sample()[11]);
    EXPECT_EQ(held[0], Sample()[0]);
    EXPECT_EQ(held[15], L"<missing>");
    // The list shows what the slots hold.
    EXPECT_EQ(app.editFavorites.favoriteList.Rows()[1].text, Sample()[5]);
    EXPECT_EQ(app.editFavorites.favoriteList.Rows()[2].text, L"");
}

// A registry in a process that ends after a number of writes: the next
// write never happens, nor anything its writer would have done after it.
struct Died {};
class DyingRegistry : public platform::Registry {
public:
    DyingRegistry(platform::Registry& registry, int writes) : registry_(registry), writesLeft_(writes) {}
    long RegOpenKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) override {
        return registry_.RegOpenKeyW(root, subKey, key);
    }
    long RegQueryValueExW(platform::RegKey key, const std::wstring& name, std::uint32_t& type, std::string* data,
                          std::uint32_t& size) override {
        return registry_.RegQueryValueExW(key, name, type, data, size);
    }
    long RegCreateKeyW(platform::RegKey root, const std::wstring& subKey, platform::RegKey& key) override {
        return registry_.RegCreateKeyW(root, subKey, key);
    }
    long RegSetValueExW(platform::RegKey key, const std::wstring& name, std::uint32_t type,
                        const std::string& data) override {
        if (writesLeft_-- == 0) throw Died{};
        return registry_.RegSetValueExW(key, name, type, data);
    }
    long RegDeleteValueW(platform::RegKey key, const std::wstring& name) override {
        return registry_.RegDeleteValueW(key, name);
    }
    long RegCloseKey(platform::RegKey key) override { return registry_.RegCloseKey(key); }

private:
    platform::Registry& registry_;
    int writesLeft_;
};

// An import stopped after every single write, by the process's end or by a
// registry that refuses every write from then on, with old and new
// favourites that differ in every value: each place holds all its old
// values, all the file's, or reads free; and the message says which.
TEST(ImportFaults, AnImportStoppedAfterAnyWriteLeavesEachPlaceOldNewOrFree) {
    FavoriteTexts before, file;
    for (int i = 0; i < kFavoriteValueCount; ++i) {
        before[i] = L"old " + FavoriteValueNameAt(i);
        file[i] = L"new " + FavoriteValueNameAt(i);
    }
    before[8 * kValuesPerSlot] = L"";  // free, its other values left behind
    for (int i = 6 * kValuesPerSlot; i < 7 * kValuesPerSlot; ++i) file[i] = L"";  // free in the file
    const auto setUp = [&](HeadlessPlatform& machine) {
        for (int i = 0; i < kFavoriteValueCount; ++i) {
            // Place 4's favourite is the one set up for every user.
            if (i / kValuesPerSlot == 3)
                machine.registry.Set(kProgramKey, FavoriteValueNameAt(i), platform::kRegSz, before[i]);
            else
                machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueNameAt(i), platform::kRegSz,
                                     before[i] + L'\0');
        }
    };
    // What each place holds: its old values, the file's, or no name.
    struct Holds {
        bool old, fromFile, free;
    };
    const auto holds = [&](HeadlessPlatform& machine, int slot) {
        Holds h{true, true, false};
        for (int v = 0; v < kValuesPerSlot; ++v) {
            const int i = slot * kValuesPerSlot + v;
            auto seen = machine.registry.GetText(platform::kHKeyCurrentUser, kUserKey, FavoriteValueNameAt(i));
            if (!seen) seen = machine.registry.GetText(kProgramKey, FavoriteValueNameAt(i));
            const std::wstring text = seen ? seen->substr(0, seen->find(L'\0')) : L"";
            h.old = h.old && text == before[i];
            h.fromFile = h.fromFile && text == file[i];
            if (v == 0) h.free = text.empty();
        }
        return h;
    };
    const auto check = [&](HeadlessPlatform& machine, int slot) {
        const Holds h = holds(machine, slot);
        EXPECT_TRUE(h.old || h.fromFile || h.free) << "place " << slot + 1 << " holds a name over values not its own";
        return h;
    };

    int writes = 0;
    {
        HeadlessPlatform machine;
        setUp(machine);
        ASSERT_FALSE(WriteFavoriteTexts(machine.os.registry, file));
        writes = machine.faults.Calls(headless::Call::RegSetValueExW);
        for (int slot = 0; slot < kFavoriteSlots; ++slot) EXPECT_TRUE(check(machine, slot).fromFile);
    }
    for (int n = 0; n < writes; ++n) {
        SCOPED_TRACE("stopped after " + std::to_string(n) + " writes");
        {
            HeadlessPlatform machine;
            setUp(machine);
            DyingRegistry dying(machine.os.registry, n);
            EXPECT_THROW(WriteFavoriteTexts(dying, file), Died);
            for (int slot = 0; slot < kFavoriteSlots; ++slot) check(machine, slot);
        }
        HeadlessPlatform machine;
        setUp(machine);
        machine.faults.FailFrom(headless::Call::RegSetValueExW, headless::AccessDenied(), n + 1);
        const auto failure = WriteFavoriteTexts(machine.os.registry, file);
        ASSERT_TRUE(failure);
        const std::wstring told = ImportFailureText(machine.os.registry, machine.os.system, L"f.reg", *failure);
        for (int slot = 0; slot < kFavoriteSlots; ++slot) {
            SCOPED_TRACE(slot + 1);
            const Holds h = check(machine, slot);
            const std::wstring number = L"\n" + std::to_wstring(slot + 1) + L". ";
            const std::size_t at = told.find(number, told.find(L"now:"));
            ASSERT_NE(at, std::wstring::npos);
            const std::wstring line = told.substr(at + 1, told.find(L'\n', at + 1) - at - 1);
            if (Has(line, L" - from the file")) EXPECT_TRUE(h.fromFile) << std::string(line.begin(), line.end());
            else if (Has(line, L" - as it was")) EXPECT_TRUE(h.old) << std::string(line.begin(), line.end());
            else if (Has(line, L" - free")) EXPECT_TRUE(h.free) << std::string(line.begin(), line.end());
            else ADD_FAILURE() << std::string(line.begin(), line.end());
        }
    }
}

TEST_F(FavoritesImport, AnExportThatCannotWriteOrReadIsTold) {
    // A write or a flush refused: told, and no half of a file stays.
    for (const headless::Call call : {headless::Call::WriteFile, headless::Call::FlushFileBuffers}) {
        SCOPED_TRACE(headless::NameOf(call));
        machine.ui.messages.clear();
        machine.ui.chosenFiles = {kFile};
        machine.faults.FailOnce(call, headless::DiskFull());
        app.editFavorites.exportButton.Click();
        ASSERT_EQ(machine.ui.messages.size(), 1u);
        EXPECT_EQ(machine.ui.messages[0].text,
                  L"The favorites could not be exported to " + kFile + L".\n\n" + headless::DiskFull().reason);
        EXPECT_FALSE(machine.disk.Contents(kFile));
    }

    // A read refused names the value and its favourite. With all fifty
    // values the user's own, each is read twice (its size, then its bytes):
    // the 33rd read is the size of the 17th value, " 3path", of favorite 4.
    for (int i = 0; i < kFavoriteValueCount; ++i)
        machine.registry.Set(platform::kHKeyCurrentUser, kUserKey, FavoriteValueNameAt(i), platform::kRegSz, L"x");
    for (const auto& [nth, told] : {std::pair{1, L"the value \" 0name\" of favorite 1."},
                                    std::pair{33, L"the value \" 3path\" of favorite 4."}}) {
        SCOPED_TRACE(nth);
        machine.ui.messages.clear();
        machine.ui.chosenFiles = {kFile};
        machine.faults.FailOnce(headless::Call::RegQueryValueExW, headless::AccessDenied(), nth);
        app.editFavorites.exportButton.Click();
        ASSERT_EQ(machine.ui.messages.size(), 1u);
        EXPECT_EQ(machine.ui.messages[0].text, L"The favorites could not be exported to " + kFile +
                                                   L".\n\nThe registry refused to read " + told);
        EXPECT_FALSE(machine.disk.Contents(kFile));
    }
}

TEST_F(FavoritesImport, AFileOfExactlyTheLargestSizeIsImported) {
    // Padded with a comment to 1 MiB, the largest file the import takes.
    auto lines = Lines(Sample(), L"Windows Registry Editor Version 5.00");
    const std::size_t bytes = Unicode(lines).size();
    lines.push_back(L";" + std::wstring((kMaxFavoritesFileBytes - bytes) / 2 - 3, L'='));
    const std::string file = Unicode(lines);
    ASSERT_EQ(file.size(), kMaxFavoritesFileBytes);
    ImportThroughTheWindow(file);
    EXPECT_TRUE(machine.ui.messages.empty()) << testing::PrintToString(machine.ui.messages.size());
    EXPECT_EQ(Held(), Sample());
}

// ---- the command line ---------------------------------------------------------

TEST(TransferRequests, AreReadFromTheCommandLine) {
    const std::wstring program = L"\"C:\\Program Files\\Pathkite\\pathkite.exe\" ";
    const struct {
        std::wstring arguments;
        Request request;
    } cases[] = {
        {L"/export C:\\f.reg", {RequestKind::Export, L"C:\\f.reg"}},
        {L"-IMPORT \"C:\\My Files\\f.reg\"", {RequestKind::Import, L"C:\\My Files\\f.reg"}},
        {L"/import C:\\My Files\\f.reg", {RequestKind::Import, L"C:\\My Files\\f.reg"}},
        {L"/export", {RequestKind::Unknown, L"/export"}},
        {L"/import \"\"", {RequestKind::Unknown, L"/import "}},
    };
    for (const auto& c : cases) EXPECT_EQ(RequestOfCommandLine(Syntaxes(), program + c.arguments), c.request) << c.arguments;
    EXPECT_TRUE(Has(UsageText(Syntaxes()), L"/export FILE"));
    EXPECT_TRUE(Has(UsageText(Syntaxes()), L"/import FILE"));
    // The running copy's word for "the favourites changed" is on the wire;
    // nothing on the command line makes it.
    const WireRequest reload{{RequestKind::Reload, L""}, 0x10, 0x20};
    EXPECT_EQ(DecodeRequest(Syntaxes(), kRequestTag, EncodeRequest(Syntaxes(), reload)), reload);
    EXPECT_EQ(RequestOfCommandLine(Syntaxes(), program + L"/favorites").kind, RequestKind::Unknown);
}

TEST_F(FavoritesImport, TheSwitchesWorkInTheirOwnProcessAndTellTheRunningCopy) {
    // The app is the running copy; this machine is also the new process.
    machine.instance.answer = platform::kErrorAlreadyExists;
    machine.ui.messages.clear();
    const std::wstring exported = L"C:\\Users\\user\\mine.reg";
    EXPECT_EQ(RunExport(machine.os, {RequestKind::Export, exported}), kExitDone);
    // A value the user did not have is exported as the empty text.
    FavoriteTexts mine = Held();
    for (auto& text : mine)
        if (text == L"<missing>") text.clear();
    machine.disk.Put(kFile, *FormatFavoritesFile(Sample()));
    EXPECT_EQ(RunImport(machine.os, {RequestKind::Import, kFile}), kExitDone);
    EXPECT_TRUE(machine.ui.messages.empty());
    EXPECT_TRUE(machine.ui.questions.empty());  // the switch is the confirmation
    EXPECT_EQ(Held(), Sample());
    // The running copy's menu and open list show the new ten.
    EXPECT_EQ(app.trayMenu.favoriteItems[1]->Caption(), L"\u6587\u6863");
    EXPECT_FALSE(app.trayMenu.favoriteItems[6]->Visible());
    EXPECT_EQ(app.editFavorites.favoriteList.Rows()[3].text, L"back\\slash\\\\");

    // Back to what was exported.
    EXPECT_EQ(RunImport(machine.os, {RequestKind::Import, exported}), kExitDone);
    EXPECT_EQ(Held(), mine);
    EXPECT_EQ(app.trayMenu.favoriteItems[0]->Caption(), L"mine 0");

    // A failure is told by the new process, with 1.
    machine.disk.Put(kFile, "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n");
    EXPECT_EQ(RunImport(machine.os, {RequestKind::Import, kFile}), kExitNotDone);
    ASSERT_EQ(machine.ui.messages.size(), 1u);
    EXPECT_TRUE(Has(machine.ui.messages[0].text, L"Line 2 names another key"));
    EXPECT_EQ(RunImport(machine.os, {RequestKind::Import, L"C:\\none.reg"}), kExitNotDone);
    EXPECT_EQ(RunExport(machine.os, {RequestKind::Export, L"Q:\\nowhere\\f.reg"}), kExitNotDone);
    EXPECT_EQ(machine.ui.messages.size(), 3u);
    EXPECT_EQ(Held(), mine);
}

}  // namespace
}  // namespace pk
