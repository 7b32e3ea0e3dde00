#include "storage/favorites_file.h"

#include <vector>

#include "text/text_encoding.h"

namespace pk {

namespace {

const wchar_t kUnicodeHeader[] = L"Windows Registry Editor Version 5.00";
const char kAnsiHeader[] = "REGEDIT4";
const wchar_t kKeyName[] = L"HKEY_CURRENT_USER\\Software\\Pathkite";

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Key and value names compare as the registry compares them, without
// regard to letter case. Only ASCII letters are folded: every name the file
// may hold is ASCII, and a look-alike from another script is refused rather
// than taken for one of them.
bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

bool StartsWithNoCase(const std::wstring& text, std::size_t at, const std::wstring& prefix) {
    return text.size() - at >= prefix.size() && SameName(text.substr(at, prefix.size()), prefix);
}

std::wstring TrimmedEnd(const std::wstring& text) {
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

// "\" and """ escaped, as regedit writes a text.
std::wstring Quoted(const std::wstring& text) {
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'"') quoted += L'\\';
        quoted += c;
    }
    return quoted + L'"';
}

// A quoted text from `at` (on its opening quote): its text, and `at` moved
// past its closing quote. None when the line ends first (a line cut short,
// or one that goes on in the next), or for an escape other than \\ and \".
enum class Unquote { Done, CutShort, BadEscape };
Unquote ReadQuoted(const std::wstring& line, std::size_t& at, std::wstring& text) {
    text.clear();
    for (++at; at < line.size(); ++at) {
        const wchar_t c = line[at];
        if (c == L'"') {
            ++at;
            return Unquote::Done;
        }
        if (c == L'\\') {
            if (at + 1 >= line.size()) return Unquote::CutShort;
            const wchar_t next = line[++at];
            if (next != L'\\' && next != L'"') return Unquote::BadEscape;
            text += next;
            continue;
        }
        text += c;
    }
    return Unquote::CutShort;
}

struct Line {
    int number = 0;
    std::wstring text;
};

Failure LineFailure(const Line& line, Failure::What what) {
    Failure failure{what};
    failure.line = line.number;
    failure.found = line.text;
    return failure;
}

// The index in FavoriteTexts of a value name; -1 for a name that is none of the fifty.
int IndexOfValueName(const std::wstring& name) {
    for (int i = 0; i < kFavoriteValueCount; ++i)
        if (SameName(name, FavoriteValueNameAt(i))) return i;
    return -1;
}

FavoritesFileRead Refused(Failure failure) { return {std::nullopt, std::move(failure)}; }

FavoritesFileRead Refused(Failure::What what) { return Refused(Failure{what}); }

// The lines after the header, read strictly.
FavoritesFileRead ReadBody(const std::vector<Line>& lines) {
    FavoriteTexts texts;
    std::array<bool, kFavoriteValueCount> seen{};
    bool inKey = false;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const Line& line = lines[n];
        std::size_t at = 0;
        while (at < line.text.size() && IsBlank(line.text[at])) ++at;
        if (at == line.text.size() || line.text[at] == L';') continue;  // blank, or a comment
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const wchar_t c = line.text[i];
            if (c == L'\0' || c == L'\r')
                return Refused(LineFailure(line, Failure::What::LineBadCharacter));
            // A C1 control (a REGEDIT4 byte such as 0x81 in code page 1252
            // decodes to one) is in no name or folder.
            if (c >= 0x80 && c <= 0x9F) return Refused(LineFailure(line, Failure::What::ControlCharacter));
            // Half of a surrogate pair is no character at all.
            const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
            const bool lowNext = i + 1 < line.text.size() && line.text[i + 1] >= 0xDC00 && line.text[i + 1] <= 0xDFFF;
            if (low || (high && !lowNext)) return Refused(LineFailure(line, Failure::What::BrokenPair));
            if (high) ++i;
        }
        const wchar_t first = line.text[at];
        if (first == L'[') {
            const std::wstring key = TrimmedEnd(line.text.substr(at));
            if (key.size() < 2 || key.back() != L']')
                return Refused(LineFailure(line, Failure::What::KeyCutShort));
            if (key[1] == L'-') return Refused(LineFailure(line, Failure::What::DeletesKey));
            if (!SameName(key.substr(1, key.size() - 2), kKeyName))
                return Refused(LineFailure(line, Failure::What::OtherKey));
            inKey = true;
            continue;
        }
        if (first == L'@') return Refused(LineFailure(line, Failure::What::OtherValue));
        if (first != L'"') return Refused(LineFailure(line, Failure::What::NotRegistryLine));
        std::wstring name;
        switch (ReadQuoted(line.text, at, name)) {
            case Unquote::Done: break;
            case Unquote::CutShort: return Refused(LineFailure(line, Failure::What::LineCutShort));
            case Unquote::BadEscape: return Refused(LineFailure(line, Failure::What::NotRegistryLine));
        }
        while (at < line.text.size() && IsBlank(line.text[at])) ++at;
        if (at >= line.text.size()) return Refused(LineFailure(line, Failure::What::LineCutShort));
        if (line.text[at] != L'=') return Refused(LineFailure(line, Failure::What::NotRegistryLine));
        ++at;
        while (at < line.text.size() && IsBlank(line.text[at])) ++at;
        if (!inKey)
            return Refused(LineFailure(line, Failure::What::ValueBeforeKey));
        const int index = IndexOfValueName(name);
        if (index < 0) return Refused(LineFailure(line, Failure::What::OtherValue));
        if (at >= line.text.size()) return Refused(LineFailure(line, Failure::What::LineCutShort));
        if (line.text[at] == L'-') return Refused(LineFailure(line, Failure::What::DeletesValue));
        if (StartsWithNoCase(line.text, at, L"dword:") || StartsWithNoCase(line.text, at, L"qword:"))
            return Refused(LineFailure(line, Failure::What::NumberNotText));
        if (StartsWithNoCase(line.text, at, L"hex"))
            return Refused(LineFailure(line, Failure::What::HexNotText));
        if (line.text[at] != L'"') return Refused(LineFailure(line, Failure::What::NotText));
        std::wstring text;
        switch (ReadQuoted(line.text, at, text)) {
            case Unquote::Done: break;
            case Unquote::CutShort: return Refused(LineFailure(line, Failure::What::TextCutShort));
            case Unquote::BadEscape:
                return Refused(LineFailure(line, Failure::What::BadEscape));
        }
        while (at < line.text.size() && IsBlank(line.text[at])) ++at;
        if (at != line.text.size()) return Refused(LineFailure(line, Failure::What::MoreAfterText));
        if (seen[index]) return Refused(LineFailure(line, Failure::What::ValueTwice));
        seen[index] = true;
        texts[index] = std::move(text);
    }
    for (int i = 0; i < kFavoriteValueCount; ++i)
        if (!seen[i])
            return Refused(Failure{Failure::What::ValueNotInFile, FavoriteValueNameAt(i), i / kValuesPerSlot});
    return {std::move(texts), Failure{}};
}

