// langconv run as a program: round trips through PO and XLIFF of the sample installation and of
// a stress module, checked with the service's own GetString; gettext's and libxml2's tools on
// the exported files; import order, merging and the pseudo languages in a host; hostile
// catalogues, the safe writer and a full disk, each checked to change nothing it must not.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../langcheck/json.h"
#include "../tools/shell_run.h"
#include "service/locale_service.h"
#include "support/paths.h"
#include "tools/scan/scan.h"
#include "tools/scan/text_util.h"
#include "xml_cases.h"

namespace fs = std::filesystem;
using lmtest::Lang;
using lmtest::Outcome;
using lmtest::Quote;
using lmtest::ReadAll;
using lmtest::Shell;
using lmtest::WriteAll;

namespace {

// Joins the program's path and the arguments into one shell command and hands back what the
// process did. Tests read three parts of the Outcome: out for the summaries, err for the reasons,
// and status, where they expect 0 for success, 1 for work refused or failed and 2 for a wrong
// command line.
Outcome Langconv(const std::vector<std::string>& args) {
  std::string command = Quote(LANGCONV_EXE);
  // The parentheses make the blank and the quoted argument go onto the same string in that order.
  // Quoting each argument by itself keeps a path or value with blanks, quotes or backslashes one
  // argument to the shell.
  for (const std::string& arg : args) (command += ' ') += Quote(arg);
  return Shell(command);
}

// `command -v` is the shell's own lookup and exits with 0 when the name can be run. Tests that
// lean on an outside program ask here first and skip themselves, so a machine without it reports a
// skip rather than a failure.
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

// Derives the German items from the English table, so a case added there is tested in both
// languages without further work. Of the 24 English items one is skipped, which leaves 23, and two
// are appended at the end: 25 items with 24 different ids, ESC_N being there twice.
std::vector<std::pair<std::string, std::string>> StressGerman() {
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& [id, text] : kStressEnglish) {
    // The two special ids are the ones with an English text and no German one: this id is absent
    // from the file, while EMPTY_IN_DE is there with an empty text. They are the "2 of them
    // untranslated" that the unchanged-import test expects for Stress_de-de.lang.
    if (id == "MISSING_IN_DE") continue;
    items.emplace_back(id, id == "EMPTY_IN_DE" ? "" : text);
  }
  items.emplace_back("ESC_N", "eins\\nzwei");  // given twice: this one wins
  items.emplace_back("ONLY_DE", "nur Deutsch \\\\t");
  // Index 0 is ESC_N, the first row of kStressEnglish, so this is the earlier of its two German
  // texts and the one that loses to "eins\nzwei". Putting another row first in the table would
  // move this text to that id and leave ESC_N with its English text in first place.
  items[0].second = "Ü\\nÄ";
  return items;
}

// A copy of the sample installation with the stress module, in a new temporary directory.
class Trees : public ::testing::Test {
 protected:
  // The process id and the test's name in the folder name keep tests that run at the same time
  // apart. A folder left by an earlier process that had the same id is removed first, because old
  // files in it would mix with the fresh copy. The stress files are written last, into the copied
  // tree, so the sample folder itself is not touched.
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
  // remove_all deletes a symbolic link itself and not what it points to, so the links some tests
  // plant do not lead the clean-up elsewhere.
  void TearDown() override { fs::remove_all(base_); }

  // The install tree is a subfolder, not base_ itself. That leaves room beside it for exports,
  // catalogues and the "outside" folder, so a test can tell a write within the tree from one that
  // left it.
  fs::path Root() const { return base_ / "tree"; }
  fs::path Path(const std::string& name) const { return base_ / name; }

  // Everything a test creates lies under this folder, and TearDown deletes it whole. A path
  // outside it would outlive the test.
  fs::path base_;
};

// Every language file of a tree: module and file name.
std::vector<std::pair<std::string, std::string>> LanguageFiles(const fs::path& root) {
  std::vector<std::pair<std::string, std::string>> files;
  // Each entry of Plugins is opened as a folder, so a plain file placed directly in Plugins would
  // make the iterator throw. The order of the result is whatever the file system gives, and
  // callers must not depend on it. The list is complete before it is returned, which lets a caller
  // delete the files while walking through it.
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
  const lm::InstallPaths paths(scan::WidePath(root) + LM_TEXT("/"));
  IHostFramework* const noHost = nullptr;
  const std::unique_ptr<ILocaleMgrService> service = lm::CreateLocaleService(paths, noHost);
  for (const auto& item : scan::ReadLanguageFile(paths, module, scan::Wide(fileName)).items) {
    ids.insert(lm::WString(item.id));
  }
  const lm::WString path = scan::WidePath(root / "Plugins" / module / fileName);
  std::map<std::string, std::string> answers;
  for (const lm::WString& id : ids) {
    answers[scan::Utf8(id)] = scan::Utf8(service->GetString(id.c_str(), nullptr, path.c_str()));
  }
  return answers;
}

