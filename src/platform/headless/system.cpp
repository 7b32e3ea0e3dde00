#include "platform/headless/system.h"

#include <algorithm>

#include "platform/headless/letter_case.h"

namespace pk::headless {

// ---- code page ---------------------------------------------------------------

namespace {
constexpr unsigned kFirstWide = 0x4E00, kLeadFirst = 0x81, kLeadLast = 0xFE, kTrailFirst = 0x40,
                   kTrailLast = 0xFE, kTrails = kTrailLast - kTrailFirst + 1;

// A few of the system's best fits: characters the code page lacks, given as
// a look-alike it has.
constexpr struct {
    wchar_t from;
    char to;
} kBestFit[] = {
    {L'\u0131', 'i'},  // dotless i
    {L'\u0141', 'L'},  // L with stroke
    {L'\u0142', 'l'},  // l with stroke
    {L'\u0110', 'D'},  // D with stroke
    {L'\u0111', 'd'},  // d with stroke
    {L'\u017A', 'z'},  // z with acute
    {L'\u017C', 'z'},  // z with dot above
    {L'\u2010', '-'},  // hyphen
    {L'\u2013', '-'},  // en dash
    {L'\u2018', '\''},  // left single quotation mark
    {L'\u2019', '\''},  // right single quotation mark
    {L'\u201C', '"'},  // left double quotation mark
    {L'\u201D', '"'},  // right double quotation mark
};

char BestFit(wchar_t c) {
    for (const auto& fit : kBestFit)
        if (fit.from == c) return fit.to;
    return '?';
}
}  // namespace

std::string HeadlessCodePage::ToAnsi(const std::wstring& text) const {
    std::string bytes;
    for (wchar_t wc : text) {
        const unsigned c = static_cast<unsigned>(wc);
        if (!doubleByte) {
            bytes += c <= 0xFF ? static_cast<char>(c) : BestFit(wc);
        } else if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c >= kFirstWide && c < kFirstWide + (kLeadLast - kLeadFirst + 1) * kTrails) {
            bytes += static_cast<char>(kLeadFirst + (c - kFirstWide) / kTrails);
            bytes += static_cast<char>(kTrailFirst + (c - kFirstWide) % kTrails);
        } else {
            bytes += BestFit(wc);
        }
    }
    return bytes;
}

std::wstring HeadlessCodePage::FromAnsi(const std::string& bytes) const { return Decode(bytes, false).value_or(L""); }

std::optional<std::wstring> HeadlessCodePage::FromAnsiStrict(const std::string& bytes) const {
    return Decode(bytes, true);
}

// A byte the code page leaves undefined, or a broken pair, reads as "?";
// strictly, it fails the text.
std::optional<std::wstring> HeadlessCodePage::Decode(const std::string& bytes, bool strict) const {
    std::wstring text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        if (!doubleByte || b < 0x80) {
            text += static_cast<wchar_t>(b);
        } else if (b >= kLeadFirst && b <= kLeadLast && i + 1 < bytes.size() &&
                   static_cast<unsigned char>(bytes[i + 1]) >= kTrailFirst &&
                   static_cast<unsigned char>(bytes[i + 1]) <= kTrailLast) {
            text += static_cast<wchar_t>(kFirstWide + (b - kLeadFirst) * kTrails +
                                         (static_cast<unsigned char>(bytes[i + 1]) - kTrailFirst));
            ++i;
        } else if (strict) {
            return std::nullopt;
        } else {
            text += L'?';
        }
    }
    return text;
}

// ---- system --------------------------------------------------------------------

unsigned HeadlessSystem::GetWindowsDirectoryW(std::wstring& buffer) {
    if (faults_.Check(headless::Call::GetWindowsDirectoryW)) return 0;
    const std::wstring& text = windowsDirectory;
    if (text.size() + 1 > buffer.size()) return static_cast<unsigned>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer.begin());
    buffer[text.size()] = L'\0';
    return static_cast<unsigned>(text.size());
}

std::wstring HeadlessSystem::FormatMessageW(std::uint32_t code) {
    for (const auto& known : {FileNotFound(), PathNotFound(), AccessDenied(), NotReady(), DiskFull()})
        if (known.code == code) return known.reason;
    return L"Error " + std::to_wstring(code) + L".";
}

