// langcheck run as a translator runs it, on Linux and on Windows alike: the sample installation
// under a folder whose name is not ASCII, named every way a command line names a folder; each
// report form; the configuration replay with UTF-8 arguments; the error exits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../langcheck/json.h"
#include "install_tree.h"
#include "tool_tree.h"

using namespace lmtest;

namespace {

// The root langcheck reports: the folder in '/' form, with a '/' at its end.
std::string ReportedRoot(const InstallTree& tree, const std::string& relative) {
  // generic_u8string gives UTF-8 with '/' on Windows as well, whatever the code page, so the
  // result can be compared with the bytes the tool prints. No conversion leads from u8string to
  // string, hence the copy through iterators. `relative` has to come without a '/' at its end, or
  // the result would carry two.
  const std::u8string generic = tree.Path(relative).generic_u8string();
  return std::string(generic.begin(), generic.end()) + "/";
}

}  // namespace

// The same folder, spelled five ways, has to give one root and one finding in the JSON report. The
// text report and the page are then checked against that same root.
TREE_TEST(LangcheckProgram, ReportsTheSampleInstallationHoweverItsFolderIsNamed) {
  InstallToolsWithSample(tree);
  const std::string native = Arg(tree, kSample);
  const std::string root = ReportedRoot(tree, kSample);
  // The first case passes no --root, so the tool has to find the sample by itself. The last goes
  // down into Plugins and back up with "..", which must be resolved before the root is reported.
  const struct {
    const char* what;
    std::vector<std::string> args;
  } roots[] = {
      {"its own folder", {}},
      {"the folder as the platform writes it", {"--root", native}},
      {"with a separator at the end", {"--root", Utf8Of(tree.Path(kSample + "/"))}},
      {"with forward slashes", {"--root", root}},
      {"through a folder and back", {"--root", Utf8Of(tree.Path(kSample + "/Plugins/.."))}},
  };
  for (const auto& r : roots) {
    SCOPED_TRACE(r.what);
    // A copy, because the table is const and --json has to be added to each case's own arguments.
    std::vector<std::string> args = r.args;
    args.push_back("--json");
    const ProgramResult run = RunTool(tree, "langcheck", args);
    // The sample has one finding, a warning, and a warning alone leaves the status at 0. The
    // report's exitStatus has to agree with the status of the process.
    EXPECT_EQ(run.status, 0) << run.output;
    const Json report = Json::Parse(run.output);
    EXPECT_EQ(report["root"].string, root);
    EXPECT_EQ(report["exitStatus"].Int(), 0);
    // ASSERT rather than EXPECT, because the next lines index the first finding. On a failure the
    // test ends here and the remaining spellings are not tried.
    ASSERT_EQ(report["findings"].array.size(), 1u) << run.output;
    EXPECT_EQ(report["findings"].array[0]["kind"].string, "missing-file");
    EXPECT_EQ(report["findings"].array[0]["file"].string, "Plugins/Editor/Editor_ja-jp.lang");
    EXPECT_EQ(report["coverage"].array.size(), 3u);
  }

  // The text report, compiler style, for people; no colour when the output is no terminal.
  const ProgramResult text = RunTool(tree, "langcheck", {"--root", native});
  EXPECT_EQ(text.status, 0) << text.output;
  // Parts are searched one by one, so their order in the report is not checked. The last part
  // spans three lines, which pins the column widths and the order of the two rows. Japanese lacks
  // the whole Editor file, so that module's 10 ids count as missing.
  for (const std::string& part : std::vector<std::string>{
           "langcheck: " + root + "\n",
           "\nPlugins/Editor/Editor_ja-jp.lang: warning: missing: the module answers in English in "
           "this language [missing-file]\n",
           "\nSummary: 1 warning in 3 modules and 7 languages\n",
           "\n  language  Editor   LocaleMgrPlugin  XFramePlugin  missing ids\n"
           "  _ja-jp    missing  100%             100%          10\n"
           "  _en-us    100%     100%             100%          0\n"}) {
    EXPECT_TRUE(Contains(text.output, part)) << "no\n" << part << "\nin\n" << text.output;
  }
  // ESC [ opens an ANSI colour sequence, so this one search covers every colour.
  EXPECT_FALSE(Contains(text.output, "\x1b[")) << text.output;

  // The page, written to a path outside code page 1252, byte for byte as on every target.
  const std::string page = kOutside + "/Bericht ü.html";
  tree.Write(kOutside + "/other report.txt", "");  // the page's folder is there
  const ProgramResult html =
      RunTool(tree, "langcheck", {"--root", native, "--html", Arg(tree, page)});
  EXPECT_EQ(html.status, 0) << html.output;
  EXPECT_EQ(html.output, "") << "--html alone writes only the page";
  // This run writes over the page of the run before. Comparing with the first text report shows
  // that --html changes nothing in the text beside it.
  const ProgramResult both =
      RunTool(tree, "langcheck", {"--root", native, "--html", Arg(tree, page), "--text"});
  EXPECT_EQ(both.output, text.output) << "--text asks for the text report as well";
  const std::string bytes = tree.Read(page);
  // An exact start: a byte-order mark before the doctype or a CR at the end of its line would fail
  // here.
  EXPECT_TRUE(bytes.starts_with("<!DOCTYPE html>\n")) << bytes.substr(0, 200);
  EXPECT_TRUE(Contains(bytes, "<title>langcheck: " + root + "</title>"));
  EXPECT_TRUE(Contains(bytes, "Plugins/Editor/Editor_ja-jp.lang"));
  // On failure only the last 200 bytes are shown: a page of 1000 bytes is printed from 800 on. The
  // size is tested first because the subtraction is unsigned and would wrap for a shorter page,
  // which is printed whole.
  EXPECT_TRUE(bytes.ends_with("</html>\n"))
      << bytes.substr(bytes.size() > 200 ? bytes.size() - 200 : 0);
  // Catches line ends turned into CR LF in the middle of the page, which the checks of its start
  // and end do not see.
  ExpectNoCarriageReturn(tree, page);
}

