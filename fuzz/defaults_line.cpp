// The defaults line: its reader on any bytes, and the writer and the reader
// together on any settings the options window can hold.
//
// Every input is used twice:
// - as the contents of a defaults file: the reader must not fail on it, and
//   each item it reads must be readable as a number and as a truth value;
// - as the source of a LaunchSettings (through FuzzedDataProvider): the line
//   written for it must read back as the same folder, numbers, truth values
//   and window-state code. A folder the code page holds is written in its
//   bytes as ever; any other (any UTF-16 units a name may hold, lone
//   surrogates too) in UTF-8 after the byte-order mark.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "check.h"
#include "launch/launch_plan.h"
#include "platform/headless/headless.h"
#include "storage/defaults_file.h"
#include "text/text_encoding.h"

namespace {

using pk::DefaultsItem;
using pk::headless::HeadlessCodePage;

const HeadlessCodePage& SingleByte() {
    static const HeadlessCodePage codePage;
    return codePage;
}

const HeadlessCodePage& DoubleByte() {
    static const HeadlessCodePage codePage = [] {
        HeadlessCodePage page;
        page.doubleByte = true;
        return page;
    }();
    return codePage;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What any item read from any bytes must be, and what reading it further
// must give.
void CheckItem(const DefaultsItem& item) {
    const std::string& b = item.bytes;
    if (item.quoted) {
        // A quoted item ends at the first quote after the opening one.
        PK_FUZZ_CHECK(b.find('"') == std::string::npos);
    } else {
        // An unquoted item ends before a comma or the end of its line, and
        // the blanks around it are not part of it.
        PK_FUZZ_CHECK(b.find_first_of(",\r\n") == std::string::npos);
        PK_FUZZ_CHECK(b.empty() || (!IsBlank(b.front()) && !IsBlank(b.back())));
        PK_FUZZ_CHECK(b.empty() || b.front() != '"');
    }

    // A number is spelled in ASCII, which both code pages read alike.
    const auto single = pk::DefaultsNumber(item, SingleByte());
    const auto dual = pk::DefaultsNumber(item, DoubleByte());
    PK_FUZZ_CHECK(single == dual);
    if (single) PK_FUZZ_CHECK(*single >= -32768 && *single <= 32767);

    (void)pk::DefaultsTruth(item);

    // The window-state code, as the restore reads item 6.
    for (const HeadlessCodePage* codePage : {&SingleByte(), &DoubleByte()}) {
        const auto code = pk::DefaultsText(item, *codePage);
        // A marked file's item is text exactly when it is UTF-8, and then
        // it is written back as the same bytes.
        if (item.utf8) {
            PK_FUZZ_CHECK(code.has_value() == pk::FromUtf8(b).has_value());
            if (code) PK_FUZZ_CHECK(pk::ToUtf8(*code) == b);
        } else {
            PK_FUZZ_CHECK(code.has_value());
        }
        const auto text = code ? pk::WindowStateTextFromCode(*code) : std::nullopt;
        if (text) PK_FUZZ_CHECK(*text == L"Maximized" || *text == L"Minimized" || *text == L"Normal");
    }
}

void ReadAnyBytes(const std::string& bytes) {
    const auto items = pk::ReadDefaultsItems(bytes);
    if (!items) return;
    const bool marked = bytes.compare(0, 3, pk::kUtf8Mark) == 0;
    for (const DefaultsItem& item : *items) {
        PK_FUZZ_CHECK(item.utf8 == marked);
        CheckItem(item);
    }
    // The mark is not part of the first item: after it, the same items,
    // read as the code page's bytes.
    if (marked && bytes.compare(3, 3, pk::kUtf8Mark) != 0) {
        const auto unmarked = pk::ReadDefaultsItems(bytes.substr(3));
        PK_FUZZ_CHECK(unmarked.has_value());
        for (std::size_t i = 0; i < items->size(); ++i)
            PK_FUZZ_CHECK((*unmarked)[i].bytes == (*items)[i].bytes && !(*unmarked)[i].utf8);
    }
}

// A character a folder's path may hold: no control character, no quote,
// none of the characters a Windows name refuses (the separators '\' and ':'
// stay).
bool FolderMayHold(unsigned c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    switch (c) {
        case '"': case '<': case '>': case '|': case '?': case '*':
            return false;
        default:
            return true;
    }
}

// The double-byte code page's characters with a two-byte form: from U+4E00,
// one for each lead byte (0x81 to 0xFE) and trail byte (0x40 to 0xFE).
constexpr unsigned kFirstWide = 0x4E00, kWideCount = (0xFE - 0x81 + 1) * (0xFE - 0x40 + 1);

// A folder of any 16-bit units a name may hold, two bytes a unit: letters
// of any script, marks, surrogate pairs, lone surrogates.
std::wstring AnyFolderFrom(const std::string& bytes) {
    std::wstring folder;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (FolderMayHold(unit)) folder += static_cast<wchar_t>(unit);
    }
    return folder;
}

// A folder made of characters the code page can express.
std::wstring FolderFrom(const std::string& bytes, bool doubleByte) {
    std::wstring folder;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        if (doubleByte && b >= 0x80) {
            const unsigned next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) : 0;
            folder += static_cast<wchar_t>(kFirstWide + ((b - 0x80) * 256 + next) % kWideCount);
        } else if (FolderMayHold(b)) {
            folder += static_cast<wchar_t>(b);
        }
    }
    return folder;
}

