// One table of UTF-8 and UTF-16 cases, run against the library's codec (platform/unicode.h), the
// platform's converters (which must give what the codec gives, on Windows too) and the public
// header's own copy for hosts (LocaleMgr/LocaleMgrText.hpp), so that the copies cannot drift.
#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "LocaleMgr/LocaleMgrText.hpp"
#include "platform/platform.h"

namespace lm {
namespace {

// Typed as char16_t so that it can stand beside character literals in the braced lists of the
// tables.
constexpr char16_t R = 0xFFFD;

// Copies unit for unit and converts nothing, so the expected values do not depend on the codecs
// under test, and unpaired surrogates pass through.
WString Wide(std::u16string_view units) { return WString(units.begin(), units.end()); }

// byPart and byByte are the same in every well-formed row and can differ only where something is
// replaced. No row holds a NUL, since the platform's converter is given a C string.
struct Utf8Case {
  const char* name;
  std::string bytes;
  bool wellFormed;
  std::u16string byPart;  // each ill-formed part, as the Win32 converter takes it, as one U+FFFD
  std::u16string byByte;  // each byte that starts no well-formed sequence as one U+FFFD
};

// The replacement counts differ when a lead byte takes following bytes with it: E2 82 before "a"
// is one part but two bytes, so byPart has one U+FFFD and byByte two. E0 9F is one part as well,
// although 9F may not follow E0. Some literals are split in two because a hex escape takes in
// every hex digit after it: \x9F followed by A would read as \x9FA.
const Utf8Case kUtf8Cases[] = {
    {"empty", "", true, u"", u""},
    {"ASCII", "IDS_A ~\x7F", true, u"IDS_A ~\x7F", u"IDS_A ~\x7F"},
    {"lowest of two bytes", "\xC2\x80", true, u"\x0080", u"\x0080"},
    {"highest of two bytes", "\xDF\xBF", true, u"\x07FF", u"\x07FF"},
    {"lowest of three bytes", "\xE0\xA0\x80", true, u"\x0800", u"\x0800"},
    {"last before the surrogates", "\xED\x9F\xBF", true, u"\xD7FF", u"\xD7FF"},
    {"first after the surrogates", "\xEE\x80\x80", true, u"\xE000", u"\xE000"},
    {"highest of three bytes", "\xEF\xBF\xBF", true, u"\xFFFF", u"\xFFFF"},
    {"lowest of four bytes", "\xF0\x90\x80\x80", true, u"\U00010000", u"\U00010000"},
    {"highest code point", "\xF4\x8F\xBF\xBF", true, u"\U0010FFFF", u"\U0010FFFF"},
    {"every length in a row", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true,
     u"a\u00E9\u20AC\U0001F600", u"a\u00E9\u20AC\U0001F600"},
    {"byte-order mark kept", "\xEF\xBB\xBFx", true, u"\uFEFFx", u"\uFEFFx"},
    {"U+FFFD written out", "\xEF\xBF\xBD", true, u"\uFFFD", u"\uFFFD"},
    {"overlong two bytes", "\xC0\xAF", false, {R, R}, {R, R}},
    {"overlong two bytes from C1", "\xC1\xBF", false, {R, R}, {R, R}},
    {"overlong three bytes", "\xE0\x80\xAF", false, {R, R}, {R, R, R}},
    {"overlong prefix before ASCII",
     "\xE0\x9F"
     "A",
     false,
     {R, u'A'},
     {R, R, u'A'}},
    {"overlong four bytes", "\xF0\x80\x80\xAF", false, {R, R, R}, {R, R, R, R}},
    {"high surrogate in UTF-8", "\xED\xA0\x80", false, {R, R}, {R, R, R}},
    {"low surrogate in UTF-8", "\xED\xBF\xBF", false, {R, R}, {R, R, R}},
    {"surrogate pair in UTF-8",
     "\xED\xA0\xBD\xED\xB8\x80",
     false,
     {R, R, R, R},
     {R, R, R, R, R, R}},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, {R, R, R}, {R, R, R, R}},
    {"lead F5", "\xF5\x80\x80\x80", false, {R, R, R, R}, {R, R, R, R}},
    {"byte FF",
     "a\xFF"
     "b",
     false,
     {u'a', R, u'b'},
     {u'a', R, u'b'}},
    {"stray continuation",
     "a\x80"
     "b",
     false,
     {u'a', R, u'b'},
     {u'a', R, u'b'}},
    {"two continuations", "\x80\xBF", false, {R, R}, {R, R}},
    {"two bytes cut short", "a\xC3", false, {u'a', R}, {u'a', R}},
    {"three bytes cut short", "a\xE2\x82", false, {u'a', R}, {u'a', R, R}},
    {"four bytes cut short", "a\xF0\x9F\x98", false, {u'a', R}, {u'a', R, R, R}},
    {"cut short before ASCII",
     "\xE2\x82"
     "a",
     false,
     {R, u'a'},
     {R, R, u'a'}},
    {"cut short before a lead", "\xE2\xC3\xA9", false, {R, 0xE9}, {R, 0xE9}},
    {"missing continuation",
     "\xC3"
     "A",
     false,
     {R, u'A'},
     {R, u'A'}},
};

struct Utf16Case {
  const char* name;
  std::u16string units;
  std::u16string lone;  // the unpaired surrogates, in order: none when well-formed
  std::string utf8;     // each unpaired surrogate as U+FFFD
};

// Stands before the table because such objects are initialised in the order of their definitions,
// and the rows below copy it.
const std::string kR8 = "\xEF\xBF\xBD";

// A high surrogate is paired only with a low one right after it: in D800 D83D DE00 the first unit
// is alone and the other two make U+1F600.
const Utf16Case kUtf16Cases[] = {
    {"empty", u"", u"", ""},
    {"every length", u"a\u00E9\u20AC\U0001F600", u"", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"lowest pair", u"\U00010000", u"", "\xF0\x90\x80\x80"},
    {"highest pair", u"\U0010FFFF", u"", "\xF4\x8F\xBF\xBF"},
    {"byte-order mark kept", u"\uFEFFx", u"", "\xEF\xBB\xBFx"},
    {"U+FFFD", u"\uFFFD", u"", kR8},
    {"lone high", {u'a', 0xD800, u'b'}, {0xD800}, "a" + kR8 + "b"},
    {"lone low", {u'a', 0xDC00, u'b'}, {0xDC00}, "a" + kR8 + "b"},
    {"high at the end", {u'a', 0xD83D}, {0xD83D}, "a" + kR8},
    {"swapped pair", {0xDE00, 0xD83D}, {0xDE00, 0xD83D}, kR8 + kR8},
    {"high before a pair", {0xD800, 0xD83D, 0xDE00}, {0xD800}, kR8 + "\xF0\x9F\x98\x80"},
    {"two highs", {0xDBFF, 0xDBFF}, {0xDBFF, 0xDBFF}, kR8 + kR8},
};

// The text a walk gives: each character as it is, each ill-formed part as U+FFFD. Checks that
// the walk's characters follow each other without gap or overlap.
template <class Char>
WString Walked(std::basic_string_view<Char> text, Step step) {
  WString out;
  // Where the next character has to start.
  std::size_t next = 0;
  for (const CodePoint c : CodePoints<Char>(text, step)) {
    EXPECT_EQ(c.offset, next);
    // A zero length would let the offsets match without any progress through the text.
    EXPECT_GE(c.length, 1u);
    next = c.offset + c.length;
    // An invalid item carries its own value, which the UTF-16 test below relies on, so the
    // replacement is put in here.
    AppendUtf16(out, c.valid ? c.value : kReplacementCharacter);
  }
  // Catches a walk that stops before the end of the text.
  EXPECT_EQ(next, text.size());
  return out;
}

TEST(Unicode, Utf8CasesInTheLibrary) {
  for (const Utf8Case& c : kUtf8Cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.wellFormed);
    EXPECT_EQ(Utf8ToUtf16(c.bytes), Wide(c.byPart));
    EXPECT_EQ(Walked<char>(c.bytes, Step::kEachPart), Wide(c.byPart));
    EXPECT_EQ(Walked<char>(c.bytes, Step::kEachByte), Wide(c.byByte));
    // UTF-16 never needs more units than UTF-8 needs bytes, so one place for each byte is enough;
    // the extra one keeps the buffer from being empty in the first row.
    std::vector<LMChar> out(c.bytes.size() + 1);
    const std::size_t length = DecodeWellFormedUtf8(c.bytes, out.data());
    if (c.wellFormed) {
      EXPECT_EQ(WString(out.data(), length), Wide(c.byPart));
      // Only well-formed text survives the way back: a replaced part would come out as EF BF BD
      // instead of its own bytes.
      EXPECT_EQ(Utf16ToUtf8(Wide(c.byPart)), c.bytes);
    } else {
      EXPECT_EQ(length, kIllFormedUtf8);
    }
    WString platform;
    ASSERT_TRUE(platform::MultiByteToWide(c.bytes.c_str(), platform::kUtf8CodePage, platform));
    EXPECT_EQ(platform, Wide(c.byPart)) << "the platform's converter";
  }
}

