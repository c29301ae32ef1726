// One table of expected results for the platform layer, run on both platforms: on Windows it
// states what the Win32 API does, and the POSIX layer must give the same answers. Texts of
// 8-bit profile files stay ASCII here (POSIX reads them as UTF-8, Windows in the ANSI code
// page); UTF-16 profile files, which both read alike, hold any text.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/text.h"
#include "utf16_bytes.h"

namespace lm {
namespace {

// Test names from the table's own names.
struct CaseName {
  // A template serves all the tables, since it needs no more than a name member in the row type.
  // GoogleTest accepts only letters, digits and underscores in these names and wants them unique
  // within a table, so row names must keep to that.
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

namespace fs = std::filesystem;
using platform::kUtf8CodePage;
using testing_utf16::Be;
using testing_utf16::Le;
using testing_utf16::Mark;

WString PlatformPath(const fs::path& path) {
  // The units are copied one by one, so this does not depend on WString being the same type as
  // std::u16string.
  const std::u16string text = path.u16string();
  return WString(text.begin(), text.end());
}

// A fresh temporary directory for one test, removed with everything in it afterwards.
class TempDir {
 public:
  // A TempDir has to be made while a test is running: outside one, current_test_info() gives null
  // and the label could not be built.
  TempDir() {
    std::random_device random;
    std::mt19937_64 generator((std::uint64_t{random()} << 32) ^ random());
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string label = std::string(test->test_suite_name()) + "-" + test->name();
    for (char& c : label) {
      // Names of parameterised tests hold slashes, which would ask for folders that do not exist.
      // "Table/ConformanceRead-ReadProfileValue/Plain" becomes
      // "Table-ConformanceRead-ReadProfileValue-Plain".
      if (c == '/') c = '-';
    }
    for (;;) {
      std::ostringstream name;
      name << "lm-" << label << "-" << std::hex << (generator() & 0xFFFFFFFFu);
      root_ = fs::temp_directory_path() / name.str();
      // create_directory returns false if the folder is already there, and the loop then draws
      // another name. Creating is itself the check, so two runs at once cannot end up sharing a
      // folder. Other errors throw and end the test.
      if (fs::create_directory(root_)) break;
    }
  }
  ~TempDir() {
    std::error_code ignored;
    // Tests may take write permission away, and entries without it can block the removal. The
    // permissions are therefore given back first, the root before its contents, because the root
    // must be readable to be walked. The error code keeps a failed step from throwing out of the
    // destructor.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    fs::remove_all(root_, ignored);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  fs::path Native(const std::string& name) const { return root_ / name; }
  // The platform's path of an entry: the directory, the separator, the name.
  WString Path(const std::string& name) const {
    // The name is widened byte by byte, so it has to be ASCII. A '/' inside it stays as it is; the
    // wildcard test replaces it itself.
    return PlatformPath(root_) + platform::kPathSeparator + WString(name.begin(), name.end());
  }
  void Write(const std::string& name, const std::string& bytes) const {
    // Binary mode matters on Windows, where text mode would turn "\n" into "\r\n" and spoil the
    // line ends that the tables spell out.
    std::ofstream out(Native(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    // A failed ASSERT leaves only this function. The test is marked as failed but runs on with the
    // file as it is.
    ASSERT_TRUE(out.good()) << name;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    std::string bytes;
    char buffer[4096];
    // The last block is usually short, which makes read() fail although bytes arrived, so gcount()
    // is asked too. For 5,000 bytes the first round takes 4,096, the second fails with 904 that
    // still count, and the third gets 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
      bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return bytes;
  }

 private:
  fs::path root_;
};

// W widens byte by byte and is right for ASCII only; text beyond that has to go through U, which
// decodes UTF-8.
WString W(const std::string& ascii) { return WString(ascii.begin(), ascii.end()); }
WString U(const std::string& utf8) { return ToWide(utf8, kUtf8CodePage); }

WString WideOf(std::initializer_list<char16_t> units) {
  WString text;
  for (const char16_t unit : units) text.push_back(static_cast<LMChar>(unit));
  return text;
}

// --- Reading profile values ---

const std::string k259(259, 'v');
// Two letters make the place of the cut visible: the first 259 characters are 200 a's and 59 b's.
const std::string k300 = std::string(200, 'a') + std::string(100, 'b');
// 4,000 keys, about 100,000 characters: more than a first buffer for the section would hold.
const std::string kLongSection = [] {
  std::string lines;
  // A line has 20 characters besides the digits of its number. The 4,000 numbers have 14,890
  // digits together, so the text comes to 94,890 characters.
  for (int i = 0; i < 4000; ++i)
    lines += "k" + std::to_string(i) + "=" + std::string(16, 'v') + "\r\n";
  return lines;
}();

// The file is a std::string and not a literal pointer because some rows hold NUL bytes, as UTF-16
// text does throughout. Section, key and expected value are UTF-8 and are widened by U in the
// tests.
struct ReadCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no file
  const char* section;
  const char* key;
  std::string expected;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// The rows are built at start-up from k259, k300 and kLongSection. That works because these stand
// above the table in the same file and are therefore initialised first. The rows show the order of
// the steps on a value: blanks are trimmed, then one matching pair of quotes is taken off, and
// only then is the rest cut to 259 units. So the 300 quoted characters still yield 259 without a
// quote in front, and blanks inside quotes survive.
const ReadCase kReadCases[] = {
    {"Plain", "[language]\r\nactive=_de-de\r\n", "language", "active", "_de-de"},
    {"NoFile", std::nullopt, "language", "active", ""},
    {"MissingSection", "[other]\r\nactive=x\r\n", "language", "active", ""},
    {"MissingKey", "[language]\r\nother=x\r\n", "language", "active", ""},
    {"OtherLetterCase", "[LanGUAGE]\r\nACTIVE=_fr-fr\r\n", "language", "active", "_fr-fr"},
    {"AskedInOtherLetterCase", "[language]\r\nactive=_fr-fr\r\n", "LANGUAGE", "Active", "_fr-fr"},
    {"BlanksAroundLinesNamesValues", " \t[language] \t\r\n \t active \t= \t _it-it \t \r\n",
     "language", "active", "_it-it"},
    {"BlanksInsideHeader", "[ language\t]\r\nactive=x\r\n", "language", "active", "x"},
    {"OtherBlanks",
     "[s]\r\n\vkey\f=\x1A"
     "v\x1A\r\n",
     "s", "key", "v"},
    {"BlanksInsideValueKept", "[s]\r\nkey=a  b\r\n", "s", "key", "a  b"},
    {"LfLineEnds", "[s]\na=1\nkey=2\n", "s", "key", "2"},
    {"CrLineEnds", "[s]\ra=1\rkey=2\r", "s", "key", "2"},
    {"NoFinalLineBreak", "[s]\r\nkey=last", "s", "key", "last"},
    {"BlankLinesBetween", "\r\n[s]\r\n\r\n\r\nkey=v\r\n", "s", "key", "v"},
    {"DuplicateSectionFirstOnly", "[s]\r\na=1\r\n[S]\r\nkey=2\r\n", "s", "key", ""},
    {"DuplicateSectionFirstHasIt", "[s]\r\nkey=1\r\n[s]\r\nkey=2\r\n", "s", "key", "1"},
    {"DuplicateKeyFirstWins", "[s]\r\nkey=1\r\nKEY=2\r\n", "s", "key", "1"},
    {"KeyWithoutEqualsWinsEmpty", "[s]\r\nkey\r\nkey=2\r\n", "s", "key", ""},
    {"KeyEndsAtFirstEquals", "[s]\r\nkey=a=b\r\n", "s", "key", "a=b"},
    {"EmptyValue", "[s]\r\nkey=\r\n", "s", "key", ""},
    {"SemicolonLineNotTheKey", "[s]\r\n;key=1\r\nkey=2\r\n", "s", "key", "2"},
    {"SemicolonLineNeverComment", "[s]\r\n;key=1\r\n", "s", ";key", "1"},
    {"HashLineNeverComment", "[s]\r\n#key=1\r\n", "s", "#key", "1"},
    {"SemicolonAfterValueKept", "[s]\r\nkey=v ;note\r\n", "s", "key", "v ;note"},
    {"CommentedSectionIsNoSection", "[s]\r\nkey=1\r\n;[t]\r\nother=2\r\n", "s", "other", "2"},
    {"DoubleQuotes", "[s]\r\nkey=\"a b\"\r\n", "s", "key", "a b"},
    {"SingleQuotes", "[s]\r\nkey='a'\r\n", "s", "key", "a"},
    {"BlanksInsideQuotesKept", "[s]\r\nkey=\" a \"\r\n", "s", "key", " a "},
    {"OnePairOfQuotesOnly", "[s]\r\nkey=\"\"a\"\"\r\n", "s", "key", "\"a\""},
    {"MismatchedQuotesKept", "[s]\r\nkey=\"a'\r\n", "s", "key", "\"a'"},
    {"LoneQuoteKept", "[s]\r\nkey=\"\r\n", "s", "key", "\""},
    {"EmptyQuotes", "[s]\r\nkey=\"\"\r\n", "s", "key", ""},
    {"Value259", "[s]\r\nkey=" + k259 + "\r\n", "s", "key", k259},
    {"Value300Cut", "[s]\r\nkey=" + k300 + "\r\n", "s", "key", k300.substr(0, 259)},
    {"KeysBeforeAnySection", "key=1\r\n[s]\r\nother=2\r\n", "s", "key", ""},
    {"HeaderToLastBracket", "[a]b]\r\nkey=1\r\n", "a]b", "key", "1"},
    {"TextAfterHeader", "[s] x\r\nkey=1\r\n", "s", "key", "1"},
    {"OpenBracketLineIsAKey", "[s]\r\n[x=1\r\n", "s", "[x", "1"},
    {"OpenBracketLineKeepsSection", "[s]\r\n[x\r\nkey=1\r\n", "s", "key", "1"},
    {"NextHeaderEndsSection", "[s]\r\n[t]\r\nkey=1\r\n", "s", "key", ""},
    {"NulEndsValue", std::string("[s]\r\nkey=a\0b\r\n", 14), "s", "key", "a"},
    // A file that starts with a UTF-16 byte-order mark is UTF-16 text, in either byte order.
    {"Utf16LittleEndian", Le(u"[language]\r\nactive=_de-de\r\n"), "language", "active", "_de-de"},
    {"Utf16BigEndian", Be(u"[language]\r\nactive=_de-de\r\n"), "language", "active", "_de-de"},
    {"Utf16SameRules", Le(u"key=0\r\n \t[LANGUAGE] x\r\n[s\r\n\x1A Active\v= \"_fr-fr\" \r\n"),
     "language", "active", "_fr-fr"},
    {"Utf16FirstSectionAndKey", Be(u"[s]\na=1\nkey=2\nKEY=3\n[S]\rkey=4\r"), "s", "key", "2"},
    {"Utf16AnyText", Le(u"[s]\r\nkey=\u00E9\u20AC\U0001F600\r\n"), "s", "key",
     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"Utf16NamesInAnyText", Le(u"[\u00E9]\r\n\u20AC=1\r\n"), "\xC3\xA9", "\xE2\x82\xAC", "1"},
    {"Utf16LetterCaseOfAsciiOnly", Le(u"[\u00C9]\r\nkey=1\r\n"), "\xC3\xA9", "key", ""},
    {"Utf16Value300Cut", Le(u"[s]\r\nkey=" + std::u16string(300, u'\u00E9') + u"\r\n"), "s", "key",
     [] {
       // The limit counts UTF-16 units and not bytes: 259 units of U+00E9 are 518 bytes in UTF-8.
       std::string cut;
       for (int i = 0; i < 259; ++i) cut += "\xC3\xA9";
       return cut;
     }()},
    {"Utf16NulEndsValue", Le(std::u16string(u"[s]\r\nkey=a\0b\r\n", 14)), "s", "key", "a"},
    {"Utf16MarkOnly", Le(u""), "s", "key", ""},
    {"Utf16OddByteAfterLastLine", Le(u"[s]\r\nkey=v\r\n") + "\n", "s", "key", "v"},
    // A mark inside the text is an ordinary character, so the header is none.
    {"Utf16SecondMarkIsText", Le(u"\uFEFF[s]\r\nkey=v\r\n"), "s", "key", ""},
    // Without a mark, UTF-16 is not recognised: its bytes hold no section "s".
    {"Utf16WithoutMarkIsBytes", Le(u"[s]\r\nkey=v\r\n", Mark::kWithout), "s", "key", ""},
    {"Utf16BigEndianWithoutMarkIsBytes", Be(u"[s]\r\nkey=v\r\n", Mark::kWithout), "s", "key", ""},
    {"QuotedValue300CutAfterTheQuotes", "[s]\r\nkey=\"" + k300 + "\"\r\n", "s", "key",
     k300.substr(0, 259)},
    {"SectionAskedWithBlanks", "[s]\r\nkey=1\r\n", " \ts ", "key", "1"},
    {"KeyAskedWithBlanks", "[s]\r\nkey=1\r\n", "s", "\tkey ", "1"},
    {"KeyAfterALongSection", "[s]\r\n" + kLongSection + "key=last\r\n", "s", "key", "last"},
};

// Each row of the table runs through both tests below as a case of its own.
class ConformanceRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ConformanceRead, ReadProfileValue) {
  const ReadCase& c = GetParam();
  TempDir dir;
  // For a row without a file, nothing is written and the path names a file that does not exist,
  // which is different from an empty file.
  if (c.file) dir.Write("test.ini", *c.file);
  // Compared as wide text: a NUL the value kept would end a narrow conversion.
  EXPECT_EQ(platform::ReadProfileValue(U(c.section).c_str(), U(c.key).c_str(),
                                       dir.Path("test.ini").c_str()),
            U(c.expected));
}

// A section read once answers every key as a reading of that key alone does: the key of the
// case, every name the file holds, and each of them in capitals.
TEST_P(ConformanceRead, SectionReadOnceAnswersAsSingleReads) {
  const ReadCase& c = GetParam();
  TempDir dir;
  if (c.file) dir.Write("test.ini", *c.file);
  const WString path = dir.Path("test.ini");
  // "missing" is there for a key that most files lack; both ways of reading have to answer it
  // alike too.
  std::vector<std::string> keys = {c.key, "missing"};
  std::istringstream lines(c.file.value_or(""));
  // Lines are split at the byte "\n" whatever the encoding, so UTF-16 files and files with only
  // "\r" give odd names. That does no harm, as the same name is put to both readings and only
  // their agreement counts. Headers and lines starting with ';' serve as names too.
  for (std::string line; std::getline(lines, line);) {
    std::string name = line.substr(0, line.find('='));
    // getline leaves the "\r" of a CRLF line. It is still on the name only if the line has no '=':
    // "key\r" becomes "key", while "key=2\r" was already cut at the '='.
    if (!name.empty() && name.back() == '\r') name.pop_back();
    // The limit leaves out long runs of text that are no useful names; the keys k0 to k3999 of the
    // long section all pass it.
    if (!name.empty() && name.size() < 40) keys.push_back(name);
  }
  // The count is taken before the loop because the loop appends to the same vector. Reading
  // keys.size() afresh each time would never end.
  for (std::size_t i = 0, count = keys.size(); i < count; ++i) {
    std::string upper = keys[i];
    // Only ASCII letters change, 'a' (97) to 'A' (65). Bytes of multi-byte UTF-8 characters are
    // left alone and stay valid.
    for (char& ch : upper) ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    keys.push_back(upper);
  }
  // The widened section name is a temporary that is gone after this statement, so the object must
  // not depend on that pointer later.
  const platform::ProfileSection section(U(c.section).c_str(), path.c_str());
  // This ties the section object to the table itself. The loop below only compares the two
  // readings, which could agree on a wrong answer.
  EXPECT_EQ(section.Value(U(c.key).c_str()), U(c.expected));
  for (const std::string& key : keys) {
    EXPECT_EQ(section.Value(U(key).c_str()),
              platform::ReadProfileValue(U(c.section).c_str(), U(key).c_str(), path.c_str()))
        << "key " << key;
  }
}

// With CaseName a row appears as, for example, "Table/ConformanceRead.ReadProfileValue/Plain", so
// a single row can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Table, ConformanceRead, testing::ValuesIn(kReadCases), CaseName());

// --- Writing profile values ---

struct ReadBack {
  const char* section;
  const char* key;
  const char* expected;
};

// The results are stated twice: reads holds on both platforms, posixBytes pins the exact file on
// POSIX.
struct WriteCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no file
  const char* section;
  const char* key;
  const char* value;
  std::vector<ReadBack> reads;  // after the write
  // The POSIX layer edits the file in place; Windows may rewrite it in its own form.
  std::string posixBytes;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

// The bytes show where new text goes. A new key follows the last line of its section that is not
// blank: in "[s]", "a=1", blank line, "[t]" it lands before the blank line. A new section goes to
// the end of the file, and an unterminated last line is ended first. In the last row the file ends
// in the bytes "\n\0", which is no line end for 8-bit text, so "\r\n" comes before the new header.
const WriteCase kWriteCases[] = {
    {"NewFile",
     std::nullopt,
     "language",
     "active",
     "_de-de",
     {{"language", "active", "_de-de"}},
     "[language]\r\nactive=_de-de\r\n"},
    {"ChangeKeepsSpelling",
     "[LANGUAGE]\r\nActive=_en-us\r\nother=1\r\n",
     "language",
     "ACTIVE",
     "_de-de",
     {{"language", "active", "_de-de"}, {"language", "other", "1"}},
     "[LANGUAGE]\r\nActive=_de-de\r\nother=1\r\n"},
    {"ChangeFirstOfDuplicateKeys",
     "[s]\r\nkey=1\r\nkey=2\r\n",
     "s",
     "key",
     "3",
     {{"s", "key", "3"}},
     "[s]\r\nkey=3\r\nkey=2\r\n"},
    {"NewKeyInFirstOfDuplicateSections",
     "[s]\r\na=1\r\n[s]\r\nkey=2\r\n",
     "s",
     "key",
     "3",
     {{"s", "key", "3"}, {"s", "a", "1"}},
     "[s]\r\na=1\r\nkey=3\r\n[s]\r\nkey=2\r\n"},
    {"NewKeyBeforeNextSection",
     "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n",
     "s",
     "key",
     "v",
     {{"s", "key", "v"}, {"s", "a", "1"}, {"t", "b", "2"}, {"t", "key", ""}},
     "[s]\r\na=1\r\nkey=v\r\n\r\n[t]\r\nb=2\r\n"},
    {"NewKeyAfterUnterminatedLine",
     "[s]\r\na=1",
     "s",
     "key",
     "v",
     {{"s", "key", "v"}, {"s", "a", "1"}},
     "[s]\r\na=1\r\nkey=v\r\n"},
    {"NewSectionAfterUnterminatedLine",
     "[t]\r\na=1",
     "s",
     "key",
     "v",
     {{"s", "key", "v"}, {"t", "a", "1"}},
     "[t]\r\na=1\r\n[s]\r\nkey=v\r\n"},
    {"KeyBeforeAnySectionUntouched",
     "key=1\r\n[s]\r\n",
     "s",
     "key",
     "2",
     {{"s", "key", "2"}},
     "key=1\r\n[s]\r\nkey=2\r\n"},
    {"KeyWithoutValueGetsOne",
     "[s]\r\nkey\r\n",
     "s",
     "key",
     "v",
     {{"s", "key", "v"}},
     "[s]\r\nkey=v\r\n"},
    {"LeadingBlanksOfValueDropped",
     std::nullopt,
     "s",
     "key",
     " \t v",
     {{"s", "key", "v"}},
     "[s]\r\nkey=v\r\n"},
    {"EmptyValue", "[s]\r\nkey=old\r\n", "s", "key", "", {{"s", "key", ""}}, "[s]\r\nkey=\r\n"},
    {"CommentLinesStay",
     ";top\r\n[s]\r\n#x=1\r\nkey=old\r\n",
     "s",
     "key",
     "new",
     {{"s", "key", "new"}, {"s", "#x", "1"}},
     ";top\r\n[s]\r\n#x=1\r\nkey=new\r\n"},
    // A UTF-16 file stays UTF-16, in its byte order and with its mark.
    {"Utf16ChangeKey",
     Le(u"[s]\r\nkey=old\r\na=1\r\n"),
     "S",
     "KEY",
     "_de-de",
     {{"s", "key", "_de-de"}, {"s", "a", "1"}},
     Le(u"[s]\r\nkey=_de-de\r\na=1\r\n")},
    {"Utf16NewKey",
     Le(u"[s]\r\nkey=old\r\n\r\n[t]\r\nb=2\r\n"),
     "s",
     "new",
     "\xC3\xA9\xF0\x9F\x98\x80",
     {{"s", "new", "\xC3\xA9\xF0\x9F\x98\x80"}, {"s", "key", "old"}, {"t", "b", "2"}},
     Le(u"[s]\r\nkey=old\r\nnew=\u00E9\U0001F600\r\n\r\n[t]\r\nb=2\r\n")},
    {"Utf16NewSection",
     Le(u"[t]\r\nb=2"),
     "language",
     "active",
     "_ar-kw",
     {{"language", "active", "_ar-kw"}, {"t", "b", "2"}},
     Le(u"[t]\r\nb=2\r\n[language]\r\nactive=_ar-kw\r\n")},
    {"Utf16BigEndianChangeKey",
     Be(u"[language]\r\nactive=_en-us\r\n"),
     "language",
     "active",
     "_de-de",
     {{"language", "active", "_de-de"}},
     Be(u"[language]\r\nactive=_de-de\r\n")},
    {"Utf16BigEndianNewSection",
     Be(u"[t]\r\nb=2\r\n"),
     "s",
     "key",
     "v",
     {{"s", "key", "v"}, {"t", "b", "2"}},
     Be(u"[t]\r\nb=2\r\n[s]\r\nkey=v\r\n")},
    {"Utf16MarkOnly", Le(u""), "s", "key", "v", {{"s", "key", "v"}}, Le(u"[s]\r\nkey=v\r\n")},
    {"Utf16BigEndianMarkOnly",
     Be(u""),
     "s",
     "key",
     "v",
     {{"s", "key", "v"}},
     Be(u"[s]\r\nkey=v\r\n")},
    // The last byte of an odd count is no code unit; on POSIX it stays the last byte.
    {"Utf16OddByteAfterLastLine",
     Le(u"[s]\r\nkey=old\r\n") + "\n",
     "t",
     "key",
     "v",
     {{"t", "key", "v"}, {"s", "key", "old"}},
     Le(u"[s]\r\nkey=old\r\n[t]\r\nkey=v\r\n") + "\n"},
    // Without a mark the file is 8-bit text that holds no section "s": one is added.
    {"Utf16WithoutMarkIsBytes",
     Le(u"[s]\r\nkey=old\r\n", Mark::kWithout),
     "s",
     "key",
     "new",
     {{"s", "key", "new"}},
     Le(u"[s]\r\nkey=old\r\n", Mark::kWithout) + "\r\n[s]\r\nkey=new\r\n"},
};

class ConformanceWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ConformanceWrite, WriteProfileValue) {
  const WriteCase& c = GetParam();
  TempDir dir;
  if (c.file) dir.Write("test.ini", *c.file);
  const WString path = dir.Path("test.ini");
  // An ASSERT, since reading back after a failed write would only add misleading failures.
  ASSERT_TRUE(platform::WriteProfileValue(U(c.section).c_str(), U(c.key).c_str(),
                                          U(c.value).c_str(), path.c_str()));
  // Besides the written key, the reads cover neighbours that must have kept their values, and in
  // one row a key that must not have appeared in the next section.
  for (const ReadBack& read : c.reads) {
    EXPECT_EQ(ToNarrow(platform::ReadProfileValue(U(read.section).c_str(), U(read.key).c_str(),
                                                  path.c_str()),
                       kUtf8CodePage),
              read.expected)
        << "[" << read.section << "] " << read.key;
  }
#if !defined(_WIN32)
  // The comparison covers the whole file, so a change to the spelling, line ends, mark or byte
  // order of untouched text fails here even if all values read back well.
  EXPECT_EQ(dir.Read("test.ini"), c.posixBytes);
#endif
}

INSTANTIATE_TEST_SUITE_P(Table, ConformanceWrite, testing::ValuesIn(kWriteCases), CaseName());

// Unpaired surrogates of a UTF-16 file are read as they are, and a write elsewhere keeps them.
TEST(ConformanceUtf16, UnpairedSurrogatesKept) {
  TempDir dir;
  // The \x escapes put single surrogate units into the literal. "high" holds the first half of a
  // pair with no second half, "low" a second half with no first.
  dir.Write("test.ini", Le(u"[s]\r\nhigh=a\xD800\r\nlow=\xDC00\r\nkey=old\r\n"));
  const WString path = dir.Path("test.ini");
  // Compared as wide text, because narrowing would turn the lone surrogate into a replacement
  // character and hide whether it had been kept.
  EXPECT_EQ(platform::ReadProfileValue(LM_TEXT("s"), LM_TEXT("high"), path.c_str()),
            WideOf({u'a', 0xD800}));
  ASSERT_TRUE(
      platform::WriteProfileValue(LM_TEXT("s"), LM_TEXT("key"), LM_TEXT("new"), path.c_str()));
  // Read only after the write, so this also shows that rewriting "key" left the lone surrogate in
  // the line before it intact.
  EXPECT_EQ(platform::ReadProfileValue(LM_TEXT("s"), LM_TEXT("low"), path.c_str()),
            WideOf({0xDC00}));
  EXPECT_EQ(platform::ReadProfileValue(LM_TEXT("s"), LM_TEXT("key"), path.c_str()), LM_TEXT("new"));
#if !defined(_WIN32)
  EXPECT_EQ(dir.Read("test.ini"), Le(u"[s]\r\nhigh=a\xD800\r\nlow=\xDC00\r\nkey=new\r\n"));
#endif
}

// --- File attributes ---

constexpr fs::perms kAnyWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// Only the owner's bit is looked at; the group and other bits may differ after a reset without
// failing a test.
bool OwnerMayWrite(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

TEST(ConformanceAttributes, ResetMakesReadOnlyFileWritable) {
  TempDir dir;
  const std::string before = "[s]\r\nkey=old\r\n";
  dir.Write("test.ini", before);
  // All three write bits go, so that the file counts as read-only for everyone.
  fs::permissions(dir.Native("test.ini"), kAnyWrite, fs::perm_options::remove);
  // Checks the starting point: were the file still writable, the rest of the test would prove
  // nothing.
  ASSERT_FALSE(OwnerMayWrite(dir.Native("test.ini")));
  const WString path = dir.Path("test.ini");

#if !defined(_WIN32)
  // Windows refuses to open a read-only file for writing; wine run as root (as the tests are)
  // writes it anyway, so only the POSIX run holds the layer to it.
  EXPECT_FALSE(
      platform::WriteProfileValue(LM_TEXT("s"), LM_TEXT("key"), LM_TEXT("new"), path.c_str()));
  // The refused write must leave the content alone and must not lift the protection by itself;
  // that is left to ResetFileAttributes.
  EXPECT_EQ(dir.Read("test.ini"), before);
  EXPECT_FALSE(OwnerMayWrite(dir.Native("test.ini")));
#endif

  ASSERT_TRUE(platform::ResetFileAttributes(path.c_str()));
  EXPECT_TRUE(OwnerMayWrite(dir.Native("test.ini")));
  EXPECT_TRUE(
      platform::WriteProfileValue(LM_TEXT("s"), LM_TEXT("key"), LM_TEXT("new"), path.c_str()));
  EXPECT_EQ(platform::ReadProfileValue(LM_TEXT("s"), LM_TEXT("key"), path.c_str()), LM_TEXT("new"));
  // Looked at again after the write, because the write must not bring the read-only state back.
  EXPECT_TRUE(OwnerMayWrite(dir.Native("test.ini")));
}

TEST(ConformanceAttributes, PathExistsAndReset) {
  TempDir dir;
  dir.Write("file.ini", "x");
  fs::create_directory(dir.Native("folder"));
  struct Case {
    const char* name;
    bool exists;
  };
  // A folder counts as existing and can be reset like a file. The same flag serves both checks: a
  // reset of a missing path has to report failure.
  for (const Case c : {Case{"file.ini", true}, Case{"folder", true}, Case{"missing.ini", false}}) {
    EXPECT_EQ(platform::PathExists(dir.Path(c.name).c_str()), c.exists) << c.name;
    EXPECT_EQ(platform::ResetFileAttributes(dir.Path(c.name).c_str()), c.exists) << c.name;
  }
  // Here the folder in the middle of the path is missing too, not just the last name.
  EXPECT_FALSE(platform::PathExists(dir.Path("missing/file.ini").c_str()));
  EXPECT_FALSE(platform::PathExists(LM_TEXT("")));
}

// --- Reading whole files ---

TEST(ConformanceFiles, ReadWholeFile) {
  TempDir dir;
  // The length 8 is needed because the literal holds a NUL. The bytes also test "\r\n" next to a
  // lone "\n", and 0xFF, which is valid nowhere in UTF-8: the content must come back without any
  // translation.
  const std::string bytes("a\r\nb\0c\n\xFF", 8);
  dir.Write("data.bin", bytes);
  dir.Write("empty.bin", "");
  fs::create_directory(dir.Native("folder"));
  // The old text shows that a read replaces the content of the string and does not append to it.
  std::string read = "stale";
  ASSERT_TRUE(platform::ReadWholeFile(dir.Path("data.bin").c_str(), read));
  EXPECT_EQ(read, bytes);
  // An empty file is a success with an empty result, which sets it apart from the missing file
  // below.
  ASSERT_TRUE(platform::ReadWholeFile(dir.Path("empty.bin").c_str(), read));
  EXPECT_EQ(read, "");
  EXPECT_FALSE(platform::ReadWholeFile(dir.Path("missing.bin").c_str(), read));
  EXPECT_FALSE(platform::ReadWholeFile(dir.Path("folder").c_str(), read));
}

// --- Code page 65001 ---

struct ToWideCase {
  const char* name;
  std::string utf8;
  WString expected;
};

void PrintTo(const ToWideCase& c, std::ostream* out) { *out << c.name; }

// The replacement character U+FFFD, which stands for bytes that cannot be decoded.
const char16_t kR = 0xFFFD;

// The rows fix how many marks broken input gives. A sequence cut short gives one: E2 82 before
// 'a'. After E0, ED, F0 or F4, a continuation byte outside the allowed range shares the mark of
// its lead, and each one left over gets its own: ED A0 80 gives two, F0 80 80 80 three. C0, C1 and
// F5 upwards are no leads at all, so F5 80 80 80 gives four. Some literals are split because
// "\x80b" would read the 'b' as another hex digit.
const ToWideCase kToWideCases[] = {
    {"Empty", "", WString()},
    {"Ascii", "_en-us", W("_en-us")},
    {"TwoThreeFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
     WideOf({0xE9, 0x20AC, 0xD83D, 0xDE00})},
    {"LargestCodePoint", "\xF4\x8F\xBF\xBF", WideOf({0xDBFF, 0xDFFF})},
    {"LoneContinuation",
     "a\x80"
     "b",
     WideOf({u'a', kR, u'b'})},
    {"TwoContinuations", "\x80\xBF", WideOf({kR, kR})},
    {"OverlongNul", "\xC0\x80", WideOf({kR, kR})},
    {"OverlongC1", "\xC1\xBF", WideOf({kR, kR})},
    {"OverlongThreeBytes", "\xE0\x80\x80", WideOf({kR, kR})},
    {"OverlongPrefixBeforeAscii",
     "\xE0\x9F"
     "A",
     WideOf({kR, u'A'})},
    {"OverlongFourBytes", "\xF0\x80\x80\x80", WideOf({kR, kR, kR})},
    {"Surrogate", "\xED\xA0\x80", WideOf({kR, kR})},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", WideOf({0xD7FF})},
    {"LargestInBmp", "\xEF\xBF\xBF", WideOf({0xFFFF})},
    {"SurrogatePairEncoded", "\xED\xA0\xBD\xED\xB8\x80", WideOf({kR, kR, kR, kR})},
    {"AboveLargestCodePoint", "\xF4\x90\x80\x80", WideOf({kR, kR, kR})},
    {"F5Lead", "\xF5\x80\x80\x80", WideOf({kR, kR, kR, kR})},
    {"F8Lead", "\xF8\x88\x80\x80\x80", WideOf({kR, kR, kR, kR, kR})},
    {"FFByte",
     "a\xFF"
     "b",
     WideOf({u'a', kR, u'b'})},
    {"TruncatedTwoAtEnd", "a\xC3", WideOf({u'a', kR})},
    {"TruncatedThreeAtEnd", "a\xE2\x82", WideOf({u'a', kR})},
    {"TruncatedFourAtEnd", "a\xF0\x9F\x98", WideOf({u'a', kR})},
    {"TruncatedBeforeAscii",
     "\xE2\x82"
     "a",
     WideOf({kR, u'a'})},
    {"LeadBeforeAscii",
     "\xE2"
     "ab",
     WideOf({kR, u'a', u'b'})},
    {"FourByteLeadBeforeAscii",
     "\xF0"
     "ab",
     WideOf({kR, u'a', u'b'})},
    {"TruncatedBeforeLead", "\xE2\xC3\xA9", WideOf({kR, 0xE9})},
};

class ConformanceToWide : public testing::TestWithParam<ToWideCase> {};

TEST_P(ConformanceToWide, Utf8) {
  const ToWideCase& c = GetParam();
  // The old text must be replaced, for the empty input too.
  WString out = LM_TEXT("stale");
  ASSERT_TRUE(platform::MultiByteToWide(c.utf8.c_str(), kUtf8CodePage, out));
  EXPECT_EQ(out, c.expected);
  // ToWide from the text support has to agree with the platform call, since the other tests build
  // their arguments with it.
  EXPECT_EQ(ToWide(c.utf8, kUtf8CodePage), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ConformanceToWide, testing::ValuesIn(kToWideCases), CaseName());

struct ToNarrowCase {
  const char* name;
  WString wide;
  std::string expected;
};

void PrintTo(const ToNarrowCase& c, std::ostream* out) { *out << c.name; }

// U+FFFD again, this time as its three bytes in UTF-8.
const std::string kR8 = "\xEF\xBF\xBD";

// A high surrogate pairs only with a low one directly after it. In D800 D83D DE00 the first unit
// stands alone and gives a mark, while the other two form U+1F600. In the wrong order, DE00 D83D,
// both are alone and give two marks. A real U+FFFD in the text yields the same bytes as a mark, so
// the two cannot be told apart afterwards.
const ToNarrowCase kToNarrowCases[] = {
    {"Empty", WString(), ""},
    {"Ascii", W("_en-us"), "_en-us"},
    {"TwoThreeFourBytes", WideOf({0xE9, 0x20AC, 0xD83D, 0xDE00}),
     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"LoneHigh", WideOf({u'a', 0xD800, u'b'}), "a" + kR8 + "b"},
    {"LoneLow", WideOf({u'a', 0xDC00, u'b'}), "a" + kR8 + "b"},
    {"HighAtEnd", WideOf({u'a', 0xD83D}), "a" + kR8},
    {"LowBeforeHigh", WideOf({0xDE00, 0xD83D}), kR8 + kR8},
    {"HighBeforePair", WideOf({0xD800, 0xD83D, 0xDE00}), kR8 + "\xF0\x9F\x98\x80"},
    {"ReplacementCharacter", WideOf({0xFFFD}), kR8},
};

class ConformanceToNarrow : public testing::TestWithParam<ToNarrowCase> {};

// The counterpart of the test above: the direct call and the ToNarrow helper are held to the same
// row.
TEST_P(ConformanceToNarrow, Utf8) {
  const ToNarrowCase& c = GetParam();
  std::string out = "stale";
  ASSERT_TRUE(platform::WideToMultiByte(c.wide.c_str(), kUtf8CodePage, out));
  EXPECT_EQ(out, c.expected);
  EXPECT_EQ(ToNarrow(c.wide, kUtf8CodePage), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ConformanceToNarrow, testing::ValuesIn(kToNarrowCases), CaseName());

// --- Wildcard search ---

struct FindCase {
  // The files and directories are created in the test's own folder, and the expected names come
  // without a path.
  const char* name;
  std::vector<std::string> files;
  std::vector<std::string> directories;
  const char* pattern;  // relative to the test's directory, '/' for the separator
  std::vector<std::string> expected;
};

void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

const FindCase kFindCases[] = {
    {"ExtensionInAnyCase",
     {"a.lang", "B.LANG", "c.Lang", "d.txt", "e.lang.bak", "f.langx", "lang"},
     {},
     "*.lang",
     {"a.lang", "B.LANG", "c.Lang"}},
    {"PatternInOtherCase", {"x.lang"}, {}, "*.LANG", {"x.lang"}},
    {"QuestionMarkIsOneCharacter",
     {"XFramePlugin_en-us.lang", "XFramePlugin_de-de.lang", "XFramePlugin_en-usa.lang",
      "XFramePlugin_e-u.lang"},
     {},
     "XFramePlugin_?\?-?\?.lang",
     {"XFramePlugin_de-de.lang", "XFramePlugin_en-us.lang"}},
    {"DirectoriesToo", {"a.lang"}, {"sub.lang", "other"}, "*.lang", {"a.lang", "sub.lang"}},
    {"SortedByUpperCase",
     {"b.lang", "A.lang", "_c.lang", "a1.lang", "Z.lang"},
     {},
     "*.lang",
     {"A.lang", "a1.lang", "b.lang", "Z.lang", "_c.lang"}},
    {"StarFindsAllButDots", {"x.lang", "y"}, {"z"}, "*", {"x.lang", "y", "z"}},
    {"StarDotStarFindsNamesWithoutDot", {"x.lang", "y"}, {}, "*.*", {"x.lang", "y"}},
    {"LeadingDotName", {".lang", "a.lang"}, {}, "*.lang", {".lang", "a.lang"}},
    {"ExactName", {"RunInfo.ini", "other.ini"}, {}, "runinfo.INI", {"RunInfo.ini"}},
    {"NothingMatches", {"a.txt"}, {}, "*.lang", {}},
    {"EmptyDirectory", {}, {}, "*.lang", {}},
    {"MissingDirectory", {}, {}, "missing/*.lang", {}},
    {"InSubdirectory", {"a.lang"}, {"sub"}, "sub/*.lang", {}},
};

class ConformanceFind : public testing::TestWithParam<FindCase> {};

TEST_P(ConformanceFind, FindFiles) {
  const FindCase& c = GetParam();
  TempDir dir;
  for (const auto& name : c.directories) ASSERT_TRUE(fs::create_directory(dir.Native(name)));
  for (const auto& name : c.files) dir.Write(name, "x");
  WString pattern = dir.Path(c.pattern);
  for (auto& unit : pattern) {
    if (unit == LM_TEXT('/')) unit = platform::kPathSeparator;
  }
  std::vector<std::string> found;
  for (const WString& name : platform::FindFiles(pattern.c_str())) {
    found.push_back(ToNarrow(name, kUtf8CodePage));
  }
  // The vectors are compared element by element, so the order of the names is part of the result.
  EXPECT_EQ(found, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ConformanceFind, testing::ValuesIn(kFindCases), CaseName());

}  // namespace
}  // namespace lm