TEST_F(Trees, RoundTripsGiveTheSameAnswerForEveryId) {
  const Outcome exported =
      Langconv({"export", "--root", Root().string(), "--out", Path("out").string()});
  ASSERT_EQ(exported.status, 0) << exported.err;
  ASSERT_EQ(Langconv({"export", "--xliff", "2.0", "--root", Root().string(), "--out",
                      Path("out20").string()})
                .status,
            0);
  for (const auto& [folder, extension] : {std::pair<std::string, std::string>{"out", ".po"},
                                          {"out", ".xlf"},  // XLIFF 1.2, the default
                                          {"out20", ".xlf"}}) {
    SCOPED_TRACE(folder + " " + extension);
    const fs::path copy = Path("copy-" + folder + extension);
    fs::copy(Root(), copy, fs::copy_options::recursive);
    // The English files are the source: the export makes no catalogue of them.
    for (const auto& [module, name] : LanguageFiles(copy)) {
      if (name != module + "_en-us.lang") fs::remove(copy / "Plugins" / module / name);
    }
    // Left out, an untranslated id answers an empty text, as in the original files.
    std::vector<std::string> args = {"import", "--root", copy.string(), "--untranslated", "omit"};
    for (const auto& file : fs::recursive_directory_iterator(Path(folder))) {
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

// The export read straight back in, through each format: every language file of the sample
// and of the stress module keeps its bytes and its modification time, and the summary says so.
// (A first import marks the untranslated ids of the partial files; the files it leaves are
// checked too.)
TEST_F(Trees, AnUnchangedImportLeavesEveryFileAsItWas) {
  // Works in two stages. The first export and import bring the tree to a settled state, because
  // partial translations gain their marked ids then. The second export is taken from that settled
  // tree, and importing it must be a complete no-op, checked for PO and then for XLIFF.
  ASSERT_EQ(Langconv({"export", "--root", Root().string(), "--out", Path("first").string()}).status,
            0);
  std::vector<std::string> first = {"import", "--root", Root().string()};
  std::map<fs::path, std::string> complete;  // the files the first import does not write
  for (const auto& file : fs::recursive_directory_iterator(Path("first"))) {
    if (file.path().extension() == ".po") first.push_back(file.path().string());
  }
  // The bytes of all language files are recorded before the import, because which of them stay
  // untouched is known just from its summary afterwards.
  for (const auto& [module, name] : LanguageFiles(Root())) {
    complete[Root() / "Plugins" / module / name] = ReadAll(Root() / "Plugins" / module / name);
  }
  const Outcome marked = Langconv(first);
  ASSERT_EQ(marked.status, 0) << marked.err;
  EXPECT_NE(marked.out.find("11 texts to Plugins/Editor/Editor_de-de.lang (unchanged, not "
                            "written)\n"),
            std::string::npos)
      << marked.out;
  EXPECT_NE(marked.out.find("Plugins/Stress/Stress_de-de.lang, 2 of them untranslated"),
            std::string::npos)
      << marked.out;
  // A file is compared when the summary calls it unchanged, so the program's own statement is held
  // against the bytes. Files it reports as written are passed over here. The file name is enough
  // to find the line, as it begins with the module's name.
  for (const auto& [file, bytes] : complete) {
    if (file.filename() != "Stress_de-de.lang" &&
        marked.out.find(file.filename().string() + " (unchanged") != std::string::npos) {
      EXPECT_EQ(ReadAll(file), bytes) << file;
    }
  }
  ASSERT_EQ(Langconv({"export", "--root", Root().string(), "--out", Path("out").string()}).status,
            0);
  std::map<fs::path, std::pair<std::string, fs::file_time_type>> before;
  // A rewrite with identical bytes would escape a comparison of contents. Setting the time a day
  // back makes it visible: a file written now gets a time some 24 hours later, far beyond any
  // rounding of the clock.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& [module, name] : LanguageFiles(Root())) {
    const fs::path file = Root() / "Plugins" / module / name;
    fs::last_write_time(file, old);
    // The time is read back instead of keeping `old`, since a file system may store it with less
    // precision than the clock has and an exact comparison would then fail on an untouched file.
    before[file] = {ReadAll(file), fs::last_write_time(file)};
  }
  // Both formats are checked against the same `before`. The XLIFF round therefore also depends on
  // the PO round having left the tree alone.
  for (const std::string extension : {".po", ".xlf"}) {
    std::vector<std::string> args = {"import", "--root", Root().string()};
    for (const auto& file : fs::recursive_directory_iterator(Path("out"))) {
      if (file.path().extension() == extension) args.push_back(file.path().string());
    }
    const Outcome imported = Langconv(args);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("11 texts to Plugins/Editor/Editor_de-de.lang (unchanged, not "
                                "written)\n"),
              std::string::npos)
        << imported.out;
    // The summary line of a written file without untranslated texts ends right after its path, as
    // in "5 texts to Plugins/Demo/Demo_de-de.lang". An unchanged file's line ends in "(unchanged,
    // not written)". Finding "lang" before a line end thus gives away a write.
    EXPECT_EQ(imported.out.find("lang\n"), std::string::npos) << "a file was written\n"
                                                              << imported.out;
    for (const auto& [file, was] : before) {
      EXPECT_EQ(ReadAll(file), was.first) << file << extension;
      EXPECT_EQ(fs::last_write_time(file), was.second) << file << extension;
    }
  }
}

// One count: for every file, langcheck's coverage, langconv's export summary and msgfmt
// --statistics on the exported PO file give the same translated, fuzzy and untranslated
// messages (a plural family one message, customised ids messages, English no translation).
TEST_F(Trees, GettextAcceptsThePoFilesAndCountsAsLangcheckDoes) {
  if (!HasTool("msgfmt")) GTEST_SKIP() << "gettext is not installed";
  const Outcome exported =
      Langconv({"export", "--po", "--root", Root().string(), "--out", Path("out").string()});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const Outcome report =
      Shell(Quote(LANGCHECK_EXE) + " --warn-only --json --root " + Quote(Root().string()));
  ASSERT_EQ(report.status, 0) << report.err;
  const lmtest::Json json = lmtest::Json::Parse(report.out);
  std::size_t checked = 0;
  for (const lmtest::Json& module : json["coverage"].array) {
    for (const lmtest::Json& cell : module["languages"].array) {
      const std::string name = module["module"].string;
      const std::string code = cell["language"].string;
      const fs::path po = Path("out") / name / (name + code + ".po");
      if (code == "_en-us") {
        EXPECT_FALSE(fs::exists(po)) << "the English file is no translation: " << po;
        continue;
      }
      ASSERT_TRUE(fs::exists(po)) << po;
      const Outcome check = Shell("msgfmt --check --statistics -o /dev/null " + Quote(po.string()));
      EXPECT_EQ(check.status, 0) << po << "\n" << check.err;
      // gettext's only remark is its advice against carriage returns and vertical tabs in
      // messages, which the stress module holds on purpose.
      const std::string remarks = std::regex_replace(
          check.err, std::regex(".*should not contain the '\\\\[rv]' escape sequence\n"), "");
      const auto count = [&remarks](const char* what) {
        std::smatch numbers;
        return std::regex_search(remarks, numbers, std::regex(std::string("(\\d+) ") + what))
                   ? std::stoi(numbers[1])
                   : 0;
      };
      const int translated = cell["translated"].Int();
      const int fuzzy = cell["fuzzy"].Int();
      const int untranslated = cell["untranslated"].Int();
      EXPECT_EQ(translated + fuzzy + untranslated, cell["ids"].Int()) << po;
      EXPECT_EQ(count("translated"), translated) << po << ": " << remarks;
      EXPECT_EQ(count("fuzzy"), fuzzy) << po << ": " << remarks;
      EXPECT_EQ(count("untranslated"), untranslated) << po << ": " << remarks;
      const std::string summary = name + " " + code + ": " + std::to_string(translated) +
                                  " translated, " + std::to_string(fuzzy) + " fuzzy, " +
                                  std::to_string(untranslated) + " untranslated of " +
                                  std::to_string(cell["ids"].Int()) + " messages\n";
      EXPECT_NE(exported.out.find(summary), std::string::npos) << summary << exported.out;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 4u * 6u);  // modules by languages but English
}

// Exports once for each XLIFF version into a folder of its own and lets xmllint judge the files.
// Where the build found no schema the path is empty, and the check falls back to well-formedness,
// which the last lines report so that a pass is not read as more than it was.
TEST_F(Trees, XliffFilesAreValid) {
  if (!HasTool("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  const struct {
    std::string version;
    std::string schema;
    std::string codePoint;  // the vertical tab XML cannot hold
  } versions[] = {
      {"1.2", LANGCONV_XLIFF12_SCHEMA, "<x id=\"cp1\" ctype=\"x-cp-000B\"/>"},
      {"2.0", LANGCONV_XLIFF_SCHEMA, "<cp hex=\"000B\"/>"},
  };
  for (const auto& v : versions) {
    const fs::path out = Path("out-" + v.version);
    ASSERT_EQ(
        Langconv({"export", "--xliff", v.version, "--root", Root().string(), "--out", out.string()})
            .status,
        0);
    std::size_t files = 0;
    for (const auto& file : fs::recursive_directory_iterator(out)) {
      if (file.path().extension() != ".xlf") continue;
      ++files;
      // The schema option goes in as one piece with its trailing blank, or not at all.
      const Outcome lint =
          Shell("xmllint --noout " + (v.schema.empty() ? "" : "--schema " + Quote(v.schema) + " ") +
                Quote(file.path().string()));
      EXPECT_EQ(lint.status, 0) << file.path() << "\n" << lint.err;
    }
    EXPECT_GT(files, 0u);
    // The stress module is the one looked into because its ESC_ALL and LITERAL_V texts hold a
    // vertical tab. XML 1.0 has no way to write that character, not even as a reference, so each
    // version needs its own substitute element.
    const std::string stress = ReadAll(out / "Stress/Stress_de-de.xlf");
    EXPECT_NE(stress.find("version=\"" + v.version + "\""), std::string::npos);
    EXPECT_NE(stress.find(v.codePoint), std::string::npos) << stress;
    if (v.schema.empty()) {
      std::cout << "no XLIFF " << v.version << " schema on this machine: checked well-formedness\n";
    }
  }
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
  // B (untranslated: an empty msgstr), C (fuzzy) and X (not named) kept as they were, A and E
  // appended in PO order; D (fuzzy, no text yet) the English text, marked, unless omitted.
  const std::string de = (Root() / "Plugins/Demo/Demo_de-de.lang").string();
  const std::string before = ReadAll(de);
  const struct {
    std::vector<std::string> options;
    std::string summary;
    std::string warning;
    std::vector<std::tuple<std::string, std::string, bool>> items;  // id, text, marked
  } cases[] = {
      {{},
       ": 6 texts to Plugins/Demo/Demo_de-de.lang, 1 of them untranslated (the English text, "
       "marked)\nDEMO: 2 translated, 2 fuzzy, 0 untranslated of 4 messages\n",
       "",
       {{"C", "c-alt", false},
        {"B", "b-alt", false},
        {"X", "x", false},
        {"A", "neu\\n\t", false},
        {"D", "d", true},
        {"E", "&<>\\", false}}},
      {{"--untranslated", "omit"},
       ": 5 texts to Plugins/Demo/Demo_de-de.lang\nDEMO: 2 translated, 1 fuzzy, 1 untranslated of "
       "4 messages\n",
       ": warning: 1 untranslated ids left out of Plugins/Demo/Demo_de-de.lang (--untranslated "
       "omit): the service answers an empty text for them\n",
       {{"C", "c-alt", false},
        {"B", "b-alt", false},
        {"X", "x", false},
        {"A", "neu\\n\t", false},
        {"E", "&<>\\", false}}},
  };
  for (const auto& c : cases) {
    WriteAll(de, before);
    std::vector<std::string> args = {"import", "--root", Root().string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(Path("demo.po").string());
    const Outcome imported = Langconv(args);
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The texts written, then the messages as export and langcheck count them (the fuzzy
    // translations kept as suggestions).
    EXPECT_EQ(imported.out,
              Path("demo.po").string() +
                  std::regex_replace(c.summary, std::regex("DEMO"), Path("demo.po").string()));
    EXPECT_EQ(imported.err, c.warning.empty() ? "" : Path("demo.po").string() + c.warning);
    const lm::InstallPaths paths(scan::WidePath(Root()) + LM_TEXT("/"));
    const auto file = scan::ReadLanguageFile(paths, "Demo", LM_TEXT("Demo_de-de.lang"));
    std::vector<std::tuple<std::string, std::string, bool>> items;
    for (const auto& item : file.items) {
      items.emplace_back(scan::Utf8(item.id), scan::Utf8(item.text), item.untranslated);
    }
    EXPECT_EQ(items, c.items);
  }
}

// A partial translation: the ids it leaves untranslated answer the English text through the
// service, langcheck counts them as untranslated (warnings, no missing id), and they go out
// again untranslated, in PO and XLIFF.
TEST_F(Trees, UntranslatedIdsAnswerTheEnglishTextAndStayUntranslated) {
  // Three ids cover three ways through the import: A has a translation, B is named with an empty
  // msgstr, and C is not named by the catalogue at all. B and C must be treated alike, which gives
  // "3 texts" with "2 of them untranslated".
  WriteAll(Root() / "Plugins/Demo/Demo_en-us.lang",
           Lang({{"A", "Open"}, {"B", "Save"}, {"C", "Close"}}));
  // The German file must not exist, so that the import creates it and all texts come from the
  // catalogue or the English file. fs::remove on an absent file returns false and is no error.
  fs::remove(Root() / "Plugins/Demo/Demo_de-de.lang");
  WriteAll(Path("demo.po"),
           "msgid \"\"\nmsgstr \"X-Module: Demo\\nX-Language-Code: _de-de\\n\"\n\n"
           "msgctxt \"A\"\nmsgid \"Open\"\nmsgstr \"Öffnen\"\n\n"
           "msgctxt \"B\"\nmsgid \"Save\"\nmsgstr \"\"\n");
  const Outcome imported =
      Langconv({"import", "--root", Root().string(), Path("demo.po").string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("3 texts to Plugins/Demo/Demo_de-de.lang, 2 of them untranslated"),
            std::string::npos)
      << imported.out;
  // Starting from an empty set, the service is asked for just the ids of the written file. The
  // comparison thus proves two things at once: the file holds exactly A, B and C, and each gives
  // the expected text.
  std::set<lm::WString> ids;
  const auto answers = Answers(Root(), "Demo", "Demo_de-de.lang", ids);
  const std::map<std::string, std::string> expected = {
      {"A", "Öffnen"}, {"B", "Save"}, {"C", "Close"}};
  EXPECT_EQ(answers, expected);

  const Outcome report =
      Shell(Quote(LANGCHECK_EXE) + " --warn-only --json --root " + Quote(Root().string()));
  ASSERT_EQ(report.status, 0) << report.err;
  std::map<std::string, std::string> kinds;  // id: finding kind, for the German Demo file
  const lmtest::Json json = lmtest::Json::Parse(report.out);
  for (const lmtest::Json& finding : json["findings"].array) {
    if (finding["file"].string == "Plugins/Demo/Demo_de-de.lang") {
      kinds[finding["id"].string] = finding["kind"].string;
    }
  }
  // Comparing the whole map also shows that A has no finding and that neither B nor C is called
  // missing. The map holds one kind for each id, the last one listed.
  EXPECT_EQ(kinds,
            (std::map<std::string, std::string>{{"B", "untranslated"}, {"C", "untranslated"}}));

  ASSERT_EQ(Langconv({"export", "--root", Root().string(), "--out", Path("out").string(),
                      "--module", "Demo"})
                .status,
            0);
  const std::string po = ReadAll(Path("out/Demo/Demo_de-de.po"));
  // The marked English text in the language file must not come back as a translation. An msgstr
  // repeating "Save" would count as translated in every later tool, so the empty msgstr is checked
  // together with its context and source.
  for (const std::string part : {"msgctxt \"A\"\nmsgid \"Open\"\nmsgstr \"Öffnen\"\n",
                                 "msgctxt \"B\"\nmsgid \"Save\"\nmsgstr \"\"\n",
                                 "msgctxt \"C\"\nmsgid \"Close\"\nmsgstr \"\"\n"}) {
    EXPECT_NE(po.find(part), std::string::npos) << part << "\nin\n" << po;
  }
  const std::string xliff = ReadAll(Path("out/Demo/Demo_de-de.xlf"));
  EXPECT_EQ(xliff.find("<target>Save"), std::string::npos) << xliff;
  EXPECT_EQ(xliff.find("<target>Close"), std::string::npos) << xliff;
}

TEST_F(Trees, ATextWithoutAFileFormIsReportedAndNothingWritten) {
  const std::string before = ReadAll(Root() / "Plugins/Editor/Editor_de-de.lang");
  // The first text is back\\\v in the PO file, which reads as "back", one backslash and a vertical
  // tab; the second ends in the bell character, U+0007. Both are valid PO, so the refusal has to
  // come when the text is turned into its language file form.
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
  // An import without any catalogue is a mistake in the command line, so the status is 2 here,
  // apart from the 1 for a text that cannot be written.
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
  EXPECT_NE(stressText.find("\n\n#: ONLY_DE Plugins/Stress/Stress_en-us.lang:4\n#, fuzzy\nmsgctxt "
                            "\"ONLY_DE\"\nmsgid \"only German\"\n"),
            std::string::npos)
      << stressText;
  EXPECT_EQ(stressText.find("#| msgid \"\""), std::string::npos) << stressText;
}

// The entry blocks of a PO file after its header, each once.
std::multiset<std::string> EntryBlocks(const std::string& po) {
  // Order is lost on purpose in a multiset, so two tools may put their entries in different places
  // and still compare equal, while a repeated entry counts each time it occurs.
  std::multiset<std::string> blocks;
  std::size_t start = po.find("\n\n");
  while (start != std::string::npos) {
    // The header ends at the first blank line and is left out. From "H\n\nA\n\nB\n" the blocks are
    // "A" and "B\n": the last one has no blank line after it and keeps its line feed. Two files
    // therefore have to end with the same entry to compare equal.
    start += 2;
    const std::size_t end = po.find("\n\n", start);
    blocks.insert(po.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end;
  }
  return blocks;
}

// Uses msgmerge as the reference: the same old catalogue goes through langconv against the English
// file and through msgmerge against a template with the same texts, and the entries must match
// block for block. The old catalogue has one entry for each state a translation can be in before a
// merge, with translator comments, places and flags to carry along.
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
  // msgmerge takes places, extracted comments and format flags from the template. langconv's
  // template gives each id itself as a place and its place in the English file, and extracted
  // comments only where
  // the English file has XML comments (here none: the PO file's are kept). The template
  // msgmerge is given carries the same.
  std::string pot = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  int line = 4;  // the English file's first item
  for (const auto& [id, english, extra] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"IDS_SAME", "Open the file %s", "#. the file menu\n"},
           {"IDS_CHANGED", "Save the files", ""},
           {"IDS_FUZZY_CHANGED", "Close all windows", ""},
           {"IDS_FUZZY_SAME", "Print the page", ""},
           {"IDS_FUZZY_NOPREV", "Find the next match", ""},
           {"IDS_UNTRANSLATED", "Replace everything", ""},
           {"IDS_REVIVED", "Go to line", ""},
           {"IDS_NEW", "Zebra crossing", ""}}) {
    const std::string place =
        "#: " + id + " Plugins/Demo/Demo_en-us.lang:" + std::to_string(line++) + "\n";
    const std::string flags = id == "IDS_SAME" ? "#, c-format\n" : "";
    pot += "\n" + extra + place + flags + "msgctxt \"" + id + "\"\nmsgid \"" + english +
           "\"\nmsgstr \"\"\n";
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

// Each case is a catalogue whose text could not reach the language file as it stands. An id cut at
// its NUL, for instance, would read as IDS_MENU_EXIT and give the text to another id. The whole
// import has to fail, with the place of the trouble in the message, and the German file must keep
// its bytes.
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
    // The command runs from within base_ and names the catalogue without a folder, so the message
    // can be expected to start with the bare file name, as in "id.po: 4:". --root stays absolute
    // and is not affected by the change of folder.
    const Outcome imported = Shell("cd " + Quote(base_.string()) + " && " + Quote(LANGCONV_EXE) +
                                   " import --root " + Quote(Root().string()) + " " + c.file);
    EXPECT_EQ(imported.status, 1) << c.file;
    EXPECT_NE(imported.err.find(c.message), std::string::npos) << c.file << ": " << imported.err;
    EXPECT_EQ(ReadAll(Root() / "Plugins/Editor/Editor_de-de.lang"), before) << c.file;
  }
}

// Checks the shared table of XML documents rather than langconv: libxml2's tool has to agree with
// what each row claims. It needs no installation tree, so it is a plain TEST with one temporary
// file that is overwritten for each row.
TEST(XmlCases, XmllintAgreesWithTheTable) {
  if (!HasTool("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  const fs::path file = fs::temp_directory_path() / ("xml-case-" + std::to_string(getpid()));
  for (const lmtest::XmlCase& c : lmtest::XmlCases()) {
    WriteAll(file, c.document);
    const Outcome lint = Shell("xmllint --noout --nonet " + Quote(file.string()));
    // An empty reason marks a document that is accepted. A row with a reason may still set
    // xmlAllows, for a document that is refused here although XML permits it. In both cases
    // xmllint must succeed, and in all others it must fail. --nonet keeps xmllint from fetching
    // anything over the network.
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
    // localehost shows a line feed of a text as a line break.
    EXPECT_NE(answer.find('\n'), std::string::npos) << "the line feed is kept: " << answer;
    EXPECT_GE(scan::Wide(answer).size(), scan::Wide(english).size() * 4 / 3) << answer;
    EXPECT_EQ(answer.find("document"), std::string::npos) << "letters are accented: " << answer;
    const std::string caption = Shell(host + " get IDS_CANCEL").out;
    EXPECT_NE(caption.find(c.layout == "right-to-left" ? "]" : "["), std::string::npos);
  }
}

// Every entry under a folder, links not followed: its kind, mode and content (or link target).
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // Two snapshots are equal when no entry was added, removed, changed in content or mode, replaced
  // by another kind or pointed elsewhere. Modification times are not recorded, so a rewrite with
  // the same bytes and mode goes unseen here.
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // symlink_status describes the link itself. With the plain status a link would look like its
    // target, and a link swapped for a copy of the file would pass as unchanged.
    const fs::file_status status = entry.symlink_status();
    std::string state = std::to_string(static_cast<unsigned>(status.permissions())) + " ";
    if (fs::is_symlink(status)) {
      state += "link to " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_directory(status)) {
      state += "folder";
    } else {
      state += "file " + ReadAll(entry.path());
    }
    // The path relative to the folder is the key, so the snapshot does not depend on where the
    // folder lies.
    entries[fs::relative(entry.path(), folder).string()] = state;
  }
  return entries;
}

// A PO catalogue naming a module and a language (both written into the header as they are),
// translating the Editor's title.
std::string Po(const std::string& module, const std::string& code) {
  // The values go in between the quotes of a PO string without any escaping, so the caller writes
  // PO escapes itself: a code ending in "\\000" puts a NUL into the header, and
  // "..\\\\..\\\\outside" names the module ..\..\outside.
  return "msgid \"\"\nmsgstr \"X-Module: " + module + "\\nX-Language-Code: " + code +
         "\\n\"\n\nmsgctxt \"IDS_TITLE\"\nmsgid \"Text Editor\"\nmsgstr \"Neu\"\n";
}

// An XLIFF catalogue with the file id, original and trgLang given.
std::string Xliff(const std::string& id, const std::string& original, const std::string& lang) {
  // The three values are put into the attributes as they are, without XML escaping, so they must
  // not hold quotes, "<" or a bare "&".
  return "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\" "
         "srcLang=\"en-US\" trgLang=\"" +
         lang + "\">\n<file id=\"" + id + "\" original=\"" + original +
         "\">\n<unit id=\"IDS_TITLE\"><segment state=\"translated\"><source>Text Editor</source>"
         "<target>Neu</target></segment></unit>\n</file>\n</xliff>\n";
}

// A catalogue from outside names its module and language: every way out of the tree is
// refused, with the file, the field and the value, and nothing changes, in the tree or beside
// it.
TEST_F(Trees, HostileCataloguesAreRefusedAndChangeNothing) {
  // The places the catalogues aim at exist beforehand and hold known content. An overwritten file
  // therefore shows in the snapshot as well as a newly created one.
  WriteAll(Path("outside/important.conf"), "keep me");
  WriteAll(Path("outside/evil/Evil_de-de.lang"), Lang({{"IDS_TITLE", "old"}}));
  WriteAll(Path("outside/Editor_xx-yy.lang"), Lang({{"IDS_TITLE", "old"}}));
  // Two links lead out of the tree under names that look ordinary: a whole module folder and a
  // single language file. The relative link is resolved from Plugins/Editor, so its three steps up
  // pass Plugins and the tree and arrive in base_.
  fs::create_directory_symlink(Path("outside/evil"), Root() / "Plugins/Evil");
  fs::create_symlink("../../../outside/Editor_xx-yy.lang",
                     Root() / "Plugins/Editor/Editor_xx-yy.lang");
  const std::string outside = Path("outside").string();
  // In the XLIFF rows the refused value is a derived one. The trgLang "../../../outside/x" becomes
  // a language code by getting an underscore in front. From the original
  // "Plugins/Editor/Editor/../../../outside/x.lang" the part after the module's file name, without
  // the suffix, is left: "/../../../outside/x".
  const struct {
    const char* name;
    std::string catalogue;  // .po or .xlf
    std::string bytes;
    std::string message;
    bool nameRefused = true;  // else the names are fine and only the path leads out
  } cases[] = {
      {"a code climbing out", "a.po", Po("Editor", "/../../../../outside/important.conf"),
       "X-Language-Code \"/../../../../outside/important.conf\" refused: does not start with "
       "'_'"},
      {"a NUL cutting the suffix", "b.po", Po("Editor", "/../../../outside/important.conf\\000"),
       "1: the header holds a NUL character"},
      {"a code with an underscore climbing out", "c.po", Po("Editor", "_/../../../outside/x"),
       "X-Language-Code \"_/../../../outside/x\" refused: holds a character other than"},
      {"a code without its underscore", "d.po", Po("Editor", "de-de"),
       "X-Language-Code \"de-de\" refused: does not start with '_' (a language code is '_'"},
      {"a module through another", "e.po", Po("Editor/../XFramePlugin", "_de-de"),
       "X-Module \"Editor/../XFramePlugin\" refused: holds a path separator"},
      {"the parent as a module", "f.po", Po("..", "_de-de"),
       "X-Module \"..\" refused: names no folder of its own"},
      {"an absolute module", "g.po", Po(outside + "/evil", "_de-de"),
       "X-Module \"" + outside + "/evil\" refused: holds a path separator"},
      {"backslashes", "h.po", Po("..\\\\..\\\\outside", "_de-de"),
       "X-Module \"..\\\\..\\\\outside\" refused: holds a path separator"},
      {"a module folder linked out of the tree", "i.po", Po("Evil", "_de-de"),
       "Plugins/Evil/Evil_de-de.lang refused: the language file would lie outside the install "
       "tree",
       false},
      {"a language file linked out of the tree", "j.po", Po("Editor", "_xx-yy"),
       "Plugins/Editor/Editor_xx-yy.lang refused: the language file would lie outside the "
       "install tree",
       false},
      {"trgLang climbing out", "k.xlf", Xliff("Editor", "elsewhere", "../../../outside/x"),
       "<file original> or <xliff trgLang> \"_../../../outside/x\" refused"},
      {"original climbing out", "l.xlf",
       Xliff("Editor", "Plugins/Editor/Editor/../../../outside/x.lang", "de-DE"),
       "<file original> or <xliff trgLang> \"/../../../outside/x\" refused"},
      {"a file id climbing out", "m.xlf", Xliff("../outside", "x", "de-DE"),
       "<file id> \"../outside\" refused: holds a path separator"},
  };
  // Taken after the links are in place and before the first run, so the planted links are part of
  // the expected state.
  const auto outsideBefore = Snapshot(Path("outside"));
  const auto treeBefore = Snapshot(Root());
  for (const auto& c : cases) {
    const fs::path catalogue = Path("in") / c.catalogue;
    WriteAll(catalogue, c.bytes);
    // A dry run has to refuse with the same message and status as a real one; otherwise it would
    // promise an import that then fails.
    for (const bool dryRun : {false, true}) {
      std::vector<std::string> args = {"import", "--root", Root().string(), catalogue.string()};
      // The option goes in at index 1, right behind the word "import", because the command has to
      // stay the first argument.
      if (dryRun) args.insert(args.begin() + 1, "--dry-run");
      const Outcome imported = Langconv(args);
      EXPECT_EQ(imported.status, 1) << c.name;
      EXPECT_NE(imported.err.find(catalogue.string() + ": " + c.message), std::string::npos)
          << c.name << ":\n"
          << imported.err;
      // The PO reader refuses a NUL before any name is looked at.
      if (c.message.find("NUL") == std::string::npos) {
        EXPECT_NE(imported.err.find("nothing written"), std::string::npos) << imported.err;
      }
      EXPECT_EQ(imported.out, "") << c.name;
    }
    EXPECT_EQ(Snapshot(Path("outside")), outsideBefore) << c.name;
    EXPECT_EQ(Snapshot(Root()), treeBefore) << c.name;
    // Merge works on PO files and reads the module and language from the header, so it must refuse
    // the same names. The two cases with nameRefused false are left out, because their names are
    // valid and it is the path of the language file that is refused. Merge would rewrite the
    // catalogue itself, hence the comparison with its original bytes.
    if (c.nameRefused && c.catalogue.ends_with(".po")) {  // merge reads the names too
      const Outcome merged = Langconv({"merge", "--root", Root().string(), catalogue.string()});
      EXPECT_EQ(merged.status, 1) << c.name << "\n" << merged.err;
      EXPECT_EQ(ReadAll(catalogue), c.bytes) << c.name;
    }
  }

  // A folder given as a catalogue is said to be one.
  fs::create_directories(Path("in/folder.po"));
  const Outcome folder =
      Langconv({"import", "--root", Root().string(), Path("in/folder.po").string()});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, Path("in/folder.po").string() + ": is a directory\n");

  // export --module takes plain names of the tree's modules only.
  for (const std::string module : {"../outside", "Missing"}) {
    const Outcome exported = Langconv(
        {"export", "--root", Root().string(), "--out", Path("out").string(), "--module", module});
    // A module that cannot be exported is a mistake in the command line, with status 2. It must be
    // found before any output is made, so the output folder must not exist either.
    EXPECT_EQ(exported.status, 2) << module;
    EXPECT_NE(exported.err.find(module), std::string::npos) << exported.err;
    EXPECT_FALSE(fs::exists(Path("out"))) << module;
  }
  EXPECT_EQ(Snapshot(Path("outside")), outsideBefore);
  EXPECT_EQ(Snapshot(Root()), treeBefore);
}

// The temporary files and entries of a folder whose names start with a dot.
std::vector<std::string> HiddenEntries(const fs::path& folder) {
  // A write that goes through a temporary file may leave it behind when something fails. Returning
  // the names, not a count, makes a failed comparison with the empty list show which file it was.
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".")) names.push_back(name);
  }
  return names;
}