// A check state most of the time, now and then any whole number.
int CheckStateFrom(FuzzedDataProvider& data) {
    const auto pick = data.ConsumeIntegral<std::uint8_t>();
    if (pick < 240) return pick % 3;
    return data.ConsumeIntegral<int>();
}

std::wstring WindowStateTextFrom(FuzzedDataProvider& data) {
    static const wchar_t* const kTexts[] = {L"Maximized", L"Minimized", L"Normal", L"maximized", L"Minimized ", L""};
    const auto pick = data.ConsumeIntegralInRange<std::size_t>(0, std::size(kTexts));
    if (pick < std::size(kTexts)) return kTexts[pick];
    // Any text the drop-down's edit box can hold.
    std::wstring text;
    for (auto length = data.ConsumeIntegralInRange<int>(0, 16); length > 0; --length)
        text += static_cast<wchar_t>(data.ConsumeIntegral<std::uint16_t>());
    return text;
}

void CheckSameItems(const pk::DefaultsItems& expected, const std::string& bytes) {
    const auto items = pk::ReadDefaultsItems(bytes);
    PK_FUZZ_CHECK(items.has_value());
    PK_FUZZ_CHECK(*items == expected);
}

void RoundTrip(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const bool doubleByte = data.ConsumeBool();
    const HeadlessCodePage& codePage = doubleByte ? DoubleByte() : SingleByte();
    pk::LaunchSettings settings;
    settings.OnlyThisFolder = CheckStateFrom(data);
    settings.CollapseAllDrives = CheckStateFrom(data);
    settings.SinglePane = data.ConsumeBool();
    settings.DoublePane = data.ConsumeBool();
    settings.WindowStateText = WindowStateTextFrom(data);
    const bool anyUnits = data.ConsumeBool();
    const std::string rest = data.ConsumeRemainingBytesAsString();
    settings.Folder = anyUnits ? AnyFolderFrom(rest) : FolderFrom(rest, doubleByte);

    const std::string line = pk::FormatDefaultsLine(settings, codePage);
    PK_FUZZ_CHECK(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0);
    const auto items = pk::ReadDefaultsItems(line);
    PK_FUZZ_CHECK(items.has_value());

    const DefaultsItem& folder = (*items)[0];
    PK_FUZZ_CHECK(folder.quoted);
    PK_FUZZ_CHECK(pk::DefaultsText(folder, codePage) == settings.Folder);
    // The old bytes exactly where the code page holds the folder; else UTF-8, marked.
    const bool holds = codePage.FromAnsi(codePage.ToAnsi(settings.Folder)) == settings.Folder;
    PK_FUZZ_CHECK(folder.utf8 == !holds);
    PK_FUZZ_CHECK((line.compare(0, 3, pk::kUtf8Mark) == 0) == !holds);
    PK_FUZZ_CHECK(folder.bytes == (holds ? codePage.ToAnsi(settings.Folder) : pk::ToUtf8(settings.Folder)));
    if (!anyUnits) PK_FUZZ_CHECK(holds);

    // Items 2 and 3 are 16-bit numbers: a check state comes back as it was.
    auto expectedNumber = [](int value) -> std::optional<int> {
        if (value < -32768 || value > 32767) return std::nullopt;
        return value;
    };
    PK_FUZZ_CHECK(pk::DefaultsNumber((*items)[1], codePage) == expectedNumber(settings.OnlyThisFolder));
    PK_FUZZ_CHECK(pk::DefaultsNumber((*items)[2], codePage) == expectedNumber(settings.CollapseAllDrives));

    PK_FUZZ_CHECK(pk::DefaultsTruth((*items)[3]) == settings.SinglePane);
    PK_FUZZ_CHECK(pk::DefaultsTruth((*items)[4]) == settings.DoublePane);

    const DefaultsItem& state = (*items)[5];
    const std::wstring code = pk::WindowStateCodeFromText(settings.WindowStateText);
    PK_FUZZ_CHECK(state.quoted);
    PK_FUZZ_CHECK(state.bytes == codePage.ToAnsi(code));
    const auto restored = pk::WindowStateTextFromCode(pk::DefaultsText(state, codePage).value_or(L"x"));
    PK_FUZZ_CHECK(restored.has_value());
    PK_FUZZ_CHECK(*restored == (code == L"3" ? L"Maximized" : code == L"2" ? L"Minimized" : L"Normal"));

    // The line reads the same without its line end, and with further lines
    // after it.
    CheckSameItems(*items, line.substr(0, line.size() - 2));
    CheckSameItems(*items, line + "\"D:\\other\",1,1,#TRUE#,#TRUE#,\"2\"\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAnyBytes(std::string(reinterpret_cast<const char*>(data), size));
    RoundTrip(data, size);
    return 0;
}