// Replays the configuration twice on one edited sample: as text for the added device with a
// customisation, then as JSON for a device the sample has already.
TREE_TEST(LangcheckProgram, ExplainsTheConfigurationForUtf8Names) {
  InstallToolsWithSample(tree);
  // A device whose name is not ASCII: only an argument taken as UTF-8 matches the file's name.
  const std::string config = kSample + "/Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml";
  std::string xml = tree.Read(config);
  const std::string kitchen =
      "  <device name=\"Küche 中文\">\n    <LanguageList>\n"
      "      <item name=\"English\" action=\"rem\"/>\n    </LanguageList>\n  </device>\n";
  // If the marker comment were no longer in the sample, find would return npos and insert would
  // throw, so the test cannot go on with an unchanged configuration.
  xml.insert(xml.find("  <!-- The Brazilian"), kitchen);  // before the customisation
  tree.Write(config, xml);
  tree.Write(kSample + "/RunInfo.ini", "[language]\nactive=_fr-fr\n");

  // The stored language is French, but the list this replay ends with holds Portuguese alone, so
  // Portuguese is the one marked for start-up.
  const ProgramResult text = RunTool(
      tree, "langcheck", {"--explain", "--device", "Küche 中文", "--customize", "branch-br"});
  EXPECT_EQ(text.status, 0) << text.output;
  for (const std::string& part : std::vector<std::string>{
           "Configuration for device \"Küche 中文\", customisation \"branch-br\":\n",
           "  device \"kiosk-small\": passed over (the device is \"Küche 中文\")\n",
           "  device \"Küche 中文\": applied\n    \"English\" -> _en-us: removed\n",
           "  customize \"branch-br\": applied\n",
           "    XFramePlugin_pt-br.lang: listed as \"Português\" (_pt-br)\n",
           "Language list:\n  Português (_pt-br)  <- at start-up\n"}) {
    EXPECT_TRUE(Contains(text.output, part)) << "no\n" << part << "\nin\n" << text.output;
  }

  const ProgramResult run =
      RunTool(tree, "langcheck", {"--explain", "--json", "--device", "kiosk-small"});
  EXPECT_EQ(run.status, 0) << run.output;
  // Held by value, since the parsed document is a temporary that is gone at the end of this
  // statement.
  const Json explain = Json::Parse(run.output)["explain"];
  EXPECT_EQ(explain["device"].string, "kiosk-small");
  std::vector<std::string> list;
  // Name and code are joined into one string, so a single comparison checks both together with the
  // order, and a failure prints the two lists whole.
  for (const Json& language : explain["languageList"].array) {
    list.push_back(language["name"].string + " " + language["code"].string);
  }
  // Five of the sample's seven languages: this device's list has no Hebrew and no Japanese. The
  // order counts.
  const std::vector<std::string> expected = {"Deutsch _de-de", "English _en-us", "Français _fr-fr",
                                             "Português _pt-br", "العربية _ar-kw"};
  EXPECT_EQ(list, expected);
  // French is in this list, so the stored language is also the one started, unlike in the replay
  // above.
  EXPECT_EQ(explain["storedLanguage"].string, "_fr-fr");
  EXPECT_EQ(explain["startLanguage"].string, "_fr-fr");
}

