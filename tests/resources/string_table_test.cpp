#include "resources/string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "resources/language_file.h"
#include "support/text.h"
#include "table_texts.h"

namespace lm {
namespace {

using lmtest::Long;
using lmtest::Text;
using lmtest::W;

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

// Sizing the index up front, before or after entries are there, for fewer or more entries than
// then come: every id stays found, every text in its place.
TEST(StringTable, SizingTheIndexUpFrontKeepsEveryEntry) {
  const struct {
    int before;
    std::size_t expected;
    int after;
  } cases[] = {{0, 4, 100}, {0, 1000, 10}, {50, 10, 50}, {50, 5000, 3000}, {3, 0, 3}};
  for (const auto& c : cases) {
    StringTable table;
    std::vector<const LMChar*> handedOut;
    const auto store = [&](int i) {
      table.StoreUtf8(W("IDS_" + std::to_string(i)), "text " + std::to_string(i));
      handedOut.push_back(table.Find(W("IDS_" + std::to_string(i))));
    };
    for (int i = 0; i < c.before; ++i) store(i);
    table.ExpectEntries(c.expected, c.expected * 2);
    for (int i = c.before; i < c.before + c.after; ++i) store(i);
    const int total = c.before + c.after;
    ASSERT_EQ(table.size(), static_cast<std::size_t>(total)) << c.expected;
    for (int i = 0; i < total; ++i) {
      const LMChar* text = table.Find(W("IDS_" + std::to_string(i)));
      ASSERT_EQ(text, handedOut[static_cast<std::size_t>(i)]) << c.expected << ": " << i;
      ASSERT_EQ(Text(text), "text " + std::to_string(i));
    }
    EXPECT_EQ(table.Find(W("IDS_" + std::to_string(total))), nullptr);
  }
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

// What a text read from a file must come to: the platform's conversion, then the four
// expansions, as when every text was converted the moment it was read.
WString Converted(const std::string& utf8) {
  WString text = ToWide(utf8.c_str(), platform::kUtf8CodePage);
  return ExpandEscapes(text);
}

// Texts converted as they are stored and texts kept as UTF-8 and converted on their first
// lookup give exactly what converting at once gives, ill-formed ones included, and keep their
// place once converted.
TEST(StringTable, TextsConvertedOnFirstLookupAreThoseOfConvertingAtOnce) {
  const std::string cases[] = {
      "",
      "plain ASCII, longer than eight bytes",
      "Fran\xC3\xA7"
      "ais",
      "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",  // Cyrillic
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",                      // CJK
      "\xF0\x9F\x98\x80 four bytes",
      "tab\\there\\nand\\\\n literal\\x\\",
      "\\r\\t\\v\\n",
      "bad \xFF byte",
      "cut \xE2\x82",
      "overlong \xC0\xAF",
      "surrogate \xED\xA0\x80",
      "above \xF4\x90\x80\x80",
      "stray \x80 continuation\\n",
  };
  std::vector<std::string> texts;
  for (const std::string& text : cases) {
    texts.push_back(text);
    texts.push_back(Long(text));
  }
  StringTable table;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    table.StoreUtf8(W("IDS_" + std::to_string(i)), texts[i]);
  }
  std::vector<const LMChar*> first;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const LMChar* text = table.Find(W("IDS_" + std::to_string(i)));
    ASSERT_NE(text, nullptr) << i;
    EXPECT_EQ(WString(text), Converted(texts[i])) << "case " << i;
    first.push_back(text);
  }
  for (int i = 0; i < 5000; ++i) table.StoreUtf8(W("IDS_MORE_" + std::to_string(i)), "more");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(table.Find(W("IDS_" + std::to_string(i))), first[i]) << "moved: case " << i;
  }
}

