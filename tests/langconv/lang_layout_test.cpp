// An import that changes only what changed (lang_layout.h, lang_writer.h's EditedFileText): on
// language files written by hand (comments, tabs, CR LF, CDATA, real line breaks, a repeated id,
// a self-closing item, two modules on one line), an import of the file's own translations
// leaves every byte and the modification time, a changed text replaces that text's bytes only,
// and a new id goes on a line of its own after the last item. The export gives the English
// file's comments and places to the translator; a generated tree of many such files comes back
// byte for byte through PO and XLIFF.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../tools/file_bytes.h"
#include "catalog.h"
#include "import.h"
#include "platform/platform.h"
#include "po.h"
#include "support/paths.h"
#include "tools/scan/scan.h"
#include "tools/scan/text_util.h"
#include "xliff.h"

namespace fs = std::filesystem;
using scan::Wide;

namespace {

using Outcome = langconv::ImportResult::Outcome;

using lmtest::ReadAll;
using lmtest::WriteAll;

// One line-per-item file: `eol` between lines, `indent` one step.
std::string Layout(const std::vector<std::string>& items, const std::string& eol,
                   const std::string& indent) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + eol + "<zeltdoc>" + eol +
                    indent + "<module>" + eol;
  for (const std::string& item : items) out += indent + indent + item + eol;
  return out + indent + "</module>" + eol + "</zeltdoc>" + eol;
}

const std::string kEnglish =
    Layout({"<!-- the window's title -->", "<item name=\"IDS_A\">Alpha</item>", "<!--",
            "  two lines", "  of comment -->", "<item name=\"IDS_B\">Beta &amp; more</item>",
            "<item name=\"IDS_C\">Gamma</item>"},
           "\n", "  ");

struct Case {
  const char* name;
  std::string german;  // IDS_A and IDS_B translated, IDS_C not
  std::string aText;   // the bytes of IDS_A's winning text
  std::string withC;   // the file once IDS_C is translated as "Gamma de"
};

// A changed IDS_A is written "Neu & <x>".
const char kNewA[] = "Neu &amp; &lt;x&gt;";

std::vector<Case> Cases() {
  const std::string tabs = Layout(
      {"<!-- kept -->", "<item name=\"IDS_A\">Alfa</item>", "<item name=\"IDS_B\">Beta</item>"},
      "\n", "\t");
  const std::string crlf = Layout(
      {"<item  name='IDS_A' >Alfa</item >", "<!-- kept -->", "<item name=\"IDS_B\">B</item>"},
      "\r\n", "    ");
  const std::string cdata = Layout({"<item name=\"IDS_A\"><![CDATA[Al<f>a]]></item>",
                                    "<item name=\"IDS_B\">real\nline &#9;break</item>"},
                                   "\n", "  ");
  const std::string packed =
      "<zeltdoc><module><item name=\"IDS_A\">old</item><item name=\"IDS_A\">Alfa</item></module>"
      "<module><item name=\"IDS_B\">Beta</item><item name=\"IDS_X\"/></module></zeltdoc>";
  const auto replace = [](std::string text, const std::string& what, const std::string& with) {
    return text.replace(text.find(what), what.size(), with);
  };
  return {
      {"comments and tabs", tabs, "Alfa",
       replace(tabs, "Beta</item>\n", "Beta</item>\n\t\t<item name=\"IDS_C\">Gamma de</item>\n")},
      {"CR LF and single quotes", crlf, "Alfa",
       replace(crlf, "B</item>\r\n",
               "B</item>\r\n        <item name=\"IDS_C\">Gamma de</item>\r\n")},
      {"CDATA and real line breaks", cdata, "<![CDATA[Al<f>a]]>",
       replace(cdata, "break</item>\n",
               "break</item>\n    <item name=\"IDS_C\">Gamma de</item>\n")},
      {"one line, a repeated id, two modules", packed, "Alfa",
       replace(packed, "<item name=\"IDS_X\"/>",
               "<item name=\"IDS_X\"/>\n<item name=\"IDS_C\">Gamma de</item>")},
  };
}

// The file's text without the record of the English text `english` that an import gives an
// item whose text it changes, once, at the end of its start tag's attributes; "NO RECORD" when
// it has no such record.
std::string Unrecorded(std::string text, const std::string& english) {
  const std::string record = " source=\"" + english + "\"";
  const std::size_t at = text.find(record);
  if (at == std::string::npos || text.find(record, at + 1) != std::string::npos) return "NO RECORD";
  return text.erase(at, record.size());
}

