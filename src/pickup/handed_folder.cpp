#include "pickup/handed_folder.h"

#include "platform/ui/path_text.h"

namespace pk {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x00A0 || c == 0xFEFF; }

std::wstring Trimmed(const std::wstring& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// A character that no path of Windows' file systems holds (a colon only
// after the drive letter).
bool NoPathHolds(wchar_t c) {
    return c < 0x20 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*' || c == L':';
}

}  // namespace

std::optional<std::wstring> PathOfText(const std::wstring& text) {
    std::wstring path = Trimmed(text);
    if (const std::size_t lineEnd = path.find_first_of(L"\r\n"); lineEnd != std::wstring::npos)
        path = Trimmed(path.substr(0, lineEnd));
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = Trimmed(path.substr(1, path.size() - 2));
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    std::size_t rest;
    if (ui::path_text::DriveOf(path) && (path.size() == 2 || path[2] == L'\\')) {
        rest = 2;
    } else if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\') {
        // \\server\share: a server's name and a share's, at least.
        const std::size_t server = path.find(L'\\', 2);
        if (server == std::wstring::npos || server + 1 >= path.size() || path[server + 1] == L'\\') return std::nullopt;
        rest = 2;
    } else {
        return std::nullopt;
    }
    for (std::size_t i = rest; i < path.size(); ++i)
        if (NoPathHolds(path[i])) return std::nullopt;
    return path;
}

ClipboardItems ReadClipboardItems(platform::Clipboard& clipboard, platform::Handle owner) {
    ClipboardItems read;
    // Items copied in Explorer first: a program that puts both puts the
    // items' names as text beside them.
    std::optional<std::vector<std::wstring>> files;
    if (!clipboard.GetClipboardFiles(owner, files, read.error)) {
        read.kind = ClipboardItems::Kind::Refused;
        return read;
    }
    if (files && !files->empty()) {
        read.kind = ClipboardItems::Kind::Items;
        read.items = std::move(*files);
        return read;
    }
    std::optional<std::wstring> text;
    if (!clipboard.GetClipboardText(owner, text, read.error)) {
        read.kind = ClipboardItems::Kind::Refused;
        return read;
    }
    if (!text || Trimmed(*text).empty()) {
        read.kind = ClipboardItems::Kind::Empty;
        return read;
    }
    if (const auto path = PathOfText(*text)) {
        read.kind = ClipboardItems::Kind::Items;
        read.items = {*path};
        return read;
    }
    read.kind = ClipboardItems::Kind::NoPath;
    read.text = Trimmed(*text);
    return read;
}

std::wstring ContainingFolder(const std::wstring& path) {
    const std::wstring whole = ui::path_text::WithoutTrailingSeparator(path);
    const std::size_t last = whole.find_last_of(L'\\');
    if (last == std::wstring::npos) return whole;
    // A drive's root keeps its backslash.
    if (last == 2 && ui::path_text::DriveOf(whole)) return whole.substr(0, 3);
    return whole.substr(0, last);
}

std::wstring FolderName(const std::wstring& path) {
    const std::wstring whole = ui::path_text::WithoutTrailingSeparator(path);
    const std::size_t last = whole.find_last_of(L'\\');
    const bool root = last == std::wstring::npos || last + 1 == whole.size() ||
                      (whole.size() > 2 && whole[0] == L'\\' && whole[1] == L'\\' && whole.find(L'\\', 2) == last);
    return root ? whole : whole.substr(last + 1);
}

FolderOfItems FirstFolderOf(platform::FolderProbe& probe, const std::vector<std::wstring>& items) {
    constexpr std::uint32_t kDirectory = 0x10;
    FolderOfItems found;
    std::optional<std::wstring> firstFile;
    bool firstError = true;
    for (const std::wstring& item : items) {
        std::uint32_t attributes = 0;
        platform::SystemError error;
        if (!probe.GetFileAttributesW(item, attributes, error)) {
            if (firstError) found.error = error;
            firstError = false;
            continue;
        }
        if (attributes & kDirectory) {
            found.folder = item;
            return found;
        }
        if (!firstFile) firstFile = item;
    }
    if (firstFile) found.folder = ContainingFolder(*firstFile);
    return found;
}

ExplorerFolder FrontExplorerFolder(platform::Shell& shell) {
    ExplorerFolder front;
    std::vector<platform::ShellFolderWindow> windows;
    front.result = shell.ShellWindows(windows);
    if (front.result < 0) {
        front.kind = ExplorerFolder::Kind::Refused;
        return front;
    }
    if (windows.empty()) return front;
    // A window's shown tab, else its first entry.
    const auto entryOf = [&windows](platform::Handle window) -> const platform::ShellFolderWindow* {
        const platform::ShellFolderWindow* first = nullptr;
        for (const auto& entry : windows) {
            if (entry.window != window) continue;
            if (entry.shownTab) return &entry;
            if (!first) first = &entry;
        }
        return first;
    };
    const platform::ShellFolderWindow* nearest = nullptr;
    // Bounded: a window list changing under the walk can send it round.
    constexpr int kMostWindows = 100000;
    int walked = 0;
    for (platform::Handle window = shell.GetTopWindow(); window && !nearest && walked < kMostWindows;
         window = shell.GetWindowHwndNext(window), ++walked)
        nearest = entryOf(window);
    // None of them found among the top-level windows (one closed meanwhile):
    // the list's own first.
    if (!nearest) nearest = entryOf(windows.front().window);
    if (!nearest->folder) {
        front.kind = ExplorerFolder::Kind::NotOnDisk;
        return front;
    }
    front.kind = ExplorerFolder::Kind::Folder;
    front.folder = *nearest->folder;
    return front;
}

}  // namespace pk
