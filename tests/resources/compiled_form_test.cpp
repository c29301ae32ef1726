// Compiled forms (resources/compiled_form.h), on the fake platform: a form holds exactly what
// the XML reader gives; the string cache answers from one that matches its source, and from
// the XML when the form is stale, damaged, truncated, of another version or platform.
#include "resources/compiled_form.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fake/fake_install.h"
#include "resources/language_file.h"
#include "resources/string_cache.h"
#include "support/digest.h"

namespace lm {
namespace {

using lmtest::LangFile;
using lmtest::U8of;
using lmtest::W16;

// A document with what the reader resolves: escapes, entities, CDATA, a text split by a
// comment, ill-formed UTF-8, a later item with the same id, an empty text and a customised id.
const std::string kTricky =
    "<zeltdoc><module>"
    "<item name=\"IDS_ESC\">a\\nb\\tc</item>"
    "<item name=\"IDS_ENT\">&lt;&amp;&#x20AC;&quot;</item>"
    "<item name=\"IDS_CDATA\"><![CDATA[<b>&amp;</b>]]></item>"
    "<item name=\"IDS_SPLIT\">one<!-- x -->two</item>"
    "<item name=\"IDS_BAD\">\xC3(\xFF</item>"
    "<item name=\"IDS_TWICE\">first</item>"
    "<item name=\"IDS_EMPTY\"></item>"
    "<item name=\"Ä\\n\">non-ASCII id</item>"
    "</module><module>"
    "<item name=\"IDS_TWICE\">second</item>"
    "<item name=\"IDS_ESC_kiosk\">kiosk</item>"
    "</module></zeltdoc>";

std::map<WString, WString> ReadByXml(const std::string& source) {
  StringTable table;
  EXPECT_TRUE(ReadLanguageDocument(source, table));
  std::map<WString, WString> items;
  table.ForEach([&](WStringView id, WStringView text) { items[WString(id)] = WString(text); });
  return items;
}

std::string Compile(const std::string& source) {
  std::string compiled;
  EXPECT_TRUE(CompileLanguageDocument(source, 7, compiled));
  return compiled;
}

// A form changed by hand made consistent again, so that the checks past its digests are
// reached: each entry's check made right for the units it names (where they lie in the form),
// then the form's own digest of its counts and index.
std::string Resealed(std::string compiled) {
  std::uint32_t counts[3];
  std::memcpy(counts, compiled.data() + 64, sizeof counts);
  const std::size_t entriesAt = 80 + std::size_t{counts[1]} * 8;
  const std::size_t indexEnd = entriesAt + std::size_t{counts[0]} * 16;
  if (indexEnd <= compiled.size()) {
    std::u16string units(counts[2], u'\0');
    const std::size_t unitBytes = std::min(compiled.size() - indexEnd, units.size() * 2);
    std::memcpy(units.data(), compiled.data() + indexEnd, unitBytes);
    for (std::size_t e = 0; e < counts[0]; ++e) {
      std::uint32_t entry[4];  // id offset, id length, text length, check
      std::memcpy(entry, compiled.data() + entriesAt + e * 16, sizeof entry);
      const std::uint64_t textAt = std::uint64_t{entry[0]} + entry[1] + 1;
      if (textAt + entry[2] > units.size()) continue;
      const std::u16string_view all(units);
      entry[3] = EntryCheck(all.substr(entry[0], entry[1]), all.substr(textAt, entry[2]));
      std::memcpy(compiled.data() + entriesAt + e * 16 + 12, &entry[3], sizeof entry[3]);
    }
  }
  const std::uint64_t digest =
      DigestOf(std::string_view(compiled).substr(64, std::min(indexEnd, compiled.size()) - 64));
  std::memcpy(compiled.data() + 48, &digest, sizeof digest);
  return compiled;
}

// `compiled` with the first occurrence of `units` changed in its last unit (not resealed).
std::string Damaged(std::string compiled, std::u16string_view units) {
  const auto at = std::string_view(compiled).find(
      std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * 2));
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) compiled[at + units.size() * 2 - 2] ^= 0x20;
  return compiled;
}

template <class T>
std::string With(std::string bytes, std::size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
  return bytes;
}