// What import writes goes through the safe writer: the mode kept, a link inside the tree
// written through, and a link planted at the name the old writer used for its temporary file
// never followed.
TEST_F(Trees, ImportWritesSafely) {
  const fs::path german = Root() / "Plugins/Editor/Editor_de-de.lang";
  // Mode 0600 differs from what a new file usually gets, so a writer that replaces the file
  // without carrying the mode over is noticed.
  fs::permissions(german, fs::perms(0600));
  WriteAll(Path("outside/victim"), "precious");
  fs::create_symlink(Path("outside/victim"), german.string() + ".langconv-new");
  fs::create_directories(Root() / "shared");
  // The French file moves to another folder of the same tree and a relative link takes its place.
  // Going two steps up from Plugins/Editor reaches the tree's root, so this link stays inside and
  // has to be accepted, unlike the ones leading outside.
  fs::rename(Root() / "Plugins/Editor/Editor_fr-fr.lang", Root() / "shared/Editor_fr-fr.lang");
  fs::create_symlink("../../shared/Editor_fr-fr.lang", Root() / "Plugins/Editor/Editor_fr-fr.lang");
  WriteAll(Path("de.po"), Po("Editor", "_de-de"));
  WriteAll(Path("fr.po"), Po("Editor", "_fr-fr"));

  const Outcome imported = Langconv(
      {"import", "--root", Root().string(), Path("de.po").string(), Path("fr.po").string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The two checks belong together. Writing through the planted link would change the victim, and
  // renaming that link into place would turn the German file itself into a link.
  EXPECT_EQ(ReadAll(Path("outside/victim")), "precious");
  EXPECT_FALSE(fs::is_symlink(german));
  EXPECT_EQ(fs::status(german).permissions(), fs::perms(0600));
  EXPECT_NE(ReadAll(german).find(">Neu</item>"), std::string::npos);
  // The link must still be a link, and the new text must be in the file it points to. A writer
  // that replaced the path it was given would leave a plain file here and the old text in
  // "shared".
  EXPECT_TRUE(fs::is_symlink(Root() / "Plugins/Editor/Editor_fr-fr.lang"));
  EXPECT_NE(ReadAll(Root() / "shared/Editor_fr-fr.lang").find(">Neu</item>"), std::string::npos);
  fs::remove(german.string() + ".langconv-new");
  EXPECT_EQ(HiddenEntries(Root()), std::vector<std::string>{});
}

// A tiny file system of its own, filled up (root only: elsewhere the test is skipped).
class FullDisk : public Trees {
 protected:
  // The base class goes first because Path needs base_. When the mount is refused, disk_ is
  // emptied before the skip: TearDown still runs for a skipped test and takes a non-empty disk_ as
  // a sign that there is something to unmount.
  void SetUp() override {
    Trees::SetUp();
    disk_ = Path("disk");
    fs::create_directories(disk_);
    if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=512k") != 0) {
      disk_.clear();
      GTEST_SKIP() << "no tmpfs can be mounted here (root only)";
    }
    fs::copy(Root(), disk_ / "tree", fs::copy_options::recursive);
  }
  // Fills what room is left.
  void Fill() const {
    std::ofstream filler(disk_ / "filler", std::ios::binary);
    const std::string block(4096, '\0');
    // The flush after every block hands the data to the system at once, so a full disk makes the
    // stream fail and ends the loop. Without it blocks would gather in the stream's buffer and the
    // failure would come later.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
    }
  }
  void TearDown() override {
    // The unmount has to come before the base class deletes the folder, since a mount point cannot
    // be removed. MNT_DETACH takes it out of the tree even when something still has a file open
    // there.
    if (!disk_.empty()) ::umount2(disk_.c_str(), MNT_DETACH);
    Trees::TearDown();
  }
  // Mount point of the small file system, below base_. Empty means that nothing is mounted.
  fs::path disk_;
};

