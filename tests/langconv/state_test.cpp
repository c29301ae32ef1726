// What a translation's state becomes in the language file and back: a fuzzy entry and a
// needs-review unit are kept as suggestions while the item answers the English text, the
// translator's comments and the header's translator fields travel with the file, and a
// translation records the English text it was made from, so that an English change shows it
// outdated (fuzzy, with the previous text) while the file still answers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "../tools/file_bytes.h"
#include "catalog.h"
#include "import.h"
#include "lang_writer.h"
#include "platform/platform.h"
#include "po.h"
#include "support/paths.h"
#include "tools/scan/scan.h"
#include "tools/scan/text_util.h"
#include "xliff.h"

namespace fs = std::filesystem;

namespace {

using scan::Utf8;
using Outcome = langconv::ImportResult::Outcome;

using lmtest::ReadAll;
using lmtest::WriteAll;

std::string Lang(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n  <module>\n" + items +
         "  </module>\n</zeltdoc>\n";
}

const char kHeader[] =
    "msgid \"\"\nmsgstr \"\"\n\"X-Module: Editor\\n\"\n\"X-Language-Code: _de-de\\n\"\n"
    "\"Last-Translator: Jan <jan@example.org>\\n\"\n\"Language-Team: German\\n\"\n"
    "\"PO-Revision-Date: 2027-01-02 10:00+0100\\n\"\n\n";

class State : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("langconv-state-" + std::to_string(std::random_device()()));
    fs::remove_all(root_);
    WriteEnglish("Open");
    WriteAll(German(), Lang("    <item name=\"IDS_A\">Öffnen</item>\n"));
    root_ = fs::canonical(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void WriteEnglish(const std::string& a) {
    WriteAll(root_ / "Plugins/Editor/Editor_en-us.lang",
             Lang("    <item name=\"IDS_A\">" + a +
                  "</item>\n    <item name=\"IDS_B\">Save</item>\n"
                  "    <item name=\"IDS_C\">Close</item>\n"));
  }
  fs::path German() const { return root_ / "Plugins/Editor/Editor_de-de.lang"; }
  scan::Tree Scan() const {
    return scan::ScanTree(lm::InstallPaths(scan::WidePath(root_) + lm::platform::kPathSeparator),
                          root_);
  }
  langconv::Catalog Exported() const {
    const scan::Tree tree = Scan();
    const scan::Module* module = tree.Find("Editor");
    if (module == nullptr) {
      ADD_FAILURE() << "no module";
      return {};
    }
    return langconv::BuildCatalog(*module, "_de-de", {});
  }
  // The German item of `id` as the scan reads it: its text, mark and suggestion.
  struct Read {
    std::string text;
    bool untranslated = false;
    std::string suggestion;
  };
  Read German(const char* id) const {
    const scan::Tree tree = Scan();
    const scan::Module* module = tree.Find("Editor");
    const scan::LanguageFile* file = module ? module->Find("_de-de") : nullptr;
    const scan::Item* item = file ? file->Find(scan::Wide(id)) : nullptr;
    if (item == nullptr) {
      ADD_FAILURE() << "no " << id;
      return {};
    }
    return {Utf8(item->text), item->untranslated, Utf8(file->RecordOf(*item).suggestion)};
  }
  std::string ExportedPo() const {
    const langconv::Catalog catalog = Exported();
    return langconv::WritePo(catalog, langconv::PoHeaderOf(catalog.header));
  }
  std::string ExportedXliff() const {
    std::string out;
    std::string problem;
    EXPECT_TRUE(langconv::WriteXliff(langconv::ExpandedPlurals(Exported()), out, problem))
        << problem;
    return out;
  }
  langconv::ImportResult Import(const std::string& name, const std::string& bytes) const {
    return langconv::ImportCatalog(root_, Scan(), name, bytes, false);
  }

  fs::path root_;
};

TEST_F(State, FuzzyEntriesCommentsAndTheHeaderSurviveARoundTrip) {
  const std::string po = std::string(kHeader) +
                         "# checked with the style guide\n# second line\nmsgctxt \"IDS_A\"\n"
                         "msgid \"Open\"\nmsgstr \"Öffnen\"\n\n"
                         "#, fuzzy\nmsgctxt \"IDS_B\"\nmsgid \"Save\"\nmsgstr \"Sichern\"\n\n"
                         "msgctxt \"IDS_C\"\nmsgid \"Close\"\nmsgstr \"\"\n";
  ASSERT_EQ(Import("in.po", po).outcome, Outcome::kWritten);
  // The fuzzy text is no answer: the item answers the English one, marked, as msgfmt leaves
  // fuzzy entries out.
  const Read b = German("IDS_B");
  EXPECT_EQ(b.text, "Save");
  EXPECT_TRUE(b.untranslated);
  EXPECT_EQ(b.suggestion, "Sichern");

  const std::string exported = ExportedPo();
  for (const char* part :
       {"# checked with the style guide\n# second line\n",
        "\"Last-Translator: Jan <jan@example.org>\\n\"", "\"Language-Team: German\\n\"",
        "\"PO-Revision-Date: 2027-01-02 10:00+0100\\n\"",
        "#, fuzzy\nmsgctxt \"IDS_B\"\nmsgid \"Save\"\nmsgstr \"Sichern\"\n"}) {
    EXPECT_NE(exported.find(part), std::string::npos) << part << "\n" << exported;
  }
  // Imported again as it was exported, and as XLIFF: nothing changes.
  const std::string before = ReadAll(German());
  EXPECT_EQ(Import("in.po", exported).outcome, Outcome::kUnchanged);
  const std::string xliff = ExportedXliff();
  EXPECT_NE(xliff.find("<target state=\"needs-review-translation\">Sichern</target>"),
            std::string::npos)
      << xliff;
  EXPECT_NE(xliff.find("checked with the style guide"), std::string::npos) << xliff;
  EXPECT_EQ(Import("in.xlf", xliff).outcome, Outcome::kUnchanged);
  EXPECT_EQ(ReadAll(German()), before);

  // Confirmed: the suggestion goes, the translation answers.
  std::string confirmed = exported;
  confirmed.erase(confirmed.find("#, fuzzy\nmsgctxt \"IDS_B\""), 9);
  ASSERT_EQ(Import("in.po", confirmed).outcome, Outcome::kWritten);
  const Read confirmedB = German("IDS_B");
  EXPECT_EQ(confirmedB.text, "Sichern");
  EXPECT_FALSE(confirmedB.untranslated);
  EXPECT_EQ(confirmedB.suggestion, "");
}

// The English text changes after the translation was imported: the export gives the entry
// fuzzy with the previous English text (as msgmerge --previous), the file still answers the
// translation, and a file written before records were kept is never taken for outdated.
TEST_F(State, AnEnglishChangeMakesATranslationOutdated) {
  const std::string po = std::string(kHeader) +
                         "msgctxt \"IDS_A\"\nmsgid \"Open\"\nmsgstr \"Datei öffnen\"\n\n"
                         "msgctxt \"IDS_B\"\nmsgid \"Save\"\nmsgstr \"Speichern\"\n";
  ASSERT_EQ(Import("in.po", po).outcome, Outcome::kWritten);
  WriteEnglish("Open File");
  const std::string exported = ExportedPo();
  EXPECT_NE(exported.find("#, fuzzy\n#| msgctxt \"IDS_A\"\n#| msgid \"Open\"\nmsgctxt \"IDS_A\"\n"
                          "msgid \"Open File\"\nmsgstr \"Datei öffnen\"\n"),
            std::string::npos)
      << exported;
  EXPECT_NE(exported.find("msgctxt \"IDS_B\"\nmsgid \"Save\"\nmsgstr \"Speichern\"\n"),
            std::string::npos)
      << exported;
  EXPECT_EQ(Import("in.po", exported).outcome, Outcome::kUnchanged);
  // Confirmed against the new English text: the record follows it.
  std::string confirmed = exported;
  confirmed.erase(confirmed.find("#, fuzzy\n#| msgctxt \"IDS_A\"\n#| msgid \"Open\"\n"),
                  std::string("#, fuzzy\n#| msgctxt \"IDS_A\"\n#| msgid \"Open\"\n").size());
  ASSERT_EQ(Import("in.po", confirmed).outcome, Outcome::kWritten);
  EXPECT_NE(ReadAll(German()).find("source=\"Open File\">Datei öffnen<"), std::string::npos)
      << ReadAll(German());
  EXPECT_EQ(ExportedPo().find("#, fuzzy"), std::string::npos) << ExportedPo();

  // A file without records: the English change says nothing about it.
  WriteAll(German(), Lang("    <item name=\"IDS_A\">Öffnen</item>\n"));
  WriteEnglish("Open Folder");
  EXPECT_EQ(ExportedPo().find("#, fuzzy"), std::string::npos) << ExportedPo();
}

}  // namespace