// A view over a copy aligned as a mapping is.
struct Aligned {
  explicit Aligned(const std::string& bytes) : words((bytes.size() + 7) / 8 + 1) {
    std::memcpy(words.data(), bytes.data(), bytes.size());
    view = std::string_view(reinterpret_cast<const char*>(words.data()), bytes.size());
  }
  std::vector<std::uint64_t> words;
  std::string_view view;
};

TEST(CompiledForm, HoldsWhatTheReaderGivesAndFindsEveryId) {
  for (const std::string& source :
       {kTricky, LangFile({}), LangFile({{"IDS_A", "a"}}), std::string("<zeltdoc/>")}) {
    const std::string compiled = Compile(source);
    const Aligned bytes(compiled);
    CompiledView view;
    ASSERT_EQ(view.Read(bytes.view, source), CompiledVerdict::kMatches);
    const std::map<WString, WString> expected = ReadByXml(source);
    std::map<WString, WString> got;
    view.ForEach([&](WStringView id, WStringView text) { got[WString(id)] = WString(text); });
    EXPECT_EQ(got, expected);
    for (const auto& [id, text] : expected) {
      const LMChar* found = view.Find(id, HashUnits(id));
      ASSERT_NE(found, nullptr) << U8of(id);
      EXPECT_EQ(WStringView(found), text) << U8of(id);
    }
    EXPECT_EQ(view.Find(u"IDS_NONE", HashUnits(u"IDS_NONE")), nullptr);
  }
  std::string compiled;
  EXPECT_FALSE(CompileLanguageDocument("<zeltdoc><module>", 0, compiled)) << "not well-formed";
  EXPECT_FALSE(CompileLanguageDocument("<other/>", 0, compiled)) << "another root";
}

TEST(CompiledForm, IsRefusedWhenAnythingDoesNotCheck) {
  const std::string source = kTricky;
  const std::string good = Compile(source);
  std::string sameSize = source;
  sameSize[sameSize.find("first")] = 'F';
  const auto converter = []() -> std::uint32_t {
#if defined(_WIN32)
    return 1;
#else
    return 2;
#endif
  }();
  const struct {
    const char* what;
    std::string bytes;
    std::string source;
    CompiledVerdict verdict;
  } cases[] = {
      {"intact", good, source, CompiledVerdict::kMatches},
      {"empty", "", source, CompiledVerdict::kNotCompiledForm},
      {"the XML itself", source, source, CompiledVerdict::kNotCompiledForm},
      {"cut in the magic", good.substr(0, 5), source, CompiledVerdict::kNotCompiledForm},
      {"cut in the header", good.substr(0, 40), source, CompiledVerdict::kTruncated},
      {"cut before the counts end", good.substr(0, 79), source, CompiledVerdict::kTruncated},
      {"cut in the units", good.substr(0, good.size() - 1), source, CompiledVerdict::kTruncated},
      {"a byte too many", good + '\0', source, CompiledVerdict::kCorrupt},
      {"version 1", With<std::uint32_t>(good, 8, 1), source, CompiledVerdict::kForeignVersion},
      {"version 3", With<std::uint32_t>(good, 8, 3), source, CompiledVerdict::kForeignVersion},
      {"version 0", With<std::uint32_t>(good, 8, 0), source, CompiledVerdict::kForeignVersion},
      {"an entry damaged", With<char>(good, good.size() / 2, 'x'), source,
       CompiledVerdict::kCorrupt},
      {"a slot damaged", With<std::uint32_t>(good, 84, 0xFFFFFFFF), source,
       CompiledVerdict::kCorrupt},
      {"an unknown flag, resealed", Resealed(With<std::uint32_t>(good, 16, 4)), source,
       CompiledVerdict::kCorrupt},
      {"ill-formed text from the other platform, resealed",
       Resealed(With<std::uint32_t>(good, 12, converter)), source,
       CompiledVerdict::kForeignPlatform},
      {"source edited, same size", good, sameSize, CompiledVerdict::kStale},
      {"source grown", good, source + " ", CompiledVerdict::kStale},
      {"source empty", good, "", CompiledVerdict::kStale},
  };
  for (const auto& c : cases) {
    const Aligned bytes(c.bytes);
    CompiledView view;
    EXPECT_EQ(view.Read(bytes.view, c.source), c.verdict) << c.what;
    if (c.verdict != CompiledVerdict::kMatches) {
      EXPECT_EQ(view.size(), 0u) << c.what << ": the view answers nothing";
    }
  }
}

