#pragma once
// A request as it travels from a new process to the running copy, in one
// WM_COPYDATA: the tag kRequestTag as its dwData, and UTF-16LE text without
// a NUL: the verb ("open", "launch", "options", "exit", or "favorites" for
// Reload, after an import by another process), the sender's reply
// window and the request's token as eight upper-case hexadecimal digits
// each, separated by line feeds, and for "open" a line feed and the name,
// which takes the rest of the text whatever it holds.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/services.h"
#include "request/command_line.h"

namespace pk {

constexpr std::uint32_t kRequestTag = 0x504B5251;  // "PKRQ"

struct WireRequest {
    Request request;  // Open, Launch, Options, Exit or Reload
    platform::Handle replyWindow = 0;
    std::uint32_t token = 0;
    bool operator==(const WireRequest&) const = default;
};

// The bytes of a request; empty for a request of no other kind.
std::string EncodeRequest(const WireRequest& request);
// The request a WM_COPYDATA carries; none for anything that is not exactly
// one: another tag, an odd or too large count of bytes, a NUL, an unknown
// verb, a number that is not eight hexadecimal digits, a missing or empty
// name for "open", anything after the token for the others.
std::optional<WireRequest> DecodeRequest(std::uint32_t tag, const std::string& bytes);

}  // namespace pk