// On a full disk nothing is reported as written that was not, every failure gives its
// reason, no file changes and no temporary file is left; a register whose second file cannot
// be written puts the first one back.
TEST_F(FullDisk, NothingIsTakenForWrittenAndNothingIsLeftBehind) {
  const fs::path tree = disk_ / "tree";
  WriteAll(Path("de.po"), Po("Editor", "_de-de"));
  // Copied before the disk is filled, because there is no room for it afterwards. The merge case
  // needs a catalogue on the full disk, as merge writes to the file it reads.
  fs::copy_file(Path("de.po"), disk_ / "de.po");
  Fill();
  const auto before = Snapshot(disk_);
  // Each command has its output on the full disk, while the catalogue or tree it reads may be
  // elsewhere: import and pseudo write into the tree there, export reads the other tree and writes
  // to "out" there, and merge rewrites its own catalogue.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string never;  // what must not be said
  } cases[] = {
      {"import", {"import", "--root", tree.string(), Path("de.po").string()}, "texts to"},
      {"pseudo", {"pseudo", "--root", tree.string()}, "texts"},
      {"export",
       {"export", "--root", Root().string(), "--out", (disk_ / "out").string()},
       "translated"},
      {"merge", {"merge", "--root", Root().string(), (disk_ / "de.po").string()}, "new,"},
  };
  for (const auto& c : cases) {
    const Outcome run = Langconv(c.args);
    EXPECT_EQ(run.status, 1) << c.name << "\n" << run.out << run.err;
    EXPECT_NE(run.err.find(": No space left on device\n"), std::string::npos) << c.name << "\n"
                                                                              << run.err;
    EXPECT_EQ(run.out.find(c.never), std::string::npos) << c.name << "\n" << run.out;
    auto now = Snapshot(disk_);
    // Folders take no data blocks on this file system, so export can still create them before its
    // first file fails. They are dropped from the comparison by their state, which is the mode
    // followed by " folder"; a file left under "out" would still be seen.
    std::erase_if(now, [](const auto& entry) {  // export's folders, which take no space
      return entry.first.starts_with("out") && entry.second.ends_with(" folder");
    });
    EXPECT_EQ(now, before) << c.name;
  }
  // The folders export made have to go, because the snapshot after the register run is compared
  // with `before` without any exception.
  fs::remove_all(disk_ / "out");

  // LangAreaForShort.xml on a disk with room, LocaleMgrConfig.xml a link into the full one.
  const fs::path config = Root() / "Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml";
  const fs::path shortForms = Root() / "LangAreaForShort.xml";
  const fs::path full = tree / "Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml";
  fs::remove(config);
  // The link splits the two files that --register edits over two disks, so one write can succeed
  // and the other cannot. The check of the short forms below then proves that they were put back.
  fs::create_symlink(full, config);
  const std::string shortFormsBefore = ReadAll(shortForms);
  const Outcome registered = Langconv({"pseudo", "--register", "--root", Root().string()});
  EXPECT_EQ(registered.status, 1);
  EXPECT_NE(registered.err.find("LocaleMgrConfig.xml: not written: "), std::string::npos)
      << registered.err;
  EXPECT_EQ(ReadAll(shortForms), shortFormsBefore);
  EXPECT_EQ(Snapshot(disk_), before);
  // Searching from base_ covers the install tree, the exports and the mounted disk in one go.
  EXPECT_EQ(HiddenEntries(base_), std::vector<std::string>{});
}