// A form made by hand, its index digested right, answers nothing out of bounds: a slot count
// that cannot be probed is refused when the form is read; a slot out of place is taken for
// absent where a lookup meets it, an entry out of place makes the form damaged.
TEST(CompiledForm, AResealedFormOutOfBoundsAnswersNothingOutside) {
  const std::string source = LangFile({{"IDS_A", "a"}, {"IDS_B", "b"}});
  const std::string good = Compile(source);
  const auto u32 = [&](std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, good.data() + at, sizeof value);
    return value;
  };
  const std::uint32_t entries = u32(64), slots = u32(68), units = u32(72);
  const std::size_t entriesAt = 80 + std::size_t{slots} * 8;
  std::size_t usedSlot = 80;
  while (u32(usedSlot + 4) == 0) usedSlot += 8;
  const struct {
    const char* what;
    std::string bytes;
    bool read;     // accepted, the entry met then passed over
    bool damaged;  // and the form found damaged then
  } cases[] = {
      {"id offset past the units", With<std::uint32_t>(good, entriesAt, units), true, true},
      {"id length past the units", With<std::uint32_t>(good, entriesAt + 4, units), true, true},
      {"text not followed by its NUL", With<std::uint32_t>(good, entriesAt + 8, 0), true, true},
      {"text length wraps", With<std::uint32_t>(good, entriesAt + 8, 0xFFFFFFFF), true, true},
      {"id offset wraps", With<std::uint32_t>(good, entriesAt, 0xFFFFFFFF), true, true},
      {"slot names no entry", With<std::uint32_t>(good, usedSlot + 4, entries + 1), true, false},
      {"slot emptied", With<std::uint32_t>(good, usedSlot + 4, 0), true, false},
      {"slots not a power of two", With<std::uint32_t>(good, 68, slots - 1), false, false},
      {"no empty slot", With<std::uint32_t>(good, 64, slots), false, false},
  };
  for (const auto& c : cases) {
    const Aligned bytes(Resealed(c.bytes));
    CompiledView view;
    const CompiledVerdict verdict = view.Read(bytes.view, source);
    if (!c.read) {
      EXPECT_TRUE(verdict == CompiledVerdict::kCorrupt || verdict == CompiledVerdict::kTruncated)
          << c.what << ": " << Describe(verdict);
      continue;
    }
    ASSERT_EQ(verdict, CompiledVerdict::kMatches) << c.what;
    std::size_t answered = 0;
    view.ForEach([&](WStringView id, WStringView text) {
      ++answered;
      EXPECT_TRUE((id == u"IDS_A" && text == u"a") || (id == u"IDS_B" && text == u"b")) << c.what;
    });
    for (const auto& [id, text] : {std::pair{u"IDS_A", u"a"}, std::pair{u"IDS_B", u"b"}}) {
      const LMChar* found = view.Find(id);
      EXPECT_TRUE(found == nullptr || WStringView(found) == text) << c.what;
      answered += found != nullptr;
    }
    EXPECT_LT(answered, 4u) << c.what << ": the entry out of place is passed over";
    EXPECT_EQ(view.Damaged(), c.damaged) << c.what;
    EXPECT_EQ(view.CheckEveryEntry(), !c.damaged) << c.what;
  }
}

