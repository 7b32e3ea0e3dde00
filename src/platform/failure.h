#pragma once
// What the lower layers give back when something could not be done: what
// failed, where, and the system's reason. The sentences the user reads are
// written from it above (dialogs/failure_text), never where it is made.

#include <cstdint>
#include <string>
#include <utility>

namespace pk {

struct Failure {
    enum class What {
        // A call of the system refused; `code` (and `reason`, when the call
        // gave its words) say why.
        ReadValue,      // a registry value could not be read
        WriteValue,     // a registry value could not be written
        ExpandValue,    // a REG_EXPAND_SZ's %NAME%s could not be expanded (`found` is its text)
        MakeFolder,     // a folder could not be made
        OpenFile,       // a file could not be made or opened
        ReadFile,       // a file could not be read
        WriteFile,      // a file could not be written or flushed
        ReplaceFile,    // a file could not take the place of another (or it is read-only)
        NoDataFolder,   // the system did not tell where %APPDATA% is
        // What was read is not what it has to be.
        ValueMissing,   // a value neither key holds
        ValueNotText,   // a value of another type (`type`)
        EmptyPath,      // a favourite's folder or command line is empty
        NotANumber,     // a window state (`found`) is not a number
        LineBreak,      // a text holds a line break, which a registry file cannot hold
        QuoteInFolder,  // the folder's path holds a double quote, which the defaults file cannot hold
        // A favourites file refused as a whole.
        FileTooLarge, FileEmpty, NotRegistryFile, OddSize, NoByteOrderMark,
        ValueNotInFile,  // `where` is the value's name
        // A favourites file refused at its `line` (`found` is its text).
        LineBadCharacter, KeyCutShort, DeletesKey, OtherKey, OtherValue, NotRegistryLine, LineCutShort,
        ValueBeforeKey, DeletesValue, NumberNotText, HexNotText, NotText, TextCutShort, BadEscape,
        MoreAfterText, ValueTwice, UndefinedByte, ControlCharacter, BrokenPair,
        // A launch that could not start: its command line, the shell's
        // verb, or the folder it names.
        NoProgram,         // the command line (`where`) does not begin with a program
        StartProcess,      // the process could not be started (`code`, `reason`)
        ShellRefused,      // the shell refused the verb (`code` its result, `reason` its words)
        FolderMissing,     // the folder does not exist
        DriveNotReady,     // the folder's drive is not ready
        ShareUnreachable,  // the folder's network share does not answer
        NotAFolder,        // it is a file
        FolderUnreadable,  // its look failed otherwise (`code`, `reason` when the call gave them)
        PathTooLong,       // longer than Explorer takes (`limit` characters), with no short form
        NoAnswer,          // its drive or share did not answer within `limit` milliseconds
    };
    Failure() = default;
    explicit Failure(What what, std::wstring where = {}, int slot = -1)
        : what(what), where(std::move(where)), slot(slot) {}

    What what = What::ReadValue;
    std::wstring where;       // the file's path, or the registry value's name
    int slot = -1;            // the favourite's slot, 0 to 9; -1 for none
    int line = 0;             // the line of a file, from 1; 0 for none
    std::wstring found;       // what was found instead, where that is what is wrong
    std::uint32_t type = 0;   // a registry value's type, for ValueNotText
    std::uint32_t code = 0;   // the system's error number; 0 for none
    unsigned limit = 0;       // the bound that was passed: characters, or milliseconds
    std::wstring reason;      // the system's words for it, when the failing call gave them
};

}  // namespace pk
