// The tools' text forms for terminals and JSON, on the byte sequences that decide them: every
// control character, and UTF-8 that is well-formed or not by a byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tools/common/tool_support.h"

using namespace std::string_literals;

namespace {

// Each row gives one input and its two expected forms. They part on ill-formed bytes: the lone
// byte e9 is shown as \xe9 by Printable but becomes U+FFFD in JSON, which keeps no trace of its
// value. The inputs are std::string so that the row with a NUL, built with the s suffix, keeps the
// byte after it.
const struct {
  const char* what;
  std::string bytes;
  std::string printable;  // escaped line feeds
  std::string json;       // without the quotes
} kCases[] = {
    {"letters of every width", "a é 日本 😀", "a é 日本 😀", "a é 日本 😀"},
    {"line breaks and tabs", "a\nb\r\t\v", "a\\nb\\r\\t\\v", "a\\nb\\r\\t\\u000b"},
    {"erase display", "\x1b[2J", "\\x1b[2J", "\\u001b[2J"},
    {"bell, backspace, form feed", "\x07\b\f", "\\x07\\x08\\x0c", "\\u0007\\b\\f"},
    {"NUL", "a\0b"s, "a\\x00b", "a\\u0000b"},
    {"DEL", "\x7f", "\\x7f", "\\u007f"},
    {"C1 CSI and NEL",
     "\xc2\x9b"
     "2J\xc2\x85",
     "\\u009b2J\\u0085", "\\u009b2J\\u0085"},
    {"first and last C1 neighbours", "\xc2\x80\xc2\x9f\xc2\xa0~", "\\u0080\\u009f\xc2\xa0~",
     "\\u0080\\u009f\xc2\xa0~"},
    {"quote and backslash", "\"\\", "\"\\", "\\\"\\\\"},
    {"a Latin-1 byte", "caf\xe9", "caf\\xe9", "caf\xef\xbf\xbd"},
    {"overlong slash", "\xc0\xaf", "\\xc0\\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
    {"overlong ESC", "\xc0\x9b", "\\xc0\\x9b", "\xef\xbf\xbd\xef\xbf\xbd"},
    {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80",
     "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    {"sequence cut by the end", "\xe2\x82", "\\xe2\\x82", "\xef\xbf\xbd\xef\xbf\xbd"},
    {"sequence cut by an ESC", "\xe2\x1b", "\\xe2\\x1b", "\xef\xbf\xbd\\u001b"},
    {"stray continuation", "\x9b", "\\x9b", "\xef\xbf\xbd"},
};

// Ill-formed input must be answered byte by byte: the cut sequence e2 82 gives two escapes or two
// U+FFFD, not one, and in e2 1b the ESC after the broken lead is still escaped as a control.
TEST(ToolSupport, TerminalAndJsonFormsOfEveryKindOfByte) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(toolsupport::Printable(c.bytes), c.printable);
    EXPECT_EQ(toolsupport::JsonQuoted(c.bytes), "\"" + c.json + "\"");
  }
}

// With kKept, "\r\n" comes out as a visible \r followed by a real line break, so a carriage return
// cannot slip through beside a kept line feed.
TEST(ToolSupport, KeptLineFeedsAreTheOnlyControlLeft) {
  EXPECT_EQ(toolsupport::Printable("one\ntwo\r\n\x1b", toolsupport::LineFeeds::kKept),
            "one\ntwo\\r\n\\x1b");
}

}  // namespace