// add-language changes the tree whole or not at all: a name the configuration cannot hold or a
// display name that is not UTF-8 is refused before anything is written; a file that cannot be
// replaced (on a read-only disk) is found before the first write; a write that fails later (the
// disk full under LocaleMgrConfig.xml) takes back what was written. Each time the tree is as it
// was, and the same command works once the fault is gone.
TEST_F(FullDisk, AddLanguageChangesAllOrNothing) {
  const fs::path config = Root() / "Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml";
  const fs::path shortForms = Root() / "LangAreaForShort.xml";
  const std::vector<std::string> add = {"add-language", "--root",   Root().string(), "_it-it",
                                        "--name",       "Italiano", "--short-name",  "Italian"};
  const auto expectRefused = [&](const std::vector<std::string>& args, const std::string& message) {
    const auto before = Snapshot(Root());
    const auto disk = Snapshot(disk_);
    const Outcome run = Langconv(args);
    EXPECT_EQ(run.status, 1) << message << "\n" << run.err;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << message;
    EXPECT_EQ(Snapshot(Root()), before) << message;
    EXPECT_EQ(Snapshot(disk_), disk) << message;
  };
  std::vector<std::string> quoted = add;
  quoted.back() = "Ital\"ian";
  expectRefused(quoted, "the configuration name \"Ital\\\"ian\" holds a double quotation mark");
  std::vector<std::string> latin1 = add;
  latin1[5] = "Italiano \xE8";
  expectRefused(latin1, "the display name \"Italiano \\xE8\" is not UTF-8");

  // LangAreaForShort.xml a link into a folder that takes no new file.
  const fs::path readOnly = disk_ / "read-only";
  fs::create_directories(readOnly);
  fs::copy_file(shortForms, readOnly / "LangAreaForShort.xml");
  ASSERT_EQ(::mount("", disk_.c_str(), "", MS_REMOUNT | MS_RDONLY, nullptr), 0);
  fs::rename(shortForms, Path("LangAreaForShort.xml"));
  fs::create_symlink(readOnly / "LangAreaForShort.xml", shortForms);
  expectRefused(add, "LangAreaForShort.xml: cannot be replaced");
  ASSERT_EQ(::mount("", disk_.c_str(), "", MS_REMOUNT, "size=512k"), 0);
  fs::remove(shortForms);
  fs::rename(Path("LangAreaForShort.xml"), shortForms);

  // LocaleMgrConfig.xml a link into the full disk: written last, it fails after the language
  // files and LangAreaForShort.xml are written.
  fs::copy_file(config, disk_ / "LocaleMgrConfig.xml");
  fs::remove(config);
  fs::create_symlink(disk_ / "LocaleMgrConfig.xml", config);
  Fill();
  expectRefused(add, "LocaleMgrConfig.xml: not written: ");
  fs::remove(disk_ / "filler");
  const Outcome retried = Langconv(add);
  ASSERT_EQ(retried.status, 0) << retried.err;
  EXPECT_EQ(retried.out,
            "Plugins/XFramePlugin/XFramePlugin_it-it.lang: 17 texts, 15 untranslated\n"
            "Plugins/LocaleMgrPlugin/LocaleMgrPlugin_it-it.lang: 2 texts, 2 untranslated\n"
            "offered: Italiano (_it-it)\n");
  EXPECT_NE(ReadAll(disk_ / "LocaleMgrConfig.xml").find("<item name=\"Italian\"/>"),
            std::string::npos);
  EXPECT_EQ(HiddenEntries(base_), std::vector<std::string>{});
}

