// langconv run as a program: round trips through PO and XLIFF of the sample installation and of
// a stress module, checked with the service's own GetString; gettext's and libxml2's tools on
// the exported files; import order, merging and the pseudo languages in a host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../langcheck/json.h"
#include "../tools/shell_run.h"
#include "scan.h"
#include "service/locale_mgr_impl.h"
#include "support/paths.h"
#include "text_util.h"
#include "xml_cases.h"

namespace fs = std::filesystem;
using lmtest::Lang;
using lmtest::Outcome;
using lmtest::Quote;
using lmtest::ReadAll;
using lmtest::Shell;
using lmtest::WriteAll;

namespace {

Outcome Langconv(const std::vector<std::string>& args) {
  std::string command = Quote(LANGCONV_EXE);
  for (const std::string& arg : args) command += " " + Quote(arg);
  return Shell(command);
}

bool HasTool(const std::string& name) { return Shell("command -v " + Quote(name)).status == 0; }

// A module whose texts hold every escape and entity case and every script, as written in the
// file. The German file translates some texts, leaves some out or empty, gives one id twice and
// has one the English file lacks.
const std::vector<std::pair<std::string, std::string>> kStressEnglish = {
    {"ESC_N", "one\\ntwo"},
    {"ESC_ALL", "\\n\\r\\t\\v"},
    {"LITERAL_N", "\\\\n"},
    {"LITERAL_3", "\\\\\\n and \\\\\\\\t"},
    {"LITERAL_V", "a\\\\v b\\\\\\v"},
    {"TRAILING", "ends in \\"},
    {"OTHER", "\\x \\y \\\\ \\"},
    {"ENTITIES", "&amp; &lt; &gt; &quot; &apos; &amp;amp;"},
    {"REFERENCES", "&#233;&#x1F600;&#9;&#10;&#13;"},
    {"CDATA", "<![CDATA[<b>\\n</b> & ]]>"},
    {"BLANKS", "  lead and trail  "},
    {"CRLF", "a\r\nb\rc\n"},
    {"TAB", "a\tb"},
    {"PLACEHOLDERS", "%s %1$d {0} 100%%"},
    {"SCRIPTS", "Ελληνικά Русский العربية עברית हिन्दी ไทย 中文 한국어 ქართული 😀 e\xCC\x81"},
    {"MULTI", "line one\\nline two\\n"},
    {"EMPTY", ""},
    {"ID\\tTAB", "a tab in the id"},
    {"", "the empty id"},
    {"ID WITH SPACE", "spaces"},
    {"IDS_TITLE", "Stress"},
    {"IDS_TITLE_kiosk", "Stress kiosk"},
    {"MISSING_IN_DE", "only English"},
    {"EMPTY_IN_DE", "English text"},
};

std::vector<std::pair<std::string, std::string>> StressGerman() {
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& [id, text] : kStressEnglish) {
    if (id == "MISSING_IN_DE") continue;
    items.emplace_back(id, id == "EMPTY_IN_DE" ? "" : text);
  }
  items.emplace_back("ESC_N", "eins\\nzwei");  // given twice: this one wins
  items.emplace_back("ONLY_DE", "nur Deutsch \\\\t");
  items[0].second = "Ü\\nÄ";
  return items;
}

// A copy of the sample installation with the stress module, in a new temporary directory.
class Trees : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() /
            ("langconv-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    fs::create_directories(base_);
    fs::copy(LANGCONV_SAMPLES, Root(), fs::copy_options::recursive);
    WriteAll(Root() / "Plugins/Stress/Stress_en-us.lang", Lang(kStressEnglish));
    WriteAll(Root() / "Plugins/Stress/Stress_de-de.lang", Lang(StressGerman()));
  }
  void TearDown() override { fs::remove_all(base_); }

  fs::path Root() const { return base_ / "tree"; }
  fs::path Path(const std::string& name) const { return base_ / name; }

  fs::path base_;
};

