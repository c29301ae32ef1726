#include "resources/published_tables.h"
#include "table_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lm {
namespace {

using lmtest::Long;
using lmtest::Text;
using lmtest::W;

// Adds the table of `key` holding one text.
void AddTable(StringTables& tables, const WString& key, WStringView id, WStringView text) {
  StringTable table;
  table.Store(id, text);
  tables.Insert(key, std::move(table));
}

TEST(StringTables, KeysAreExact) {
  StringTables tables;
  const WString first = W("/opt/app/Plugins/Demo/Demo_en-us.lang");
  const WString other = W("/opt/app/Plugins/Demo/demo_en-us.lang");  // another spelling
  EXPECT_EQ(tables.Find(first), nullptr);
  AddTable(tables, first, W("IDS_A"), W("first"));
  ASSERT_NE(tables.Find(first), nullptr);
  EXPECT_EQ(tables.Find(other), nullptr);
  AddTable(tables, other, W("IDS_A"), W("other"));
  EXPECT_EQ(Text(tables.Find(first)->Current().Find(W("IDS_A"))), "first");
  EXPECT_EQ(Text(tables.Find(other)->Current().Find(W("IDS_A"))), "other");
  tables.Clear();
  EXPECT_EQ(tables.Find(other), nullptr);
  EXPECT_EQ(tables.size(), 0u);
  AddTable(tables, other, W("IDS_A"), W("after"));
  EXPECT_EQ(Text(tables.Find(other)->Current().Find(W("IDS_A"))), "after");
  EXPECT_EQ(tables.Find(first), nullptr);
}

// A published table answers only its module under its language, or its file's path; the index
// grows past its first size without losing one, and Clear forgets them all.
TEST(StringTables, PublishedTablesAnswerOnlyForTheirNameAndLanguage) {
  StringTables tables;
  const WString key = W("/opt/app/Plugins/Demo/Demo_en-us.lang");
  AddTable(tables, key, W("IDS_A"), W("demo"));
  Succession* table = tables.Find(key);
  EXPECT_EQ(tables.FindPublished(false, W("Demo"), W("_en-us")), nullptr) << "not published yet";
  const WStringView keyView(key);
  tables.Publish(key, false, keyView.substr(22, 4), keyView.substr(26, 6));  // Demo, _en-us
  tables.Publish(key, true, key, WStringView());
  EXPECT_EQ(tables.FindPublished(false, W("Demo"), W("_en-us")), table);
  EXPECT_EQ(tables.FindPublished(true, key, WString()), table);
  const struct {
    bool file;
    const char* name;
    const char* language;
  } others[] = {{false, "demo", "_en-us"},
                {false, "Demo", "_de-de"},
                {false, "Dem", "o_en-us"},
                {false, "", ""},
                {false, "Demo_en-us", ""},
                {true, "Demo", "_en-us"},
                {false, "/opt/app/Plugins/Demo/Demo_en-us.lang", ""}};
  for (const auto& o : others) {
    EXPECT_EQ(tables.FindPublished(o.file, W(o.name), W(o.language)), nullptr)
        << o.file << " " << o.name << " " << o.language;
  }
  // Many modules: the index is replaced by fuller ones; every module keeps its table.
  std::vector<Succession*> added;
  for (int i = 0; i < 100; ++i) {
    const WString name = W("Module" + std::to_string(i));
    const WString moduleKey = name + W("_en-us");
    AddTable(tables, moduleKey, W("IDS_A"), name);
    added.push_back(tables.Find(moduleKey));
    const WStringView view(moduleKey);
    tables.Publish(moduleKey, false, view.substr(0, name.size()), view.substr(name.size()));
  }
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(tables.FindPublished(false, W("Module" + std::to_string(i)), W("_en-us")),
              added[static_cast<std::size_t>(i)])
        << i;
  }
  EXPECT_EQ(tables.FindPublished(false, W("Demo"), W("_en-us")), table);
  tables.Clear();
  EXPECT_EQ(tables.FindPublished(false, W("Demo"), W("_en-us")), nullptr) << "forgotten by Clear";
  EXPECT_EQ(tables.FindPublished(false, W("Module7"), W("_en-us")), nullptr);
}

