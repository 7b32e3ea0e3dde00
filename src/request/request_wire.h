#pragma once
// A request as it travels from a new process to the running copy, in one
// WM_COPYDATA: the tag kRequestTag as its dwData, and UTF-16LE text without
// a NUL: the command's verb ("open", "launch", "options", "exit", or
// "favorites" for Reload, after an import by another process), the
// sender's reply window and the request's token as eight upper-case
// hexadecimal digits each, separated by line feeds, and for a command that
// takes an argument ("open") a line feed and the argument, which takes the
// rest of the text whatever it holds.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/services.h"
#include "request/command_line.h"

namespace pk {

constexpr std::uint32_t kRequestTag = 0x504B5251;  // "PKRQ"

struct WireRequest {
    Request request;  // of a command with a verb
    platform::Handle replyWindow = 0;
    std::uint32_t token = 0;
    bool operator==(const WireRequest&) const = default;
};

// The bytes of a request; empty for a kind with no verb in `syntaxes`.
std::string EncodeRequest(CommandSyntaxes syntaxes, const WireRequest& request);
// The request a WM_COPYDATA carries; none for anything that is not exactly
// one: another tag, an odd or too large count of bytes, a NUL, an unknown
// verb, a number that is not eight hexadecimal digits, a missing or empty
// argument for a command that takes one, anything after the token for the
// others.
std::optional<WireRequest> DecodeRequest(CommandSyntaxes syntaxes, std::uint32_t tag, const std::string& bytes);

}  // namespace pk