// Every language file of a tree: module and file name.
std::vector<std::pair<std::string, std::string>> LanguageFiles(const fs::path& root) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& module : fs::directory_iterator(root / "Plugins")) {
    for (const auto& file : fs::directory_iterator(module.path())) {
      if (file.path().extension() == ".lang") {
        files.emplace_back(module.path().filename().string(), file.path().filename().string());
      }
    }
  }
  return files;
}

// What the service's GetString answers for each id of the file, and for `more` ids.
std::map<std::string, std::string> Answers(const fs::path& root, const std::string& module,
                                           const std::string& fileName,
                                           std::set<lm::WString>& ids) {
  lm::WString directory = langcheck::WidePath(root) + LM_TEXT("/");
  lm::SetModuleDirectoryForTools(directory);
  lm::CLocaleMgrImpl service;
  for (const auto& item :
       langcheck::ReadLanguageFile(service, module, langcheck::Wide(fileName)).items) {
    ids.insert(item.id);
  }
  const lm::WString path = langcheck::WidePath(root / "Plugins" / module / fileName);
  std::map<std::string, std::string> answers;
  for (const lm::WString& id : ids) {
    answers[langcheck::Utf8(id)] =
        langcheck::Utf8(service.GetString(id.c_str(), nullptr, path.c_str()));
  }
  return answers;
}

TEST_F(Trees, RoundTripsGiveTheSameAnswerForEveryId) {
  const Outcome exported =
      Langconv({"export", "--root", Root().string(), "--out", Path("out").string()});
  ASSERT_EQ(exported.status, 0) << exported.err;
  for (const std::string extension : {".po", ".xlf"}) {
    const fs::path copy = Path("copy" + extension);
    fs::copy(Root(), copy, fs::copy_options::recursive);
    for (const auto& [module, name] : LanguageFiles(copy))
      fs::remove(copy / "Plugins" / module / name);
    std::vector<std::string> args = {"import", "--root", copy.string()};
    for (const auto& file : fs::recursive_directory_iterator(Path("out"))) {
      if (file.path().extension() == extension) args.push_back(file.path().string());
    }
    const Outcome imported = Langconv(args);
    ASSERT_EQ(imported.status, 0) << imported.err;

    std::size_t files = 0;
    for (const auto& [module, name] : LanguageFiles(Root())) {
      ++files;
      std::set<lm::WString> ids;
      Answers(copy, module, name, ids);  // the ids of both files
      const auto before = Answers(Root(), module, name, ids);
      const auto after = Answers(copy, module, name, ids);
      EXPECT_EQ(before, after) << module << "/" << name << " through " << extension;
      EXPECT_TRUE(fs::exists(copy / "Plugins" / module / name)) << name << extension;
    }
    EXPECT_EQ(files, LanguageFiles(copy).size()) << "a file came back that was not there";
  }
}

