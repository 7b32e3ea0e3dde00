#include "storage/defaults_file.h"

#include "storage/registry_text.h"
#include "text/text_encoding.h"
#include "text/number_text.h"

namespace pk {

namespace {

constexpr std::size_t kProgramNameLength = 12;  // "pathkite.exe"

std::wstring ProgramPath(platform::Registry& registry) {
    return QueryRegText(registry, platform::kHKeyLocalMachine, kProgramKey, L"");
}

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

std::optional<std::wstring> DefaultsFilePath(const std::wstring& programPath) {
    if (programPath.size() < kProgramNameLength) return std::nullopt;
    return programPath.substr(0, programPath.size() - kProgramNameLength) + L"\\pathkite.dat";
}

std::optional<std::wstring> UserDataFolder(platform::SystemInfo& system) {
    std::wstring folder;
    if (system.SHGetFolderPathW(platform::kCsidlAppData | platform::kCsidlFlagCreate, folder) != 0)
        return std::nullopt;
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    if (folder.empty()) return std::nullopt;
    return folder + L"\\Pathkite";
}

std::optional<std::wstring> UserDefaultsFilePath(platform::SystemInfo& system) {
    const auto folder = UserDataFolder(system);
    if (!folder) return std::nullopt;
    return *folder + L"\\pathkite.dat";
}

std::optional<std::wstring> MachineDefaultsFilePath(platform::Registry& registry, platform::SystemInfo& system) {
    const std::wstring programPath = ProgramPath(registry);
    if (!programPath.empty()) return DefaultsFilePath(programPath);
    // A copy that was not installed (a portable one) looks beside itself.
    const std::wstring module = system.GetModuleFileNameW();
    const std::size_t cut = module.find_last_of(L'\\');
    if (cut == std::wstring::npos) return std::nullopt;
    return module.substr(0, cut) + L"\\pathkite.dat";
}

namespace {

// Where file virtualization keeps its copy of the file `beside` the program.
std::optional<std::wstring> VirtualStoreOf(const std::optional<std::wstring>& beside, platform::SystemInfo& system) {
    if (!beside || beside->size() < 2 || beside->at(1) != L':') return std::nullopt;
    std::wstring folder = beside->substr(0, beside->find_last_of(L'\\'));
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    std::wstring local;
    if (system.SHGetFolderPathW(platform::kCsidlLocalAppData, local) != 0) return std::nullopt;
    while (!local.empty() && local.back() == L'\\') local.pop_back();
    if (local.empty()) return std::nullopt;
    return local + L"\\VirtualStore" + folder.substr(2) + L"\\pathkite.dat";
}

}  // namespace

std::optional<std::wstring> VirtualStoreDefaultsFilePath(platform::Registry& registry, platform::SystemInfo& system) {
    return VirtualStoreOf(MachineDefaultsFilePath(registry, system), system);
}

std::string FormatDefaultsLine(const LaunchSettings& settings, const platform::CodePage& codePage) {
    auto truth = [](bool value) { return std::wstring(value ? L"#TRUE#" : L"#FALSE#"); };
    const std::wstring line = L"\"" + settings.Folder + L"\"," + WholeNumberText(settings.OnlyThisFolder) + L"," +
                              WholeNumberText(settings.CollapseAllDrives) + L"," + truth(settings.SinglePane) + L"," +
                              truth(settings.DoublePane) + L",\"" +
                              WindowStateCodeFromText(settings.WindowStateText) + L"\"\r\n";
    // The line as every copy of the program has written it, where the code
    // page can hold it. A character it lacks would come back as another (a
    // "?", or a look-alike by best fit), and so as another folder: such a
    // line is written in UTF-8, marked as such.
    std::string ansi = codePage.ToAnsi(line);
    if (codePage.FromAnsi(ansi) == line) return ansi;
    return kUtf8Mark + ToUtf8(line);
}

// The reader takes back everything the writer writes, and also:
// - items that are not in quotes, folder and window-state code included;
//   blanks and tabs around an item are not part of it;
// - a line ended by LF alone, or by the end of the file after its sixth item;
// - blanks after a closing quote, before the comma;
// - numbers with a sign or blanks around them (items 2, 3 and 6), and truth
//   values in any letter case or as numbers, 0 false and any other true
//   (items 4 and 5).
// Whatever follows the sixth item on its line, and every further line, is
// not read.
std::optional<DefaultsItems> ReadDefaultsItems(const std::string& bytes) {
    DefaultsItems items;
    const bool utf8 = bytes.compare(0, sizeof kUtf8Mark - 1, kUtf8Mark) == 0;
    std::size_t at = utf8 ? sizeof kUtf8Mark - 1 : 0;
    for (std::size_t n = 0; n < items.size(); ++n) {
        if (at >= bytes.size()) return std::nullopt;
        // An item never begins past the end of the line.
        if (n > 0 && (bytes[at] == '\r' || bytes[at] == '\n')) return std::nullopt;
        while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t')) ++at;
        DefaultsItem& item = items[n];
        if (at < bytes.size() && bytes[at] == '"') {
            const std::size_t close = bytes.find('"', at + 1);
            if (close == std::string::npos) return std::nullopt;
            item.bytes = bytes.substr(at + 1, close - at - 1);
            item.quoted = true;
            at = close + 1;
            while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t')) ++at;
        } else {
            std::size_t end = at;
            while (end < bytes.size() && bytes[end] != ',' && bytes[end] != '\r' && bytes[end] != '\n') ++end;
            item.bytes = Trimmed(bytes.substr(at, end - at));
            at = end;
        }
        item.utf8 = utf8;
        const bool last = n + 1 == items.size();
        if (last) break;
        if (at >= bytes.size() || bytes[at] != ',') return std::nullopt;
        ++at;
    }
    return items;
}

std::optional<std::wstring> DefaultsText(const DefaultsItem& item, const platform::CodePage& codePage) {
    if (item.utf8) return FromUtf8(item.bytes);
    return codePage.FromAnsi(item.bytes);
}

std::optional<int> DefaultsNumber(const DefaultsItem& item, const platform::CodePage& codePage) {
    const auto text = DefaultsText(item, codePage);
    if (!text) return std::nullopt;
    const auto number = ParseWholeNumber(*text);
    if (!number || *number < -32768 || *number > 32767) return std::nullopt;
    return *number;
}

std::optional<bool> DefaultsTruth(const DefaultsItem& item) {
    std::string upper = item.bytes;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (upper == "#TRUE#") return true;
    if (upper == "#FALSE#") return false;
    std::wstring wide(item.bytes.begin(), item.bytes.end());
    if (const auto number = ParseWholeNumber(wide)) return *number != 0;
    return std::nullopt;
}

void CloseDefaultsFile(platform::Files& files, std::optional<platform::FileHandle>& defaultsFile) {
    if (!defaultsFile) return;
    files.CloseHandle(*defaultsFile);
    defaultsFile.reset();
}

std::optional<Failure> SaveDefaults(const DefaultsAccess& access, const LaunchSettings& settings) {
    const std::string line = FormatDefaultsLine(settings, access.codePage);
    const auto folder = UserDataFolder(access.system);
    const std::wstring path = folder ? *folder + L"\\pathkite.dat" : L"";
    const auto failed = [&path](Failure::What what, const platform::SystemError& error = {}) {
        Failure failure{what, path};
        failure.code = error.code;
        failure.reason = error.reason;
        return failure;
    };
    // The folder stands between quotes: a quote of its own would end it
    // early, and the next start would restore another folder.
    if (settings.Folder.find(L'"') != std::wstring::npos) return failed(Failure::What::QuoteInFolder);
    if (!folder) return failed(Failure::What::NoDataFolder);

    auto& files = access.files;
    platform::SystemError error;
    if (!files.CreateDirectoryW(*folder, error) && error.code != platform::Files::kErrorAlreadyExists)
        return failed(Failure::What::MakeFolder, error);
    // Windows does not replace a read-only file, and neither does the save,
    // whatever the file system below would allow.
    const std::uint32_t attributes = files.GetFileAttributesW(path);
    if (attributes != platform::Files::kNoFile && (attributes & platform::Files::kReadOnly))
        return failed(Failure::What::ReplaceFile, {platform::kErrorAccessDenied, {}});
    const std::wstring fresh = path + L".new";
    // A save cut short may have left its new file behind, read-only even:
    // it goes first, so that nothing of it carries over to the defaults
    // file. (When it cannot go, making it anew fails and says why.)
    if (files.GetFileAttributesW(fresh) != platform::Files::kNoFile) {
        files.SetFileAttributesW(fresh, platform::Files::kNormal);
        files.DeleteFileW(fresh);
    }
    platform::FileHandle file = 0;
    if (!files.CreateFileW(fresh, platform::FileMode::Write, file, error)) return failed(Failure::What::OpenFile, error);
    access.defaultsFile = file;
    const bool written = files.WriteFile(file, line, error) && files.FlushFileBuffers(file, error);
    CloseDefaultsFile(files, access.defaultsFile);
    if (!written || !files.MoveFileExW(fresh, path, error)) {
        files.DeleteFileW(fresh);
        return failed(written ? Failure::What::ReplaceFile : Failure::What::WriteFile, error);
    }
    return std::nullopt;
}

DefaultsValues ReadDefaultsValues(const DefaultsItems& items, const platform::CodePage& codePage) {
    DefaultsValues values;
    if (!(values.folder = DefaultsText(items[0], codePage))) return values;
    if (!(values.onlyThisFolder = DefaultsNumber(items[1], codePage))) return values;
    if (!(values.collapseAllDrives = DefaultsNumber(items[2], codePage))) return values;
    if (!(values.singlePane = DefaultsTruth(items[3]))) return values;
    if (!(values.doublePane = DefaultsTruth(items[4]))) return values;
    const auto code = DefaultsText(items[5], codePage);
    if (code) values.windowStateText = WindowStateTextFromCode(*code);
    return values;
}

std::optional<DefaultsItems> LoadDefaults(const DefaultsAccess& access) {
    auto& files = access.files;
    const auto isFile = [&files](const std::optional<std::wstring>& candidate) {
        if (!candidate) return false;
        const std::uint32_t attributes = files.GetFileAttributesW(*candidate);
        return attributes != platform::Files::kNoFile && !(attributes & platform::Files::kDirectory);
    };
    // The user's own file when there is one; else what an older copy saved
    // for this user where file virtualization put it; else the one beside
    // the program.
    std::optional<std::wstring> path = UserDefaultsFilePath(access.system);
    if (!isFile(path)) {
        // The program's key read once for both.
        const std::optional<std::wstring> beside = MachineDefaultsFilePath(access.registry, access.system);
        path = VirtualStoreOf(beside, access.system);
        if (!isFile(path)) path = beside;
    }
    if (!path) return std::nullopt;
    platform::SystemError error;
    platform::FileHandle file = 0;
    if (!files.CreateFileW(*path, platform::FileMode::Read, file, error)) return std::nullopt;
    access.defaultsFile = file;
    // One line of six items is short; the file is read whole, in blocks.
    std::string bytes;
    for (;;) {
        std::string block;
        if (!files.ReadFile(file, block, 4096, error)) return std::nullopt;
        if (block.empty()) break;
        bytes += block;
        if (bytes.size() > (1u << 20)) break;
    }
    auto items = ReadDefaultsItems(bytes);
    if (!items) return std::nullopt;
    CloseDefaultsFile(files, access.defaultsFile);
    return items;
}

}  // namespace pk