TEST(Unicode, Utf8CasesInThePublicHeader) {
  for (const Utf8Case& c : kUtf8Cases) {
    SCOPED_TRACE(c.name);
    // The header's converter replaces byte by byte where the library's goes by parts, hence the
    // other column.
    EXPECT_EQ(localemgr::FromUtf8(c.bytes), Wide(c.byByte));
    bool wellFormed = true;
    for (std::size_t at = 0; at < c.bytes.size();) {
      // The decoding call stands left of && so that it runs even after a failure. It is what moves
      // the position forward; with the operands swapped, an ill-formed sequence before the end
      // would keep the loop going for ever.
      wellFormed = localemgr::DecodeUtf8(c.bytes, at) != localemgr::kNotUtf8 && wellFormed;
    }
    EXPECT_EQ(wellFormed, c.wellFormed);
    if (c.wellFormed) {
      EXPECT_EQ(localemgr::ToUtf8(localemgr::FromUtf8(c.bytes)), c.bytes);
    }
  }
}

TEST(Unicode, Utf16CasesInTheLibraryAndThePublicHeader) {
  for (const Utf16Case& c : kUtf16Cases) {
    SCOPED_TRACE(c.name);
    const WString units = Wide(c.units);
    const bool wellFormed = c.lone.empty();
    EXPECT_EQ(IsValidUtf16(units), wellFormed);
    EXPECT_EQ(Utf16ToUtf8(units), c.utf8);
    // The utf8 column already has U+FFFD for each unpaired surrogate, so decoding it gives what
    // the walk must give.
    EXPECT_EQ(Walked<LMChar>(units, Step::kEachPart), Utf8ToUtf16(c.utf8));
    // The walk reports each unpaired surrogate as itself.
    WString lone;
    for (const CodePoint cp : CodePoints(WStringView(units))) {
      if (!cp.valid) lone += static_cast<LMChar>(cp.value);
    }
    EXPECT_EQ(lone, Wide(c.lone));
    // Once a surrogate has been replaced, the units it came from cannot be had back.
    if (wellFormed) {
      EXPECT_EQ(Utf8ToUtf16(c.utf8), units);
    }
    std::string platform;
    ASSERT_TRUE(platform::WideToMultiByte(units.c_str(), platform::kUtf8CodePage, platform));
    EXPECT_EQ(platform, c.utf8) << "the platform's converter";
    EXPECT_EQ(localemgr::ToUtf8(localemgr::TextView(units)), c.utf8) << "the public header";
  }
}

}  // namespace
}  // namespace lm