long HeadlessSystem::SHGetFolderPathW(int folder, std::wstring& path) {
    constexpr long kFail = static_cast<long>(0x80004005);  // E_FAIL
    path.clear();
    if (faults_.Check(headless::Call::SHGetFolderPathW)) return kFail;
    const int which = folder & ~platform::kCsidlFlagCreate;
    const std::wstring& known = which == platform::kCsidlAppData        ? appDataFolder
                                : which == platform::kCsidlLocalAppData ? localAppDataFolder
                                : which == platform::kCsidlPersonal     ? documentsFolder
                                                                        : std::wstring();
    if (known.empty()) return kFail;
    path = known;
    return 0;
}

std::uint32_t HeadlessSystem::ExpandEnvironmentStringsW(const std::wstring& source, std::wstring& buffer,
                                                       platform::SystemError& error) {
    if (auto fault = faults_.Check(headless::Call::ExpandEnvironmentStringsW)) {
        error = *fault;
        return 0;
    }
    std::wstring result;
    for (std::size_t at = 0; at < source.size();) {
        const std::size_t close = source[at] == L'%' ? source.find(L'%', at + 1) : std::wstring::npos;
        if (close == std::wstring::npos) {
            result += source[at++];
            continue;
        }
        const std::wstring name = Lowered(source.substr(at + 1, close - at - 1));
        const auto known = std::find_if(environment.begin(), environment.end(),
                                        [&](const auto& variable) { return Lowered(variable.first) == name; });
        if (name.empty() || known == environment.end()) {
            // Left as it is; the closing "%" may open the next name.
            result += source.substr(at, close - at);
            at = close;
            continue;
        }
        result += known->second;
        at = close + 1;
    }
    const auto needed = static_cast<std::uint32_t>(result.size() + 1);
    if (needed <= buffer.size()) {
        std::copy(result.begin(), result.end(), buffer.begin());
        buffer[result.size()] = L'\0';
    }
    return needed;
}

// ---- names compared ---------------------------------------------------------

wchar_t SimpleUpper(wchar_t wc) {
    const unsigned c = static_cast<unsigned>(wc);
    const auto to = [](unsigned u) { return static_cast<wchar_t>(u); };
    // A block of pairs, upper case first (at an even or an odd unit).
    const auto pairs = [&](unsigned first, unsigned last, bool upperEven) {
        return c >= first && c <= last && ((c % 2 == 1) == upperEven);
    };
    if (c >= 'a' && c <= 'z') return to(c - 32);
    if (c == 0xB5) return to(0x39C);  // micro sign: Greek capital mu
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return to(c - 32);
    if (c == 0xFF) return to(0x178);
    if (pairs(0x100, 0x12F, true) || pairs(0x132, 0x137, true) || pairs(0x14A, 0x177, true)) return to(c - 1);
    if (pairs(0x139, 0x148, false) || pairs(0x179, 0x17E, false)) return to(c - 1);
    if (c == 0x131) return to('I');  // dotless i
    if (c == 0x17F) return to('S');  // long s
    // Greek.
    if (c == 0x3AC) return to(0x386);
    if (c >= 0x3AD && c <= 0x3AF) return to(c - 37);
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return to(c - 32);
    if (c == 0x3C2) return to(0x3A3);  // final sigma
    if (c == 0x3CC) return to(0x38C);
    if (c == 0x3CD || c == 0x3CE) return to(c - 63);
    if (pairs(0x3D8, 0x3EF, true)) return to(c - 1);
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return to(c - 32);
    if (c >= 0x450 && c <= 0x45F) return to(c - 80);
    if (pairs(0x460, 0x481, true) || pairs(0x48A, 0x4BF, true) || pairs(0x4D0, 0x52F, true)) return to(c - 1);
    if (pairs(0x4C1, 0x4CE, false)) return to(c - 1);
    if (c == 0x4CF) return to(0x4C0);
    // Armenian.
    if (c >= 0x561 && c <= 0x586) return to(c - 48);
    // Latin Extended Additional.
    if (pairs(0x1E00, 0x1E95, true) || pairs(0x1EA0, 0x1EFF, true)) return to(c - 1);
    // Full-width Latin.
    if (c >= 0xFF41 && c <= 0xFF5A) return to(c - 32);
    return wc;
}

int HeadlessSystem::CompareStringOrdinal(const std::wstring& a, const std::wstring& b, bool ignoreCase) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t x = ignoreCase ? SimpleUpper(a[i]) : a[i];
        const wchar_t y = ignoreCase ? SimpleUpper(b[i]) : b[i];
        if (x != y) return x < y ? 1 : 3;
    }
    return a.size() == b.size() ? platform::kCstrEqual : a.size() < b.size() ? 1 : 3;
}

}  // namespace pk::headless
