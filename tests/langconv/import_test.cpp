// The import of a catalogue as code (import.h), on a small install tree of its own: names the
// system cannot hold are refused like every other name, without an exception, and the dry run
// says what the import does.
#include "import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "../tools/file_bytes.h"
#include "platform/platform.h"
#include "support/paths.h"
#include "tools/scan/scan.h"

namespace fs = std::filesystem;

namespace {

using Outcome = langconv::ImportResult::Outcome;

using lmtest::ReadAll;
using lmtest::WriteAll;

// Every file of a folder, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[entry.path().lexically_relative(folder).generic_string()] = ReadAll(entry.path());
    }
  }
  return files;
}

std::string Po(const std::string& module, const std::string& code) {
  return "msgid \"\"\nmsgstr \"X-Module: " + module + "\\nX-Language-Code: " + code +
         "\\n\"\n\nmsgctxt \"IDS_TITLE\"\nmsgid \"Text Editor\"\nmsgstr \"Neu\"\n";
}

class Import : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = fs::temp_directory_path() / ("langconv-import-" + test);
    fs::remove_all(root_);
    const std::string item = "<zeltdoc><module><item name=\"IDS_TITLE\">";
    WriteAll(root_ / "Plugins/Editor/Editor_en-us.lang",
             item + "Text Editor</item></module></zeltdoc>");
    WriteAll(root_ / "Plugins/Editor/Editor_de-de.lang",
             item + "Texteditor</item></module></zeltdoc>");
    root_ = fs::canonical(root_);
    lm::WString directory = scan::WidePath(root_);
    directory += lm::platform::kPathSeparator;
    tree_ = scan::ScanTree(lm::InstallPaths(directory), root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  langconv::ImportResult Run(const std::string& catalogue, bool dryRun) const {
    return langconv::ImportCatalog(root_, tree_, "in.po", catalogue, dryRun);
  }

  fs::path root_;
  scan::Tree tree_;
};

// A module or language file name longer than a file system holds: the name check refuses it,
// where the module's folder was looked up with an exception (langconv ended with exit status 2
// and the other files unread) and the file was found missing only when it was written (the dry
// run promised it).
TEST_F(Import, NamesLongerThanAFileSystemHoldsAreRefused) {
  const struct {
    const char* name;
    std::string module;
    std::string code;
    std::string problem;
  } cases[] = {
      {"a module name of 300 bytes", std::string(300, 'A'), "_de-de",
       "the tree has no module " + std::string(300, 'A') + " (X-Module); nothing written"},
      // Editor + _ + 245 letters + .lang: 257 bytes.
      {"a file name of 257 bytes", "Editor", "_" + std::string(245, 'a'),
       "Plugins/Editor/Editor_" + std::string(245, 'a') +
           ".lang refused: the file name is 257 bytes long, more than the 255 a file system "
           "holds; nothing written"},
  };
  const auto before = Files(root_);
  for (const auto& c : cases) {
    for (const bool dryRun : {true, false}) {
      langconv::ImportResult result;
      ASSERT_NO_THROW(result = Run(Po(c.module, c.code), dryRun)) << c.name;
      EXPECT_EQ(result.outcome, Outcome::kRefused) << c.name;
      EXPECT_EQ(result.subject, "in.po") << c.name;
      EXPECT_EQ(result.problems, std::vector<std::string>{c.problem}) << c.name;
    }
    EXPECT_EQ(Files(root_), before) << c.name;
  }
}

