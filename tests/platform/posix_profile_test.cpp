// The POSIX profile reader and writer on file texts, without a disk.
#include "platform/posix_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "utf16_bytes.h"

namespace lm::platform {
namespace {

using testing_utf16::Be;
using testing_utf16::Le;
using testing_utf16::Mark;

// Test names from the table's own names.
struct CaseName {
  // Templated on the info type so that one functor names the rows of both tables. GoogleTest makes
  // the result part of the test name, so a row's name must be unique in its table and hold no
  // blanks or punctuation.
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

// One lookup in one file text. The text and the answer are std::string because some rows hold NUL
// bytes, as UTF-16 does, which a C string would cut short.
struct ReadCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  // Empty both for an empty value and for a section or key that is not found: ReadProfileText
  // gives one answer for the two.
  std::string expected;
};

// GoogleTest finds this overload through the argument's namespace and shows the row's name in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// Space, tab, VT, FF and 0x1A count as blanks in the file texts. After trimming, one matching pair
// of quotes comes off, so ""a"" gives "a". The first match decides: with a=1 under [s] and b=2
// under a later [S], asking s for b gives nothing. NulByteIsOrdinary passes the length 12 because
// its literal would otherwise end at the NUL. UTF-16 without a mark starts with the bytes [, 0, s,
// 0, so its header does not read as s.
const ReadCase kReadCases[] = {
    {"SimpleValue", "[language]\r\nactive=_de-de\r\n", "language", "active", "_de-de"},
    {"EmptyFile", "", "language", "active", ""},
    {"MissingSection", "[other]\nactive=x\n", "language", "active", ""},
    {"MissingKey", "[language]\nother=x\n", "language", "active", ""},
    {"LfLines", "[s]\na=1\nb=2\n", "s", "b", "2"},
    {"CrLines", "[s]\ra=1\rb=2\r", "s", "b", "2"},
    {"MixedLineEnds", "[s]\r\na=1\rb=2\nc=3", "s", "c", "3"},
    {"LastLineWithoutBreak", "[s]\r\nkey=last", "s", "key", "last"},
    {"NamesIgnoreAsciiCase", "[LanGuage]\r\nACTIVE=v\r\n", "language", "Active", "v"},
    {"BlanksAroundEverything", " \t[ s ] \t\r\n \v key \f= \x1A value \t\r\n", "s", "key", "value"},
    {"BlanksInsideValueStay", "[s]\nkey=a  b\n", "s", "key", "a  b"},
    {"BlanksAroundAskedNames", "[s]\nkey=v\n", " s\t", "\tkey ", "v"},
    {"FirstSectionOnly", "[s]\na=1\n[S]\nb=2\n", "s", "b", ""},
    {"FirstKeyWins", "[s]\nkey=1\nKEY=2\n", "s", "key", "1"},
    {"KeyWithoutEqualsIsFoundEmpty", "[s]\nkey\nkey=2\n", "s", "key", ""},
    {"KeyWithoutEqualsTrimmed", "[s]\n  key  \nother=1\n", "s", "other", "1"},
    {"KeyEndsAtFirstEquals", "[s]\na=b=c\n", "s", "a", "b=c"},
    {"EmptyValue", "[s]\nkey=\n", "s", "key", ""},
    {"SemicolonLineIsAKey", "[s]\n;key=1\nkey=2\n", "s", "key", "2"},
    {"SemicolonKeyCanBeAsked", "[s]\n;key=1\n", "s", ";key", "1"},
    {"HashLineIsAKey", "[s]\n#key=1\n", "s", "#key", "1"},
    {"NoInlineComment", "[s]\nkey=1 ; note\n", "s", "key", "1 ; note"},
    {"DoubleQuotesRemoved", "[s]\nkey=\" a \"\n", "s", "key", " a "},
    {"SingleQuotesRemoved", "[s]\nkey='a'\n", "s", "key", "a"},
    {"OnlyOnePairOfQuotes", "[s]\nkey=\"\"a\"\"\n", "s", "key", "\"a\""},
    {"MismatchedQuotesStay", "[s]\nkey=\"a'\n", "s", "key", "\"a'"},
    {"LoneQuoteStays", "[s]\nkey=\"\n", "s", "key", "\""},
    {"EmptyQuotes", "[s]\nkey=''\n", "s", "key", ""},
    {"QuoteInsideStays", "[s]\nkey=a\"b\"\n", "s", "key", "a\"b\""},
    {"KeysBeforeFirstSectionBelongToNone", "key=1\n[s]\nother=2\n", "s", "key", ""},
    {"HeaderNameRunsToLastBracket", "[a]b]\nkey=1\n", "a]b", "key", "1"},
    {"TextAfterHeaderIgnored", "[s] junk\nkey=1\n", "s", "key", "1"},
    {"OpenBracketWithoutCloseIsAKey", "[s]\n[x=1\n", "s", "[x", "1"},
    {"OpenBracketLineDoesNotEndSection", "[s]\n[x\nkey=1\n", "s", "key", "1"},
    {"SectionEndsAtNextHeader", "[s]\n[t]\nkey=1\n", "s", "key", ""},
    {"BracketNotFirstIsNoHeader", "[s]\nx[t]\nkey=1\n", "s", "key", "1"},
    {"LaterSectionFound", "[a]\nkey=1\n[b]\nkey=2\n", "B", "KEY", "2"},
    {"ByteOrderMarkSkipped", "\xEF\xBB\xBF[s]\nkey=1\n", "s", "key", "1"},
    {"Utf8ValueUnchanged", "[s]\nkey=\xC3\xA9t\xC3\xA9\n", "s", "key", "\xC3\xA9t\xC3\xA9"},
    {"BlankSectionAsked", "[]\nkey=1\n", "", "key", ""},
    {"BlankKeyAsked", "[s]\n=1\n", "s", " ", ""},
    {"NulByteIsOrdinary", std::string("[s]\nkey=a\0b\n", 12), "s", "key", std::string("a\0b", 3)},
    {"Utf16LittleEndian", Le(u"[s]\r\nkey=v\r\n"), "s", "key", "v"},
    {"Utf16BigEndian", Be(u"[s]\r\nkey=v\r\n"), "s", "key", "v"},
    {"Utf16RulesOnCodeUnits", Le(u"[s]\r\n a=1\r\n[x\r\n KEY \x1A= 'q' \r[S]\nkey=2\n"), " S ",
     "key", "q"},
    // A unit holding a CR or LF byte is no line break, nor a `[` byte a header.
    {"Utf16BreakBytesInUnitsAreText", Le(u"[s]\r\nkey=\u0D0A\u5B0A[t]\r\n"), "s", "key",
     "\xE0\xB4\x8A\xE5\xAC\x8A[t]"},
    {"Utf16ValueAsUtf8", Be(u"[s]\nkey=\u00E9\U0001F600\n"), "s", "key",
     "\xC3\xA9\xF0\x9F\x98\x80"},
    {"Utf16NamesAskedInUtf8", Le(u"[\u00E9]\n\u20AC=1\n"), "\xC3\xA9", "\xE2\x82\xAC", "1"},
    {"Utf16UnpairedSurrogateAsReplacement", Le(u"[s]\nkey=\xD800\n"), "s", "key", "\xEF\xBF\xBD"},
    {"Utf16OddByteLeftOut", Le(u"[s]\r\nkey=old") + "x", "s", "key", "old"},
    {"Utf16MarkOnly", Le(u""), "s", "key", ""},
    {"Utf16MarkAndOddByte", "\xFF\xFE[", "s", "key", ""},
    {"Utf16WithoutMarkIsBytes", Le(u"[s]\nkey=v\n", Mark::kWithout), "s", "key", ""},
    {"Utf8MarkBeforeUtf16Mark", "\xEF\xBB\xBF" + Le(u"[s]\nkey=v\n"), "s", "key", ""},
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ReadProfileText(c.file, c.section, c.key), c.expected);
}

// CaseName makes each row a test of its own, such as Table/ProfileRead.FindsTheValue/EmptyFile, so
// a new row needs no other change.
INSTANTIATE_TEST_SUITE_P(Table, ProfileRead, testing::ValuesIn(kReadCases), CaseName());

// ReadProfileText has to replace an unpaired surrogate to give UTF-8; ReadProfileUnits must hand
// it over unchanged, so code units are compared here.
TEST(ProfileReadUnits, GivesTheCodeUnitsOfTheFile) {
  const std::string utf16 = Be(u"[s]\nhigh=a\xD800\nlow=\xDC00\npair=\U0001F600\n");
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(ReadProfileUnits(utf16, "s", "high"), (WString{u'a', 0xD800}));
  // Parentheses mean one unit of value 0xDC00; braces would make a string of the two units 1 and
  // 0xDC00.
  EXPECT_EQ(ReadProfileUnits(utf16, "s", "low"), WString(1, 0xDC00));
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
  // 0x200, give 0xDE00.
  EXPECT_EQ(ReadProfileUnits(utf16, "s", "pair"), (WString{0xD83D, 0xDE00}));
  EXPECT_EQ(ReadProfileUnits(utf16, "s", "none"), WString());
  // A UTF-8 file's value is converted; what is not UTF-8 becomes U+FFFD.
  EXPECT_EQ(ReadProfileUnits("[s]\nkey=\xC3\xA9\xFF\n", "s", "key"), (WString{0xE9, 0xFFFD}));
}

// One write. The expected text is the whole file, so each accepted row also shows that the bytes
// around the change are left alone.
struct WriteCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  const char* value;
  // nullopt when the write must be refused, which is not the same as an empty text.
  std::optional<std::string> expected;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

// A key that is present has only its value replaced, in the first section of that name. A missing
// key goes after the section's last line that is not blank: with a=1, two blank lines and then
// [t], key=v lands straight after a=1. A missing section goes to the end. Added lines end in CR LF
// whatever the file uses, and an unterminated last line gets CR LF first. In
// Utf16WithoutMarkIsBytes the text ends in the bytes 0A 00, so its last line counts as
// unterminated.
const WriteCase kWriteCases[] = {
    {"NewFile", "", "language", "active", "_de-de", "[language]\r\nactive=_de-de\r\n"},
    {"ChangesValueInPlace", "[language]\r\nactive=_en-us\r\n", "language", "active", "_de-de",
     "[language]\r\nactive=_de-de\r\n"},
    {"KeepsFilesSpellingOfNames", "[LANGUAGE]\nActive=x\n", "language", "ACTIVE", "y",
     "[LANGUAGE]\nActive=y\n"},
    {"KeepsBlanksAroundEquals", "[s]\n  key = old  \n", "s", "key", "new", "[s]\n  key = new  \n"},
    {"ReplacesQuotedValue", "[s]\nkey=\"old\"\n", "s", "key", "new", "[s]\nkey=new\n"},
    {"ChangesFirstKeyOnly", "[s]\nkey=1\nkey=2\n", "s", "key", "3", "[s]\nkey=3\nkey=2\n"},
    {"NewKeyGoesIntoFirstSection", "[s]\na=1\n[s]\nkey=2\n", "s", "key", "3",
     "[s]\na=1\nkey=3\r\n[s]\nkey=2\n"},
    {"KeyWithoutEqualsGetsValue", "[s]\nkey\n", "s", "key", "v", "[s]\nkey=v\n"},
    {"KeyWithoutEqualsAndBlanks", "[s]\n key \t\n", "s", "key", "v", "[s]\n key=v \t\n"},
    {"EmptyValue", "[s]\nkey=old\n", "s", "key", "", "[s]\nkey=\n"},
    {"LeadingBlanksOfValueDropped", "", "s", "key", " \t v ", "[s]\r\nkey=v \r\n"},
    {"NewKeyAfterLastLineOfSection", "[s]\r\na=1\r\n[t]\r\nb=2\r\n", "s", "key", "v",
     "[s]\r\na=1\r\nkey=v\r\n[t]\r\nb=2\r\n"},
    {"NewKeyBeforeBlankLinesOfSection", "[s]\na=1\n\n \n[t]\n", "s", "key", "v",
     "[s]\na=1\nkey=v\r\n\n \n[t]\n"},
    {"NewKeyInEmptySection", "[s]\n[t]\n", "s", "key", "v", "[s]\nkey=v\r\n[t]\n"},
    {"NewKeyAfterUnterminatedLastLine", "[s]\na=1", "s", "key", "v", "[s]\na=1\r\nkey=v\r\n"},
    {"NewKeyAfterUnterminatedHeader", "[s]", "s", "key", "v", "[s]\r\nkey=v\r\n"},
    {"NewKeyAfterCrLine", "[s]\ra=1\r", "s", "key", "v", "[s]\ra=1\rkey=v\r\n"},
    {"NewKeyBeforeTrailingBlankLines", "[s]\na=1\n\n\n", "s", "key", "v",
     "[s]\na=1\nkey=v\r\n\n\n"},
    {"NewKeyIgnoresKeysBeforeFirstSection", "key=1\n[s]\n", "s", "key", "v",
     "key=1\n[s]\nkey=v\r\n"},
    {"SemicolonLineIsNotTheKey", "[s]\n;key=1\n", "s", "key", "v", "[s]\n;key=1\nkey=v\r\n"},
    {"NewSectionAtEnd", "[t]\r\na=1\r\n", "s", "key", "v", "[t]\r\na=1\r\n[s]\r\nkey=v\r\n"},
    {"NewSectionAfterUnterminatedLine", "[t]\na=1", "s", "key", "v",
     "[t]\na=1\r\n[s]\r\nkey=v\r\n"},
    {"NewSectionAfterCr", "[t]\r", "s", "key", "v", "[t]\r[s]\r\nkey=v\r\n"},
    {"NewSectionAfterTrailingBlankLines", "[t]\n\n", "s", "key", "v", "[t]\n\n[s]\r\nkey=v\r\n"},
    {"NewSectionKeepsFilesOtherBytes", "\xEF\xBB\xBF; note\n#x\n", "s", "key", "v",
     "\xEF\xBB\xBF; note\n#x\n[s]\r\nkey=v\r\n"},
    {"AskedNamesTrimmed", "", " s ", " key ", "v", "[s]\r\nkey=v\r\n"},
    {"OpenBracketLineStaysInSection", "[s]\n[x\n", "s", "key", "v", "[s]\n[x\nkey=v\r\n"},
    {"BlankSectionRefused", "[s]\n", " ", "key", "v", std::nullopt},
    {"BlankKeyRefused", "[s]\n", "s", "", "v", std::nullopt},
    {"LineFeedInValueRefused", "", "s", "key", "a\nb=c", std::nullopt},
    {"CarriageReturnInKeyRefused", "", "s", "k\rx", "v", std::nullopt},
    {"LineFeedInSectionRefused", "", "s]\n[t", "key", "v", std::nullopt},
    // Either would shadow another value: "a=b=v" reads as key "a", "[x=]" as a section.
    {"EqualsInKeyRefused", "[s]\na=1\n", "s", "a=b", "v", std::nullopt},
    {"BracketStartingKeyRefused", "[s]\na=1\n", "s", "[x", "]", std::nullopt},
    // A UTF-16 file is edited in its code units: every other unit stays, line ends included,
    // and unpaired surrogates; added lines are UTF-16 in the file's byte order.
    {"Utf16ChangesValueInPlace", Le(u"[s]\nz=\xD800q\r\nkey = old \r\na=\xDC00"), "s", "key", "new",
     Le(u"[s]\nz=\xD800q\r\nkey = new \r\na=\xDC00")},
    {"Utf16BigEndianChangesValue", Be(u"[s]\rkey\r"), "s", "key", "v", Be(u"[s]\rkey=v\r")},
    {"Utf16NewKey", Be(u"[s]\na=1\n\n[t]\n"), "s", "key", "v", Be(u"[s]\na=1\nkey=v\r\n\n[t]\n")},
    {"Utf16NewSectionAfterUnterminatedLine", Le(u"[t]\na=\xDBFF"), "s", "key", "v",
     Le(u"[t]\na=\xDBFF\r\n[s]\r\nkey=v\r\n")},
    {"Utf16ValueEncoded", Le(u""), "\xC3\xA9", "key", "\xE2\x82\xAC\xF0\x9F\x98\x80",
     Le(u"[\u00E9]\r\nkey=\u20AC\U0001F600\r\n")},
    {"Utf16OddByteStaysLast", Le(u"[s]\r\nkey=old") + "\n", "t", "key", "v",
     Le(u"[s]\r\nkey=old\r\n[t]\r\nkey=v\r\n") + "\n"},
    {"Utf16OddByteAfterChangedValue", Le(u"[s]\r\nkey=old") + "\n", "s", "key", "new",
     Le(u"[s]\r\nkey=new") + "\n"},
    {"Utf16LineFeedInValueRefused", Le(u"[s]\n"), "s", "key", "a\nb", std::nullopt},
    {"Utf16EqualsInKeyRefused", Le(u"[s]\na=1\n"), "s", "a=b", "v", std::nullopt},
    {"Utf16WithoutMarkIsBytes", Le(u"[s]\n", Mark::kWithout), "s", "key", "v",
     Le(u"[s]\n", Mark::kWithout) + "\r\n[s]\r\nkey=v\r\n"},
};

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

// Checks the written text byte for byte, then gives it to the reader, so that both sides must
// agree on names, blanks and encoding.
TEST_P(ProfileWrite, GivesTheFilesBytesAndReadsBack) {
  const WriteCase& c = GetParam();
  const auto written = WriteProfileText(c.file, c.section, c.key, c.value);
  ASSERT_EQ(written, c.expected);
  // A refused write has no text, and dereferencing the empty optional below would be undefined.
  if (!written) return;
  // The reader trims blanks, so the expected value is trimmed too: " \t v " is written as "v " and
  // read back as "v". Handling space and tab is enough for the values in the table, and none of
  // them stands in quotes, which the reader would remove.
  std::string_view value = c.value;
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  // The names are asked just as the row gives them, so blanks and letter case that the writer
  // accepted must lead the reader to the same key.
  EXPECT_EQ(ReadProfileText(*written, c.section, c.key), value);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileWrite, testing::ValuesIn(kWriteCases), CaseName());

}  // namespace
}  // namespace lm::platform