// A unit damaged in an id or a text is found where a lookup or a walk meets its entry: that
// entry answers nothing, the view says it is damaged, and the other entries still answer.
TEST(CompiledForm, AnEntryDamagedInItsUnitsIsNeverAnswered) {
  const std::string source = LangFile({{"IDS_A", "alpha"}, {"IDS_B", "beta"}});
  const std::string good = Compile(source);
  const struct {
    const char* what;
    std::u16string_view units;
  } cases[] = {{"a text", u"beta"}, {"an id", u"IDS_B"}};
  for (const auto& c : cases) {
    const Aligned bytes(Damaged(good, c.units));
    CompiledView view;
    ASSERT_EQ(view.Read(bytes.view, source), CompiledVerdict::kMatches) << c.what;
    EXPECT_EQ(WStringView(view.Find(u"IDS_A")), u"alpha") << c.what;
    EXPECT_FALSE(view.Damaged()) << c.what << ": not met yet";
    EXPECT_EQ(view.Find(u"IDS_B"), nullptr) << c.what;
    EXPECT_TRUE(view.Damaged()) << c.what;
    std::map<WString, WString> listed;
    view.ForEach([&](WStringView id, WStringView text) { listed[WString(id)] = WString(text); });
    EXPECT_EQ(listed, (std::map<WString, WString>{{u"IDS_A", u"alpha"}})) << c.what;

    CompiledView fresh;
    ASSERT_EQ(fresh.Read(bytes.view, source), CompiledVerdict::kMatches);
    EXPECT_FALSE(fresh.CheckEveryEntry()) << c.what;
  }
}

class CompiledCache : public lmtest::FakeInstall {
 protected:
  static constexpr const char* kFile = "Plugins/Editor/Editor_de-de.lang";
  void SetUp() override {
    FakeInstall::SetUp();
    WriteLang("Editor", "_en-us", {{"IDS_OPEN", "Open"}, {"IDS_SAVE", "Save"}});
    source_ = LangFile({{"IDS_OPEN", "Öffnen"}, {"IDS_OPEN_kiosk", "Aufmachen"}});
    Write(kFile, source_);
  }
  // The compiled form of `source`, with the text `plain` made `marked` (as long; the form
  // resealed): an answer of `marked` comes from the form, `plain` from the XML.
  static std::string Marked(const std::string& source, std::u16string_view plain,
                            std::u16string_view marked) {
    std::string compiled = Compile(source);
    const auto at = std::string_view(compiled).find(
        std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size() * 2));
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(marked.size(), plain.size());
    if (at != std::string::npos)
      std::memcpy(compiled.data() + at, marked.data(), marked.size() * 2);
    return Resealed(compiled);
  }
  // The German file's form, "Öffnen" made "ÖFFNEN".
  std::string Marked() const { return Marked(source_, u"Öffnen", u"ÖFFNEN"); }
  std::string Get(const std::string& id, const char* language = "_de-de", const char* suffix = "") {
    const WString wideId = W16(id);
    return U8of(ViewOf(
        cache_.LookUpString(wideId.c_str(), u"Editor", nullptr, W16(language), W16(suffix))));
  }

  std::string source_;
  InstallPaths paths_;
  StringCache cache_{paths_};
};

TEST_F(CompiledCache, AMatchingFormAnswersAndAnyOtherLeavesItToTheXml) {
  const std::string marked = Marked();
  std::string sameSize = source_;
  sameSize.replace(sameSize.find("Aufmachen"), 9, "Zumachen!");
  const struct {
    const char* what;
    std::string compiled;
    std::string source;  // the German file as it is when looked up
    const char* answer;
  } cases[] = {
      {"matching", marked, source_, "ÖFFNEN"},
      {"truncated", marked.substr(0, marked.size() / 2), source_, "Öffnen"},
      {"damaged", With<char>(marked, 90, 'x'), source_, "Öffnen"},
      {"another version", Resealed(With<std::uint32_t>(marked, 8, 9)), source_, "Öffnen"},
      {"not a compiled form", source_, source_, "Öffnen"},
      {"source edited to the same size", marked, sameSize, "Öffnen"},
  };
  for (const auto& c : cases) {
    cache_.Clear();
    Write(kFile, c.source);
    Write(std::string(kFile) + ".lmc", c.compiled);
    EXPECT_EQ(Get("IDS_OPEN"), c.answer) << c.what;
    EXPECT_EQ(Get("IDS_OPEN", "_de-de", "_kiosk"), c.source == sameSize ? "Zumachen!" : "Aufmachen")
        << c.what;
    EXPECT_EQ(Get("IDS_SAVE"), "") << c.what << ": no per-id fallback";
  }
}