// A text stored again over one read from a file: the same text keeps its place, another one
// replaces it, whether the first had been looked up (converted) or not.
TEST(StringTable, StoringAgainOverTextsReadFromAFile) {
  for (const bool converted : {true, false}) {  // as stored, or on the first lookup
    SCOPED_TRACE(converted ? "short texts" : "long texts");
    const auto F = [converted](const std::string& text) { return converted ? text : Long(text); };
    StringTable table;
    table.StoreUtf8(W("IDS_SEEN"), F("first\\n"));
    table.StoreUtf8(W("IDS_UNSEEN"), F("first"));
    const LMChar* seen = table.Find(W("IDS_SEEN"));
    table.StoreUtf8(W("IDS_SEEN"), F("first\\n"));
    EXPECT_EQ(table.Find(W("IDS_SEEN")), seen) << "the same bytes";
    table.Store(W("IDS_SEEN"), W(F("first\n")));
    EXPECT_EQ(table.Find(W("IDS_SEEN")), seen) << "the same text, stored converted";
    table.StoreUtf8(W("IDS_UNSEEN"), F("second"));
    EXPECT_EQ(Text(table.Find(W("IDS_UNSEEN"))), F("second"));
    table.StoreUtf8(W("IDS_SEEN"), F("second\\t"));
    EXPECT_EQ(Text(table.Find(W("IDS_SEEN"))), F("second\t"));
    table.StoreUtf8(W("IDS_SEEN"), F("second\\t"));
    EXPECT_EQ(Text(table.Find(W("IDS_SEEN"))), F("second\t"));
    table.Store(W("IDS_STORED"), W(F("converted")));
    table.StoreUtf8(W("IDS_STORED"), F("from a file"));
    EXPECT_EQ(Text(table.Find(W("IDS_STORED"))), F("from a file"));

    // A file read again: every entry of the new table over the old ones.
    StringTable again;
    again.StoreUtf8(W("IDS_SEEN"), F("second\\t"));  // the same as now
    again.StoreUtf8(W("IDS_UNSEEN"), F("third"));
    again.Store(W("IDS_STORED"), W(F("converted again")));
    again.StoreUtf8(W("IDS_NEW"), F("new \xFF"));
    const LMChar* before = table.Find(W("IDS_SEEN"));
    table.StoreAll(again);
    EXPECT_EQ(table.Find(W("IDS_SEEN")), before);
    const struct {
      const char* id;
      WString text;
    } cases[] = {
        {"IDS_SEEN", W(F("second\t"))},
        {"IDS_UNSEEN", W(F("third"))},
        {"IDS_STORED", W(F("converted again"))},
        {"IDS_NEW", Converted(F("new \xFF"))},
    };
    for (const auto& c : cases) {
      const LMChar* text = table.Find(W(c.id));
      ASSERT_NE(text, nullptr) << c.id;
      EXPECT_EQ(WString(text), c.text) << c.id;
    }
    EXPECT_EQ(table.size(), 4u);
  }
}

// An empty text from a file may come without any bytes at all (a null view): stored over a long
// text never looked up, and then once more, it is the empty text.
TEST(StringTable, EmptyTextsStoredAgainOverOneKeptAsRead) {
  StringTable table;
  table.StoreUtf8(W("IDS_A"), Long("long"));
  table.StoreUtf8(W("IDS_A"), std::string_view());
  table.StoreUtf8(W("IDS_A"), std::string_view());
  EXPECT_EQ(Text(table.Find(W("IDS_A"))), "");
  EXPECT_EQ(table.size(), 1u);
}

// A language document of `items` (id and text, both as the file holds them).
std::string Document(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string document = "<zeltdoc><module>";
  for (const auto& [id, text] : items) {
    document += "<item name=\"" + id + "\">" + text + "</item>";
  }
  return document + "</module></zeltdoc>";
}

// The index stays at most half full and its probe runs short however it grows: by entries
// stored one by one, or sized up front for fewer entries than then come. (A fuller index still
// finds every id, only slower.)
TEST(StringTable, IndexKeepsItsLoadFactorAsItGrows) {
  const struct {
    const char* name;
    std::size_t expected;
  } cases[] = {{"grown entry by entry", 0}, {"sized for fewer", 100}};
  for (const auto& c : cases) {
    StringTable table;
    if (c.expected != 0) table.ExpectEntries(c.expected, c.expected);
    for (int i = 0; i < 20000; ++i) {
      table.StoreUtf8(W("IDS_" + std::to_string(i)), "text");
      if (i % 997 != 0 && i != 19999) continue;
      const StringTable::IndexShape shape = table.Shape();
      ASSERT_LE(table.size() * 2, shape.slots) << c.name << ", " << table.size() << " entries";
      ASSERT_LE(shape.longestProbe, 40u) << c.name << ", " << table.size() << " entries";
    }
  }
}