// --register edits the two XML files through the XML library: markup inside a comment is no
// element, the other bytes stay, and an edit that cannot be made changes neither file.
TEST_F(Trees, RegisterEditsTheDocumentsNotTheirText) {
  const fs::path config = Root() / "Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml";
  const fs::path shortForms = Root() / "LangAreaForShort.xml";
  std::string configText = ReadAll(config);
  // The 9 is the length of "<zeltdoc>", so the comment lands right behind the root's opening tag
  // and before the real list. An edit that looked for the first "<LanguageList>" in the text would
  // put the new items into the comment.
  configText.insert(configText.find("<zeltdoc>") + 9,
                    "\n  <!-- was: <common><LanguageList></LanguageList></common> -->");
  WriteAll(config, configText);
  const std::string shortFormsText = ReadAll(shortForms);

  const Outcome registered = Langconv({"pseudo", "--register", "--root", Root().string()});
  ASSERT_EQ(registered.status, 0) << registered.err;
  std::string expected = configText;
  // The expected text is built by inserting at one spot, so any other changed byte fails the
  // comparison. The line breaks in the search text lead to the real list: in the comment the two
  // closing tags stand on one line.
  expected.insert(expected.find("\n    </LanguageList>\n  </common>"),
                  "\n      <item name=\"Pseudo\"/>\n      <item name=\"Pseudo Mirrored\"/>");
  EXPECT_EQ(ReadAll(config), expected);
  expected = shortFormsText;
  expected.insert(expected.find("\n  </module>"),
                  "\n    <item lang=\"Pseudo\">qps-ploc</item>"
                  "\n    <item lang=\"Pseudo Mirrored\">qps-plocm</item>");
  EXPECT_EQ(ReadAll(shortForms), expected);
  // Once is enough: a second run changes nothing.
  EXPECT_EQ(Langconv({"pseudo", "--register", "--root", Root().string()}).status, 0);
  EXPECT_EQ(ReadAll(shortForms), expected);

  const struct {
    const char* name;
    std::string shortForms;
    std::string message;
  } refused[] = {
      {"not well-formed", "<zeltdoc><module></zeltdoc>", "LangAreaForShort.xml is not well-formed"},
      {"another short form", "<zeltdoc><module><item lang=\"Pseudo\">xx</item></module></zeltdoc>",
       "LangAreaForShort.xml gives Pseudo the short form \"xx\" already"},
  };
  // The successful run above registered both languages. Putting the first version back gives each
  // refused run real work to do in this file, so that leaving it alone means something.
  WriteAll(config, configText);
  for (const auto& c : refused) {
    WriteAll(shortForms, c.shortForms);
    const auto before = Snapshot(Root());
    const Outcome run = Langconv({"pseudo", "--register", "--root", Root().string()});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("no configuration file was changed"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(Root()), before) << c.name;
  }

  // Without a configuration SysConfig.dat's list is the one in use: said so, and a failure.
  fs::remove(config);
  // The short forms are restored as well, since the refused cases left their own text in the file.
  // The last check then shows that the short form was entered by this run, although the run as a
  // whole reports a failure.
  WriteAll(shortForms, shortFormsText);
  const Outcome sysConfig = Langconv({"pseudo", "--register", "--root", Root().string()});
  EXPECT_EQ(sysConfig.status, 1);
  EXPECT_NE(sysConfig.err.find("Pseudo: is not offered: the language configuration names no "
                               "language, so SysConfig.dat's list is the one in use"),
            std::string::npos)
      << sysConfig.err;
  EXPECT_NE(ReadAll(shortForms).find("<item lang=\"Pseudo\">qps-ploc</item>"), std::string::npos);
}