TEST_F(Trees, GettextAcceptsThePoFilesAndCountsAsLangcheckDoes) {
  if (!HasTool("msgfmt") || !HasTool("msggrep")) GTEST_SKIP() << "gettext is not installed";
  ASSERT_EQ(
      Langconv({"export", "--po", "--root", Root().string(), "--out", Path("out").string()}).status,
      0);
  const Outcome report =
      Shell(Quote(LANGCHECK_EXE) + " --warn-only --json --root " + Quote(Root().string()));
  ASSERT_EQ(report.status, 0) << report.err;
  const lmtest::Json json = lmtest::Json::Parse(report.out);
  std::size_t checked = 0;
  for (const lmtest::Json& module : json["coverage"].array) {
    for (const lmtest::Json& cell : module["languages"].array) {
      const std::string name = module["module"].string;
      const fs::path po = Path("out") / name / (name + cell["language"].string + ".po");
      ASSERT_TRUE(fs::exists(po)) << po;
      const Outcome check = Shell("msgfmt --check -o /dev/null " + Quote(po.string()));
      EXPECT_EQ(check.status, 0) << po << "\n" << check.err;
      // gettext's only remark is its advice against carriage returns and vertical tabs in
      // messages, which the stress module holds on purpose.
      const std::string remarks = std::regex_replace(
          check.err, std::regex(".*should not contain the '\\\\[rv]' escape sequence\n"), "");
      EXPECT_EQ(remarks, "") << po;
      // The checker's coverage counts the plain ids: leave the customised ones out.
      const Outcome stats = Shell("msggrep -v -X -e 'customisation ' " + Quote(po.string()) +
                                  " | msgfmt --statistics -o /dev/null -");
      const int translated = cell["translated"].Int();
      const int untranslated = cell["ids"].Int() - translated;
      std::smatch numbers;
      const std::string counts = stats.err;
      const int gotTranslated = std::regex_search(counts, numbers, std::regex("(\\d+) translated"))
                                    ? std::stoi(numbers[1])
                                    : 0;
      const int gotUntranslated =
          std::regex_search(counts, numbers, std::regex("(\\d+) untranslated"))
              ? std::stoi(numbers[1])
              : 0;
      EXPECT_EQ(gotTranslated, translated) << po << ": " << counts;
      EXPECT_EQ(gotUntranslated, untranslated) << po << ": " << counts;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 4u * 7u);  // modules by languages
}

TEST_F(Trees, XliffFilesAreValid) {
  if (!HasTool("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  ASSERT_EQ(
      Langconv({"export", "--xliff", "--root", Root().string(), "--out", Path("out").string()})
          .status,
      0);
  const std::string schema = LANGCONV_XLIFF_SCHEMA;
  std::size_t files = 0;
  for (const auto& file : fs::recursive_directory_iterator(Path("out"))) {
    if (file.path().extension() != ".xlf") continue;
    ++files;
    const Outcome lint =
        Shell("xmllint --noout " + (schema.empty() ? "" : "--schema " + Quote(schema) + " ") +
              Quote(file.path().string()));
    EXPECT_EQ(lint.status, 0) << file.path() << "\n" << lint.err;
  }
  EXPECT_GT(files, 0u);
  // The vertical tab XML cannot hold travels as a code point element.
  EXPECT_NE(ReadAll(Path("out/Stress/Stress_de-de.xlf")).find("<cp hex=\"000B\"/>"),
            std::string::npos);
  if (schema.empty()) std::cout << "no XLIFF 2.0 schema on this machine: checked well-formedness\n";
}

TEST_F(Trees, ImportKeepsTheFileOrderAndWhatTheCatalogueLeavesUntranslated) {
  WriteAll(Root() / "Plugins/Demo/Demo_en-us.lang",
           Lang({{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}}));
  WriteAll(Root() / "Plugins/Demo/Demo_de-de.lang",
           Lang({{"C", "c-alt"}, {"B", "b-alt"}, {"X", "x"}}));
  WriteAll(Path("demo.po"),
           "msgid \"\"\nmsgstr \"X-Module: Demo\\nX-Language-Code: _de-de\\n\"\n\n"
           "msgctxt \"A\"\nmsgid \"a\"\nmsgstr \"neu\\\\n\\t\"\n\n"
           "msgctxt \"B\"\nmsgid \"b\"\nmsgstr \"\"\n\n"
           "#, fuzzy\nmsgctxt \"C\"\nmsgid \"c\"\nmsgstr \"ungeprüft\"\n\n"
           "#, fuzzy\nmsgctxt \"D\"\nmsgid \"d\"\nmsgstr \"ungeprüft\"\n\n"
           "msgctxt \"E\"\nmsgid \"e\"\nmsgstr \"&<>\\\\\"\n");
  const Outcome imported =
      Langconv({"import", "--root", Root().string(), Path("demo.po").string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // B (untranslated: an empty msgstr), C (fuzzy) and X (not named) kept as they were, D (fuzzy)
  // not added, A and E appended in PO order.
  lm::SetModuleDirectoryForTools(langcheck::WidePath(Root()) + LM_TEXT("/"));
  lm::CLocaleMgrImpl service;
  const auto file = langcheck::ReadLanguageFile(service, "Demo", LM_TEXT("Demo_de-de.lang"));
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& item : file.items)
    items.emplace_back(langcheck::Utf8(item.id), langcheck::Utf8(item.text));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"C", "c-alt"}, {"B", "b-alt"}, {"X", "x"}, {"A", "neu\\n\t"}, {"E", "&<>\\"}};
  EXPECT_EQ(items, expected);
}

TEST_F(Trees, ATextWithoutAFileFormIsReportedAndNothingWritten) {
  const std::string before = ReadAll(Root() / "Plugins/Editor/Editor_de-de.lang");
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"back\\\\\\v", "a vertical tab right after a backslash"},
      {"bell\\a", "U+0007"},
  };
  for (const auto& c : cases) {
    WriteAll(Path("bad.po"),
             "msgid \"\"\nmsgstr \"X-Module: Editor\\nX-Language-Code: _de-de\\n\"\n\n"
             "msgctxt \"IDS_TITLE\"\nmsgid \"Text Editor\"\nmsgstr \"" +
                 c.text + "\"\n");
    const Outcome imported =
        Langconv({"import", "--root", Root().string(), Path("bad.po").string()});
    EXPECT_EQ(imported.status, 1);
    EXPECT_NE(imported.err.find(c.message), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("IDS_TITLE"), std::string::npos) << imported.err;
    EXPECT_EQ(ReadAll(Root() / "Plugins/Editor/Editor_de-de.lang"), before);
  }
  const Outcome usage = Langconv({"import", "--root", Root().string()});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("needs at least one file"), std::string::npos) << usage.err;
}