// Status 2 stands for a wrong command line, 1 for errors found in the language files, and 0 for a
// run where --warn-only is given although those errors are there.
TREE_TEST(LangcheckProgram, ErrorsGiveTheirExitStatus) {
  InstallToolsWithSample(tree);
  const std::string native = Arg(tree, kSample);
  // The name is not ASCII, so the message has to give the argument back as the same UTF-8 bytes.
  const std::string nowhere = Arg(tree, kSample + "/Plugins/Nirgendwo ü 中文");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } usage[] = {
      {{"--frobnicate"}, "langcheck: unknown option --frobnicate\n"},
      {{"--root", native, "--device"}, "langcheck: --device needs a value\n"},
      {{"--codepage", "437"}, "langcheck: unknown code page 437\n"},
      {{"--root", nowhere}, "langcheck: no directory " + nowhere + "\n"},
  };
  for (const auto& u : usage) {
    const ProgramResult run = RunTool(tree, "langcheck", u.args);
    EXPECT_EQ(run.status, 2) << run.output;
    // Joining the two strings requires the usage text to follow directly on the line after the
    // message.
    EXPECT_TRUE(Contains(run.output, u.message + "usage: langcheck")) << u.message << "\nin\n"
                                                                      << run.output;
  }
  // A page that cannot be written (a folder is in its place).
  const ProgramResult page = RunTool(tree, "langcheck", {"--root", native, "--html", native});
  // Only a status other than 0 is required, and the reason after "not written: " is left open.
  EXPECT_NE(page.status, 0);
  EXPECT_TRUE(Contains(page.output, "langcheck: " + native + " not written: ")) << page.output;

  // A language file the service cannot read, and one it cannot parse: errors, exit 1.
  tree.Remove(kSample + "/Plugins/Editor/Editor_de-de.lang");
  tree.Write(kSample + "/Plugins/Editor/Editor_de-de.lang/inside", "");
  tree.Write(kSample + "/Plugins/Editor/Editor_fr-fr.lang",
             "<zeltdoc>\n  <module>\n    <item name=\"IDS_TITLE\">x</itemm>\n");
  const ProgramResult bad = RunTool(tree, "langcheck", {"--root", native});
  EXPECT_EQ(bad.status, 1) << bad.output;
  // The closing tag `</itemm>` stands on the third line of the French file, hence ":3:". The
  // column after it is not checked.
  for (const std::string& part : std::vector<std::string>{
           "\nPlugins/Editor/Editor_de-de.lang: error: the service cannot use this file: it cannot "
           "be read: it is a directory",
           "[unreadable]\n",
           "\nPlugins/Editor/Editor_fr-fr.lang:3:", ": error: ", "[not-well-formed]\n"}) {
    EXPECT_TRUE(Contains(bad.output, part)) << "no\n" << part << "\nin\n" << bad.output;
  }
  const ProgramResult json = RunTool(tree, "langcheck", {"--root", native, "--json"});
  EXPECT_EQ(json.status, 1);
  // One error for each of the two broken files. The missing Japanese file is still a warning and
  // is not counted here.
  EXPECT_EQ(Json::Parse(json.output)["errors"].Int(), 2) << json.output;
  EXPECT_EQ(RunTool(tree, "langcheck", {"--root", native, "--warn-only"}).status, 0);
}

// The plural check on both targets (the Windows build has its own copy of the rules' table): a
// module with a family in English, Arabic without `few` and Japanese with a `one` it never uses.
TREE_TEST(LangcheckProgram, PluralFormsByEachLanguagesRules) {
  InstallToolsWithSample(tree);
  // A prefix for folder and file name together: with "en-us.lang" added it gives
  // Plugins/Files/Files_en-us.lang.
  const std::string files = kSample + "/Plugins/Files/Files_";
  auto lang = [](const std::string& items) {
    return "<zeltdoc><module>" + items + "</module></zeltdoc>";
  };
  // The `other` text, "%d files", is the one the finding about Arabic quotes as the English.
  tree.Write(files + "en-us.lang", lang("<item name=\"IDS_FILES:one\">One file</item>"
                                        "<item name=\"IDS_FILES:other\">%d files</item>"));
  // Arabic's rules have six forms: zero, one, two, few, many and other. Five are given here, so
  // `few` alone is to be reported.
  tree.Write(files + "ar-kw.lang", lang("<item name=\"IDS_FILES:zero\">لا ملفات</item>"
                                        "<item name=\"IDS_FILES:one\">ملف واحد</item>"
                                        "<item name=\"IDS_FILES:two\">ملفان</item>"
                                        "<item name=\"IDS_FILES:many\">%d ملفًا</item>"
                                        "<item name=\"IDS_FILES:other\">%d ملف</item>"));
  tree.Write(files + "ja-jp.lang", lang("<item name=\"IDS_FILES:one\">1 個のファイル</item>"
                                        "<item name=\"IDS_FILES:other\">%d 個のファイル</item>"));
  const ProgramResult run = RunTool(tree, "langcheck", {"--json"});
  // The sample alone ends with 0, so it is the added module that brings the status to 1.
  EXPECT_EQ(run.status, 1) << run.output;
  const Json report = Json::Parse(run.output);
  std::vector<std::string> found;
  for (const Json& f : report["findings"].array) {
    // The module has files for three languages only, so missing-file findings for the others are
    // left out, as are findings in the sample's own modules.
    if (f["module"].string != "Files" || f["kind"].string == "missing-file") continue;
    found.push_back(f["kind"].string + " " + f["language"].string + " " + f["id"].string + ": " +
                    f["message"].string);
  }
  const std::vector<std::string> expected = {
      "missing-plural-form _ar-kw IDS_FILES:few: missing: the plural IDS_FILES has no form for "
      "few (3, 4, 5, 6...), which the language's rules use (English: \"%d files\")",
      "unused-plural-form _ja-jp IDS_FILES:one: the language's plural rules never select one: no "
      "number gets this form"};
  EXPECT_EQ(found, expected);
}
