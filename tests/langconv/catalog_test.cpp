// The catalogue an export builds from a module's English file and a translation (catalog.h):
// what the translation holds only as an English stand-in goes out untranslated, plural forms
// included.
#include "catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "po.h"
#include "support/paths.h"
#include "tools/scan/scan.h"
#include "tools/scan/text_util.h"

namespace fs = std::filesystem;

namespace {

using localemgr::PluralCategory;

// Gives each test an install tree of its own under the temporary directory. Read writes a language
// file there and loads it through the real reader, so the catalogue is built from parsed files and
// not from hand-made structures.
class ExportCatalog : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / "langconv-catalog";
    // Clears what a run that never reached TearDown left behind; an old file would otherwise be
    // there beside the new ones.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Plugins/Editor");
    // Comes after the directories are made, since canonical fails on a path that does not exist.
    root_ = fs::canonical(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  scan::LanguageFile Read(const std::string& code, const std::string& items) const {
    const std::string name = "Editor" + code + ".lang";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before ReadLanguageFile opens it.
    std::ofstream(root_ / "Plugins/Editor" / name, std::ios::binary)
        << "<zeltdoc><module>" << items << "</module></zeltdoc>";
    lm::WString directory = scan::WidePath(root_);
    directory += lm::platform::kPathSeparator;
    return scan::ReadLanguageFile(lm::InstallPaths(directory), "Editor", scan::Wide(name));
  }

  fs::path root_;
};

TEST_F(ExportCatalog, TextsMarkedUntranslatedGoOutUntranslated) {
  const scan::LanguageFile english = Read(
      "_en-us",
      "<item name=\"IDS_OPEN\">Open</item>"
      "<item name=\"IDS_FILES:one\">%d file</item><item name=\"IDS_FILES:other\">%d files</item>"
      "<item name=\"IDS_DIRS:one\">%d folder</item>"
      "<item name=\"IDS_DIRS:other\">%d folders</item>");
  // Spliced into an item's tag after its name. IDS_FILES has it on both forms, IDS_DIRS on "other"
  // only, which separates a family left out whole from one kept in part.
  const std::string marked = " untranslated=\"yes\"";
  const scan::LanguageFile german =
      Read("_de-de", "<item name=\"IDS_OPEN\"" + marked + ">Open</item>" +
                         "<item name=\"IDS_FILES:one\"" + marked + ">%d file</item>" +
                         "<item name=\"IDS_FILES:other\"" + marked + ">%d files</item>" +
                         "<item name=\"IDS_DIRS:one\">%d Ordner</item>" +
                         "<item name=\"IDS_DIRS:other\"" + marked + ">%d folders</item>");
  ASSERT_TRUE(english.usable && german.usable);
  const langconv::Catalog catalog =
      langconv::BuildCatalog("Editor", &english, &german, "_de-de", {}, nullptr);

  const langconv::Entry* open = catalog.Find(scan::Wide("IDS_OPEN"));
  ASSERT_NE(open, nullptr);
  EXPECT_FALSE(open->translated);
  const langconv::Entry* files = catalog.Find(scan::Wide("IDS_FILES"));
  // The family's items IDS_FILES:one and IDS_FILES:other are found as one entry under the plain
  // id. Both pointers are checked here because the next lines go through them.
  ASSERT_TRUE(files != nullptr && files->plural);
  EXPECT_FALSE(files->translated);
  EXPECT_TRUE(files->plural->targets.empty());
  // A family translated in part keeps the forms translated, and only those.
  const langconv::Entry* dirs = catalog.Find(scan::Wide("IDS_DIRS"));
  ASSERT_TRUE(dirs != nullptr && dirs->plural);
  // The parentheses around the map keep its commas from being read as further macro arguments.
  EXPECT_EQ(
      dirs->plural->targets,
      (std::map<PluralCategory, lm::WString>{{PluralCategory::kOne, scan::Wide("%d Ordner")}}));

  // The same result is checked again in the written file, where an untranslated family still has
  // its msgstr lines, both empty.
  const std::string po = langconv::WritePo(catalog);
  EXPECT_NE(
      po.find("msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n"),
      std::string::npos)
      << po;
  EXPECT_EQ(po.find("msgstr \"Open\""), std::string::npos) << po;
  // Anchored on the end of the msgid_plural line, so the English "%d file" is looked for only as
  // the first translation and not where it rightly stands as msgid.
  EXPECT_EQ(po.find("\"%d files\"\nmsgstr[0] \"%d file"), std::string::npos) << po;
}

}  // namespace