TEST_F(Trees, MergeBringsNewIdsMarksChangedFuzzyAndRemovedObsolete) {
  if (!HasTool("msgfmt")) GTEST_SKIP() << "gettext is not installed";
  ASSERT_EQ(
      Langconv({"export", "--po", "--root", Root().string(), "--out", Path("out").string()}).status,
      0);
  // The English file changes: one id gone, one text changed, one id new.
  WriteAll(
      Root() / "Plugins/Editor/Editor_en-us.lang",
      Lang({{"IDS_TITLE", "Text Editor"}, {"IDS_MENU_SAVE", "&amp;Save now"}, {"IDS_NEW", "New"}}));
  const std::string po = (Path("out") / "Editor/Editor_de-de.po").string();
  const Outcome merged = Langconv({"merge", "--root", Root().string(), po});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_NE(merged.out.find("1 new, 1 fuzzy"), std::string::npos) << merged.out;
  const std::string text = ReadAll(po);
  for (const std::string part :
       {"msgctxt \"IDS_TITLE\"\nmsgid \"Text Editor\"\nmsgstr \"Texteditor\"",
        "#, fuzzy\n#| msgctxt \"IDS_MENU_SAVE\"\n#| msgid \"&Save\"\nmsgctxt \"IDS_MENU_SAVE\"\n"
        "msgid \"&Save now\"\nmsgstr \"&Speichern\"",
        "msgctxt \"IDS_NEW\"\nmsgid \"New\"\nmsgstr \"\"",
        "#~ msgctxt \"IDS_STATUS_READY\"\n#~ msgid \"Ready\"\n#~ msgstr \"Bereit\""}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text;
  }
  const Outcome check = Shell("msgfmt --check --statistics -o /dev/null " + Quote(po));
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.err.find("1 translated message, 1 fuzzy translation, 1 untranslated message"),
            std::string::npos)
      << check.err;
  // A merge of the merged file changes nothing: the fuzzy entry keeps its real previous text.
  ASSERT_EQ(Langconv({"merge", "--root", Root().string(), po}).status, 0);
  EXPECT_EQ(ReadAll(po), text);
  // An id that was only in the translation (obsolete, its English text unknown) comes into the
  // English file: fuzzy, with no previous text to show.
  WriteAll(Root() / "Plugins/Stress/Stress_en-us.lang", Lang({{"ONLY_DE", "only German"}}));
  const std::string stress = (Path("out") / "Stress/Stress_de-de.po").string();
  ASSERT_EQ(Langconv({"merge", "--root", Root().string(), stress}).status, 0);
  const std::string stressText = ReadAll(stress);
  EXPECT_NE(stressText.find("\n\n#, fuzzy\nmsgctxt \"ONLY_DE\"\nmsgid \"only German\"\n"),
            std::string::npos)
      << stressText;
  EXPECT_EQ(stressText.find("#| msgid \"\""), std::string::npos) << stressText;
}