// Publishing file after file, by module and by path: the index is replaced by fuller ones and
// stays at most half full with short probe runs. (A fuller index still finds every file, only
// slower.)
TEST(StringTables, IndexKeepsItsLoadFactorAsItGrows) {
  StringTables tables;
  std::vector<WString> keys;
  for (int i = 0; i < 600; ++i) {
    const WString name = W("Module" + std::to_string(i));
    keys.push_back(name + W("_de-de"));
    AddTable(tables, keys.back(), W("IDS_A"), name);
    const WStringView key(keys.back());
    tables.Publish(key, false, key.substr(0, name.size()), key.substr(name.size()));
    tables.Publish(key, true, key, WStringView());
    const StringTables::IndexShape shape = tables.Shape();
    ASSERT_EQ(shape.used, 2u * (static_cast<std::size_t>(i) + 1)) << i;
    ASSERT_LE(shape.used * 2, shape.slots) << i;
    ASSERT_LE(shape.longestProbe, 24u) << i;
  }
  for (const WString& key : keys)
    EXPECT_NE(tables.FindPublished(true, key, WStringView()), nullptr);
}

// A file read again with other texts gets a successor that answers for it; the same texts
// again leave its table as it is. Texts handed out stay where they are either way.
TEST(Succession, TextsStoredAgainGoIntoASuccessor) {
  StringTable first;
  first.StoreUtf8(W("IDS_SAME"), Long("same"));
  first.StoreUtf8(W("IDS_CHANGED"), "before");
  Succession file(std::move(first));
  const StringTable* original = &file.Current();
  const LMChar* same = file.Current().Find(W("IDS_SAME"));

  StringTable again;
  again.StoreUtf8(W("IDS_SAME"), Long("same"));
  again.StoreUtf8(W("IDS_CHANGED"), "before");
  file.StoreAll(again);
  EXPECT_EQ(&file.Current(), original) << "nothing changed";

  StringTable other;
  other.StoreUtf8(W("IDS_SAME"), Long("same"));
  other.StoreUtf8(W("IDS_CHANGED"), "after");
  other.StoreUtf8(W("IDS_NEW"), "new");
  file.StoreAll(other);
  ASSERT_NE(&file.Current(), original);
  EXPECT_EQ(file.Current().Find(W("IDS_SAME")), same);
  EXPECT_EQ(Text(file.Current().Find(W("IDS_CHANGED"))), "after");
  EXPECT_EQ(Text(file.Current().Find(W("IDS_NEW"))), "new");
  const LMChar* old = nullptr;
  StringTable::Pending pending;
  ASSERT_TRUE(original->TryFindCustomised(W("IDS_CHANGED"), WStringView(), old, pending));
  EXPECT_EQ(Text(old), "before") << "the old table stays as it was for the readers in it";
}

// A reader finds a text not converted yet and leaves it to the writer; before the writer gets
// to it, the file has another table (read again with another text, or the rest of a deferred
// file read). The writer then must not convert it in the old table: the answer would be the old
// text, or the same text at another place than the file hands out from then on.
TEST(Succession, APendingTextIsConvertedOnlyWhileItsTableAnswers) {
  const std::string text = Long("text");
  for (const bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "the rest of a deferred file" : "read again with another text");
    StringTable first;
    first.StoreUtf8(W("IDS_LONG"), text);
    if (deferred) first.Defer("<zeltdoc/>", {W("IDS_LONG")});
    Succession file(std::move(first));
    const LMChar* found = nullptr;
    StringTable::Pending pending;
    ASSERT_FALSE(std::as_const(file).Current().TryFindCustomised(W("IDS_LONG"), WStringView(),
                                                                 found, pending));
    ASSERT_NE(pending.table, nullptr);

    auto next = std::make_unique<StringTable>();
    next->StoreUtf8(W("IDS_LONG"), deferred ? text : Long("another"));
    next->StoreUtf8(W("IDS_MORE"), "more");
    if (deferred) file.Current().KeepConvertedIn(*next);
    file.Succeed(std::move(next));

    EXPECT_EQ(file.ConvertPending(pending), nullptr);
    const LMChar* answer = file.Current().Find(W("IDS_LONG"));
    EXPECT_EQ(Text(answer), deferred ? text : Long("another"));
    ASSERT_TRUE(std::as_const(file).Current().TryFindCustomised(W("IDS_LONG"), WStringView(), found,
                                                                pending));
    EXPECT_EQ(found, answer) << "the text the file hands out from now on";
  }
  // While its table answers, the text is converted where the reader found it.
  StringTable only;
  only.StoreUtf8(W("IDS_LONG"), text);
  Succession file(std::move(only));
  const LMChar* found = nullptr;
  StringTable::Pending pending;
  ASSERT_FALSE(std::as_const(file).Current().TryFindCustomised(W("IDS_LONG"), WStringView(), found,
                                                               pending));
  const LMChar* converted = file.ConvertPending(pending);
  EXPECT_EQ(Text(converted), text);
  EXPECT_EQ(file.Current().Find(W("IDS_LONG")), converted);
}

}  // namespace
}  // namespace lm