// The exported PO files flag printf formats, so that msgfmt --check compares the placeholders of
// each translation with its English text: it passes the exported files and fails one whose
// translation drops a %d.
TEST_F(Trees, MsgfmtChecksThePlaceholdersOfTheExportedFiles) {
  if (!HasTool("msgfmt")) GTEST_SKIP() << "gettext is not installed";
  ASSERT_EQ(Langconv({"export", "--po", "--module", "Editor", "--root", Root().string(), "--out",
                      Path("out").string()})
                .status,
            0);
  const fs::path po = Path("out") / "Editor/Editor_de-de.po";
  const std::string text = ReadAll(po);
  const std::string entry =
      "#, c-format\nmsgctxt \"IDS_STATUS_COUNT\"\nmsgid \"%d lines, %d words\"\n";
  ASSERT_NE(text.find(entry), std::string::npos) << text;
  const Outcome passed = Shell("msgfmt --check -o /dev/null " + Quote(po.string()));
  EXPECT_EQ(passed.status, 0) << passed.err;

  // The inner search goes to the wanted entry first, and from there the first "msgstr " is its own
  // translation. Searching from the start of the file would find the header's msgstr.
  const std::size_t translation = text.find("msgstr ", text.find(entry));
  const std::size_t end = text.find('\n', translation);
  std::string dropped = text;
  // The replacement keeps the first %d and drops the second one, while the English text has two.
  // The c-format flag on the entry is what makes msgfmt --check compare them, so this fails just
  // if the export wrote the flag.
  dropped.replace(translation, end - translation, "msgstr \"%d Zeilen, Wörter\"");
  WriteAll(po, dropped);
  const Outcome failed = Shell("msgfmt --check -o /dev/null " + Quote(po.string()));
  EXPECT_NE(failed.status, 0);
  // msgfmt's own words for a format that lost a conversion.
  EXPECT_NE(failed.err.find("in 'msgid' and 'msgstr' does not match"), std::string::npos)
      << failed.err;
}

// A language begun the gettext way, msginit on the template, imports: its language comes from
// the Language field through LangAreaForShort.xml, from the file name, or from --language.
TEST_F(Trees, MsginitFilesImport) {
  if (!HasTool("msginit")) GTEST_SKIP() << "gettext is not installed";
  ASSERT_EQ(Langconv({"export", "--po", "--module", "Editor", "--root", Root().string(), "--out",
                      Path("out").string()})
                .status,
            0);
  const fs::path shortForms = Root() / "LangAreaForShort.xml";
  const std::string samples = ReadAll(shortForms);
  std::string withItalian = samples;
  withItalian.insert(withItalian.find("  </module>"),
                     "    <item lang=\"Italian\">it-it</item>\n    <item lang=\"Swiss German\">"
                     "de-ch</item>\n");
  const struct {
    std::string locale;  // msginit -l
    std::string file;
    std::string shortForms;
    std::vector<std::string> options;
    std::string written;  // the language file, or empty: refused with `message`
    std::string message;
  } cases[] = {
      {"it_IT.UTF-8", "it.po", withItalian, {}, "Editor_it-it.lang", ""},
      {"de_DE.UTF-8", "de.po", withItalian, {}, "Editor_de-de.lang", ""},  // de-de over de-ch
      {"pt_BR.UTF-8", "pt_BR.po", samples, {}, "Editor_pt-br.lang", ""},
      {"it_IT.UTF-8", "Editor_it-it.po", samples, {}, "Editor_it-it.lang", ""},
      {"it_IT.UTF-8", "it.po", samples, {"--language", "_it-it"}, "Editor_it-it.lang", ""},
      {"it_IT.UTF-8",
       "it.po",
       samples,
       {},
       "",
       "names no language code: LangAreaForShort.xml gives no short form for the language "
       "\"it\" (--language CODE gives it)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale + " " + c.file);
    WriteAll(shortForms, c.shortForms);
    fs::remove(Root() / "Plugins/Editor/Editor_it-it.lang");
    const fs::path po = Path(c.file);
    fs::remove(po);
    const Outcome init =
        Shell("msginit --no-translator -l " + c.locale + " -i " +
              Quote((Path("out") / "Editor/Editor.pot").string()) + " -o " + Quote(po.string()));
    ASSERT_EQ(init.status, 0) << init.err;
    std::string text = ReadAll(po);
    const std::string title = "msgid \"Text Editor\"\nmsgstr \"\"";
    ASSERT_NE(text.find(title), std::string::npos) << text;
    text.replace(text.find(title), title.size(), "msgid \"Text Editor\"\nmsgstr \"Nuovo\"");
    WriteAll(po, text);
    std::vector<std::string> args = {"import", "--root", Root().string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(po.string());
    const Outcome imported = Langconv(args);
    if (c.written.empty()) {
      EXPECT_EQ(imported.status, 1);
      EXPECT_NE(imported.err.find(c.message), std::string::npos) << imported.err;
      EXPECT_FALSE(fs::exists(Root() / "Plugins/Editor/Editor_it-it.lang"));
      continue;
    }
    ASSERT_EQ(imported.status, 0) << imported.err;
    std::set<lm::WString> ids = {scan::Wide("IDS_TITLE")};
    EXPECT_EQ(Answers(Root(), "Editor", c.written, ids)["IDS_TITLE"], "Nuovo");
  }
  // A catalogue that names its language is not taken for another.
  const Outcome other = Langconv({"import", "--root", Root().string(), "--language", "_fr-fr",
                                  (Path("out") / "Editor/Editor_de-de.po").string()});
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find("is for \"_de-de\" (X-Language-Code), not for --language \"_fr-fr\""),
            std::string::npos)
      << other.err;
}

// A catalogue for a language the tree does not have is written, with a warning that says so and
// how to make it one; one for a language of the tree gets none.
TEST_F(Trees, ImportIntoAnUnregisteredLanguageSaysSo) {
  for (const std::string code : {"_it-it", "_de-de"}) {
    const fs::path po = Path("Editor" + code + ".po");
    WriteAll(po, "msgid \"\"\nmsgstr \"X-Module: Editor\\nX-Language-Code: " + code +
                     "\\n\"\n\nmsgctxt \"IDS_MENU_EXIT\"\nmsgid \"E&xit\"\nmsgstr \"&Esci\"\n");
    const Outcome imported = Langconv({"import", "--root", Root().string(), po.string()});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err.find("is no language of the tree") != std::string::npos,
              code == "_it-it")
        << imported.err;
    if (code == "_it-it") {
      EXPECT_NE(imported.err.find("'langconv add-language --root DIR _it-it --name NATIVE_NAME'"),
                std::string::npos)
          << imported.err;
    }
  }
}

