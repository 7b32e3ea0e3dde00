#pragma once
// A folder the user hands the program from elsewhere: a path copied as
// text, items copied in Explorer or dragged from it, and the folder of the
// Explorer window nearest the front.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace pk {

// The full path a text names: the text without the blanks and line breaks
// around it and without one pair of double quotes around it (Explorer's
// "Copy as path" writes them), its first line when it holds several (as
// "Copy as path" of several items writes them), a forward slash read as a
// backslash. None for a text that is no full path: neither a drive's path
// ("D:\Work", "d:") nor a share's ("\\server\share"), or one holding a
// character no path holds.
std::optional<std::wstring> PathOfText(const std::wstring& text);

// What the clipboard holds for the options window's Ctrl+V: the items
// copied in Explorer (CF_HDROP), else a path copied as text.
struct ClipboardItems {
    enum class Kind {
        Items,    // `items`, one or more, in their order
        NoPath,   // text that names no path: `text`
        Empty,    // neither items nor text
        Refused,  // the clipboard could not be opened: `error`
    };
    Kind kind = Kind::Empty;
    std::vector<std::wstring> items;
    std::wstring text;
    platform::SystemError error;
};
ClipboardItems ReadClipboardItems(platform::Clipboard& clipboard, platform::Handle owner);

// The folder a file is in: its path without its last name ("C:\Data\a.txt"
// is in "C:\Data", "C:\a.txt" in "C:\").
std::wstring ContainingFolder(const std::wstring& path);

// A folder's own name, the last of its path ("Work" of "D:\Data\Work"); a
// drive's root or a share is named by its path.
std::wstring FolderName(const std::wstring& path);

// The folder to open for items handed over: the first of them that is a
// folder, else the folder of the first that is a file. None, with the
// system's reason for the first item, when none of them is there. Asks
// for each one's attributes, as long as its drive takes to answer: on a
// worker's thread, never on the window's.
struct FolderOfItems {
    std::optional<std::wstring> folder;
    platform::SystemError error;
};
FolderOfItems FirstFolderOf(platform::FolderProbe& probe, const std::vector<std::wstring>& items);

// The folder of the Explorer window nearest the front: the shell's list of
// its windows (on a thread in the shell's apartment), matched to the
// top-level windows walked from the front. Of a Windows 11 window, its tab
// that is shown.
struct ExplorerFolder {
    enum class Kind {
        Folder,     // `folder`
        NoWindow,   // no Explorer window is open
        NotOnDisk,  // the one nearest the front shows no folder of the file system
        Refused,    // the shell's list could not be read: `result`, its HRESULT
    };
    Kind kind = Kind::NoWindow;
    std::wstring folder;
    std::int32_t result = 0;
};
ExplorerFolder FrontExplorerFolder(platform::Shell& shell);

}  // namespace pk