// A form found damaged (an entry that does not check) answers no more: the lookup that meets
// the entry, on the readers' path or the writer's, is answered from the file, and so is every
// lookup after it; the texts the form handed out stay where they are.
TEST_F(CompiledCache, AFormFoundDamagedLeavesItsFileToAnswer) {
  const struct {
    const char* what;
    std::u16string_view units;
  } cases[] = {{"a text", u"Aufmachen"}, {"an id", u"IDS_OPEN_kiosk"}};
  for (const auto& c : cases) {
    for (const bool published : {true, false}) {
      cache_.Clear();
      Write(std::string(kFile) + ".lmc", Damaged(Marked(), c.units));
      const LMChar* open = nullptr;
      if (published) {
        // Looked up once, the table is published: the damaged entry is met by a reader.
        open = cache_.LookUpString(u"IDS_OPEN", u"Editor", nullptr, u"_de-de", u"");
        EXPECT_EQ(U8of(ViewOf(open)), "ÖFFNEN") << c.what << ": the form answers";
      }
      EXPECT_EQ(Get("IDS_OPEN", "_de-de", "_kiosk"), "Aufmachen") << c.what << published;
      // The file answers now: its text, or the form's own where the form handed it out.
      EXPECT_EQ(Get("IDS_SAVE"), "") << c.what << published;
      const LMChar* again = cache_.LookUpString(u"IDS_OPEN", u"Editor", nullptr, u"_de-de", u"");
      if (published) {
        EXPECT_EQ(again, open) << c.what << ": a text handed out stays where it is";
      }
      EXPECT_EQ(Get("IDS_OPEN", "_de-de", "_kiosk"), "Aufmachen") << c.what << published;
    }
  }
}

TEST_F(CompiledCache, AnEditThatRestoresSizeAndTimeIsStale) {
  Write(std::string(kFile) + ".lmc", Marked());
  const std::int64_t time = platform::fake::ModifiedTime(At(kFile));
  std::string edited = source_;
  edited.replace(edited.find("Öffnen"), std::string("Öffnen").size(), "Offnen!");
  ASSERT_EQ(edited.size(), source_.size());
  Write(kFile, edited);
  platform::fake::SetModifiedTime(At(kFile), time);
  EXPECT_EQ(Get("IDS_OPEN"), "Offnen!");
}

TEST_F(CompiledCache, TheEnglishFallbackReadAgainOverAFormKeepsTextsWhereTheyAre) {
  // The English file compiled, its "Open" marked "OPEN" in the form; the Spanish file is
  // missing, so the English one is read again over its table, which answers from its form.
  const std::string english = LangFile({{"IDS_OPEN", "Open"}, {"IDS_SAVE", "Save"}});
  Write("Plugins/Editor/Editor_en-us.lang.lmc", Marked(english, u"Open", u"OPEN"));
  const LMChar* open = cache_.LookUpString(u"IDS_OPEN", u"Editor", nullptr, u"_en-us", u"");
  EXPECT_EQ(U8of(ViewOf(open)), "OPEN");
  EXPECT_EQ(Get("IDS_SAVE", "_es-es"), "Save");
  EXPECT_EQ(cache_.LookUpString(u"IDS_OPEN", u"Editor", nullptr, u"_es-es", u""), open);
  // The English file changed meanwhile: its form no longer matches, so the file is read again
  // as XML; its new text answers, the old one stays where it was.
  const std::string changed = LangFile({{"IDS_OPEN", "Open!"}, {"IDS_SAVE", "Save"}});
  Write("Plugins/Editor/Editor_en-us.lang", changed);
  EXPECT_EQ(Get("IDS_OPEN", "_es-es"), "Open!");
  EXPECT_EQ(U8of(ViewOf(open)), "OPEN");
  // Compiled again: read again over the table, the form answers.
  Write("Plugins/Editor/Editor_en-us.lang.lmc", Marked(changed, u"Open!", u"OPEN!"));
  EXPECT_EQ(Get("IDS_SAVE", "_fr-fr"), "Save");
  EXPECT_EQ(Get("IDS_OPEN", "_en-us"), "OPEN!");
}

}  // namespace
}  // namespace lm
