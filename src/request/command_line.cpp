#include "request/command_line.h"

namespace pk {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The switch an argument names, lowered, without its "/" or "-"; empty when
// it is not a switch.
std::wstring SwitchOf(const std::wstring& argument) {
    if (argument.size() < 2 || (argument[0] != L'/' && argument[0] != L'-')) return {};
    std::wstring name = argument.substr(1);
    for (wchar_t& c : name)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return name;
}

std::wstring Joined(const std::vector<std::wstring>& arguments, std::size_t from) {
    std::wstring text;
    for (std::size_t i = from; i < arguments.size(); ++i) {
        if (i > from) text += L' ';
        text += arguments[i];
    }
    return text;
}

}  // namespace

std::vector<std::wstring> CommandLineArguments(const std::wstring& line) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    // The program's name: no backslash rules, only its quotes.
    if (i < n && line[i] == L'"') {
        const std::size_t close = line.find(L'"', i + 1);
        i = close == std::wstring::npos ? n : close + 1;
    } else {
        while (i < n && !IsBlank(line[i])) ++i;
    }
    std::vector<std::wstring> arguments;
    for (;;) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i >= n) break;
        std::wstring argument;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            if (line[i] == L'\\') {
                std::size_t backslashes = 0;
                while (i < n && line[i] == L'\\') ++backslashes, ++i;
                if (i < n && line[i] == L'"') {
                    argument.append(backslashes / 2, L'\\');
                    if (backslashes % 2) {
                        argument += L'"';
                        ++i;
                    }
                    // An even count leaves the quote to the branch below.
                } else {
                    argument.append(backslashes, L'\\');
                }
            } else if (line[i] == L'"') {
                if (quoted && i + 1 < n && line[i + 1] == L'"') {
                    argument += L'"';
                    quoted = false;
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += line[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

Request RequestOfArguments(const std::vector<std::wstring>& arguments) {
    if (arguments.empty()) return {};
    const Request unknown{RequestKind::Unknown, Joined(arguments, 0)};
    const std::wstring name = SwitchOf(arguments[0]);
    if (name == L"open") {
        std::wstring favorite = Joined(arguments, 1);
        if (favorite.empty()) return unknown;
        return {RequestKind::Open, std::move(favorite)};
    }
    if (name == L"export" || name == L"import") {
        std::wstring file = Joined(arguments, 1);
        if (file.empty()) return unknown;
        return {name == L"export" ? RequestKind::Export : RequestKind::Import, std::move(file)};
    }
    if (arguments.size() != 1) return unknown;
    if (name == L"launch") return {RequestKind::Launch, {}};
    if (name == L"options") return {RequestKind::Options, {}};
    if (name == L"exit") return {RequestKind::Exit, {}};
    if (name == L"?" || name == L"help") return {RequestKind::Help, {}};
    return unknown;
}

std::wstring UsageText() {
    return L"Pathkite accepts one of these:\n\n"
           L"/open NAME\tstarts the favorite named NAME (or, by its place, 1 to 10)\n"
           L"/launch\tlaunches Explorer with the options the window holds\n"
           L"/options\tbrings the options window up\n"
           L"/exit\tends the running Pathkite\n"
           L"/export FILE\twrites the ten favorites to a registry file (.reg)\n"
           L"/import FILE\treplaces the ten favorites with those of a registry file, asking nothing\n"
           L"/?  or  /help\tshows this message\n\n"
           L"Exit codes: 0 done, 1 the favorite does not exist or could not start, or the export or "
           L"import failed, "
           L"2 a request Pathkite does not know, 3 the running Pathkite did not answer.";
}

}  // namespace pk
