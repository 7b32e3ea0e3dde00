#include "request/request_wire.h"

#include <vector>

namespace pk {

namespace {

constexpr wchar_t kSeparator = L'\n';

std::wstring Hex(std::uint32_t value) {
    std::wstring text(8, L'0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[i] = L"0123456789ABCDEF"[value & 0xF];
    return text;
}

std::optional<std::uint32_t> FromHex(const std::wstring& text) {
    if (text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (wchar_t c : text) {
        unsigned digit;
        if (c >= L'0' && c <= L'9') digit = c - L'0';
        else if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
        else return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

}  // namespace

std::string EncodeRequest(CommandSyntaxes syntaxes, const WireRequest& wire) {
    const CommandSyntax* syntax = SyntaxOf(syntaxes, wire.request.kind);
    if (!syntax || !syntax->verb) return {};
    std::wstring text = syntax->verb;
    text += kSeparator + Hex(wire.replyWindow) + kSeparator + Hex(wire.token);
    if (syntax->argument) text += kSeparator + wire.request.text;
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (wchar_t c : text) {
        const auto unit = static_cast<std::uint16_t>(c);
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::optional<WireRequest> DecodeRequest(CommandSyntaxes syntaxes, std::uint32_t tag, const std::string& bytes) {
    if (tag != kRequestTag || bytes.empty() || bytes.size() % 2 || bytes.size() > platform::kMaxCopyDataBytes)
        return std::nullopt;
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto unit = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                               static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit == L'\0') return std::nullopt;
        text += unit;
    }
    // The verb, the window, the token; the rest is the name.
    std::vector<std::wstring> fields;
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        if (at > text.size()) {
            fields.emplace_back();
            continue;
        }
        const std::size_t end = text.find(kSeparator, at);
        fields.push_back(text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at));
        at = end == std::wstring::npos ? text.size() + 1 : end + 1;
    }
    WireRequest wire;
    const CommandSyntax* known = nullptr;
    for (const CommandSyntax& syntax : syntaxes)
        if (syntax.verb && fields[0] == syntax.verb) known = &syntax;
    const auto window = FromHex(fields[1]);
    const auto token = FromHex(fields[2]);
    if (!known || !window || !token) return std::nullopt;
    wire.request.kind = known->kind;
    wire.replyWindow = *window;
    wire.token = *token;
    const bool hasRest = at <= text.size();
    if (known->argument) {
        if (!hasRest || at == text.size()) return std::nullopt;
        wire.request.text = text.substr(at);
    } else if (hasRest) {
        return std::nullopt;
    }
    return wire;
}

}  // namespace pk