// The entry blocks of a PO file after its header, each once.
std::multiset<std::string> EntryBlocks(const std::string& po) {
  std::multiset<std::string> blocks;
  std::size_t start = po.find("\n\n");
  while (start != std::string::npos) {
    start += 2;
    const std::size_t end = po.find("\n\n", start);
    blocks.insert(po.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end;
  }
  return blocks;
}

TEST_F(Trees, MergeKeepsWhatMsgmergeKeeps) {
  if (!HasTool("msgmerge") || !HasTool("msgfmt")) GTEST_SKIP() << "gettext is not installed";
  // The English file now: one text changed a little (IDS_CHANGED), translations fuzzy before,
  // one back from obsolete, one new id; two ids gone.
  WriteAll(Root() / "Plugins/Demo/Demo_en-us.lang",
           Lang({{"IDS_SAME", "Open the file %s"},
                 {"IDS_CHANGED", "Save the files"},
                 {"IDS_FUZZY_CHANGED", "Close all windows"},
                 {"IDS_FUZZY_SAME", "Print the page"},
                 {"IDS_FUZZY_NOPREV", "Find the next match"},
                 {"IDS_UNTRANSLATED", "Replace everything"},
                 {"IDS_REVIVED", "Go to line"},
                 {"IDS_NEW", "Zebra crossing"}}));
  const std::string old = R"(# Demo in German.
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"X-Module: Demo\n"
"X-Language-Code: _de-de\n"

# checked by Anna
#. the file menu
#: src/file.c:10 src/menu.c:20
#, c-format
msgctxt "IDS_SAME"
msgid "Open the file %s"
msgstr "Die Datei %s öffnen"

# short
#: src/file.c:30
msgctxt "IDS_CHANGED"
msgid "Save the file"
msgstr "Die Datei speichern"

#, fuzzy
#| msgid "Close the window"
msgctxt "IDS_FUZZY_CHANGED"
msgid "Close windows"
msgstr "Das Fenster schließen"

#, fuzzy
#| msgid "Print page"
msgctxt "IDS_FUZZY_SAME"
msgid "Print the page"
msgstr "Seite drucken"

#, fuzzy
msgctxt "IDS_FUZZY_NOPREV"
msgid "Find next match"
msgstr "Nächsten Treffer suchen"

# still to do
msgctxt "IDS_UNTRANSLATED"
msgid "Replace everything"
msgstr ""

# brought back
#, fuzzy
#~ msgctxt "IDS_REVIVED"
#~ msgid "Go to line"
#~ msgstr "Gehe zu Zeile"

# removed soon
#. the edit menu
#: src/edit.c:5
#, c-format
msgctxt "IDS_GONE"
msgid "Delete %d items"
msgstr "%d Einträge löschen"

msgctxt "IDS_GONE_EMPTY"
msgid "Insert picture"
msgstr ""
)";
  // msgmerge takes places, extracted comments and format flags from the template, which
  // xgettext makes from sources; an English file holds none, so langconv keeps the PO file's.
  // The template msgmerge is given carries the same.
  std::string pot = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (const auto& [id, english, extra] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"IDS_SAME", "Open the file %s",
            "#. the file menu\n#: src/file.c:10 src/menu.c:20\n#, c-format\n"},
           {"IDS_CHANGED", "Save the files", "#: src/file.c:30\n"},
           {"IDS_FUZZY_CHANGED", "Close all windows", ""},
           {"IDS_FUZZY_SAME", "Print the page", ""},
           {"IDS_FUZZY_NOPREV", "Find the next match", ""},
           {"IDS_UNTRANSLATED", "Replace everything", ""},
           {"IDS_REVIVED", "Go to line", ""},
           {"IDS_NEW", "Zebra crossing", ""}}) {
    pot += "\n" + extra + "msgctxt \"" + id + "\"\nmsgid \"" + english + "\"\nmsgstr \"\"\n";
  }
  WriteAll(Path("ours.po"), old);
  WriteAll(Path("old.po"), old);
  WriteAll(Path("new.pot"), pot);
  const Outcome merged = Langconv({"merge", "--root", Root().string(), Path("ours.po").string()});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_NE(merged.out.find("1 new, 5 fuzzy, 1 newly obsolete"), std::string::npos) << merged.out;
  const Outcome reference =
      Shell("msgmerge --previous -q -o " + Quote(Path("theirs.po").string()) + " " +
            Quote(Path("old.po").string()) + " " + Quote(Path("new.pot").string()));
  ASSERT_EQ(reference.status, 0) << reference.err;
  const std::string ours = ReadAll(Path("ours.po"));
  const std::string theirs = ReadAll(Path("theirs.po"));
  EXPECT_EQ(EntryBlocks(ours), EntryBlocks(theirs)) << "langconv:\n"
                                                    << ours << "\nmsgmerge:\n"
                                                    << theirs;
  EXPECT_TRUE(ours.starts_with("# Demo in German.\n")) << "the header's comments are kept";
  const Outcome check = Shell("msgfmt --check -o /dev/null " + Quote(Path("ours.po").string()));
  EXPECT_EQ(check.status, 0) << check.err;
}