// A conversion of another type (%s read as %d) is refused with the catalogue's line, the id and
// both texts, as msgfmt --check refuses it; the flag no-c-format or the caller's leave to change
// placeholders imports it. A form for few numbers may leave the number out, as msgfmt allows.
TEST_F(Import, PlaceholdersMsgfmtRefusesAreRefused) {
  WriteAll(root_ / "Plugins/Editor/Editor_en-us.lang",
           "<zeltdoc><module><item name=\"IDS_OPEN\">Open %s</item>"
           "<item name=\"IDS_N:one\">%d file</item><item name=\"IDS_N:other\">%d files</item>"
           "</module></zeltdoc>");
  lm::WString directory = scan::WidePath(root_);
  directory += lm::platform::kPathSeparator;
  tree_ = scan::ScanTree(lm::InstallPaths(directory), root_);
  const std::string header =
      "msgid \"\"\nmsgstr \"X-Module: Editor\\nX-Language-Code: _de-de\\n"
      "Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
  const std::string open = "msgctxt \"IDS_OPEN\"\nmsgid \"Open %s\"\nmsgstr \"%d öffnen\"\n";
  const std::string plural =
      "\nmsgctxt \"IDS_N\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
      "msgstr[0] \"Eine Datei\"\nmsgstr[1] \"%d Dateien\"\n";
  const auto before = Files(root_);
  const langconv::ImportResult refused = Run(header + open + plural, false);
  EXPECT_EQ(refused.outcome, Outcome::kRefused);
  ASSERT_EQ(refused.problems.size(), 1u);
  EXPECT_EQ(refused.problems[0].rfind("4: \"IDS_OPEN\": placeholders differ from the English "
                                      "text: argument 1: %d instead of %s (English \"Open %s\", "
                                      "translation \"%d öffnen\")",
                                      0),
            0u)
      << refused.problems[0];
  EXPECT_EQ(Files(root_), before);

  const langconv::ImportResult flagged = Run(header + "#, no-c-format\n" + open + plural, false);
  EXPECT_EQ(flagged.outcome, Outcome::kWritten) << ::testing::PrintToString(flagged.problems);
  const langconv::ImportResult allowed = langconv::ImportCatalog(
      root_, tree_, "in.po", header + open + plural, true, langconv::Untranslated::kMark, {}, true);
  EXPECT_EQ(allowed.outcome, Outcome::kWritten) << ::testing::PrintToString(allowed.problems);

  // The plural form for many numbers may not leave the number out.
  const std::string lost =
      "\nmsgctxt \"IDS_N\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
      "msgstr[0] \"Eine Datei\"\nmsgstr[1] \"Dateien\"\n";
  const langconv::ImportResult form = Run(header + lost, true);
  EXPECT_EQ(form.outcome, Outcome::kRefused);
  ASSERT_EQ(form.problems.size(), 1u);
  EXPECT_NE(form.problems[0].find("\"IDS_N:other\": placeholders differ"), std::string::npos)
      << form.problems[0];
}

// The layout style is a keyword the language list reads, not a text: the export says so and the
// import takes only LTR or RTL.
TEST_F(Import, TheLayoutStyleIsLtrOrRtl) {
  const std::string frame =
      "<zeltdoc><module><item name=\"IDS_LAYOUT_STYLE\">LTR</item>"
      "</module></zeltdoc>";
  WriteAll(root_ / "Plugins/XFramePlugin/XFramePlugin_en-us.lang", frame);
  WriteAll(root_ / "Plugins/XFramePlugin/XFramePlugin_de-de.lang", frame);
  lm::WString directory = scan::WidePath(root_);
  directory += lm::platform::kPathSeparator;
  tree_ = scan::ScanTree(lm::InstallPaths(directory), root_);
  const langconv::Catalog exported =
      langconv::BuildCatalog(*tree_.Find("XFramePlugin"), "_de-de", {});
  ASSERT_EQ(exported.entries.size(), 1u);
  EXPECT_EQ(exported.entries[0].extracted,
            std::vector<std::string>{"the layout direction, not a text: LTR (left to right) or "
                                     "RTL (right to left), exactly"});
  const auto po = [](const std::string& value) {
    return "msgid \"\"\nmsgstr \"X-Module: XFramePlugin\\nX-Language-Code: _de-de\\n\"\n\n"
           "msgctxt \"IDS_LAYOUT_STYLE\"\nmsgid \"LTR\"\nmsgstr \"" +
           value + "\"\n";
  };
  const langconv::ImportResult refused = Run(po("Links nach rechts"), true);
  EXPECT_EQ(refused.outcome, Outcome::kRefused);
  ASSERT_EQ(refused.problems.size(), 1u);
  EXPECT_NE(refused.problems[0].find("is no layout: it is LTR or RTL, exactly"), std::string::npos)
      << refused.problems[0];
  EXPECT_EQ(Run(po("RTL"), true).outcome, Outcome::kWritten);
}

#if !defined(_WIN32)  // the path of a 255-byte name in the temporary folder is beyond MAX_PATH
// The longest name a file system holds is written as any other.
TEST_F(Import, ANameOf255BytesIsWritten) {
  const std::string code = "_" + std::string(243, 'a');  // Editor + code + .lang: 255 bytes
  for (const bool dryRun : {true, false}) {
    const langconv::ImportResult result = Run(Po("Editor", code), dryRun);
    EXPECT_EQ(result.outcome, Outcome::kWritten);
    EXPECT_EQ(result.problems, std::vector<std::string>{});
    EXPECT_EQ(result.texts, 1u);
    EXPECT_EQ(fs::exists(root_ / "Plugins/Editor" / ("Editor" + code + ".lang")), !dryRun);
  }
}
#endif

}  // namespace
