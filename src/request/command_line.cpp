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

const CommandSyntax* SyntaxOf(CommandSyntaxes syntaxes, RequestKind kind) {
    for (const CommandSyntax& syntax : syntaxes)
        if (syntax.kind == kind) return &syntax;
    return nullptr;
}

Request RequestOfArguments(CommandSyntaxes syntaxes, const std::vector<std::wstring>& arguments) {
    if (arguments.empty()) return {};
    const Request unknown{RequestKind::Unknown, Joined(arguments, 0)};
    const std::wstring name = SwitchOf(arguments[0]);
    if (name.empty()) return unknown;
    for (const CommandSyntax& syntax : syntaxes) {
        if (!syntax.switchName || (name != syntax.switchName && !(syntax.alias && name == syntax.alias))) continue;
        if (!syntax.argument) return arguments.size() == 1 ? Request{syntax.kind, {}} : unknown;
        std::wstring argument = Joined(arguments, 1);
        if (argument.empty()) return unknown;
        return {syntax.kind, std::move(argument)};
    }
    return unknown;
}

std::wstring UsageText(CommandSyntaxes syntaxes) {
    std::wstring text = L"Pathkite accepts one of these:\n\n";
    for (const CommandSyntax& syntax : syntaxes) {
        if (!syntax.switchName) continue;
        text += L"/";
        text += syntax.switchName;
        if (syntax.argument) text += std::wstring(L" ") + syntax.argument;
        if (syntax.alias) text += std::wstring(L"  or  /") + syntax.alias;
        text += L"\t";
        text += syntax.help;
        text += L"\n";
    }
    return text +
           L"\nExit codes: 0 done, 1 the favorite does not exist or could not start, or the export or "
           L"import failed, "
           L"2 a request Pathkite does not know, 3 the running Pathkite did not answer.";
}

}  // namespace pk
