#include <gtest/gtest.h>

#include "text/text_encoding.h"

namespace pk {
namespace {

TEST(Utf8, EveryTextComesBackAsItWas) {
    const struct {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {L"C:\\Work", "C:\\Work"},
        {L"\u00E9\u0414", "\xC3\xA9\xD0\x94"},
        {L"\u6570\u2713", "\xE6\x95\xB0\xE2\x9C\x93"},
        {L"\xFFFF", "\xEF\xBF\xBF"},                       // the last character of three bytes
        {L"\xD800\xDC00", "\xF0\x90\x80\x80"},              // the first of four, a pair
        {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},              // a surrogate pair: one character
        {L"e\u0301", "e\xCC\x81"},                           // a combining mark stays a character of its own
        {L"a\xD800" L"b\xDFFF", "a\xED\xA0\x80" "b\xED\xBF\xBF"},  // lone surrogates, as a file name may hold
        {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(c.text), c.bytes) << testing::PrintToString(c.text);
        EXPECT_EQ(FromUtf8(c.bytes), c.text) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8, BytesThatAreNotUtf8ReadAsNone) {
    for (const std::string bytes : {
             "\x80",                  // a continuation with nothing before it
             "\xC3",                  // cut short
             "\xE6\x95",              // cut short
             "\xC0\xAF",              // a longer form than "/" needs
             "\xE0\x80\xAF",          // the same, in three bytes
             "\xF4\x90\x80\x80",      // beyond U+10FFFF
             "\xFF",                  // no such byte
             "\xED\xA0\xBD\xED\xB8\x80",  // a surrogate pair written as two surrogates
         })
        EXPECT_EQ(FromUtf8(bytes), std::nullopt) << testing::PrintToString(bytes);
}

TEST(Utf16Le, TwoBytesAUnitTheLowOneFirst) {
    EXPECT_EQ(ToUtf16Le(L"A\u0414\xD83D"), std::string("A\0\x14\x04\x3D\xD8", 6));
    EXPECT_EQ(FromUtf16Le(std::string("A\0\x14\x04\x3D\xD8", 6)), L"A\u0414\xD83D");
    EXPECT_EQ(FromUtf16Le(std::string("A\0B", 3)), L"A");
}

}  // namespace
}  // namespace pk
