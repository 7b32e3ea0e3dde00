#include "dialogs/storage_messages.h"

#include "text/number_text.h"

namespace pk {

namespace {

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring Place(int slot) { return L"Place " + WholeNumberText(slot + 1); }

std::wstring SlotNumber(int slot) { return WholeNumberText(slot + 1); }

// The registry's types by their names, for a value that is not text.
std::wstring TypeName(std::uint32_t type) {
    static const wchar_t* const kNames[] = {
        L"REG_NONE",          L"REG_SZ",       L"REG_EXPAND_SZ",     L"REG_BINARY",
        L"REG_DWORD",         L"REG_DWORD_BIG_ENDIAN",               L"REG_LINK",
        L"REG_MULTI_SZ",      L"REG_RESOURCE_LIST",                  L"REG_FULL_RESOURCE_DESCRIPTOR",
        L"REG_RESOURCE_REQUIREMENTS_LIST",     L"REG_QWORD"};
    if (type < sizeof kNames / sizeof kNames[0]) return kNames[type];
    return L"type " + WholeNumberText(static_cast<int>(type));
}

// A favourite's settings in words, for one that was lost.
std::wstring Settings(const StoredSlot& slot) {
    const wchar_t* const labels[] = {L"Name", L"Folder or command line", L"Window state", L"Shell verb route",
                                     L"Verb"};
    std::wstring text;
    for (int i = 0; i < kValuesPerSlot; ++i) {
        const auto value = StoredText(slot[i]);
        text += L"\n" + std::wstring(labels[i]) + L": " +
                (value ? Quoted(*value) : L"(a value of type " + WholeNumberText(static_cast<int>(slot[i].type)) + L")");
    }
    return text;
}

// What is wrong with a line of a favourites file, after "Line N ".
std::wstring LineProblem(Failure::What what) {
    switch (what) {
        case Failure::What::LineBadCharacter: return L"holds a character that no line of a registry file holds";
        case Failure::What::KeyCutShort: return L"is cut short: a key's name ends with \"]\"";
        case Failure::What::DeletesKey: return L"deletes a key";
        case Failure::What::OtherKey: return L"names another key than [HKEY_CURRENT_USER\\Software\\Pathkite]";
        case Failure::What::OtherValue: return L"sets another value than the favorites'";
        case Failure::What::NotRegistryLine: return L"is not a line of a registry file";
        case Failure::What::LineCutShort: return L"is cut short";
        case Failure::What::ValueBeforeKey: return L"sets a value before the key [HKEY_CURRENT_USER\\Software\\Pathkite]";
        case Failure::What::DeletesValue: return L"deletes a value";
        case Failure::What::NumberNotText: return L"holds a number, not a text";
        case Failure::What::HexNotText: return L"holds hex data, not a text";
        case Failure::What::NotText: return L"holds something other than a text";
        case Failure::What::TextCutShort: return L"is cut short, or goes on in the next line";
        case Failure::What::BadEscape: return L"holds an escape other than \\\\ and \\\" in its text";
        case Failure::What::MoreAfterText: return L"holds more after its text";
        case Failure::What::ValueTwice: return L"sets a value that an earlier line set";
        case Failure::What::UndefinedByte: return L"holds a byte that the system's code page does not define";
        case Failure::What::ControlCharacter: return L"holds a control character (U+0080 to U+009F)";
        case Failure::What::BrokenPair: return L"holds half of a UTF-16 surrogate pair, which is no character";
        default: return L"is not a line of a registry file";
    }
}

// A line as a message shows it: a character that a message box would not
// show, or would end at (a NUL), as <U+XXXX>; a tab as it is.
std::wstring Visible(const std::wstring& line) {
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring shown;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const wchar_t c = line[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool paired = high && i + 1 < line.size() && line[i + 1] >= 0xDC00 && line[i + 1] <= 0xDFFF;
        if (paired) {
            shown += c;
            shown += line[++i];
            continue;
        }
        const bool control = (c < 0x20 && c != L'\t') || (c >= 0x7F && c <= 0x9F);
        if (!control && !(c >= 0xD800 && c <= 0xDFFF)) {
            shown += c;
            continue;
        }
        shown += L"<U+";
        for (int shift = 12; shift >= 0; shift -= 4) shown += kHex[(c >> shift) & 0xF];
        shown += L'>';
    }
    return shown;
}

// What is wrong with a favourites file, in a sentence.
std::wstring FileProblem(const Failure& failure) {
    constexpr std::size_t kShownLineLength = 120;
    switch (failure.what) {
        case Failure::What::FileTooLarge:
            return L"The file is larger than 1 MiB: a file of ten favorites is a few kilobytes.";
        case Failure::What::FileEmpty: return L"The file is empty.";
        case Failure::What::OddSize: return L"The file is cut short: it ends in the middle of a UTF-16 character.";
        case Failure::What::NoByteOrderMark:
            return L"The file is not a registry file Pathkite can read: it looks like UTF-16 text without its "
                   L"byte-order mark.";
        case Failure::What::NotRegistryFile:
            return L"The file is not a registry file: its first line is neither \"Windows Registry Editor Version "
                   L"5.00\" (in UTF-16 with its byte-order mark) nor \"REGEDIT4\".";
        case Failure::What::ValueNotInFile:
            return L"The file has no value \"" + failure.where +
                   L"\": it must hold all fifty values of the ten favorites, so that it replaces exactly the ten.";
        default: break;
    }
    const std::wstring& line = failure.found;
    std::size_t cut = line.size() > kShownLineLength ? kShownLineLength : line.size();
    // Not between the two halves of a pair.
    if (cut < line.size() && cut > 0 && line[cut - 1] >= 0xD800 && line[cut - 1] <= 0xDBFF) --cut;
    const std::wstring shown = Visible(line.substr(0, cut)) + (cut < line.size() ? L"..." : L"");
    return L"Line " + WholeNumberText(failure.line) + L" " + LineProblem(failure.what) + L":\n\n" + shown;
}

}  // namespace

std::wstring SystemReason(platform::SystemInfo& system, const Failure& failure) {
    return failure.reason.empty() ? system.FormatMessageW(failure.code) : failure.reason;
}

std::wstring SaveFailureText(platform::SystemInfo& system, const std::wstring& name, const SlotFailure& failure) {
    // The name is written last: a save that stopped left the slot free.
    return L"The favorite \"" + name + L"\" could not be saved: the registry refused the change.\n\n" +
           SystemReason(system, failure.failure);
}

std::wstring DeleteFailureText(platform::SystemInfo& system, const std::wstring& name, const SlotFailure& failure) {
    const std::wstring reason = SystemReason(system, failure.failure);
    if (failure.value == 0)
        return L"The favorite \"" + name + L"\" could not be deleted: the registry refused the change.\n\n" + reason +
               L"\n\nThe favorite is kept as it was.";
    return L"The favorite \"" + name + L"\" was deleted, but some of its values could not be cleared: the registry "
           L"refused the change.\n\n" + reason +
           L"\n\nIts slot is free all the same, and the next Save as Favorite writes over it.";
}

std::wstring BrokenFavoriteText(const std::wstring& name, const Failure& failure) {
    const std::wstring value = Quoted(failure.where);
    std::wstring problem;
    switch (failure.what) {
        case Failure::What::ValueMissing: problem = L"its value " + value + L" is missing."; break;
        case Failure::What::ValueNotText: problem = L"its value " + value + L" is not text but " + TypeName(failure.type) + L"."; break;
        case Failure::What::ExpandValue:
            problem = L"its value " + value + L" (" + Quoted(failure.found) + L") could not be expanded.\n\n" +
                      failure.reason;
            break;
        case Failure::What::EmptyPath: problem = L"its folder or command line (value " + value + L") is empty."; break;
        case Failure::What::NotANumber:
            problem = L"its window state " + Quoted(failure.found) + L" (value " + value + L") is not a number.";
            break;
        default: problem = L"its value " + value + L" could not be read from the registry."; break;
    }
    return L"The favorite \"" + name + L"\" cannot be started: " + problem + L"\n\nNothing was started.";
}

std::wstring SwapFailureText(platform::SystemInfo& system, const SwapFailure& failure, int first, int second,
                             const std::wstring& firstName, const std::wstring& secondName) {
    const std::wstring moved = firstName.empty() ? Place(first) + L", which is free," : L"The favorite " + Quoted(firstName);
    if (failure.failure.what == Failure::What::ReadValue)
        return moved + L" could not be moved: the registry could not be read. Nothing was moved.";
    std::wstring text = moved + L" could not be moved: the registry refused the change.\n\n" +
                        SystemReason(system, failure.failure);
    if (failure.first == SlotHolds::Own && failure.second == SlotHolds::Own)
        return text + L"\n\nNothing was moved: both places hold what they held before.";
    const auto holds = [&](int slot, SlotHolds what) -> std::wstring {
        const std::wstring& own = slot == first ? firstName : secondName;
        const std::wstring& other = slot == first ? secondName : firstName;
        switch (what) {
            case SlotHolds::Own:
                return Place(slot) + (own.empty() ? L" is free, as before." : L" holds " + Quoted(own) + L", as before.");
            case SlotHolds::Other:
                return Place(slot) + (other.empty() ? L" is now free." : L" now holds " + Quoted(other) + L".");
            case SlotHolds::Free:
                return Place(slot) + L" is now free.";
            case SlotHolds::Unreadable:
                return Place(slot) + L" could not be read back.";
            case SlotHolds::Mixed:
                break;
        }
        return Place(slot) + L" holds values of both favorites; delete it in Edit Favorites.";
    };
    text += L"\n\n" + holds(first, failure.first) + L"\n" + holds(second, failure.second);
    // A favourite that neither place holds whole is told in full.
    const auto lost = [&](const std::wstring& name, const StoredSlot& before, bool keptAtHome, bool keptAway) {
        if (name.empty() || keptAtHome || keptAway) return;
        text += L"\n\nThe favorite " + Quoted(name) + L" is no longer stored. Its settings were:" + Settings(before) +
                L"\n\nSave it again from the options window to keep it.";
    };
    lost(firstName, failure.firstBefore, failure.first == SlotHolds::Own, failure.second == SlotHolds::Other);
    lost(secondName, failure.secondBefore, failure.second == SlotHolds::Own, failure.first == SlotHolds::Other);
    return text;
}


std::wstring RenameFailureText(platform::SystemInfo& system, const std::wstring& name, const Failure& failure) {
    return L"The favorite " + Quoted(name) + L" could not be renamed: the registry refused the change.\n\n" +
           SystemReason(system, failure) + L"\n\nIt keeps its name.";
}

std::wstring ExportFailureText(platform::SystemInfo& system, const std::wstring& path, const Failure& failure) {
    const std::wstring failed = L"The favorites could not be exported to " + path + L".\n\n";
    switch (failure.what) {
        case Failure::What::ReadValue:
            return failed + L"The registry refused to read the value " + Quoted(failure.where) + L" of favorite " +
                   SlotNumber(failure.slot) + L".";
        case Failure::What::LineBreak:
            return failed + L"The value " + Quoted(failure.where) + L" of favorite " + SlotNumber(failure.slot) +
                   L" holds a line break, which a registry file cannot hold as text.";
        case Failure::What::ControlCharacter:
            return failed + L"The value " + Quoted(failure.where) + L" of favorite " + SlotNumber(failure.slot) +
                   L" holds a control character, which an import of the file would refuse.";
        case Failure::What::BrokenPair:
            return failed + L"The value " + Quoted(failure.where) + L" of favorite " + SlotNumber(failure.slot) +
                   L" holds half of a surrogate pair, which is no character, and an import of the file would "
                   L"refuse it.";
        default: return failed + SystemReason(system, failure);
    }
}

std::wstring ImportRefusedText(platform::SystemInfo& system, const std::wstring& path, const Failure& failure) {
    const std::wstring refused = L"The favorites were not imported from " + path + L".\n\n";
    if (failure.what == Failure::What::OpenFile || failure.what == Failure::What::ReadFile)
        return refused + SystemReason(system, failure);
    return refused + FileProblem(failure) + L"\n\nNo favorite was changed.";
}

std::wstring ImportFailureText(platform::Registry& registry, platform::SystemInfo& system, const std::wstring& path,
                               const ImportFailure& failure) {
    const int slot = failure.failure.slot;
    std::wstring text = L"The favorites from " + path +
                        L" were imported only in part: the registry refused to write the value " +
                        Quoted(failure.failure.where) + L" of favorite " + SlotNumber(slot) + L".\n\n" +
                        SystemReason(system, failure.failure) + L"\n\nThe ten favorites are now:\n";
    for (int n = 0; n < kFavoriteSlots; ++n) {
        const std::wstring name = ReadFavoriteName(registry, n);
        text += L"\n" + SlotNumber(n) + L". " + (name.empty() ? L"(free)" : Quoted(name)) + L" - ";
        if (n < slot) text += L"from the file";
        else if (n > slot || !failure.slotFree) text += L"as it was";
        else text += L"free: its import stopped part-way";
    }
    return text;
}

std::wstring ImportQuestion(const std::wstring& path) {
    return L"The ten favorites will be replaced by those in " + path +
           L".\n\nEvery favorite you have now is written over, free places included. Replace them?";
}

std::wstring StartupFailureText(platform::SystemInfo& system, bool on, const Failure& failure) {
    return std::wstring(on ? L"Pathkite could not be set to start with Windows"
                           : L"Pathkite could not be kept from starting with Windows") +
           L": the registry refused the change to the value \"Pathkite\" of\n\n" + failure.where + L"\n\n" +
           SystemReason(system, failure);
}

std::wstring DefaultsSaveFailureText(platform::SystemInfo& system, const Failure& failure) {
    std::wstring text = L"The defaults could not be saved";
    text += failure.where.empty() ? L"." : L" to\n\n" + failure.where;
    text += L"\n\n";
    switch (failure.what) {
        case Failure::What::QuoteInFolder:
            return text + L"The folder's path holds a double quote, which the defaults file cannot hold.";
        case Failure::What::NoDataFolder:
            return text + L"The system did not tell where your application data folder (%APPDATA%) is.";
        default: return text + SystemReason(system, failure);
    }
}

}  // namespace pk