class Layouts : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Its own folder, apart from other runs of the suite at the same time.
    root_ = fs::temp_directory_path() /
            ("langconv-layout-" + test + "-" + std::to_string(std::random_device()()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    root_ = fs::canonical(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path File(const std::string& module, const std::string& code) const {
    return root_ / "Plugins" / module / (module + code + ".lang");
  }
  void Scan() {
    tree_ = scan::ScanTree(lm::InstallPaths(scan::WidePath(root_) + lm::platform::kPathSeparator),
                           root_);
  }
  langconv::Catalog Exported(const std::string& module, const std::string& code) const {
    const scan::Module* found = tree_.Find(module);
    const scan::LanguageFile* english =
        found != nullptr ? found->Find(langconv::kEnglish) : nullptr;
    if (english == nullptr) {
      ADD_FAILURE() << "no English file for " << module;
      return {};
    }
    const langconv::SourceNotes notes = langconv::ReadSourceNotes(*english);
    return langconv::BuildCatalog(*found, code, {}, &notes);
  }
  // The layouts' own tests leave untranslated ids out: they are about the bytes kept.
  langconv::ImportResult Import(const langconv::Catalog& catalog, bool xliff = false,
                                langconv::Untranslated mode = langconv::Untranslated::kOmit) const {
    std::string bytes = langconv::WritePo(catalog);
    if (xliff) {
      std::string problem;
      EXPECT_TRUE(langconv::WriteXliff(catalog, bytes, problem)) << problem;
    }
    return langconv::ImportCatalog(root_, tree_, xliff ? "in.xlf" : "in.po", bytes, false, mode);
  }

  fs::path root_;
  scan::Tree tree_;
};

TEST_F(Layouts, AnImportChangesOnlyWhatChanged) {
  for (const Case& c : Cases()) {
    WriteAll(File("Editor", "_en-us"), kEnglish);
    WriteAll(File("Editor", "_de-de"), c.german);
    fs::last_write_time(File("Editor", "_de-de"),
                        fs::file_time_type::clock::now() - std::chrono::hours(24));
    const auto old = fs::last_write_time(File("Editor", "_de-de"));  // as the system keeps it
    Scan();
    langconv::Catalog catalog = Exported("Editor", "_de-de");

    // Its own translations: not a byte, not the time.
    langconv::ImportResult result = Import(catalog);
    EXPECT_EQ(result.outcome, Outcome::kUnchanged) << c.name;
    EXPECT_EQ(ReadAll(File("Editor", "_de-de")), c.german) << c.name;
    EXPECT_EQ(fs::last_write_time(File("Editor", "_de-de")), old) << c.name;

    // One text changed: those bytes only, in the item that wins the id, and the record of the
    // English text it was made from in its start tag.
    catalog.entries[0].target = Wide("Neu & <x>");
    result = Import(catalog);
    EXPECT_EQ(result.outcome, Outcome::kWritten) << c.name;
    std::string expected = c.german;
    expected.replace(expected.rfind(c.aText), c.aText.size(), kNewA);
    EXPECT_EQ(Unrecorded(ReadAll(File("Editor", "_de-de")), "Alpha"), expected) << c.name;

    // A new id: a line of its own after the last item, as the file indents and ends lines.
    WriteAll(File("Editor", "_de-de"), c.german);
    Scan();
    catalog = Exported("Editor", "_de-de");
    catalog.entries[2].target = Wide("Gamma de");
    catalog.entries[2].translated = true;
    result = Import(catalog);
    EXPECT_EQ(result.outcome, Outcome::kWritten) << c.name;
    EXPECT_EQ(Unrecorded(ReadAll(File("Editor", "_de-de")), "Gamma"), c.withC) << c.name;
  }
}

// An empty module, and a self-closing item given a text.
TEST_F(Layouts, TextsGoIntoEmptyModulesAndSelfClosingItems) {
  WriteAll(File("Editor", "_en-us"), kEnglish);
  const struct {
    std::string german;
    std::string after;
  } cases[] = {
      {"<zeltdoc>\r\n\t<module>\r\n\t</module>\r\n</zeltdoc>\r\n",
       "<zeltdoc>\r\n\t<module>\r\n\t\t<item name=\"IDS_C\">C</item>\r\n\t</module>\r\n"
       "</zeltdoc>\r\n"},
      {"<zeltdoc><module></module></zeltdoc>",
       "<zeltdoc><module>\n  <item name=\"IDS_C\">C</item>\n</module></zeltdoc>"},
      {"<zeltdoc>\n<module>\n<item name=\"IDS_C\" />\n</module>\n</zeltdoc>\n",
       "<zeltdoc>\n<module>\n<item name=\"IDS_C\" >C</item>\n</module>\n</zeltdoc>\n"},
  };
  for (const auto& c : cases) {
    WriteAll(File("Editor", "_de-de"), c.german);
    Scan();
    langconv::Catalog catalog = Exported("Editor", "_de-de");
    catalog.entries[2].target = Wide("C");
    catalog.entries[2].translated = true;
    EXPECT_EQ(Import(catalog).outcome, Outcome::kWritten) << c.german;
    EXPECT_EQ(Unrecorded(ReadAll(File("Editor", "_de-de")), "Gamma"), c.after) << c.german;
  }
}

TEST_F(Layouts, TheExportCarriesTheEnglishCommentsAndPlaces) {
  WriteAll(File("Editor", "_en-us"), kEnglish);
  Scan();
  const langconv::Catalog catalog = Exported("Editor", "");
  ASSERT_EQ(catalog.entries.size(), 3u);
  EXPECT_EQ(catalog.entries[0].extracted, std::vector<std::string>{"the window's title"});
  EXPECT_EQ(catalog.entries[1].extracted, (std::vector<std::string>{"two lines", "of comment"}));
  EXPECT_EQ(catalog.entries[2].extracted, std::vector<std::string>{});
  EXPECT_EQ(catalog.entries[0].references,
            std::vector<std::string>{"Plugins/Editor/Editor_en-us.lang:5"});
  EXPECT_EQ(catalog.entries[2].references,
            std::vector<std::string>{"Plugins/Editor/Editor_en-us.lang:10"});
  const std::string po = langconv::WritePo(catalog);
  EXPECT_NE(po.find("#. two lines\n#. of comment\n#: IDS_B Plugins/Editor/Editor_en-us.lang:9\n"),
            std::string::npos)
      << po;
}

// A generated tree: modules of many items in every layout above, each language's export read
// back in: every file as it was, none written.
TEST_F(Layouts, AGeneratedTreeComesBackByteForByte) {
  const std::vector<std::pair<std::string, std::string>> styles = {
      {"\n", "  "}, {"\r\n", "\t"}, {"\n", "\t"}, {"\r\n", "    "}};
  const std::vector<std::string> codes = {"_en-us", "_de-de", "_fr-fr", "_ja-jp"};
  for (int m = 0; m < 6; ++m) {
    const std::string module = "Module" + std::to_string(m);
    for (std::size_t l = 0; l < codes.size(); ++l) {
      std::vector<std::string> items;
      for (int i = 0; i < 400; ++i) {
        const std::string id = "IDS_" + std::to_string(i);
        if (l > 1 && i % 7 == 0) continue;  // left untranslated
        if (i % 50 == 0) items.push_back("<!-- group " + std::to_string(i / 50) + " -->");
        const std::string text = codes[l] + " text " + std::to_string(i);
        items.push_back("<item name=\"" + id + "\">" +
                        (i % 11 == 0   ? "<![CDATA[" + text + " <b>]]>"
                         : i % 13 == 0 ? text + "\nsecond line &amp; \\n"
                                       : text) +
                        "</item>");
      }
      const auto& [eol, indent] = styles[(static_cast<std::size_t>(m) + l) % styles.size()];
      WriteAll(File(module, codes[l]), Layout(items, eol, indent));
    }
  }
  Scan();
  // The first import marks the untranslated ids of the partial files (the English texts stand
  // in) and leaves the complete ones alone; from then on every import leaves every file.
  std::size_t unchanged = 0;
  for (const scan::Module& module : tree_.modules) {
    for (std::size_t l = 1; l < codes.size(); ++l) {
      const std::string before = ReadAll(File(module.name, codes[l]));
      const langconv::ImportResult result =
          Import(Exported(module.name, codes[l]), false, langconv::Untranslated::kMark);
      EXPECT_EQ(result.untranslated, l > 1 ? 58u : 0u) << module.name << codes[l];
      EXPECT_EQ(result.outcome, l > 1 ? Outcome::kWritten : Outcome::kUnchanged);
      if (l == 1) {
        EXPECT_EQ(ReadAll(File(module.name, codes[l])), before);
      }
    }
  }
  Scan();
  for (const bool xliff : {false, true}) {
    for (const scan::Module& module : tree_.modules) {
      for (std::size_t l = 1; l < codes.size(); ++l) {
        const std::string before = ReadAll(File(module.name, codes[l]));
        const langconv::ImportResult result =
            Import(Exported(module.name, codes[l]), xliff, langconv::Untranslated::kMark);
        EXPECT_EQ(result.outcome, Outcome::kUnchanged) << module.name << codes[l];
        EXPECT_EQ(ReadAll(File(module.name, codes[l])), before) << module.name << codes[l];
        unchanged += result.outcome == Outcome::kUnchanged ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(unchanged, 36u);
}

}  // namespace