// translate-toolkit both ways: the PO file xliff2po makes of an exported XLIFF 1.2 file (one with
// a plural group, which it takes for a PO one) keeps every id and imports as it was, and the
// XLIFF 1.1 file po2xliff makes of an exported PO file imports with its states: a changed text
// written, a fuzzy one kept as the item's suggestion.
TEST_F(Trees, TranslateToolkitRoundTripsImport) {
  if (!HasTool("xliff2po") || !HasTool("po2xliff")) {
    GTEST_SKIP() << "translate-toolkit is not installed";
  }
  const auto run = [&](const std::vector<std::string>& format) {
    std::vector<std::string> args = {
        "export", "--root", Root().string(), "--out", Path("out").string(), "--module", "Editor"};
    args.insert(args.end(), format.begin(), format.end());
    return Langconv(args);
  };
  ASSERT_EQ(run({"--xliff"}).status, 0);
  const fs::path converted = Path("Editor_de-de.po");
  ASSERT_EQ(Shell("xliff2po " + Quote(Path("out/Editor/Editor_de-de.xlf").string()) + " " +
                  Quote(converted.string()))
                .status,
            0);
  const std::string po = ReadAll(converted);
  EXPECT_EQ(po.find("msgctxt"), std::string::npos) << "xliff2po writes no msgctxt:\n" << po;
  EXPECT_NE(po.find("#: IDS_FILES_SELECTED"), std::string::npos) << po;
  const fs::path german = Root() / "Plugins/Editor/Editor_de-de.lang";
  const std::string before = ReadAll(german);
  Outcome imported = Langconv({"import", "--root", Root().string(), converted.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("(unchanged, not written)"), std::string::npos) << imported.out;

  ASSERT_EQ(run({"--po"}).status, 0);
  std::string edited = ReadAll(Path("out/Editor/Editor_de-de.po"));
  const auto replace = [&edited](const std::string& from, const std::string& to) {
    const std::size_t at = edited.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    edited.replace(at, from.size(), to);
  };
  replace("msgctxt \"IDS_MENU_EXIT\"\nmsgid \"E&xit\"\nmsgstr \"&Beenden\"",
          "msgctxt \"IDS_MENU_EXIT\"\nmsgid \"E&xit\"\nmsgstr \"B&eenden\"");
  replace("msgctxt \"IDS_MENU_SAVE\"\nmsgid \"&Save\"\nmsgstr \"&Speichern\"",
          "msgctxt \"IDS_MENU_SAVE\"\nmsgid \"&Save\"\nmsgstr \"&Sichern\"");
  replace("#: IDS_MENU_SAVE ", "#, fuzzy\n#: IDS_MENU_SAVE ");
  WriteAll(Path("edited.po"), edited);
  const fs::path xliff = Path("Editor_de-de.xlf");
  ASSERT_EQ(
      Shell("po2xliff " + Quote(Path("edited.po").string()) + " " + Quote(xliff.string())).status,
      0);
  EXPECT_NE(ReadAll(xliff).find("version=\"1.1\""), std::string::npos);
  imported = Langconv({"import", "--root", Root().string(), xliff.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::string after = ReadAll(german);
  EXPECT_NE(after.find(">B&amp;eenden<"), std::string::npos) << after;
  EXPECT_NE(after.find("suggestion=\"&amp;Sichern\">&amp;Speichern<"), std::string::npos) << after;
  EXPECT_NE(before, after);
}

// translate-toolkit reads the exported XLIFF 1.2 files: pocount counts every unit, the translated
// ones as translated (not fuzzy), and xliff2po converts each to a PO file gettext takes, with the
// same count.
TEST_F(Trees, TranslateToolkitReadsTheXliff12Files) {
  if (!HasTool("pocount") || !HasTool("xliff2po") || !HasTool("msgfmt")) {
    GTEST_SKIP() << "translate-toolkit or gettext is not installed";
  }
  ASSERT_EQ(Langconv({"export", "--xliff", "1.2", "--root", Root().string(), "--out",
                      Path("out").string()})
                .status,
            0);
  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++n;
    }
    return n;
  };
  std::size_t files = 0;
  for (const auto& file : fs::recursive_directory_iterator(Path("out"))) {
    if (file.path().extension() != ".xlf") continue;
    ++files;
    SCOPED_TRACE(file.path().string());
    const std::string xliff = ReadAll(file.path());
    // pocount leaves out a unit that has nothing to translate and no translation (an empty
    // English text).
    std::size_t empty = 0;
    for (std::size_t at = xliff.find("<trans-unit "); at != std::string::npos;
         at = xliff.find("<trans-unit ", at + 1)) {
      const std::string unit = xliff.substr(at, xliff.find("</trans-unit>", at) - at);
      if (unit.find("<source></source>") != std::string::npos &&
          unit.find("<target") == std::string::npos) {
        ++empty;
      }
    }
    // The gettext header a file with a plural group carries is no message.
    std::size_t units =
        count(xliff, "<trans-unit ") - empty - count(xliff, "restype=\"x-gettext-domain-header\"");
    std::size_t targets =
        count(xliff, "<target ") - count(xliff, "<target state=\"new\"></target>");
    // A plural group is one message to translate-toolkit and gettext: translated when each of
    // its forms is.
    for (std::size_t at = xliff.find("restype=\"x-gettext-plurals\""); at != std::string::npos;
         at = xliff.find("restype=\"x-gettext-plurals\"", at + 1)) {
      const std::string group = xliff.substr(at, xliff.find("</group>", at) - at);
      const std::size_t forms = count(group, "<trans-unit ");
      const std::size_t done =
          count(group, "<target ") - count(group, "<target state=\"new\"></target>");
      units -= forms - 1;
      targets -= done - (done == forms ? 1 : 0);
    }
    // Filename, translated, its source and target words, fuzzy, its source words, untranslated,
    // its source words, total, ...
    const Outcome counted = Shell("pocount --csv " + Quote(file.path().string()));
    ASSERT_EQ(counted.status, 0) << counted.err;
    std::smatch numbers;
    ASSERT_TRUE(std::regex_search(
        counted.out, numbers,
        std::regex("\\.xlf, *(\\d+), *\\d+, *\\d+, *(\\d+), *\\d+, *(\\d+), *\\d+, *(\\d+)")))
        << counted.out;
    EXPECT_EQ(std::stoul(numbers[1]), targets) << "translated";
    EXPECT_EQ(std::stoul(numbers[2]), 0u) << "fuzzy";
    EXPECT_EQ(std::stoul(numbers[3]), units - targets) << "untranslated";
    EXPECT_EQ(std::stoul(numbers[4]), units) << "total";

    const fs::path po = Path("converted.po");
    const Outcome converted =
        Shell("xliff2po " + Quote(file.path().string()) + " " + Quote(po.string()));
    ASSERT_EQ(converted.status, 0) << converted.err;
    const Outcome stats = Shell("msgfmt --statistics -o /dev/null " + Quote(po.string()));
    EXPECT_EQ(stats.status, 0) << stats.err;
    const std::string translated =
        targets == 1 ? "1 translated message" : std::to_string(targets) + " translated messages";
    EXPECT_NE(stats.err.find(targets == 0 ? "0 translated messages" : translated),
              std::string::npos)
        << stats.err;
  }
  EXPECT_EQ(files, 4u * 6u);  // modules by languages but English  // modules by languages
}

}  // namespace