TEST_F(Trees, ImportRefusesATextItWouldChangeAndWritesNothing) {
  const std::string before = ReadAll(Root() / "Plugins/Editor/Editor_de-de.lang");
  const std::string po = "msgid \"\"\nmsgstr \"X-Module: Editor\\nX-Language-Code: _de-de\\n\"\n\n";
  const struct {
    std::string file;
    std::string bytes;
    std::string message;  // standard error holds it
  } cases[] = {
      {"id.po", po + "msgctxt \"IDS_MENU_EXIT\\000_HIDDEN\"\nmsgid \"E&xit\"\nmsgstr \"B\"\n",
       "id.po: 4: the string id \"IDS_MENU_EXIT\\000_HIDDEN\" holds a NUL character"},
      {"text.po",
       po + "msgctxt \"IDS_TITLE\"\nmsgid \"Text Editor\"\nmsgstr \"Text\\000 Editor\"\n",
       "text.po: 6: the msgstr of \"IDS_TITLE\" holds a NUL character"},
      {"bytes.po", po + "msgctxt \"IDS_TITLE\"\nmsgid \"Text Editor\"\nmsgstr \"\\377\"\n",
       "bytes.po: 6: the msgstr of \"IDS_TITLE\" is not valid UTF-8"},
      {"escape.po",
       po + "msgctxt \"IDS_TITLE\"\nmsgid \"Text Editor\"\nmsgstr \"\\xffffffffffffffff41\"\n",
       "escape.po: 6: the escape \\xffffffffffffffff41 stands for more than one byte"},
      {"nul.xlf", lmtest::XliffWith("Text&#0;editor"),
       "nul.xlf: 5: unit \"IDS_TITLE\": not well-formed XML: the character reference &#0;"},
      {"surrogate.xlf", lmtest::XliffWith("&#xD800;"),
       "surrogate.xlf: 5: unit \"IDS_TITLE\": not well-formed XML: the character reference "
       "&#xD800;"},
      {"entity.xlf", lmtest::XliffWith("Text&nbsp;editor"),
       "entity.xlf: 5: unit \"IDS_TITLE\": not well-formed XML: the entity &nbsp;"},
      {"ampersand.xlf", lmtest::XliffWith("&amp editor"),
       "ampersand.xlf: 5: unit \"IDS_TITLE\": not well-formed XML: a '&' that begins no reference"},
  };
  for (const auto& c : cases) {
    WriteAll(Path(c.file), c.bytes);
    const Outcome imported = Shell("cd " + Quote(base_.string()) + " && " + Quote(LANGCONV_EXE) +
                                   " import --root " + Quote(Root().string()) + " " + c.file);
    EXPECT_EQ(imported.status, 1) << c.file;
    EXPECT_NE(imported.err.find(c.message), std::string::npos) << c.file << ": " << imported.err;
    EXPECT_EQ(ReadAll(Root() / "Plugins/Editor/Editor_de-de.lang"), before) << c.file;
  }
}

