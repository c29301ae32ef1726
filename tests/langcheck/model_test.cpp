// What langcheck keeps of a language file: its items read once, each id answered by the item
// that wins, whatever order the ids are asked in; interned texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "tools/scan/model.h"
#include "tools/scan/scan.h"
#include "tools/scan/text_util.h"
#include "tools/scan/variants.h"

namespace fs = std::filesystem;

namespace {

TEST(LanguageFileTable, FindAnswersTheWinningItemInAnyOrder) {
  const fs::path root =
      fs::temp_directory_path() / ("langcheck-model-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "Plugins/Demo");
  std::ofstream(root / "Plugins/Demo/Demo_de-de.lang")
      << "<zeltdoc><module>\n<item name=\"B\">b1</item>\n<item name=\"D\">d</item>\n"
         "<item name=\"A\">a</item>\n<item name=\"B\">b2</item>\n<item name=\"F\">\\q</item>\n"
         "</module></zeltdoc>";
  const lm::InstallPaths paths(scan::WidePath(root) + lm::platform::kPathSeparator);
  scan::LanguageFile file = scan::ReadLanguageFile(paths, "Demo", LM_TEXT("Demo_de-de.lang"));
  fs::remove_all(root);
  ASSERT_TRUE(file.usable);
  ASSERT_EQ(file.items.size(), 5u);
  // Moved, the items view the same texts.
  const scan::LanguageFile moved = std::move(file);

  auto text = [&](const char* id) {
    const scan::Item* item = moved.Find(scan::Wide(id));
    return item == nullptr ? std::string("(none)")
                           : scan::Utf8(item->text) + "@" + std::to_string(item->line);
  };
  // In order, with gaps before, between and after; then backwards; then at random.
  const std::vector<std::pair<const char*, std::string>> lookups{
      {"0", "(none)"}, {"A", "a@4"},   {"B", "b2@5"},   {"C", "(none)"}, {"D", "d@3"},
      {"E", "(none)"}, {"F", "\\q@6"}, {"G", "(none)"}, {"F", "\\q@6"},  {"D", "d@3"},
      {"C", "(none)"}, {"A", "a@4"},   {"0", "(none)"}, {"D", "d@3"},    {"B", "b2@5"},
      {"D", "d@3"},    {"A", "a@4"},   {"Z", "(none)"}, {"A", "a@4"}};
  for (const auto& [id, expected] : lookups) EXPECT_EQ(text(id), expected) << id;
  ASSERT_EQ(moved.table.size(), 4u) << "one entry per id";
  EXPECT_EQ(moved.LiteralEscapesOf(moved.items[4]), std::vector<std::string>{"\\q"});
  EXPECT_TRUE(moved.LiteralEscapesOf(moved.items[0]).empty());
}

TEST(Interned, ReadsAsItsTextAndOrdersByIt) {
  scan::Interned a = std::string("beta");
  const scan::Interned b = std::string("alpha");
  const scan::Interned c = std::string("beta");
  EXPECT_EQ(a, c);
  EXPECT_EQ(a.str(), "beta");
  EXPECT_LT(b, a);
  EXPECT_TRUE(scan::Interned().empty());
  a = "";
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a, scan::Interned());
}

// A variant is found by its suffix, with the plain id before it; where two names end the id,
// the first in order is taken, as the configuration's list is read.
TEST(Variants, TheSuffixNamesTheCustomisation) {
  const scan::CustomisationSet names = {"kiosk", "b_kiosk", "x_y", "c2"};
  const struct {
    std::string id, name, plain;
  } cases[] = {
      {"IDS_A_kiosk", "kiosk", "IDS_A"},
      {"IDS_A_b_kiosk", "b_kiosk", "IDS_A"},  // "b_kiosk" < "kiosk"
      {"IDS_Z_x_y", "x_y", "IDS_Z"},
      {"IDS_X:one_c2", "c2", "IDS_X:one"},
      {"_kiosk", "", ""},  // no plain id before it
      {"IDS_A_", "", ""},
      {"IDS_A_KIOSK", "", ""},
      {"IDS_Akiosk", "", ""},
      {"kiosk", "", ""},
  };
  for (const auto& c : cases) {
    const auto [name, plain] = scan::VariantOf(c.id, names);
    EXPECT_EQ(name, c.name) << c.id;
    EXPECT_EQ(plain, c.plain) << c.id;
  }
}

}  // namespace
