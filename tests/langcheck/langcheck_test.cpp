// langcheck run as a program on small install trees: its findings (text and JSON), the
// coverage matrix, the configuration replay, the exit status, and its HTML page as a browser
// renders it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../tools/shell_run.h"
#include "json.h"
#include "resources/compiled_form.h"

namespace fs = std::filesystem;
using lmtest::Lang;
using lmtest::Outcome;
using lmtest::Quote;
using lmtest::ReadAll;
using lmtest::Shell;
using lmtest::WriteAll;

namespace {

const std::string kShortForms =
    "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"German\">de-de</item>"
    "<item lang=\"French\">fr-fr</item></module></zeltdoc>";

// An install tree in a new temporary directory, removed at the end: English and German, the
// frame module and one module "Demo", nothing to report.
class Tree {
 public:
  explicit Tree(const std::string& name) {
    root_ = fs::temp_directory_path() / ("langcheck-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    Write("LangAreaForShort.xml", kShortForms);
    Write("Plugins/XFramePlugin/XFramePlugin_en-us.lang",
          Lang({{"IDS_LANGUAGE_NAME", "English"}, {"IDS_LAYOUT_STYLE", "LTR"}, {"IDS_OK", "OK"}}));
    Write("Plugins/XFramePlugin/XFramePlugin_de-de.lang",
          Lang({{"IDS_LANGUAGE_NAME", "Deutsch"}, {"IDS_LAYOUT_STYLE", "LTR"}, {"IDS_OK", "OK"}}));
    Write("Plugins/Demo/Demo_en-us.lang", Lang({{"IDS_A", "Open %s"}, {"IDS_B", "Done"}}));
    Write("Plugins/Demo/Demo_de-de.lang", Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig"}}));
  }
  ~Tree() { fs::remove_all(root_); }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  const fs::path& root() const { return root_; }
  void Write(const std::string& relative, const std::string& bytes) const {
    const fs::path path = root_ / fs::path(std::u8string(relative.begin(), relative.end()));
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void Remove(const std::string& relative) const {
    fs::remove_all(root_ / fs::path(std::u8string(relative.begin(), relative.end())));
  }

  Outcome Check(const std::vector<std::string>& args = {}) const {
    std::string command = Quote(LANGCHECK_EXE) + " --root " + Quote(root_.string());
    for (const std::string& arg : args) (command += ' ') += Quote(arg);
    return Shell(command);
  }
  lmtest::Json CheckJson(std::vector<std::string> args, int* status = nullptr) const {
    args.push_back("--json");
    const Outcome run = Check(args);
    if (status != nullptr) *status = run.status;
    return lmtest::Json::Parse(run.out);
  }

 private:
  fs::path root_;
};

std::vector<std::string> Kinds(const lmtest::Json& report) {
  std::vector<std::string> kinds;
  for (const auto& finding : report["findings"].array) kinds.push_back(finding["kind"].string);
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

const lmtest::Json* FindingOf(const lmtest::Json& report, const std::string& kind) {
  for (const auto& finding : report["findings"].array) {
    if (finding["kind"].string == kind) return &finding;
  }
  return nullptr;
}

// The coverage cell of `module` in `language`; null when the report has none.
const lmtest::Json* CoverageCell(const lmtest::Json& report, const std::string& module,
                                 const std::string& language) {
  for (const auto& row : report["coverage"].array) {
    if (row["module"].string != module) continue;
    for (const auto& cell : row["languages"].array) {
      if (cell["language"].string == language) return &cell;
    }
  }
  return nullptr;
}

TEST(Langcheck, ACleanTreeHasNoFindings) {
  Tree tree("clean");
  const Outcome run = tree.Check();
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("no findings"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\x1b["), std::string::npos) << "colour only on a terminal";
  int status = -1;
  const lmtest::Json report = tree.CheckJson({}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(report["findings"].array.empty());
  EXPECT_EQ(report["errors"].Int(), 0);
}

// Each kind of finding, on the clean tree with one change. `kinds` is every finding the tree
// gives, so a check that reports too much fails as well; `where` is the one looked at closely.
TEST(Langcheck, EachKindOfFinding) {
  const std::string kDemoDe = "Plugins/Demo/Demo_de-de.lang";
  const std::string kFrameDe = "Plugins/XFramePlugin/XFramePlugin_de-de.lang";
  const std::string kDemoEn = "Plugins/Demo/Demo_en-us.lang";
  const std::string longCaption(260, 'x');
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // written over the clean tree
    std::vector<std::string> removed;
    std::vector<std::string> kinds;
    std::string kind;  // the finding looked at
    std::string severity;
    std::string file;
    int line;
    std::string id;
    int status;
  } cases[] = {
      {"not well-formed",
       {{kDemoDe, "<zeltdoc>\n  <module>\n    <item name=\"IDS_A\">x</itemm>\n"}},
       {},
       {"not-well-formed"},
       "not-well-formed",
       "error",
       kDemoDe,
       3,
       "",
       1},
      {"wrong root element",
       {{kDemoDe, "<?xml version=\"1.0\"?>\n<zeltdok><module/></zeltdok>"}},
       {},
       {"wrong-root"},
       "wrong-root",
       "error",
       kDemoDe,
       2,
       "",
       1},
      {"empty file", {{kDemoDe, ""}}, {}, {"empty"}, "empty", "error", kDemoDe, 0, "", 1},
      {"unreadable (a directory)",
       {{kDemoDe + "/x", ""}},
       {kDemoDe},
       {"unreadable"},
       "unreadable",
       "error",
       kDemoDe,
       0,
       "",
       1},
      {"frame file in other letter case",
       {{"Plugins/XFramePlugin/xframeplugin_fr-fr.lang", Lang({{"IDS_LANGUAGE_NAME", "Fr"}})}},
       {},
       {"letter-case"},
       "letter-case",
       "error",
       "Plugins/XFramePlugin/xframeplugin_fr-fr.lang",
       0,
       "",
       1},
      {"module file in other letter case",
       {{"Plugins/Demo/demo_de-de.lang", Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig"}})}},
       {kDemoDe},
       {"letter-case"},
       "letter-case",
       "warning",
       "Plugins/Demo/demo_de-de.lang",
       0,
       "",
       0},
      {"item outside a module",
       {{kDemoDe,
         "<zeltdoc>\n<module><item name=\"IDS_A\">%s</item>"
         "<item name=\"IDS_B\">F</item></module>\n  <item name=\"IDS_C\">x</item>\n"
         "</zeltdoc>"}},
       {},
       {"outside-module"},
       "outside-module",
       "warning",
       kDemoDe,
       3,
       "",
       0},
      {"missing id",
       {{kDemoDe, Lang({{"IDS_A", "%s öffnen"}})}},
       {},
       {"missing-id"},
       "missing-id",
       "error",
       kDemoDe,
       0,
       "IDS_B",
       1},
      {"id only in the translation",
       {{kDemoDe, Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig"}, {"IDS_C", "Neu"}})}},
       {},
       {"extra-id"},
       "extra-id",
       "warning",
       kDemoDe,
       6,
       "IDS_C",
       0},
      {"empty text",
       {{kDemoDe, Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", ""}})}},
       {},
       {"empty-text"},
       "empty-text",
       "warning",
       kDemoDe,
       5,
       "IDS_B",
       0},
      {"id given twice",
       {{kDemoDe, Lang({{"IDS_B", "Alt"}, {"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig"}})}},
       {},
       {"duplicate-id"},
       "duplicate-id",
       "warning",
       kDemoDe,
       6,
       "IDS_B",
       0},
      {"accelerator lost",
       {{kDemoEn, Lang({{"IDS_A", "&amp;Open %s"}, {"IDS_B", "Done"}})}},
       {},
       {"lost-accelerator"},
       "lost-accelerator",
       "warning",
       kDemoDe,
       4,
       "IDS_A",
       0},
      {"a lone '&', which the service takes and every XML tool refuses",
       {{kDemoDe,
         "<zeltdoc><module><item name=\"IDS_A\">%s &amp; öffnen</item>\n"
         "<item name=\"IDS_B\">A & B</item></module></zeltdoc>"}},
       {},
       {"malformed-xml"},
       "malformed-xml",
       "error",
       kDemoDe,
       2,
       "",
       1},
      {"trailing blank dropped",
       {{kDemoEn, Lang({{"IDS_A", "Open %s"}, {"IDS_B", "Done: "}})}},
       {},
       {"edge-blanks"},
       "edge-blanks",
       "warning",
       kDemoDe,
       5,
       "IDS_B",
       0},
      {"text left in English",
       {{kDemoDe, Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Done"}})}},
       {},
       {"same-as-english"},
       "same-as-english",
       "warning",
       kDemoDe,
       5,
       "IDS_B",
       0},
      {"placeholder dropped, which msgfmt --check refuses",
       {{kDemoDe, Lang({{"IDS_A", "Öffnen"}, {"IDS_B", "Fertig"}})}},
       {},
       {"placeholders"},
       "placeholders",
       "error",
       kDemoDe,
       4,
       "IDS_A",
       1},
      {"brace placeholder dropped, which msgfmt does not check",
       {{kDemoEn, Lang({{"IDS_A", "Open %s"}, {"IDS_B", "Done {0}"}})},
        {kDemoDe, Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig"}})}},
       {},
       {"placeholders"},
       "placeholders",
       "warning",
       kDemoDe,
       5,
       "IDS_B",
       0},
      {"numbered and plain printf conversions in one text",
       {{kDemoDe, Lang({{"IDS_A", "%1$s: %s öffnen"}, {"IDS_B", "Fertig"}})}},
       {},
       {"placeholder-mix"},
       "placeholder-mix",
       "warning",
       kDemoDe,
       4,
       "IDS_A",
       0},
      {"escape kept literally",
       {{kDemoDe, Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig\\a"}})}},
       {},
       {"literal-escape"},
       "literal-escape",
       "warning",
       kDemoDe,
       5,
       "IDS_B",
       0},
      {"encoding declaration",
       {{kDemoDe,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><zeltdoc><module>"
         "<item name=\"IDS_A\">%s</item><item name=\"IDS_B\">F</item>"
         "</module></zeltdoc>"}},
       {},
       {"encoding-ignored"},
       "encoding-ignored",
       "warning",
       kDemoDe,
       1,
       "",
       0},
      {"text that is not UTF-8",
       {{kDemoDe, Lang({{"IDS_A",
                         "%s \xF6"
                         "ffnen"},
                        {"IDS_B", "Fertig"}})}},
       {},
       {"invalid-utf8"},
       "invalid-utf8",
       "warning",
       kDemoDe,
       4,
       "IDS_A",
       0},
      {"missing file",
       {},
       {kDemoDe},
       {"missing-file"},
       "missing-file",
       "warning",
       kDemoDe,
       0,
       "",
       0},
      {"no display name",
       {{kFrameDe, Lang({{"IDS_LAYOUT_STYLE", "LTR"}, {"IDS_OK", "OK"}})}},
       {},
       {"no-display-name"},
       "no-display-name",
       "error",
       kFrameDe,
       0,
       "IDS_LANGUAGE_NAME",
       1},
      {"display name shared",
       {{"Plugins/XFramePlugin/XFramePlugin_fr-fr.lang",
         Lang({{"IDS_LANGUAGE_NAME", "Deutsch"}, {"IDS_LAYOUT_STYLE", "LTR"}, {"IDS_OK", "OK"}})}},
       {},
       {"missing-file", "shared-display-name"},
       "shared-display-name",
       "warning",
       kFrameDe,
       0,
       "IDS_LANGUAGE_NAME",
       0},
      {"long button caption",
       {{kFrameDe, Lang({{"IDS_LANGUAGE_NAME", "Deutsch"},
                         {"IDS_LAYOUT_STYLE", "LTR"},
                         {"IDS_OK", longCaption}})}},
       {},
       {"long-caption"},
       "long-caption",
       "warning",
       kFrameDe,
       6,
       "IDS_OK",
       0},
      {"layout style nearly RTL",
       {{kFrameDe,
         Lang({{"IDS_LANGUAGE_NAME", "Deutsch"}, {"IDS_LAYOUT_STYLE", "rtl "}, {"IDS_OK", "OK"}})}},
       {},
       {"layout-style"},
       "layout-style",
       "warning",
       kFrameDe,
       5,
       "IDS_LAYOUT_STYLE",
       0},
      {"empty customised variant",
       {{kDemoEn, Lang({{"IDS_A", "Open %s"}, {"IDS_B", "Done"}, {"IDS_B_kiosk", ""}})}},
       {},
       {"empty-variant"},
       "empty-variant",
       "warning",
       kDemoEn,
       6,
       "IDS_B_kiosk",
       0},
      {"variant without a plain id",
       {{kDemoEn, Lang({{"IDS_A", "Open %s"}, {"IDS_B", "Done"}, {"IDS_C_kiosk", "View"}})}},
       {},
       {"variant-without-plain"},
       "variant-without-plain",
       "warning",
       kDemoEn,
       6,
       "IDS_C_kiosk",
       0},
      {"path outside the ANSI code page",
       {{"Plugins/\xCE\xA9mega/\xCE\xA9mega_en-us.lang", Lang({{"IDS_A", "A"}})}},
       {},
       {"missing-file", "path-code-page"},
       "path-code-page",
       "error",
       "Plugins/\xCE\xA9mega/",
       0,
       "",
       1},
      {"configured name without short form",
       {{"Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
         "<zeltdoc><common><LanguageList><item name=\"English\"/><item name=\"German\"/>"
         "<item name=\"Klingon\"/></LanguageList></common></zeltdoc>"}},
       {},
       {"no-short-form"},
       "no-short-form",
       "warning",
       "Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
       0,
       "",
       0},
      {"configured language without a file",
       {{"Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
         "<zeltdoc><common><LanguageList><item name=\"English\"/><item name=\"German\"/>"
         "<item name=\"French\"/></LanguageList></common></zeltdoc>"}},
       {},
       {"configured-without-file"},
       "configured-without-file",
       "warning",
       "Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
       0,
       "",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tree tree("kinds");
    for (const std::string& relative : c.removed) tree.Remove(relative);
    for (const auto& [relative, bytes] : c.files) tree.Write(relative, bytes);

    int status = -1;
    const lmtest::Json report = tree.CheckJson({}, &status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(report["exitStatus"].Int(), c.status);
    std::vector<std::string> expected = c.kinds;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Kinds(report), expected);
    const lmtest::Json* finding = FindingOf(report, c.kind);
    ASSERT_NE(finding, nullptr);
    EXPECT_EQ((*finding)["severity"].string, c.severity);
    EXPECT_EQ((*finding)["file"].string, c.file);
    EXPECT_EQ((*finding)["line"].Int(), c.line);
    EXPECT_EQ((*finding)["id"].string, c.id);
    EXPECT_FALSE((*finding)["message"].string.empty());

    // The text report says the same, compiler style.
    const Outcome text = tree.Check();
    EXPECT_EQ(text.status, c.status);
    std::string where = c.file + ":";
    if (c.line > 0) where += std::to_string(c.line) + ":";
    const auto line = text.out.find(where);
    ASSERT_NE(line, std::string::npos) << text.out;
    const std::string rest = text.out.substr(line, text.out.find('\n', line) - line);
    EXPECT_NE(rest.find(" " + c.severity + ": "), std::string::npos) << rest;
    EXPECT_NE(rest.find("[" + c.kind + "]"), std::string::npos) << rest;

    // The report filtered by that kind keeps the finding.
    EXPECT_NE(FindingOf(tree.CheckJson({"--kind", c.kind}), c.kind), nullptr);
  }
  // Every kind a check reports is one that --kind takes, also on a tree that has none of it.
  const Tree clean("kinds-clean");
  for (const auto& c : cases) {
    EXPECT_NE(clean.Check({"--kind", c.kind}).status, 2) << "--kind " << c.kind << " refused";
  }
}

// An unreadable language file names why, in the text and in the JSON: a folder in the file's
// place, and a file the user may not read (as an unprivileged user when the tests run as root,
// who reads every file).
TEST(Langcheck, UnreadableFilesSayWhy) {
  const std::string kDemoDe = "Plugins/Demo/Demo_de-de.lang";
  const struct {
    const char* what;
    bool folder;  // a folder in the file's place; else a file without read permission
    const char* reason;
  } cases[] = {
      {"a folder", true, "cannot be read: it is a directory"},
      {"no permission", false, "cannot be read: permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tree tree("unreadable");
    std::string runAs;
    if (c.folder) {
      tree.Remove(kDemoDe);
      tree.Write(kDemoDe + "/x", "");
    } else {
      fs::permissions(tree.root() / kDemoDe, fs::perms::none);
      if (::geteuid() == 0) runAs = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    const std::string command =
        runAs + Quote(LANGCHECK_EXE) + " --root " + Quote(tree.root().string());
    const Outcome text = Shell(command);
    EXPECT_EQ(text.status, 1) << text.err;
    const auto line = text.out.find(kDemoDe + ":");
    ASSERT_NE(line, std::string::npos) << text.out << text.err;
    const std::string rest = text.out.substr(line, text.out.find('\n', line) - line);
    EXPECT_NE(rest.find(c.reason), std::string::npos) << rest;
    EXPECT_NE(rest.find("[unreadable]"), std::string::npos) << rest;

    const lmtest::Json report = lmtest::Json::Parse(Shell(command + " --json").out);
    EXPECT_EQ(Kinds(report), std::vector<std::string>{"unreadable"});
    const lmtest::Json* finding = FindingOf(report, "unreadable");
    ASSERT_NE(finding, nullptr);
    EXPECT_EQ((*finding)["file"].string, kDemoDe);
    EXPECT_NE((*finding)["message"].string.find(c.reason), std::string::npos)
        << (*finding)["message"].string;
  }
}

// A translation that records the English text it was made from is outdated once the English
// text is another (a warning naming both); one without the record, as every file written before
// records were kept, is never. Both outdated translations and suggestions count as fuzzy.
TEST(Langcheck, OutdatedTranslationsByTheirRecord) {
  Tree tree("outdated");
  tree.Write("Plugins/Demo/Demo_de-de.lang",
             "<zeltdoc><module><item name=\"IDS_A\" source=\"Open %s\">%s öffnen</item>"
             "<item name=\"IDS_B\" source=\"Done\">Fertig</item>"
             "<item name=\"IDS_C\">Schließen</item>"
             "<item name=\"IDS_D\" untranslated=\"yes\" suggestion=\"Neu\">New</item>"
             "</module></zeltdoc>");
  tree.Write(
      "Plugins/Demo/Demo_en-us.lang",
      Lang({{"IDS_A", "Open %s"}, {"IDS_B", "Done now"}, {"IDS_C", "Close"}, {"IDS_D", "New"}}));
  int status = -1;
  const lmtest::Json report = tree.CheckJson({}, &status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(Kinds(report), (std::vector<std::string>{"outdated", "untranslated"}));
  EXPECT_NE((*FindingOf(report, "untranslated"))["message"].string.find(
                "a fuzzy translation waits for review: \"Neu\""),
            std::string::npos);
  const lmtest::Json* cell = CoverageCell(report, "Demo", "_de-de");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ((*cell)["translated"].Int(), 2);  // IDS_A, IDS_C
  EXPECT_EQ((*cell)["fuzzy"].Int(), 2);       // IDS_B outdated, IDS_D's suggestion
  const lmtest::Json& outdated = *FindingOf(report, "outdated");
  EXPECT_EQ(outdated["id"].string, "IDS_B");
  EXPECT_EQ(outdated["severity"].string, "warning");
  EXPECT_EQ(outdated["message"].string,
            "translated from the English text \"Done\", which is now \"Done now\": the "
            "translation is still answered; check it");
}

// A language file whose name the library's search never returns (a character Windows refuses,
// bytes that are not UTF-8) is an error at its name; the tree's other files are checked as ever.
TEST(Langcheck, FileNamesTheLibraryCannotUse) {
  Tree tree("file-names");
  const std::string german = ReadAll(tree.root() / "Plugins/Demo/Demo_de-de.lang");
  for (const std::string name : {"Demo_de:at.lang", "Demo_de\"ch.lang", "Demo_de\xE9.lang",
                                 "demo_de|x.LANG", "Demo_de\tx.lang"}) {
    std::ofstream(tree.root() / "Plugins/Demo" / name) << german;
  }
  std::ofstream(tree.root() / "Plugins/Demo/Notes:x.lang") << german;  // another module's name
  const lmtest::Json report = tree.CheckJson({});
  std::vector<std::string> files;
  for (const auto& f : report["findings"].array) {
    if (f["kind"].string != "file-name") continue;
    EXPECT_EQ(f["severity"].string, "error");
    files.push_back(f["file"].string);
  }
  const std::vector<std::string> expected = {
      "Plugins/Demo/Demo_de\tx.lang", "Plugins/Demo/Demo_de\"ch.lang",
      "Plugins/Demo/Demo_de:at.lang", "Plugins/Demo/Demo_de\xEF\xBF\xBD.lang",
      "Plugins/Demo/demo_de|x.LANG"};
  EXPECT_EQ(files, expected);
  const Outcome text = tree.Check({"--all"});
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(text.out.find("Plugins/Demo/Demo_de\\xe9.lang: error: the library never reads"),
            std::string::npos)
      << text.out;
}

TEST(Langcheck, MessagesNameWhatWins) {
  Tree tree("wins");
  tree.Write("Plugins/Demo/Demo_de-de.lang",
             Lang({{"IDS_B", "Alt"}, {"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig"}}));
  tree.Write("Plugins/XFramePlugin/XFramePlugin_fr-fr.lang",
             Lang({{"IDS_LANGUAGE_NAME", "Deutsch"}}));
  tree.Write("Plugins/Demo/Demo_fr-fr.lang", Lang({{"IDS_A", "Ouvrir %d"}, {"IDS_B", "Fait"}}));
  const lmtest::Json report = tree.CheckJson({});
  const std::string duplicate = (*FindingOf(report, "duplicate-id"))["message"].string;
  EXPECT_NE(duplicate.find("lines 4, 6"), std::string::npos) << duplicate;
  EXPECT_NE(duplicate.find("line 6 wins: \"Fertig\""), std::string::npos) << duplicate;
  const std::string shared = (*FindingOf(report, "shared-display-name"))["message"].string;
  EXPECT_NE(shared.find("as _fr-fr"), std::string::npos) << "the file found last wins: " << shared;
  const std::string placeholders = (*FindingOf(report, "placeholders"))["message"].string;
  EXPECT_NE(placeholders.find("%d instead of %s"), std::string::npos) << placeholders;
}

// The placeholder check reads printf as printf does: reordered numbered arguments and a
// percent sign before a word are no findings; a different length is, and so is a text that
// mixes numbered and plain conversions; each message says what differs.
TEST(Langcheck, PlaceholdersAsPrintfReadsThem) {
  Tree tree("printf");
  tree.Write("Plugins/Demo/Demo_en-us.lang", Lang({{"IDS_A", "Open %s"},
                                                   {"IDS_B", "Done"},
                                                   {"IDS_ORDER", "Copy %s to %s?"},
                                                   {"IDS_PROGRESS", "50% Complete, 100%% soon"},
                                                   {"IDS_COUNT", "%ld files in %s"},
                                                   {"IDS_MIX", "%s in %s"},
                                                   {"IDS_NAMES", "{0} and {1}"}}));
  tree.Write("Plugins/Demo/Demo_de-de.lang", Lang({{"IDS_A", "%s öffnen"},
                                                   {"IDS_B", "Fertig"},
                                                   {"IDS_ORDER", "%2$s durch %1$s ersetzen?"},
                                                   {"IDS_PROGRESS", "Zu 50 % fertig"},
                                                   {"IDS_COUNT", "%d Dateien"},
                                                   {"IDS_MIX", "%2$s: %s"},
                                                   {"IDS_NAMES", "{1} und {0}"}}));
  const lmtest::Json report = tree.CheckJson({});
  ASSERT_EQ(Kinds(report), (std::vector<std::string>{"placeholder-mix", "placeholders"}));
  const lmtest::Json& differ = *FindingOf(report, "placeholders");
  EXPECT_EQ(differ["id"].string, "IDS_COUNT");
  EXPECT_EQ(differ["severity"].string, "error");
  EXPECT_EQ(differ["message"].string,
            "placeholders differ from the English text: argument 1: %d instead of %ld; "
            "argument 2 (%s) missing (a printf would read arguments of the wrong type or none; "
            "msgfmt --check refuses it)");
  const lmtest::Json& mixed = *FindingOf(report, "placeholder-mix");
  EXPECT_EQ(mixed["id"].string, "IDS_MIX");
  EXPECT_NE(mixed["message"].string.find("(%2$s and %s)"), std::string::npos)
      << mixed["message"].string;
}

// Line and column of each item (its '<'), the column in characters from 1: the same file on
// one line, on one line after a byte-order mark, and over lines, its texts mixing characters
// of one to four bytes so that the items stand at every kind of byte offset.
TEST(Langcheck, PositionsOnOneLineAndOverLines) {
  const char* const kWords[] = {"Neu", "Größe ändern", "5 €", "\xF0\x9F\x98\x80 ok",
                                "日本語のテキスト"};
  constexpr int kExtras = 60;
  const struct {
    const char* what;
    const char* start;
    const char* between;  // between two items
  } layouts[] = {
      {"one line", "", ""},
      {"one line after a byte-order mark", "\xEF\xBB\xBF", ""},
      {"over lines", "", "\n  \xC3\xA4 "},
  };
  for (const auto& layout : layouts) {
    std::string file = std::string(layout.start) + "<zeltdoc><module>";
    file += "<item name=\"IDS_A\">%s öffnen</item>";
    file += layout.between;
    file += "<item name=\"IDS_B\">Fertig</item>";
    for (int i = 0; i < kExtras; ++i) {
      file += layout.between;
      file += "<item name=\"IDS_X" + std::to_string(i) + "\">" + kWords[i % 5] +
              std::string(static_cast<std::size_t>(i % 7), 'x') + "</item>";
    }
    file += "</module></zeltdoc>";
    Tree tree("positions");
    tree.Write("Plugins/Demo/Demo_de-de.lang", file);

    int found = 0;
    const lmtest::Json report = tree.CheckJson({});
    for (const auto& finding : report["findings"].array) {
      if (finding["kind"].string != "extra-id") continue;
      ++found;
      const std::string& id = finding["id"].string;
      const std::size_t at = file.find("<item name=\"" + id + "\"");
      ASSERT_NE(at, std::string::npos) << id;
      // Counted here the plain way: line breaks before the item, characters after the last one.
      const std::string before = file.substr(0, at);
      const std::size_t lastBreak = before.rfind('\n');
      const std::string onLine = lastBreak == std::string::npos
                                     ? before.substr(std::string_view(layout.start).size())
                                     : before.substr(lastBreak + 1);
      const auto column = 1 + std::count_if(onLine.begin(), onLine.end(), [](char c) {
                            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                          });
      EXPECT_EQ(finding["line"].Int(), 1 + std::count(before.begin(), before.end(), '\n'))
          << layout.what << " " << id;
      EXPECT_EQ(finding["column"].Int(), column) << layout.what << " " << id;
    }
    EXPECT_EQ(found, kExtras) << layout.what;
  }
}

TEST(Langcheck, WarnOnlyAndUsageErrors) {
  Tree tree("usage");
  tree.Write("Plugins/Demo/Demo_de-de.lang", "<zeltdoc>");
  EXPECT_EQ(tree.Check().status, 1);
  EXPECT_EQ(tree.Check({"--warn-only"}).status, 0);
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string message;
  } usage[] = {
      {"unknown option", {"--frobnicate"}, "unknown option --frobnicate"},
      {"option without its value", {"--device"}, "--device needs a value"},
      {"unknown code page", {"--codepage", "437"}, "unknown code page 437"},
      {"root that is no directory", {"--root", (tree.root() / "nowhere").string()}, "nowhere"},
      {"misspelt kind", {"--kind", "missing-ids"}, "unknown kind missing-ids (the kinds: "},
      {"misspelt kind in a list", {"--kind", "not-well-formed,unreadble"}, "unknown kind unread"},
      {"unknown severity", {"--severity", "fatal"}, "unknown severity fatal"},
  };
  for (const auto& u : usage) {
    const Outcome run = tree.Check(u.args);
    EXPECT_EQ(run.status, 2) << u.what;
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << u.what;
    EXPECT_NE(run.err.find(u.message), std::string::npos) << u.what << ": " << run.err;
  }
  // A kind the tree does not give is still a kind.
  EXPECT_EQ(tree.Check({"--kind", "unused-id"}).status, 0);
}

// A project's checker configuration: allowances for texts left in English and suppressions
// keep a baseline clean; a malformed or missing file is a usage error that names the line.
TEST(Langcheck, ConfigurationAllowsAndSuppresses) {
  Tree tree("config");
  tree.Write("Plugins/Demo/Demo_de-de.lang", Lang({{"IDS_A", "Open %s"}, {"IDS_B", "Done"}}));
  tree.Write("Plugins/Demo/Demo_fr-fr.lang", Lang({{"IDS_A", "Open %s"}}));
  tree.Write("Plugins/XFramePlugin/XFramePlugin_fr-fr.lang",
             Lang({{"IDS_LANGUAGE_NAME", "Français"}, {"IDS_OK", "OK"}}));
  // Every finding as "kind language id".
  auto remaining = [](const lmtest::Json& report) {
    std::vector<std::string> out;
    for (const auto& f : report["findings"].array) {
      out.push_back(f["kind"].string + " " + f["language"].string + " " + f["id"].string);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::string kDeA = "same-as-english _de-de IDS_A";
  const std::string kDeB = "same-as-english _de-de IDS_B";
  const std::string kFrA = "same-as-english _fr-fr IDS_A";
  const std::string kFrB = "missing-id _fr-fr IDS_B";
  const std::string kFrLayout = "missing-id _fr-fr IDS_LAYOUT_STYLE";
  const struct {
    const char* what;
    std::string config;
    std::vector<std::string> left;  // sorted
  } cases[] = {
      {"nothing but comments",
       "# nothing yet\n\n   # indented\n",
       {kFrB, kFrLayout, kDeA, kDeB, kFrA}},
      {"an allowance for one language",
       "same-as-english language=_de-de\n",
       {kFrB, kFrLayout, kFrA}},
      {"an allowance for one id, with a comment",
       "same-as-english module=Demo id=IDS_A  # a name\n",
       {kFrB, kFrLayout, kDeB}},
      {"an allowance leaves other kinds",
       "same-as-english language=_fr-fr\n",
       {kFrB, kFrLayout, kDeA, kDeB}},
      {"a suppression by kind and module",
       "suppress kind=missing-id module=XFramePlugin\n",
       {kFrB, kDeA, kDeB, kFrA}},
      {"a suppression by id prefix", "suppress id=IDS_L*\n", {kFrB, kDeA, kDeB, kFrA}},
      {"every field must match",
       "suppress kind=missing-id language=_de-de\n",
       {kFrB, kFrLayout, kDeA, kDeB, kFrA}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree.Write("langcheck.conf", c.config);
    const lmtest::Json report =
        tree.CheckJson({"--config", (tree.root() / "langcheck.conf").string()});
    EXPECT_EQ(remaining(report), c.left);
    EXPECT_EQ(report["suppressed"].Int(), 5 - static_cast<int>(c.left.size()));
  }
  // The counts above, told in the text report.
  tree.Write("langcheck.conf", "suppress kind=missing-id\n");
  const Outcome text = tree.Check({"--config", (tree.root() / "langcheck.conf").string()});
  EXPECT_NE(text.out.find("(2 findings suppressed by the configuration)"), std::string::npos)
      << text.out;
  EXPECT_EQ(text.status, 0) << "the suppressed errors no longer fail the run";

  const struct {
    const char* what;
    std::string config;
    std::string message;  // after "langcheck: <file>"
  } bad[] = {
      {"unknown rule", "# ok\nsupress id=IDS_A\n", ":2: unknown rule \"supress\""},
      {"no field", "suppress\n", ":1: suppress needs at least one FIELD=VALUE"},
      {"not FIELD=VALUE", "suppress kind\n", ":1: \"kind\" is not FIELD=VALUE"},
      {"empty value", "suppress id=\n", ":1: \"id=\" is not FIELD=VALUE"},
      {"unknown field", "suppress\tlang=_de-de\n", ":1: unknown field \"lang\""},
      {"field twice", "suppress id=A id=B\n", ":1: the field id is given twice"},
      {"kind on an allowance", "same-as-english kind=x\n", ":1: same-as-english takes no kind"},
      {"not UTF-8", "suppress id=\xff\n", ": not UTF-8 text"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    const fs::path file = tree.root() / "bad.conf";
    tree.Write("bad.conf", b.config);
    const Outcome run = tree.Check({"--config", file.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("langcheck: " + file.string() + b.message), std::string::npos)
        << run.err;
  }
  const Outcome missing = tree.Check({"--config", (tree.root() / "none.conf").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.conf: "), std::string::npos) << missing.err;
}

// A host's sources: each way of looking a string up, each place a call is not (comments,
// literals, directives, declarations), and calls langcheck cannot read.
const std::string kHostSource = R"src(#include "LocaleMgr/LocaleMgrHost.hpp"
#define LOOKUP(x) GetString(LM_TEXT(x), LM_TEXT("Demo"), \
                            nullptr) /* IDS_IN_DEFINE */
// service->GetString(LM_TEXT("IDS_IN_LINE_COMMENT"), LM_TEXT("Demo"), nullptr);
/* locale.String(L"IDS_IN_BLOCK_COMMENT", L"Demo"); */
class Service {
  const LMChar* GetString(const LMChar* id, const LMChar* module, const LMChar* file) override;
};
void Show(ILocaleMgrService* service, localemgr::LocaleService& locale, const Text& id,
          const std::string& name) {
  service->GetString(LM_TEXT("IDS_A"), LM_TEXT("Demo"), nullptr);
  locale.String(L"IDS_MISSING", u"Demo");
  const char* text = "GetString(\"IDS_IN_STRING\", \"Demo\", 0)";
  const char* raw = R"x(locale.String("IDS_IN_RAW", "Demo") )" )x";
  int n = 1'000; char quote = '"'; locale.String(U"IDS_AFTER_QUOTE", LM_TEXT("Demo"));
  locale.Module(u8"Demo").Get("IDS_B");
  auto demo = locale.Module("Demo");
  demo.Get(LM_TEXT("IDS_GONE"));
  service->GetString(LM_TEXT("IDS_SP\
LIT"), LM_TEXT("Demo"), nullptr);
  Text(L"Demo", "IDS_KEYWORD");
  locale.StringFromFile(L"IDS_FRAME_ONLY", L"XFramePlugin_de-de.lang");
  locale.String(id, LM_TEXT("Demo"));
  locale.Module(name).Get("IDS_C");
  other.Get("IDS_OTHER");
  locale.Module("Demo").Get("IDS_FILES");
  locale.Get("IDS_HOST_GET", "Demo");
  locale.GetFromFile(u8"IDS_HOST_FILE", "Demo_de-de.lang");
  demo.Format("IDS_HOST_FORMAT", {"12", "80"});
  locale.Get(u8"IDS_ONE_ARGUMENT_ON_A_SERVICE");
  demo.Plural("IDS_COPIES", 3);
  locale.Plural(u8"IDS_PAGES", "1.5", "Demo");
  locale.Module("Demo").ChoosePlural(LM_TEXT("IDS_LINES"), n);
  if (n > 2) return Text(L"Demo", "IDS_RETURNED");
}
)src";

// A file with CR LF line ends: a line continued by a backslash before CR LF joins the next.
const std::string kCrLfSource =
    "void Show(ILocaleMgrService* s) {\r\n"
    "  s->GetString(LM_TEXT(\"IDS_CR\\\r\nLF\"), LM_TEXT(\"Demo\"), nullptr);\r\n"
    "  s->GetString(LM_TEXT(\"IDS_AFTER_CRLF\"), LM_TEXT(\"Demo\"), nullptr);\r\n"
    "}\r\n";

int LineOf(const std::string& text, const std::string& what) {
  const auto at = text.find(what);
  return at == std::string::npos
             ? 0
             : 1 + static_cast<int>(std::count(
                       text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

TEST(Langcheck, SourcesAgainstTheEnglishFiles) {
  Tree tree("sources");
  tree.Write("Plugins/Demo/Demo_en-us.lang", Lang({{"IDS_A", "A"},
                                                   {"IDS_B", "B"},
                                                   {"IDS_C", "C"},
                                                   {"IDS_UNUSED", "U"},
                                                   {"IDS_FILES:one", "%d file"},
                                                   {"IDS_FILES:other", "%d files"},
                                                   {"IDS_ROWS:one", "%d row"},
                                                   {"IDS_ROWS:other", "%d rows"},
                                                   {"IDS_COPIES:one", "%d copy"},
                                                   {"IDS_COPIES:other", "%d copies"},
                                                   {"IDS_PAGES:one", "%d page"},
                                                   {"IDS_PAGES:other", "%d pages"},
                                                   {"IDS_LINES:one", "%d line"},
                                                   {"IDS_LINES:other", "%d lines"}}));
  tree.Write("Plugins/Demo/Demo_de-de.lang", Lang({{"IDS_A", "Ä"},
                                                   {"IDS_B", "Bé"},
                                                   {"IDS_C", "Cé"},
                                                   {"IDS_UNUSED", "Ü"},
                                                   {"IDS_FILES:one", "%d Datei"},
                                                   {"IDS_FILES:other", "%d Dateien"},
                                                   {"IDS_ROWS:one", "%d Zeile"},
                                                   {"IDS_ROWS:other", "%d Zeilen"},
                                                   {"IDS_COPIES:one", "%d Kopie"},
                                                   {"IDS_COPIES:other", "%d Kopien"},
                                                   {"IDS_PAGES:one", "%d Seite"},
                                                   {"IDS_PAGES:other", "%d Seiten"},
                                                   {"IDS_LINES:one", "%d Zeile"},
                                                   {"IDS_LINES:other", "%d Zeilen"}}));
  tree.Write("src/host/show.cpp", kHostSource);
  tree.Write("src/host/crlf.cpp", kCrLfSource);
  tree.Write("src/host/notes.txt", "GetString(\"IDS_NOT_A_SOURCE\", \"Demo\", 0)");
  const std::string src = (tree.root() / "src").string();
  int status = -1;
  const lmtest::Json report = tree.CheckJson({"--sources", src, "--keyword", "Text:2,1"}, &status);
  EXPECT_EQ(status, 1);
  // Every finding as "kind id line" (the line in the source, or in the English file).
  std::vector<std::string> found;
  for (const auto& f : report["findings"].array) {
    found.push_back(f["kind"].string + " " + f["id"].string + " " +
                    std::to_string(f["line"].Int()));
    if (f["kind"].string == "missing-in-english" || f["kind"].string == "not-checked") {
      EXPECT_EQ(f["file"].string,
                src + (f["id"].string.find("CR") != std::string::npos ? "/host/crlf.cpp"
                                                                      : "/host/show.cpp"));
    }
  }
  std::sort(found.begin(), found.end());
  auto at = [&](const std::string& what) { return std::to_string(LineOf(kHostSource, what)); };
  std::vector<std::string> expected = {
      "missing-in-english IDS_MISSING " + at("IDS_MISSING"),
      "missing-in-english IDS_AFTER_QUOTE " + at("IDS_AFTER_QUOTE"),
      "missing-in-english IDS_GONE " + at("IDS_GONE"),
      "missing-in-english IDS_SPLIT " + at("IDS_SP"),
      "missing-in-english IDS_KEYWORD " + at("IDS_KEYWORD"),
      "missing-in-english IDS_FRAME_ONLY " + at("IDS_FRAME_ONLY"),
      "missing-in-english IDS_HOST_GET " + at("IDS_HOST_GET"),
      "missing-in-english IDS_HOST_FILE " + at("IDS_HOST_FILE"),
      "missing-in-english IDS_HOST_FORMAT " + at("IDS_HOST_FORMAT"),
      "not-checked IDS_ONE_ARGUMENT_ON_A_SERVICE " + at("IDS_ONE_ARGUMENT"),
      "not-checked  " + at("locale.String(id"),
      "not-checked IDS_C " + at("IDS_C"),
      "not-checked IDS_OTHER " + at("IDS_OTHER"),
      "missing-in-english IDS_RETURNED " + at("IDS_RETURNED"),
      "missing-in-english IDS_CRLF 2",
      "missing-in-english IDS_AFTER_CRLF 4",
      "unused-id IDS_UNUSED 7",
      "unused-id IDS_ROWS:one 10",
      "unused-id IDS_ROWS:other 11",
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  EXPECT_EQ(report["infos"].Int(), 4);

  const lmtest::Json* frame = nullptr;
  for (const auto& f : report["findings"].array) {
    if (f["id"].string == "IDS_FRAME_ONLY") frame = &f;
  }
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ((*frame)["module"].string, "XFramePlugin") << "the module of the file named";

  // Without the keyword, Text(...) is no lookup, after `return` neither.
  const lmtest::Json plain = tree.CheckJson({"--sources", src});
  EXPECT_EQ(Kinds(plain).size(), expected.size() - 2);

  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string message;
  } bad[] = {
      {"no folder", {"--sources"}, "--sources needs a value"},
      {"a folder that is not there", {"--sources", src + "/none"}, "none: no file or folder"},
      {"a keyword without its argument", {"--sources", src, "--keyword", "Text"}, "--keyword Text"},
      {"a keyword with three arguments",
       {"--sources", src, "--keyword", "T:1,2,3"},
       "--keyword T:1,2,3"},
      {"a keyword with argument 0", {"--sources", src, "--keyword", "T:0"}, "--keyword T:0"},
  };
  for (const auto& b : bad) {
    const Outcome run = tree.Check(b.args);
    EXPECT_EQ(run.status, 2) << b.what;
    EXPECT_NE(run.err.find(b.message), std::string::npos) << b.what << ": " << run.err;
  }
}

// What cannot be read below a --sources folder (a folder without permission, a file or folder
// whose name is not UTF-8) is a warning at its path, and the rest is still read.
TEST(Langcheck, SourcesThatCannotBeReadAreFindings) {
  Tree tree("sources-unreadable");
  tree.Write("Plugins/Demo/Demo_en-us.lang", Lang({{"IDS_A", "A"}, {"IDS_B", "B"}}));
  const std::string call = "s->GetString(LM_TEXT(\"IDS_A\"), LM_TEXT(\"Demo\"), nullptr);\n";
  tree.Write("src/z/read.cpp", call);
  tree.Write("src/locked/hidden.cpp", call);
  const fs::path src = tree.root() / "src";
  std::ofstream(src / "bad\xE9.cpp") << call;
  fs::create_directories(src / "dir\xE9");
  std::ofstream(src / "dir\xE9/inside.cpp") << call;
  fs::permissions(src / "locked", fs::perms::none);
  // As root every folder can be read: the check then runs as nobody, where it can.
  std::string prefix;
  if (geteuid() == 0) {
    if (Shell("command -v setpriv").status != 0) GTEST_SKIP() << "setpriv is not installed";
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const Outcome run =
      Shell(prefix + Quote(LANGCHECK_EXE) + " --root " + Quote(tree.root().string()) +
            " --json --sources " + Quote(src.string()));
  fs::permissions(src / "locked", fs::perms::owner_all);
  ASSERT_EQ(run.status, 0) << run.err;
  const lmtest::Json report = lmtest::Json::Parse(run.out);
  std::vector<std::string> found;
  for (const auto& f : report["findings"].array) {
    if (f["kind"].string != "unreadable-source" && f["kind"].string != "unused-id") continue;
    found.push_back(f["kind"].string + " " + f["severity"].string + " " + f["file"].string);
  }
  const std::string root = src.string();
  std::vector<std::string> expected = {
      "unreadable-source warning " + root + "/bad\uFFFD.cpp",
      "unreadable-source warning " + root + "/dir\uFFFD",
      "unreadable-source warning " + root + "/locked",
      "unused-id warning Plugins/Demo/Demo_en-us.lang",  // IDS_B; IDS_A is looked up
  };
  for (std::string& line : expected) {  // the report's JSON puts U+FFFD for the byte
    const auto mark = line.find("\\uFFFD");
    if (mark != std::string::npos) line.replace(mark, 6, "\xEF\xBF\xBD");
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected) << run.out;
  const Outcome text = Shell(prefix + Quote(LANGCHECK_EXE) + " --root " +
                             Quote(tree.root().string()) + " --sources " + Quote(src.string()));
  EXPECT_NE(text.out.find(root + "/bad\\xe9.cpp: warning: the name is not UTF-8"),
            std::string::npos)
      << text.out;
}

// The project's own host, the command-line localehost, on the sample installation: its lookups
// read their ids from the command line, which langcheck says it could not check.
TEST(Langcheck, SourcesOfLocalehostOnTheSample) {
  const std::string localehost = std::string(LANGCHECK_SOURCE_DIR) + "/tools/localehost";
  const Outcome run = Shell(Quote(LANGCHECK_EXE) + " --root " + Quote(LANGCHECK_SAMPLES) +
                            " --json --sources " + Quote(localehost));
  EXPECT_EQ(run.status, 0) << run.err;
  const lmtest::Json report = lmtest::Json::Parse(run.out);
  int notChecked = 0;
  int unused = 0;
  for (const auto& f : report["findings"].array) {
    if (f["kind"].string == "not-checked") {
      ++notChecked;
      EXPECT_EQ(f["file"].string, localehost + "/commands.cpp");
    }
    if (f["kind"].string == "unused-id") {
      ++unused;
      EXPECT_EQ(f["module"].string, "Editor") << "the library reads the others itself";
    }
    EXPECT_NE(f["kind"].string, "missing-in-english");
  }
  EXPECT_GE(notChecked, 2);
  EXPECT_EQ(unused, 10);
}

TEST(Langcheck, CodePageDecidesWhichPathsTheWindowsBuildOpens) {
  Tree tree("codepage");
  tree.Write("Plugins/Caf\xC3\xA9/Caf\xC3\xA9_en-us.lang", Lang({{"IDS_A", "A"}}));
  tree.Write("Plugins/Caf\xC3\xA9/Caf\xC3\xA9_de-de.lang", Lang({{"IDS_A", "A"}}));
  EXPECT_EQ(FindingOf(tree.CheckJson({}), "path-code-page"), nullptr) << "U+00E9 is in 1252";
  tree.Write("Plugins/\xCE\xA9/\xCE\xA9_en-us.lang", Lang({{"IDS_A", "A"}}));
  tree.Write("Plugins/\xCE\xA9/\xCE\xA9_de-de.lang", Lang({{"IDS_A", "A"}}));
  EXPECT_NE(FindingOf(tree.CheckJson({}), "path-code-page"), nullptr);
  EXPECT_EQ(FindingOf(tree.CheckJson({"--codepage", "65001"}), "path-code-page"), nullptr);
}

TEST(Langcheck, CoverageMatrix) {
  Tree tree("coverage");
  tree.Write("Plugins/Demo/Demo_de-de.lang", Lang({{"IDS_A", "%s öffnen"}}));
  tree.Write("Plugins/Other/Other_en-us.lang",
             Lang({{"IDS_X", "X"}, {"IDS_Y", "Y"}, {"IDS_Z", "Z"}}));
  tree.Write("Plugins/Other/Other_de-de.lang", "<zeltdoc>");
  const lmtest::Json report = tree.CheckJson({});
  std::map<std::string, std::string> cells;  // "module code" to "state percent"
  for (const auto& module : report["coverage"].array) {
    for (const auto& cell : module["languages"].array) {
      cells[module["module"].string + " " + cell["language"].string] =
          cell["state"].string + " " + std::to_string(cell["percent"].Int());
    }
  }
  const std::map<std::string, std::string> expected{
      {"Demo _de-de", "partial 50"},           {"Demo _en-us", "complete 100"},
      {"Other _de-de", "unusable 0"},          {"Other _en-us", "complete 100"},
      {"XFramePlugin _de-de", "complete 100"}, {"XFramePlugin _en-us", "complete 100"}};
  EXPECT_EQ(cells, expected);

  const Outcome text = tree.Check();
  // Languages as rows, the one most missing first: German lacks one id of Demo and the three of
  // Other's unusable file.
  EXPECT_NE(text.out.find("  language  Demo  Other     XFramePlugin  missing ids\n"
                          "  _de-de    50%   unusable  100%          4\n"
                          "  _en-us    100%  100%      100%          0\n"),
            std::string::npos)
      << text.out;
}

// The text report: the summary first, then the groups with their caps; the filters choose what
// every form shows and counts, and the exit status follows what they keep.
TEST(Langcheck, ReportGroupsCapsAndFilters) {
  Tree tree("groups");
  tree.Write("LangAreaForShort.xml",
             "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"German\">de-de"
             "</item><item lang=\"French\">fr-fr</item></module></zeltdoc>");
  tree.Write("Plugins/XFramePlugin/XFramePlugin_fr-fr.lang",
             Lang({{"IDS_LANGUAGE_NAME", "Fr"}, {"IDS_LAYOUT_STYLE", "LTR"}, {"IDS_OK", "OK"}}));
  std::vector<std::pair<std::string, std::string>> english;
  for (int i = 10; i < 20; ++i) english.emplace_back("IDS_" + std::to_string(i), "T");
  tree.Write("Plugins/Demo/Demo_en-us.lang", Lang(english));
  tree.Write("Plugins/Demo/Demo_de-de.lang", Lang({{"IDS_10", "\\q"}, {"IDS_11", "D"}}));
  tree.Write("Plugins/Demo/Demo_fr-fr.lang",
             Lang({{"IDS_10", "F"}, {"IDS_11", "F"}, {"IDS_12", "F"}, {"IDS_13", "F"}}));
  auto lines = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
  };
  const struct {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    std::size_t germanMissing;  // lines of German missing-id findings
  } cases[] = {
      {{},
       1,
       {"\nSummary: 14 errors, 1 warning in 2 modules and 3 languages\n"
        "  kind            errors  warnings\n"
        "  literal-escape  0       1\n"
        "  missing-id      14      0\n",
        "\nDemo: 14 errors, 1 warning\n  Demo _de-de, literal-escape: 1 warning\n",
        "  Demo _de-de, missing-id: 8 errors (the first 3 below; 5 more not shown)\n",
        "  Demo _fr-fr, missing-id: 6 errors (the first 3 below; 3 more not shown)\n",
        "\n14 errors, 1 warning\n"},
       {"Configuration for device"},
       3},
      {{"--max-findings", "2"},
       1,
       {"  Demo _de-de, missing-id: 8 errors (the first 2 below; 6 more not shown)\n"},
       {},
       2},
      {{"--max-findings", "0"}, 1, {"  Demo _de-de, missing-id: 8 errors (8 not shown)\n"}, {}, 0},
      {{"--all"}, 1, {"  Demo _de-de, missing-id: 8 errors\n"}, {"not shown"}, 8},
      {{"--language", "_fr-fr"},
       1,
       {"Summary: 6 errors in 2 modules and 1 language\n", "only what --module"},
       {"_de-de"},
       0},
      {{"--kind", "literal-escape"}, 0, {"Summary: 1 warning in"}, {"missing-id"}, 0},
      {{"--severity", "error", "--module", "Demo,XFramePlugin"},
       1,
       {"Summary: 14 errors in 2 modules"},
       {"literal-escape"},
       3},
      {{"--module", "XFramePlugin"},
       0,
       {"Summary: no findings in 1 module and 3 languages"},
       {},
       0},
      {{"--explain"},
       1,
       {"Configuration for device \"\", customisation \"\":\n", "Language list:\n"},
       {"Summary", "missing-id"},
       0},
      {{"--explain", "--text"}, 1, {"Summary: 14 errors", "Language list:\n"}, {}, 3},
      {{"--module", "Nope"}, 2, {}, {}, 0},
      {{"--language", "de-de"}, 2, {}, {}, 0},
      {{"--severity", "fatal"}, 2, {}, {}, 0},
      {{"--max-findings", "-1"}, 2, {}, {}, 0},
      {{"--kind", "a,,b"}, 2, {}, {}, 0},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& arg : c.args) what += arg + " ";
    SCOPED_TRACE(what);
    const Outcome run = tree.Check(c.args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    if (c.status == 2) {
      EXPECT_NE(run.err.find("Try 'langcheck --help'"), std::string::npos) << run.err;
      continue;
    }
    for (const std::string& part : c.present) {
      EXPECT_NE(run.out.find(part), std::string::npos) << "no\n" << part << "\nin\n" << run.out;
    }
    for (const std::string& part : c.absent) {
      EXPECT_EQ(run.out.find(part), std::string::npos) << part << "\nin\n" << run.out;
    }
    EXPECT_EQ(lines(run.out, "Demo_de-de.lang: error:"), c.germanMissing) << run.out;
  }

  // JSON: the summary first, and every finding the filter keeps, whatever the caps.
  const Outcome json = tree.Check({"--json", "--language", "_de-de", "--max-findings", "1"});
  EXPECT_LT(json.out.find("\"summary\""), json.out.find("\"findings\""));
  const lmtest::Json report = lmtest::Json::Parse(json.out);
  EXPECT_EQ(report["findings"].array.size(), 9u);
  EXPECT_EQ(report["summary"]["errors"].Int(), 8);
  EXPECT_EQ(report["summary"]["warnings"].Int(), 1);
  ASSERT_EQ(report["summary"]["groups"].array.size(), 2u);
  EXPECT_EQ(report["summary"]["groups"].array[1]["kind"].string, "missing-id");
  EXPECT_EQ(report["summary"]["groups"].array[1]["errors"].Int(), 8);
  ASSERT_EQ(report["summary"]["missingByLanguage"].array.size(), 1u);
  EXPECT_EQ(report["summary"]["missingByLanguage"].array[0]["missing"].Int(), 8);
  EXPECT_EQ(report["coverage"].array[0]["languages"].array.size(), 1u);
}

// Texts quoted in findings are cut between characters: English texts of two-, three- and
// four-byte characters (the last a surrogate pair in the library's UTF-16), each after 0 to 3
// ASCII letters so that the cut falls at every position inside a character. Every form stays
// UTF-8 (decoded strictly by Python, the JSON parsed by its json module) and quotes the longest
// whole-character prefix that fits.
TEST(Langcheck, QuotedTextsAreCutBetweenCharacters) {
  if (Shell("python3 -c 'import json'").status != 0) GTEST_SKIP() << "python3 is not installed";
  Tree tree("utf8-cut");
  std::vector<std::pair<std::string, std::string>> english{{"IDS_A", "A"}, {"IDS_B", "B"}};
  std::vector<std::string> excerpts;
  for (const std::string character : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
    for (std::size_t lead = 0; lead < 4; ++lead) {
      std::string text(lead, 'a');
      while (text.size() < 80) text += character;
      std::size_t cut = 57;
      while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      excerpts.push_back("(English: \"" + text.substr(0, cut) + "...\")");
      english.emplace_back("IDS_CUT_" + std::to_string(excerpts.size()), text);
    }
  }
  tree.Write("Plugins/Demo/Demo_en-us.lang", Lang(english));
  const fs::path page = tree.root() / "page.html";
  const Outcome text = tree.Check({"--all", "--html", page.string(), "--text"});
  const Outcome json = tree.Check({"--json"});
  WriteAll(tree.root() / "report.txt", text.out);
  WriteAll(tree.root() / "report.json", json.out);
  const Outcome decoded =
      Shell("python3 -c " +
            Quote("import json, sys\n"
                  "for name in sys.argv[1:]:\n"
                  "    data = open(name, 'rb').read().decode('utf-8', 'strict')\n"
                  "    if name.endswith('.json'): json.loads(data)\n") +
            " " + Quote((tree.root() / "report.txt").string()) + " " +
            Quote((tree.root() / "report.json").string()) + " " + Quote(page.string()));
  EXPECT_EQ(decoded.status, 0) << decoded.err;

  const std::string html = ReadAll(page);
  const lmtest::Json report = lmtest::Json::Parse(json.out);
  for (std::size_t i = 0; i < excerpts.size(); ++i) {
    SCOPED_TRACE(excerpts[i]);
    EXPECT_NE(text.out.find(excerpts[i]), std::string::npos) << text.out;
    std::string escaped = excerpts[i];
    escaped.replace(escaped.find('"'), 1, "&quot;");
    escaped.replace(escaped.rfind('"'), 1, "&quot;");
    EXPECT_NE(html.find(escaped), std::string::npos);
    bool found = false;
    for (const auto& finding : report["findings"].array) {
      found = found || finding["message"].string.find(excerpts[i]) != std::string::npos;
    }
    EXPECT_TRUE(found) << json.out;
  }
}

TEST(Langcheck, CustomisedIds) {
  Tree tree("customised");
  // Plural forms (IDS_N_FILES:one) are plain ids; a customised form puts its suffix last.
  tree.Write("Plugins/Demo/Demo_en-us.lang", Lang({{"IDS_A", "Open %s"},
                                                   {"IDS_B", "Done"},
                                                   {"IDS_A_kiosk", "View %s"},
                                                   {"IDS_N_FILES:one", "%d file"},
                                                   {"IDS_N_FILES:other", "%d files"},
                                                   {"IDS_N_FILES:other_kiosk", "%d documents"}}));
  tree.Write("Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
             "<zeltdoc><customize name=\"BRANCH\"/></zeltdoc>");
  tree.Write("Plugins/Demo/Demo_de-de.lang", Lang({{"IDS_A", "%s öffnen"},
                                                   {"IDS_B", "Fertig"},
                                                   {"IDS_B_BRANCH", "Ende"},
                                                   {"IDS_N_FILES:one", "%d Datei"},
                                                   {"IDS_N_FILES:other", "%d Dateien"}}));
  const lmtest::Json report = tree.CheckJson({});
  EXPECT_TRUE(report["findings"].array.empty()) << "hiding a plain id is no fault";
  std::vector<std::string> rows;
  for (const auto& c : report["customisations"].array) {
    rows.push_back(c["name"].string + " " + c["language"].string + " hides " +
                   (c["hides"].array.empty() ? "-" : c["hides"].array[0].string));
  }
  const std::vector<std::string> expected{"kiosk _en-us hides IDS_A", "BRANCH _de-de hides IDS_B"};
  EXPECT_EQ(rows.size(), 2u);
  for (const std::string& row : expected) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
  }
}

// Plural families (IDS_FILES:one) against each language's CLDR rules, in English, Russian,
// Arabic and Japanese beside German. The tree below has every form each language uses, and
// forms without the number where a category holds one number only (English and Arabic `one`,
// Arabic `zero` and `two`); each case changes one file, and `found` is every finding it gives.
class PluralTree : public Tree {
 public:
  PluralTree() : Tree("plurals") {
    Write("LangAreaForShort.xml",
          "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"German\">de-de</item>"
          "<item lang=\"Russian\">ru-ru</item><item lang=\"Arabic\">ar-kw</item>"
          "<item lang=\"Japanese\">ja-jp</item></module></zeltdoc>");
    const std::pair<std::string, std::string> frames[] = {
        {"ru-ru", "Русский"}, {"ar-kw", "العربية"}, {"ja-jp", "日本語"}};
    for (const auto& [code, name] : frames) {
      Write("Plugins/XFramePlugin/XFramePlugin_" + code + ".lang",
            Lang({{"IDS_LANGUAGE_NAME", name},
                  {"IDS_LAYOUT_STYLE", code == "ar-kw" ? "RTL" : "LTR"},
                  {"IDS_OK", "OK"}}));
    }
    for (const auto& [code, items] : kFiles) Write(Path(code), Lang(items));
  }

  static std::string Path(const std::string& code) { return "Plugins/Demo/Demo_" + code + ".lang"; }
  using Items = std::vector<std::pair<std::string, std::string>>;
  inline static const std::map<std::string, Items> kFiles = {
      {"en-us",
       {{"IDS_A", "Open %s"},
        {"IDS_B", "Done"},
        {"IDS_FILES:one", "One file"},
        {"IDS_FILES:other", "%d files"}}},
      {"de-de",
       {{"IDS_A", "%s öffnen"},
        {"IDS_B", "Fertig"},
        {"IDS_FILES:one", "Eine Datei"},
        {"IDS_FILES:other", "%d Dateien"}}},
      {"ru-ru",
       {{"IDS_A", "Открыть %s"},
        {"IDS_B", "Готово"},
        {"IDS_FILES:one", "%d файл"},
        {"IDS_FILES:few", "%d файла"},
        {"IDS_FILES:many", "%d файлов"},
        {"IDS_FILES:other", "%d файла"}}},
      {"ar-kw",
       {{"IDS_A", "فتح %s"},
        {"IDS_B", "تم"},
        {"IDS_FILES:zero", "لا ملفات"},
        {"IDS_FILES:one", "ملف واحد"},
        {"IDS_FILES:two", "ملفان"},
        {"IDS_FILES:few", "%d ملفات"},
        {"IDS_FILES:many", "%d ملفًا"},
        {"IDS_FILES:other", "%d ملف"}}},
      {"ja-jp",
       {{"IDS_A", "%s を開く"}, {"IDS_B", "完了"}, {"IDS_FILES:other", "%d 個のファイル"}}},
  };

  // The file of `code` with `id` set to `text` (added at the end when new), or left out when
  // `text` is null; changes add up.
  void Change(const std::string& code, const std::string& id, const char* text) {
    Items& items = files_.at(code);
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&](const auto& item) { return item.first == id; });
    if (text == nullptr) {
      items.erase(at);
    } else if (at == items.end()) {
      items.emplace_back(id, text);
    } else {
      at->second = text;
    }
    Write(Path(code), Lang(items));
  }

 private:
  std::map<std::string, Items> files_ = kFiles;
};

TEST(Langcheck, PluralFormsByEachLanguagesRules) {
  struct Change {
    std::string code;
    std::string id;
    const char* text;  // null: left out
  };
  const struct {
    const char* what;
    std::vector<Change> changes;
    std::vector<std::string> found;  // "severity kind language id", sorted
    std::string message;             // in the first finding's message
  } cases[] = {
      {"every form each language uses", {}, {}, ""},
      {"Russian without many",
       {{"ru-ru", "IDS_FILES:many", nullptr}},
       {"error missing-plural-form _ru-ru IDS_FILES:many"},
       "no form for many (0, 5, 6, 7...), which the language's rules use (English: \"%d files\")"},
      {"Arabic without few",
       {{"ar-kw", "IDS_FILES:few", nullptr}},
       {"error missing-plural-form _ar-kw IDS_FILES:few"},
       "few (3, 4, 5, 6...)"},
      {"Russian without other, which only decimals have",
       {{"ru-ru", "IDS_FILES:other", nullptr}},
       {"error missing-plural-form _ru-ru IDS_FILES:other"},
       "other (0.0, 0.1, 0.2, 0.3...)"},
      {"English without one",
       {{"en-us", "IDS_FILES:one", nullptr}},
       {"error missing-plural-form _en-us IDS_FILES:one"},
       "one (1)"},
      {"Japanese with one",
       {{"ja-jp", "IDS_FILES:one", "1 個のファイル"}},
       {"warning unused-plural-form _ja-jp IDS_FILES:one"},
       "never select one"},
      {"English with few",
       {{"en-us", "IDS_FILES:few", "%d files"}},
       {"warning unused-plural-form _en-us IDS_FILES:few"},
       ""},
      {"Russian with the plain id only, once for the family",
       {{"ru-ru", "IDS_FILES:one", nullptr},
        {"ru-ru", "IDS_FILES:few", nullptr},
        {"ru-ru", "IDS_FILES:many", nullptr},
        {"ru-ru", "IDS_FILES:other", nullptr},
        {"ru-ru", "IDS_FILES", "%d файлов"}},
       {"error missing-plural-form _ru-ru IDS_FILES"},
       "only the plain id"},
      {"Arabic without the family",
       {{"ar-kw", "IDS_FILES:zero", nullptr},
        {"ar-kw", "IDS_FILES:one", nullptr},
        {"ar-kw", "IDS_FILES:two", nullptr},
        {"ar-kw", "IDS_FILES:few", nullptr},
        {"ar-kw", "IDS_FILES:many", nullptr},
        {"ar-kw", "IDS_FILES:other", nullptr}},
       {"error missing-plural-form _ar-kw IDS_FILES"},
       "zero (0), one (1), two (2), few (3, 4, 5, 6...), many (11, 12, 13, 14...), other (100, "
       "101, 102, 200...)"},
      {"an empty Russian form",
       {{"ru-ru", "IDS_FILES:few", ""}},
       {"warning empty-text _ru-ru IDS_FILES:few"},
       "the text is empty (English: \"%d files\")"},
      {"an empty English form",
       {{"en-us", "IDS_FILES:one", ""}},
       {"warning empty-text _en-us IDS_FILES:one"},
       "the English text is empty"},
      {"a family only in the translation",
       {{"ja-jp", "IDS_ROWS:other", "%d 行"}},
       {"warning extra-id _ja-jp IDS_ROWS:other"},
       ""},
      {"a Russian few that drops %d",
       {{"ru-ru", "IDS_FILES:few", "файла"}},
       {"error placeholders _ru-ru IDS_FILES:few"},
       "the English form other \"%d files\": argument 1 (%d) missing"},
      {"a Russian one that drops %d: one is 1, 21, 31...",
       {{"ru-ru", "IDS_FILES:one", "один файл"}},
       {"error placeholders _ru-ru IDS_FILES:one"},
       ""},
      {"an Arabic one with another placeholder",
       {{"ar-kw", "IDS_FILES:one", "%s ملف"}},
       {"error placeholders _ar-kw IDS_FILES:one"},
       "argument 1: %s instead of %d"},
      {"an English one against English other",
       {{"en-us", "IDS_FILES:one", "One file (%s)"}},
       {"error placeholders _en-us IDS_FILES:one"},
       "argument 1: %s instead of %d"},
      {"a German one with %d against English one without",
       {{"de-de", "IDS_FILES:one", "%d Datei"}},
       {},
       ""},
      {"customised forms",
       {{"ja-jp", "IDS_FILES:other_kiosk", "%d 個の文書"},
        {"ru-ru", "IDS_FILES:other_kiosk", "%d документа"}},
       {},
       ""},
      {"a customised form of a category the language never selects",
       {{"ja-jp", "IDS_FILES:one_kiosk", "1 個の文書"}},
       {"warning unused-plural-form _ja-jp IDS_FILES:one_kiosk"},
       ""},
      {"a customised form without its plain form",
       {{"ru-ru", "IDS_FILES:few", nullptr}, {"ru-ru", "IDS_FILES:few_kiosk", "%d документа"}},
       {"error missing-plural-form _ru-ru IDS_FILES:few",
        "warning variant-without-plain _ru-ru IDS_FILES:few_kiosk"},
       ""},
      {"a language the list does not offer",
       {{"pl-pl", "IDS_FILES:one", "%d plik"}},
       {"warning missing-plural-form _pl-pl IDS_FILES:few",
        "warning missing-plural-form _pl-pl IDS_FILES:many", "warning unknown-language _pl-pl "},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PluralTree tree;
    for (const Change& change : c.changes) {
      if (!PluralTree::kFiles.contains(change.code)) {
        tree.Write(PluralTree::Path(change.code), Lang({{"IDS_A", "Otwórz %s"},
                                                        {"IDS_B", "Gotowe"},
                                                        {change.id, change.text},
                                                        {"IDS_FILES:other", "%d pliku"}}));
        continue;
      }
      tree.Change(change.code, change.id, change.text);
    }
    const lmtest::Json report = tree.CheckJson({"--customize", "kiosk"});
    std::vector<std::string> found;
    for (const auto& f : report["findings"].array) {
      found.push_back(f["severity"].string + " " + f["kind"].string + " " + f["language"].string +
                      " " + f["id"].string);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.found);
    if (!c.message.empty() && !report["findings"].array.empty()) {
      const std::string message = report["findings"].array[0]["message"].string;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

// A family counts as one message in the coverage, translated when each of gettext's forms (the
// categories integers have) is, fuzzy when only some are; a form whose English text stands in
// (untranslated="yes") is not translated; Russian `other`, for fractions only, is a message of
// its own.
TEST(Langcheck, PluralFamiliesInTheCoverage) {
  PluralTree tree;
  tree.Change("ru-ru", "IDS_FILES:many", nullptr);
  std::string arabic = Lang(PluralTree::kFiles.at("ar-kw"));
  const std::string few = "name=\"IDS_FILES:few\"";
  arabic.replace(arabic.find(few), few.size(), few + " untranslated=\"yes\"");
  tree.Write(PluralTree::Path("ar-kw"), arabic);
  const lmtest::Json report = tree.CheckJson({});
  std::vector<std::string> found;
  for (const auto& f : report["findings"].array) {
    found.push_back(f["kind"].string + " " + f["language"].string + " " + f["id"].string);
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"missing-plural-form _ru-ru IDS_FILES:many",
                                             "untranslated _ar-kw IDS_FILES:few"}));
  std::map<std::string, std::string> cells;
  for (const auto& module : report["coverage"].array) {
    if (module["module"].string != "Demo") continue;
    for (const auto& cell : module["languages"].array) {
      cells[cell["language"].string] =
          cell["state"].string + " " + std::to_string(cell["percent"].Int());
    }
  }
  const std::map<std::string, std::string> expected{{"_ar-kw", "partial 66"},
                                                    {"_de-de", "complete 100"},
                                                    {"_en-us", "complete 100"},
                                                    {"_ja-jp", "complete 100"},
                                                    {"_ru-ru", "partial 75"}};
  EXPECT_EQ(cells, expected);
  const lmtest::Json* russian = CoverageCell(report, "Demo", "_ru-ru");
  ASSERT_NE(russian, nullptr);
  EXPECT_EQ((*russian)["ids"].Int(), 4);
  EXPECT_EQ((*russian)["fuzzy"].Int(), 1);
}

TEST(Langcheck, ExplainReplaysTheConfiguration) {
  Tree tree("explain");
  tree.Write("Plugins/XFramePlugin/XFramePlugin_fr-fr.lang", Lang({{"IDS_LANGUAGE_NAME",
                                                                    "Fran\xC3\xA7"
                                                                    "ais"},
                                                                   {"IDS_LAYOUT_STYLE", "LTR"},
                                                                   {"IDS_OK", "OK"}}));
  tree.Write("Plugins/Demo/Demo_fr-fr.lang", Lang({{"IDS_A", "%s"}, {"IDS_B", "Fait"}}));
  tree.Write("Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
             "<zeltdoc><common><LanguageList><item name=\"English\"/><item name=\"French\"/>"
             "<item name=\"German\"/></LanguageList></common>"
             "<device name=\"small\"><LanguageList><item name=\"English\" action=\"rem\"/>"
             "</LanguageList></device>"
             "<device name=\"big\"><LanguageList><item name=\"German\" action=\"rem\"/>"
             "</LanguageList></device></zeltdoc>");
  tree.Write("RunInfo.ini", "[language]\nactive=_en-us\n");

  const lmtest::Json report = tree.CheckJson({"--explain", "--device", "small"});
  const lmtest::Json& explain = report["explain"];
  std::vector<std::string> list;
  for (const auto& language : explain["languageList"].array) {
    list.push_back(language["name"].string + " " + language["code"].string);
  }
  EXPECT_EQ(list, (std::vector<std::string>{"Deutsch _de-de",
                                            "Fran\xC3\xA7"
                                            "ais _fr-fr"}));
  EXPECT_EQ(explain["storedLanguage"].string, "_en-us");
  EXPECT_EQ(explain["startLanguage"].string, "_de-de") << "the first by display name";
  std::string steps;
  for (const auto& step : explain["steps"].array) steps += step.string + "\n";
  EXPECT_NE(steps.find("device \"small\": applied"), std::string::npos) << steps;
  EXPECT_NE(steps.find("device \"big\": passed over"), std::string::npos) << steps;
  EXPECT_NE(steps.find("\"English\" -> _en-us: removed"), std::string::npos) << steps;
  EXPECT_NE(steps.find("XFramePlugin_en-us.lang: passed over"), std::string::npos) << steps;
  EXPECT_TRUE(report["findings"].array.empty()) << "English is simply not offered\n"
                                                << report["findings"].array[0]["message"].string;
  EXPECT_EQ(report["shipped"].array.size(), 2u);

  // Without a device the first device entry does not apply; the text says so.
  const Outcome text = tree.Check({"--explain"});
  EXPECT_NE(text.out.find("device \"small\": passed over"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("English (_en-us)  <- at start-up"), std::string::npos) << text.out;

  // An empty configuration falls back to SysConfig.dat, whose second name has no file.
  tree.Write("Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml", "<zeltdoc/>");
  tree.Write("SysConfig.dat", "[language]\nname1=German\nname2=French\nname3=\nname4=English\n");
  tree.Remove("Plugins/XFramePlugin/XFramePlugin_fr-fr.lang");
  const lmtest::Json fallback = tree.CheckJson({"--explain"});
  EXPECT_EQ(fallback["explain"]["allowed"].array.size(), 2u);
  ASSERT_EQ(fallback["explain"]["unprovided"].array.size(), 1u);
  EXPECT_EQ(fallback["explain"]["unprovided"].array[0].string, "_fr-fr");
  EXPECT_NE(FindingOf(fallback, "configured-without-file"), nullptr);
}

TEST(Langcheck, SampleInstallationHasOnlyItsMissingFile) {
  const Outcome run =
      Shell(std::string(Quote(LANGCHECK_EXE)) + " --json --root " + Quote(LANGCHECK_SAMPLES));
  EXPECT_EQ(run.status, 0) << run.err;
  const lmtest::Json report = lmtest::Json::Parse(run.out);
  ASSERT_EQ(report["findings"].array.size(), 1u) << run.out;
  const lmtest::Json& finding = report["findings"].array[0];
  EXPECT_EQ(finding["kind"].string, "missing-file");
  EXPECT_EQ(finding["file"].string, "Plugins/Editor/Editor_ja-jp.lang");
}

// ---- The HTML page, as headless Chromium renders it ----------------------------------------

// The text of every cell of the table with `id`, row by row, each cell as "class:text".
std::vector<std::vector<std::string>> TableCells(const std::string& dom, const std::string& id) {
  std::vector<std::vector<std::string>> rows;
  const auto start = dom.find("<table id=\"" + id + "\"");
  if (start == std::string::npos) return rows;
  const std::string table = dom.substr(start, dom.find("</table>", start) - start);
  for (std::size_t row = table.find("<tr"); row != std::string::npos;
       row = table.find("<tr", row + 1)) {
    const std::string tr = table.substr(row, table.find("</tr>", row) - row);
    rows.emplace_back();
    for (std::size_t cell = tr.find("<t", 1); cell != std::string::npos;
         cell = tr.find("<t", cell + 1)) {
      const auto open = tr.find('>', cell);
      const std::string tag = tr.substr(cell, open - cell);
      const auto classAt = tag.find("class=\"");
      const std::string cls =
          classAt == std::string::npos
              ? ""
              : tag.substr(classAt + 7, tag.find('"', classAt + 7) - classAt - 7);
      rows.back().push_back(cls + ":" + tr.substr(open + 1, tr.find("</t", open) - open - 1));
    }
  }
  return rows;
}

// The page as headless Chromium gives its document back.
std::string RenderedDom(const Tree& tree, const fs::path& page, const std::string& hash = "") {
  const fs::path profile = tree.root() / "chromium-profile";
  fs::create_directories(profile);
  std::string command = std::string("/usr/bin/chromium") +
                        " --headless --disable-gpu --disable-background-networking"
                        " --disable-component-update --disable-sync --no-first-run"
                        " --user-data-dir=" +
                        Quote(profile.string());
  if (geteuid() == 0) command += " --no-sandbox";
  command += " --dump-dom " + Quote("file://" + page.string() + hash);
  const Outcome run = Shell(command);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A tree big enough for the groups and their caps: German lacks 57 of Demo's 60 ids, French 20;
// one German text has a literal escape; a module name and a text carry markup.
TEST(Langcheck, HtmlPageRendersTheSummaryAndCollapsedGroups) {
  if (!fs::exists("/usr/bin/chromium")) GTEST_SKIP() << "chromium is not installed";
  Tree tree("html");
  tree.Write("LangAreaForShort.xml",
             "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"German\">de-de"
             "</item><item lang=\"French\">fr-fr</item></module></zeltdoc>");
  tree.Write("Plugins/XFramePlugin/XFramePlugin_fr-fr.lang", Lang({{"IDS_LANGUAGE_NAME",
                                                                    "Fran\xC3\xA7"
                                                                    "ais"},
                                                                   {"IDS_LAYOUT_STYLE", "LTR"},
                                                                   {"IDS_OK", "OK"}}));
  std::vector<std::pair<std::string, std::string>> english{{"IDS_B", "&lt;b&gt;"}};
  std::vector<std::pair<std::string, std::string>> german{{"IDS_B", "\\q"}};
  std::vector<std::pair<std::string, std::string>> french;
  for (int i = 1; i < 60; ++i) {
    const std::string id = "IDS_" + std::to_string(100 + i);
    english.emplace_back(id, "Text " + std::to_string(i));
    if (i <= 2) german.emplace_back(id, "Tekst " + std::to_string(i));
    if (i <= 40) french.emplace_back(id, "Texte " + std::to_string(i));
  }
  english.emplace_back("IDS_B_kiosk", "Kiosk");
  tree.Write("Plugins/Demo/Demo_en-us.lang", Lang(english));
  tree.Write("Plugins/Demo/Demo_de-de.lang", Lang(german));
  tree.Write("Plugins/Demo/Demo_fr-fr.lang", Lang(french));
  tree.Write("Plugins/R&D/R&D_en-us.lang", Lang({{"IDS_X", "X"}}));
  const fs::path page = tree.root() / "report.html";
  const Outcome written = tree.Check({"--html", page.string()});
  ASSERT_EQ(written.status, 1);
  EXPECT_EQ(written.out, "") << "the page alone";
  const std::string dom = RenderedDom(tree, page);
  EXPECT_NE(dom.find("77 errors, 3 warnings in 3 modules and 3 languages"), std::string::npos);

  // The summary comes first: totals by kind, then the matrix with the languages as rows, the
  // one most missing first, each translated share shaded by its value.
  const auto totals = dom.find("<p id=\"totals\">");
  ASSERT_NE(totals, std::string::npos) << dom;
  EXPECT_LT(totals, dom.find("<table id=\"kinds\">"));
  EXPECT_LT(dom.find("<table id=\"kinds\">"), dom.find("<table id=\"coverage\">"));
  EXPECT_LT(dom.find("<table id=\"coverage\">"), dom.find("<div id=\"findings\">"));
  const std::vector<std::vector<std::string>> kinds{{":kind", ":errors", ":warnings", ":notes"},
                                                    {":literal-escape", "n:0", "n:1", "n:0"},
                                                    {":missing-file", "n:0", "n:2", "n:0"},
                                                    {":missing-id", "n:77", "n:0", "n:0"}};
  EXPECT_EQ(TableCells(dom, "kinds"), kinds) << dom;
  const std::vector<std::vector<std::string>> coverage{
      {":language", ":Demo", ":R&amp;D", ":XFramePlugin", ":missing ids"},
      {":_de-de", "partial:4%", "missing:missing", "complete:100%", ":59"},
      {":_fr-fr", "partial:65%", "missing:missing", "complete:100%", ":22"},
      {":_en-us", "complete:100%", "complete:100%", "complete:100%", ":0"}};
  EXPECT_EQ(TableCells(dom, "coverage"), coverage) << dom;
  EXPECT_NE(dom.find("style=\"background: hsl(4, "), std::string::npos) << "4% shaded red";
  EXPECT_NE(dom.find("style=\"background: hsl(78, "), std::string::npos) << "65% shaded yellow";
  EXPECT_NE(dom.find("style=\"background: hsl(120, "), std::string::npos) << "100% shaded green";
  const std::vector<std::vector<std::string>> customised{
      {":customisation", ":module", ":language", ":hides", ":without plain id", ":empty"},
      {":kiosk", ":Demo", ":_en-us", ":IDS_B", ":-", ":-"}};
  EXPECT_EQ(TableCells(dom, "customisations"), customised) << dom;

  // Then the groups, every one collapsed: Demo's German ids, 57 of them, show 25.
  EXPECT_EQ(Occurrences(dom, "<details"), 2u + 4u + 5u) << "modules, languages, kinds";
  EXPECT_EQ(Occurrences(dom, " open="), 0u);
  EXPECT_NE(dom.find("<input id=\"filter\" type=\"search\""), std::string::npos);
  EXPECT_NE(dom.find("<summary>Demo: 77 errors, 1 warning</summary>"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<summary>missing-id: 57 errors</summary>"), std::string::npos);
  EXPECT_NE(dom.find("<p class=\"more\">and 32 more (langcheck --all writes every one)</p>"),
            std::string::npos);
  EXPECT_EQ(Occurrences(dom, "<td class=\"severity error\">"), 25u + 20u);
  EXPECT_NE(dom.find("Plugins/R&amp;D/R&amp;D_de-de.lang"), std::string::npos);

  // The filter box (filled in from the address): only the rows holding its text, in their
  // groups, opened; every other group hidden.
  const std::string filtered = RenderedDom(tree, page, "#filter=ids_105");
  EXPECT_EQ(Occurrences(filtered, "<tr hidden=\"\">"), 47u) << filtered;
  EXPECT_EQ(Occurrences(filtered, " open=\"\""), 3u) << "Demo, _de-de, missing-id";
  EXPECT_EQ(Occurrences(filtered, "<details class=\"kind\" hidden=\"\">"), 4u);
  // A fragment that is no percent-encoding is taken as typed: it matches no row here.
  for (const std::string typed : {"#filter=%s", "#filter=100%"}) {
    const std::string unmatched = RenderedDom(tree, page, typed);
    EXPECT_EQ(Occurrences(unmatched, "<details class=\"kind\" hidden=\"\">"), 5u) << typed;
    EXPECT_EQ(Occurrences(unmatched, " open=\"\""), 0u) << typed;
  }

  // The caps follow --max-findings and --all.
  ASSERT_EQ(tree.Check({"--html", page.string(), "--max-findings", "2"}).status, 1);
  const std::string capped = ReadAll(page);
  EXPECT_EQ(Occurrences(capped, "<td class=\"severity error\">"), 4u);
  EXPECT_NE(capped.find("and 55 more"), std::string::npos);
  ASSERT_EQ(tree.Check({"--html", page.string(), "--all"}).status, 1);
  const std::string all = ReadAll(page);
  EXPECT_EQ(Occurrences(all, "<td class=\"severity error\">"), 77u);
  EXPECT_EQ(all.find("<p class=\"more\">"), std::string::npos);
}

// Every text a finding shows on the page is escaped: its id, its message (with the texts it
// quotes), its file and the group headings, from the language files and from the sources.
TEST(Langcheck, HtmlPageEscapesEveryTextAFindingShows) {
  Tree tree("html-escapes");
  // In the files as XML writes them; in memory IDS<B>&" (missing in German) and the English
  // text Open <script>x</script> %s, which German leaves untranslated.
  tree.Write("Plugins/Demo/Demo_en-us.lang",
             Lang({{"IDS_A", "Open &lt;script&gt;x&lt;/script&gt; %s"},
                   {"IDS_B", "Done"},
                   {"IDS&lt;B&gt;&amp;&quot;", "X"}}));
  tree.Write("Plugins/Demo/Demo_de-de.lang",
             "<zeltdoc><module>\n<item name=\"IDS_A\" untranslated=\"yes\">Open "
             "&lt;script&gt;x&lt;/script&gt; %s</item>\n<item name=\"IDS_B\">Fertig</item>\n"
             "</module></zeltdoc>\n");
  tree.Write("src/a&<u>.cpp", "s->GetString(L\"IDS_<em>S</em>\", L\"Demo\", nullptr);\n");
  const fs::path page = tree.root() / "report.html";
  ASSERT_EQ(
      tree.Check({"--html", page.string(), "--all", "--sources", (tree.root() / "src").string()})
          .status,
      1);
  const std::string html = ReadAll(page);
  for (const std::string raw : {"<B>", "<script>x", "<em>", "<u>", "&\"", "a&<"}) {
    EXPECT_EQ(html.find(raw), std::string::npos) << raw << " unescaped in\n" << html;
  }
  for (const std::string escaped :
       {"<td>IDS&lt;B&gt;&amp;&quot;</td>",      // the missing id
        "&lt;script&gt;x&lt;/script&gt;",        // the English text a message quotes
        "<td>IDS_&lt;em&gt;S&lt;/em&gt;</td>",   // an id from the sources
        "/src/a&amp;&lt;u&gt;.cpp:1:4</td>"}) {  // the source file and place
    EXPECT_NE(html.find(escaped), std::string::npos) << escaped << " not in\n" << html;
  }
}

// The page goes through the tools' safe writer: a page that is a link is written through (the
// link and its target's mode kept), and a page that cannot be written says why.
TEST(Langcheck, HtmlPageIsWrittenSafely) {
  Tree tree("html-writer");
  tree.Write("pages/real.html", "old");
  fs::permissions(tree.root() / "pages/real.html", fs::perms(0600));
  fs::create_symlink("pages/real.html", tree.root() / "report.html");
  const Outcome written = tree.Check({"--html", (tree.root() / "report.html").string()});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_TRUE(fs::is_symlink(tree.root() / "report.html"));
  EXPECT_NE(ReadAll(tree.root() / "pages/real.html").find("<html"), std::string::npos);
  EXPECT_EQ(fs::status(tree.root() / "pages/real.html").permissions(), fs::perms(0600));

  const std::string page = (tree.root() / "pages/real.html/page.html").string();
  const Outcome failed = tree.Check({"--html", page});
  EXPECT_EQ(failed.status, 2);
  EXPECT_EQ(failed.err.rfind("langcheck: " + page + " not written: cannot create the folder: ", 0),
            0u)
      << failed.err;
}

}  // namespace

TEST(Langcheck, ACompiledFormTheServicePassesOverIsReported) {
  Tree tree("compiled");
  const std::string file = "Plugins/Demo/Demo_de-de.lang";
  std::string compiled;
  ASSERT_TRUE(lm::CompileLanguageDocument(Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig"}}), 0,
                                          compiled));
  tree.Write(file + ".lmc", compiled);
  int status = -1;
  EXPECT_TRUE(tree.CheckJson({}, &status)["findings"].array.empty()) << "a form that matches";
  // A unit of a text changed: the service would leave that entry, and then the form, unused.
  std::string damaged = compiled;
  const std::u16string text = u"Fertig";
  const auto at = damaged.find(std::string(reinterpret_cast<const char*>(text.data()), 12));
  ASSERT_NE(at, std::string::npos);
  damaged[at + 10] ^= 0x20;
  EXPECT_EQ(status, 0);

  const struct {
    const char* what;
    std::string source;
    std::string form;
    const char* said;
  } cases[] = {
      {"stale", Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig!"}}), compiled, "stale"},
      {"not a form", Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig"}}), "<zeltdoc/>",
       "not a compiled language file"},
      {"truncated", Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig"}}), compiled.substr(0, 100),
       "truncated"},
      {"a text damaged", Lang({{"IDS_A", "%s öffnen"}, {"IDS_B", "Fertig"}}), damaged, "damaged"},
  };
  for (const auto& c : cases) {
    tree.Write(file, c.source);
    tree.Write(file + ".lmc", c.form);
    const lmtest::Json report = tree.CheckJson({}, &status);
    ASSERT_EQ(report["findings"].array.size(), 1u) << c.what;
    const lmtest::Json& finding = report["findings"].array[0];
    EXPECT_EQ(finding["kind"].string, "compiled-form") << c.what;
    EXPECT_EQ(finding["severity"].string, "warning") << c.what;
    EXPECT_EQ(finding["file"].string, file) << c.what;
    EXPECT_NE(finding["message"].string.find(c.said), std::string::npos)
        << c.what << ": " << finding["message"].string;
    EXPECT_EQ(status, 0) << c.what << ": a warning";
  }
}