TEST(XmlCases, XmllintAgreesWithTheTable) {
  if (!HasTool("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  const fs::path file = fs::temp_directory_path() / ("xml-case-" + std::to_string(getpid()));
  for (const lmtest::XmlCase& c : lmtest::XmlCases()) {
    WriteAll(file, c.document);
    const Outcome lint = Shell("xmllint --noout --nonet " + Quote(file.string()));
    EXPECT_EQ(lint.status == 0, *c.reason == '\0' || c.xmlAllows) << c.name << "\n" << lint.err;
  }
  fs::remove(file);
}

TEST_F(Trees, AHostSwitchesToThePseudoLanguages) {
  fs::copy_file(LOCALEHOST_EXE, Root() / "localehost");
  fs::permissions(Root() / "localehost", fs::perms::owner_all, fs::perm_options::add);
  fs::copy_file(LOCALEMGR_PLUGIN,
                Root() / "Plugins/LocaleMgrPlugin" / fs::path(LOCALEMGR_PLUGIN).filename());
  const Outcome pseudo = Langconv({"pseudo", "--register", "--root", Root().string()});
  ASSERT_EQ(pseudo.status, 0) << pseudo.err;
  const std::string host = Quote((Root() / "localehost").string());
  const std::string english =
      "The document \"%s\" has unsaved changes.\\nSave them before closing?";
  const struct {
    std::string name;
    std::string code;
    std::string layout;
  } cases[] = {{"Pseudo", "_qps-ploc", "left-to-right"},
               {"Pseudo Mirrored", "_qps-plocm", "right-to-left"}};
  for (const auto& c : cases) {
    const Outcome switched = Shell(host + " switch " + Quote(c.name));
    ASSERT_EQ(switched.status, 0) << switched.out << switched.err;
    const Outcome info = Shell(host + " --json info");
    EXPECT_NE(info.out.find("\"language\": \"" + c.code + "\""), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"layout\": \"" + c.layout + "\""), std::string::npos) << info.out;
    const Outcome text = Shell(host + " get IDS_UNSAVED_CHANGES --module Editor");
    ASSERT_EQ(text.status, 0);
    const std::string answer = text.out.substr(0, text.out.size() - 1);
    EXPECT_NE(answer.find("%s"), std::string::npos) << answer;
    // localehost shows a line feed as \n.
    EXPECT_NE(answer.find("\\n"), std::string::npos) << "the line feed is kept: " << answer;
    EXPECT_GE(langcheck::Wide(answer).size(), langcheck::Wide(english).size() * 4 / 3) << answer;
    EXPECT_EQ(answer.find("document"), std::string::npos) << "letters are accented: " << answer;
    const std::string caption = Shell(host + " get IDS_CANCEL").out;
    EXPECT_NE(caption.find(c.layout == "right-to-left" ? "]" : "["), std::string::npos);
  }
}

}  // namespace