// A table read for a few ids answers them, present or absent, and needs the rest of its file
// for any other lookup; the texts it converted go over into the whole table, where they are.
TEST(DeferredTable, AnswersTheIdsItWasReadForAndHandsOverItsTexts) {
  const std::string document = Document({
      {"IDS_LANGUAGE_NAME", "first"},
      {"IDS_A", "a"},
      {"IDS_LONG", Long("long")},
      {"IDS_LANGUAGE_NAME",
       "Fran\xC3\xA7"
       "ais"},  // a later item of the same id wins
      {"IDS_LONG", Long("longer")},
      {"IDS_LONG_kiosk", "kiosk"},
  });
  StringTable table;
  ASSERT_TRUE(ReadLanguageDocumentFor(
      document, {W("IDS_LANGUAGE_NAME"), W("IDS_LONG"), W("IDS_LONG_kiosk"), W("IDS_MISSING")},
      table));
  EXPECT_TRUE(table.IsDeferred());
  EXPECT_EQ(table.size(), 3u) << "only the ids asked for are read";
  const struct {
    const char* id;
    const char* suffix;
    bool needsRest;
  } cases[] = {
      {"IDS_LANGUAGE_NAME", "", false}, {"IDS_MISSING", "", false},
      {"IDS_LONG", "_kiosk", false},    {"IDS_A", "", true},
      {"IDS_LONG", "_other", true},     {"IDS_LANGUAGE_NAME", "_kiosk", true},
      {"IDS_LONG_kiosk", "", false},    {"IDS_LONG_", "kiosk", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.NeedsRest(W(c.id), W(c.suffix)), c.needsRest) << c.id << " " << c.suffix;
  }
  const LMChar* name = table.Find(W("IDS_LANGUAGE_NAME"));
  const LMChar* text = table.Find(W("IDS_LONG"));
  WString scratch;
  EXPECT_EQ(WString(name), Converted("Fran\xC3\xA7"
                                     "ais"));
  EXPECT_EQ(Text(text), Long("longer"));
  EXPECT_EQ(Text(table.FindCustomised(W("IDS_LONG"), W("_kiosk"), scratch)), "kiosk");
  EXPECT_EQ(Text(table.Find(W("IDS_MISSING"))), "<absent>");

  StringTable whole;
  ASSERT_TRUE(ReadLanguageDocument(table.DeferredDocument(), whole));
  table.KeepConvertedIn(whole);
  EXPECT_FALSE(whole.IsDeferred());
  EXPECT_EQ(whole.size(), 4u);
  EXPECT_EQ(whole.Find(W("IDS_LANGUAGE_NAME")), name);
  EXPECT_EQ(whole.Find(W("IDS_LONG")), text);
  EXPECT_EQ(Text(whole.Find(W("IDS_A"))), "a");
}

// An item's id is found as its converted form, whatever the bytes: escapes, non-ASCII and
// ill-formed UTF-8 included, and ids that share a beginning with it are not taken for it.
TEST(DeferredTable, IdsMatchAsConverted) {
  const std::string ids[] = {
      "IDS_PLAIN",   "IDS_\\nLINE",     "IDS_\\\\nKEPT", "IDS_CAF\xC3\x89",
      "IDS_BAD\xFF", "IDS_CUT\xE2\x82", "\xE6\x97\xA5",
  };
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const std::string document = Document(
        {{id + "X", "longer id"}, {id.substr(0, id.size() - 1), "shorter id"}, {id, "this one"}});
    StringTable table;
    ASSERT_TRUE(ReadLanguageDocumentFor(document, {Converted(id)}, table));
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(Text(table.Find(Converted(id))), "this one");
  }
}

TEST(DeferredTable, UnusableAndEmptyDocuments) {
  const struct {
    const char* name;
    std::string document;
    bool usable;
  } cases[] = {
      {"not well-formed", "<zeltdoc><module><item name=\"IDS_A\">a</module>", false},
      {"another root", "<other><module><item name=\"IDS_A\">a</item></module></other>", false},
      {"no item", "<zeltdoc><module/></zeltdoc>", true},
  };
  for (const auto& c : cases) {
    StringTable table;
    EXPECT_EQ(ReadLanguageDocumentFor(c.document, {W("IDS_A")}, table), c.usable) << c.name;
    EXPECT_TRUE(table.empty()) << c.name;
    EXPECT_FALSE(table.IsDeferred()) << c.name;
  }
  StringTable found;
  ASSERT_TRUE(ReadLanguageDocumentFor(Document({{"IDS_B", "b"}}), {W("IDS_A")}, found));
  EXPECT_FALSE(found.empty()) << "items to read, though none of the ids asked for";
  EXPECT_EQ(found.size(), 0u);
  EXPECT_TRUE(found.NeedsRest(W("IDS_B"), WStringView()));
}
}  // namespace
}  // namespace lm