std::vector<Line> SplitLines(const std::wstring& text) {
    std::vector<Line> lines;
    std::size_t at = 0;
    for (int number = 1;; ++number) {
        const std::size_t end = text.find(L'\n', at);
        std::wstring line = text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        lines.push_back({number, std::move(line)});
        if (end == std::wstring::npos) break;
        at = end + 1;
    }
    return lines;
}

}  // namespace

std::wstring FavoriteValueNameAt(int index) {
    return FavoriteValueName(index / kValuesPerSlot, kFavoriteSuffixes[index % kValuesPerSlot]);
}

namespace {

// What in a text the file cannot carry back to the import; none when the
// file can hold it whole.
std::optional<Failure::What> UnwritableIn(const std::wstring& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') return Failure::What::LineBreak;
        if (c >= 0x80 && c <= 0x9F) return Failure::What::ControlCharacter;
        const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        const bool lowNext = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (low || (high && !lowNext)) return Failure::What::BrokenPair;
        if (high) ++i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FormatFavoritesFile(const FavoriteTexts& texts, int* badIndex, Failure::What* badWhat) {
    std::wstring file = L"\xFEFF";
    file += kUnicodeHeader;
    file += L"\r\n\r\n[";
    file += kKeyName;
    file += L"]\r\n";
    for (int i = 0; i < kFavoriteValueCount; ++i) {
        if (const auto what = UnwritableIn(texts[i])) {
            if (badIndex) *badIndex = i;
            if (badWhat) *badWhat = *what;
            return std::nullopt;
        }
        file += Quoted(FavoriteValueNameAt(i)) + L"=" + Quoted(texts[i]) + L"\r\n";
    }
    file += L"\r\n";
    return ToUtf16Le(file);
}

FavoritesFileRead ReadFavoritesFile(const std::string& bytes, const platform::CodePage& codePage) {
    if (bytes.size() > kMaxFavoritesFileBytes)
        return Refused(Failure::What::FileTooLarge);
    if (bytes.empty()) return Refused(Failure::What::FileEmpty);
    const Failure notRegistry{Failure::What::NotRegistryFile};
    std::vector<Line> lines;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        if (bytes.size() % 2)
            return Refused(Failure::What::OddSize);
        lines = SplitLines(FromUtf16Le(bytes.substr(2)));
        if (TrimmedEnd(lines[0].text) != kUnicodeHeader) return Refused(notRegistry);
    } else {
        if (bytes.find('\0') != std::string::npos)
            return Refused(Failure::What::NoByteOrderMark);
        // Line by line, so that a byte the code page does not define is
        // told with its line. No byte of a line end can be part of a
        // double-byte character: their second bytes are 0x40 and above.
        std::size_t at = 0;
        for (int number = 1;; ++number) {
            const std::size_t end = bytes.find('\n', at);
            std::string raw = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            const auto text = codePage.FromAnsiStrict(raw);
            if (!text) {
                if (number == 1) return Refused(notRegistry);
                return Refused(LineFailure({number, codePage.FromAnsi(raw)}, Failure::What::UndefinedByte));
            }
            lines.push_back({number, *text});
            if (end == std::string::npos) break;
            at = end + 1;
        }
        if (TrimmedEnd(lines[0].text) != std::wstring(kAnsiHeader, kAnsiHeader + sizeof kAnsiHeader - 1))
            return Refused(notRegistry);
    }
    return ReadBody(lines);
}

}  // namespace pk
