#include "resources/string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lm {
namespace {

WString W(const std::string& ascii) { return WString(ascii.begin(), ascii.end()); }

std::string Text(const LMChar* text) {
  if (text == nullptr) return "<absent>";
  std::string out;
  for (; *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

TEST(StringTable, StoresFindsAndReplaces) {
  StringTable table;
  table.Store(W("IDS_A"), W("a"));
  table.Store(W(""), W("empty id"));
  table.Store(W("IDS_EMPTY"), W(""));
  table.Store(W("IDS_A"), W("a again"));
  const struct {
    const char* id;
    const char* text;
  } cases[] = {
      {"IDS_A", "a again"},  {"", "empty id"},       {"IDS_EMPTY", ""},
      {"ids_a", "<absent>"}, {"IDS_A ", "<absent>"}, {"IDS_", "<absent>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(table.Find(W(c.id))), c.text) << c.id;
  EXPECT_EQ(table.size(), 3u);
}

// Thousands of ids force the index and the entry vector to grow many times, and spill the arena
// over several blocks; no text handed out may move meanwhile.
TEST(StringTable, TextsStayWhereTheyAreWhileTheTableGrows) {
  StringTable table;
  std::vector<const LMChar*> handedOut;
  constexpr int kCount = 20000;
  for (int i = 0; i < kCount; ++i) {
    table.Store(W("IDS_" + std::to_string(i)), W("text " + std::to_string(i)));
    handedOut.push_back(table.Find(W("IDS_" + std::to_string(i))));
  }
  for (int i = 0; i < kCount; ++i) {
    const LMChar* text = table.Find(W("IDS_" + std::to_string(i)));
    ASSERT_EQ(text, handedOut[static_cast<std::size_t>(i)]) << i;
    ASSERT_EQ(Text(text), "text " + std::to_string(i));
  }
  EXPECT_EQ(Text(table.Find(W("IDS_" + std::to_string(kCount)))), "<absent>");
}

TEST(StringTable, StoringTheSameTextAgainKeepsItsPlace) {
  StringTable table;
  table.Store(W("IDS_A"), W("same"));
  const LMChar* before = table.Find(W("IDS_A"));
  table.Store(W("IDS_A"), W("same"));
  EXPECT_EQ(table.Find(W("IDS_A")), before);
  table.Store(W("IDS_A"), W("changed"));
  EXPECT_EQ(Text(table.Find(W("IDS_A"))), "changed");
  table.Store(W("IDS_A"), W("changed twice"));
  EXPECT_EQ(Text(table.Find(W("IDS_A"))), "changed twice");
}

TEST(StringTable, CustomisedLookups) {
  StringTable table;
  table.Store(W("IDS_X"), W("plain x"));
  table.Store(W("IDS_X_kiosk"), W("kiosk x"));
  table.Store(W("IDS_Y"), W("plain y"));
  table.Store(W("IDS_Z_kiosk"), W("only kiosk z"));
  table.Store(W("IDS_E"), W("plain e"));
  table.Store(W("IDS_E_kiosk"), W(""));
  table.Store(W("_kiosk"), W("empty id, kiosk"));
  table.Store(W("IDS_X_kiosk_kiosk"), W("kiosk of kiosk"));
  const struct {
    const char* id;
    const char* suffix;
    const char* text;
  } cases[] = {
      {"IDS_X", "_kiosk", "kiosk x"},
      {"IDS_X", "", "plain x"},
      {"IDS_X", "_other", "plain x"},
      {"IDS_Y", "_kiosk", "plain y"},
      {"IDS_Z", "_kiosk", "only kiosk z"},  // the plain id is absent
      {"IDS_Z", "", "<absent>"},
      {"IDS_E", "_kiosk", ""},  // an empty customised text hides the plain one
      {"", "_kiosk", "empty id, kiosk"},
      {"IDS_X_kiosk", "_kiosk", "kiosk of kiosk"},
      {"IDS_W", "_kiosk", "<absent>"},
      {"IDS_X", "_kiosk", "kiosk x"},  // back to the first suffix
  };
  WString scratch;
  for (const auto& c : cases) {
    EXPECT_EQ(Text(table.FindCustomised(W(c.id), W(c.suffix), scratch)), c.text)
        << c.id << " with \"" << c.suffix << "\"";
  }
}

// Ids added after a customised lookup, in both roles, and texts stored again, are seen by the
// next one.
TEST(StringTable, CustomisedLookupsSeeLaterChanges) {
  StringTable table;
  WString scratch;
  const WString suffix = W("_kiosk");
  table.Store(W("IDS_A"), W("plain a"));
  EXPECT_EQ(Text(table.FindCustomised(W("IDS_A"), suffix, scratch)), "plain a");
  table.Store(W("IDS_A_kiosk"), W("kiosk a"));
  EXPECT_EQ(Text(table.FindCustomised(W("IDS_A"), suffix, scratch)), "kiosk a");
  table.Store(W("IDS_A_kiosk"), W("kiosk a, stored again"));
  EXPECT_EQ(Text(table.FindCustomised(W("IDS_A"), suffix, scratch)), "kiosk a, stored again");
  table.Store(W("IDS_B_kiosk"), W("kiosk b"));
  EXPECT_EQ(Text(table.FindCustomised(W("IDS_B"), suffix, scratch)), "kiosk b");
  table.Store(W("IDS_B"), W("plain b"));
  EXPECT_EQ(Text(table.FindCustomised(W("IDS_B"), suffix, scratch)), "kiosk b");
  EXPECT_EQ(Text(table.FindCustomised(W("IDS_B"), WString(), scratch)), "plain b");
}

// Adds the table of `key` holding one text.
void AddTable(StringTables& tables, const WString& key, WStringView id, WStringView text) {
  StringTable table;
  table.Store(id, text);
  tables.Insert(key, std::move(table));
}

TEST(StringTables, KeysAreExactAndTheLastTableIsForgottenWhenTheMapChanges) {
  StringTables tables;
  const WString first = W("/opt/app/Plugins/Demo/Demo_en-us.lang");
  const WString other = W("/opt/app/Plugins/Demo/demo_en-us.lang");  // another spelling
  EXPECT_EQ(tables.Find(first), nullptr);
  AddTable(tables, first, W("IDS_A"), W("first"));
  ASSERT_NE(tables.Find(first), nullptr);
  EXPECT_EQ(tables.Find(other), nullptr);
  EXPECT_EQ(tables.Find(first), tables.Find(first));
  AddTable(tables, other, W("IDS_A"), W("other"));
  // Alternating keys: each finds its own table, remembered or not.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Text(tables.Find(first)->Find(W("IDS_A"))), "first");
    EXPECT_EQ(Text(tables.Find(other)->Find(W("IDS_A"))), "other");
    EXPECT_EQ(Text(tables.Find(other)->Find(W("IDS_A"))), "other");
  }
  tables.Clear();
  EXPECT_EQ(tables.Find(other), nullptr);
  EXPECT_EQ(tables.size(), 0u);
  AddTable(tables, other, W("IDS_A"), W("after"));
  EXPECT_EQ(Text(tables.Find(other)->Find(W("IDS_A"))), "after");
  EXPECT_EQ(tables.Find(first), nullptr);
}

}  // namespace
}  // namespace lm
