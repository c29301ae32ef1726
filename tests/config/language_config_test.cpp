// The configuration reader over bytes: the rules, which inputs it asks for, and its trace.
#include "config/language_config.h"
#include "config/short_codes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace lm {
namespace {

// Short forms that every MemorySources starts with. The codes stand here without the leading
// underscore that the expected sets carry: "en-us" comes back as "_en-us". Klingon has to stay out
// of this list, because tests below use it as the name without a short form.
constexpr char kShortForms[] =
    "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"German\">de-de</item>"
    "<item lang=\"French\">fr-fr</item><item lang=\"Hebrew\">he-il</item></module></zeltdoc>";

// Inputs held in memory; a missing one cannot be read. Counts what the reader asks for.
class MemorySources final : public ConfigSources {
 public:
  // Empty by default, which stands for a configuration that cannot be read, so a test that wants
  // one must set it before reading.
  std::optional<std::string> config;
  std::optional<std::string> shortForms = std::string(kShortForms);
  std::vector<WString> sysConfig;
  // Nothing resets these counters. A test that expects an exact number of reads needs a fresh
  // object, or has to count the earlier reads in.
  int configReads = 0, shortFormReads = 0, sysConfigReads = 0;

  // The attempt is counted even when it fails, and a failed read leaves the caller's bytes as they
  // were. The return value alone tells a missing input from an empty one.
  bool ReadConfigFile(std::string& bytes) override {
    ++configReads;
    if (config) bytes = *config;
    return config.has_value();
  }
  bool ReadShortForms(std::string& bytes) override {
    ++shortFormReads;
    if (shortForms) bytes = *shortForms;
    return shortForms.has_value();
  }
  // Unlike the other two inputs this one has no failure result: an empty vector simply yields no
  // names.
  std::vector<WString> ReadSysConfigNames() override {
    ++sysConfigReads;
    return sysConfig;
  }
};

// Narrows each code unit to one char, so it is right only for ASCII text, which is all these tests
// use for names and codes.
std::string Ascii(const WString& text) { return std::string(text.begin(), text.end()); }

// The steps of a reading, one line each: kind, then section, entry, name and code when given,
// and "+" or "=" for a language step that did or did not change the set.
class Recorder final : public ConfigTrace {
 public:
  // Steps pile up across readings, so each traced reading below gets a recorder of its own.
  std::vector<std::string> steps;
  void Step(const ConfigStep& step) override {
    // Indexed by the numeric value of step.kind, so these names must stay in the order of that
    // enumeration's values. A kind inserted in the middle shifts the text of those after it.
    static const char* const kNames[] = {"short-forms-unusable",
                                         "config-unreadable",
                                         "config-wrong-root",
                                         "config-read",
                                         "no-common",
                                         "section",
                                         "passed-over",
                                         "no-entries",
                                         "no-list",
                                         "added",
                                         "removed",
                                         "sysconfig-skipped",
                                         "sysconfig-read",
                                         "sysconfig-name"};
    std::string line = kNames[static_cast<int>(step.kind)];
    if (!step.section.empty()) line += " " + std::string(step.section);
    if (!step.entry.empty()) line += " " + step.entry;
    // The code follows the mark directly. With an empty code the line ends at the mark, as in
    // "sysconfig-name German +".
    if (!step.name.empty()) {
      line += " " + Ascii(step.name) + (step.changed ? " +" : " =") + Ascii(step.code);
    }
    steps.push_back(line);
  }
};

LanguageCodeSet Codes(std::initializer_list<const LMChar*> codes) {
  LanguageCodeSet set;
  for (const LMChar* code : codes) set.insert(WString(code));
  return set;
}

// Without an action the attribute is left out altogether rather than written empty. Item("German",
// "rem") gives an item with both name and action.
std::string Item(const std::string& name, const std::string& action = "") {
  return "<item name=\"" + name + "\"" + (action.empty() ? "" : " action=\"" + action + "\"") +
         "/>";
}
// An empty name drops the name attribute, which is how the common section is built.
std::string Section(const std::string& tag, const std::string& name, const std::string& items) {
  return "<" + tag + (name.empty() ? "" : " name=\"" + name + "\"") + "><LanguageList>" + items +
         "</LanguageList></" + tag + ">";
}

// In the first case common gives English and German, D1 takes German away, and D2 is passed over
// because the host's device is D1, so English stays. C1 then adds French and also Hebrew: only the
// exact action "rem" removes, and "remove" counts as adding.
TEST(LanguageConfig, AppliesTheEntriesInDocumentOrder) {
  const struct {
    const char* name;
    std::string document;
    LanguageCodeSet expected;
  } cases[] = {
      {"common, the host's device removing, its customisation adding",
       "<zeltdoc>" + Section("common", "", Item("English") + Item("German")) +
           Section("device", "D1", Item("German", "rem")) +
           Section("device", "D2", Item("English", "rem")) +
           Section("customize", "C1", Item("French") + Item("Hebrew", "remove")) + "</zeltdoc>",
       Codes({LM_TEXT("_en-us"), LM_TEXT("_fr-fr"), LM_TEXT("_he-il")})},
      {"a device before the common list is never seen",
       "<zeltdoc>" + Section("device", "D1", Item("French")) +
           Section("common", "", Item("English")) + "</zeltdoc>",
       Codes({LM_TEXT("_en-us")})},
      {"a customize before the last device is never seen",
       "<zeltdoc>" + Section("common", "", Item("English")) +
           Section("customize", "C1", Item("French")) + Section("device", "D1", Item("German")) +
           "</zeltdoc>",
       Codes({LM_TEXT("_en-us"), LM_TEXT("_de-de")})},
      {"in the common list \"rem\" adds; a name without a short form gives the empty code",
       "<zeltdoc>" + Section("common", "", Item("English", "rem") + Item("Klingon")) + "</zeltdoc>",
       Codes({LM_TEXT("_en-us"), LM_TEXT("")})},
  };
  for (const auto& c : cases) {
    MemorySources sources;
    sources.config = c.document;
    // German is offered as a fallback so that a wrong turn to SysConfig would show in the result
    // as well as in the counter.
    sources.sysConfig = {LM_TEXT("German")};
    // The set starts with a code that no case expects, which proves that the reader discards what
    // the caller passed in.
    LanguageCodeSet codes = Codes({LM_TEXT("_left-over")});
    ReadLanguageConfig(sources, "D1", "C1", codes);
    EXPECT_EQ(codes, c.expected) << c.name;
    EXPECT_EQ(sources.sysConfigReads, 0) << c.name << ": the configuration named languages";
    EXPECT_EQ(sources.shortFormReads, 1) << c.name << ": the short forms are read once";
  }
}

// In the last case English is added and then removed by D1. The fallback therefore depends on the
// set being empty at the end, not on whether the configuration named anything.
TEST(LanguageConfig, FallsBackToSysConfigWhenNothingIsLeft) {
  const struct {
    const char* name;
    std::optional<std::string> document;
  } cases[] = {
      {"no configuration", std::nullopt},
      {"not well-formed", "<zeltdoc><common>"},
      {"another root", "<other>" + Section("common", "", Item("English")) + "</other>"},
      {"everything removed", "<zeltdoc>" + Section("common", "", Item("English")) +
                                 Section("device", "D1", Item("English", "rem")) + "</zeltdoc>"},
  };
  for (const auto& c : cases) {
    MemorySources sources;
    sources.config = c.document;
    sources.sysConfig = {LM_TEXT("German"), LM_TEXT("French")};
    LanguageCodeSet codes;
    ReadLanguageConfig(sources, "D1", "", codes);
    EXPECT_EQ(codes, Codes({LM_TEXT("_de-de"), LM_TEXT("_fr-fr")})) << c.name;
    EXPECT_EQ(sources.sysConfigReads, 1) << c.name;
  }
}

TEST(LanguageConfig, ReadsTheShortFormsOnlyForANameAndOncePerTable) {
  MemorySources sources;
  sources.config = "<zeltdoc><common/></zeltdoc>";
  LanguageCodeSet codes;
  // No section names a language and the fallback list is empty, so no name is ever looked up and
  // the short forms stay unread.
  ReadLanguageConfig(sources, "", "", codes);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(sources.shortFormReads, 0);

  ShortCodeTable table(sources);
  EXPECT_EQ(table.CodeOf(LM_TEXT("German")), LM_TEXT("_de-de"));
  EXPECT_EQ(table.CodeOf(LM_TEXT("Klingon")), LM_TEXT(""));
  // The count was still zero before this table, so two lookups, one of them for an unknown name,
  // cost a single read.
  EXPECT_EQ(sources.shortFormReads, 1);
  sources.shortForms = std::nullopt;
  // Needs a new table, since the one above keeps what it has already read. Unreadable short forms
  // give the same empty code as an unknown name.
  EXPECT_EQ(ShortCodeTable(sources).CodeOf(LM_TEXT("German")), LM_TEXT(""));
}

TEST(LanguageConfig, TraceTellsEveryStepAndChangesNothing) {
  MemorySources sources;
  // German is listed twice and French is removed without having been added, so both an adding and
  // a removing step occur that leave the set unchanged and are marked "=". English remains at the
  // end, hence "sysconfig-skipped".
  sources.config = "<zeltdoc>" +
                   Section("common", "", Item("English") + Item("German") + Item("German")) +
                   Section("device", "D0", Item("French")) +
                   Section("device", "D1", Item("German", "rem") + Item("French", "rem")) +
                   "<customize name=\"C1\"/></zeltdoc>";
  Recorder recorder;
  LanguageCodeSet traced, plain;
  ReadLanguageConfig(sources, "D1", "C1", traced, &recorder);
  // The same reading without a trace, to compare the resulting sets.
  ReadLanguageConfig(sources, "D1", "C1", plain);
  EXPECT_EQ(traced, plain);
  const std::vector<std::string> expected = {"config-read",
                                             "section common",
                                             "added English +_en-us",
                                             "added German +_de-de",
                                             "added German =_de-de",
                                             "passed-over device D0",
                                             "section device D1",
                                             "removed German +_de-de",
                                             "removed French =_fr-fr",
                                             "section customize C1",
                                             "no-list",
                                             "sysconfig-skipped"};
  EXPECT_EQ(recorder.steps, expected);

  // Nothing configured, no short forms (told first): the fallback list and the empty code.
  MemorySources bare;
  bare.shortForms = std::nullopt;
  bare.sysConfig = {LM_TEXT("German")};
  Recorder fallback;
  LanguageCodeSet codes;
  ReadLanguageConfig(bare, "", "", codes, &fallback);
  // The set holds one element, the empty code, and is not itself empty: German was named but has
  // no short form.
  EXPECT_EQ(codes, Codes({LM_TEXT("")}));
  const std::vector<std::string> expectedFallback = {"short-forms-unusable", "config-unreadable",
                                                     "sysconfig-read", "sysconfig-name German +"};
  EXPECT_EQ(fallback.steps, expectedFallback);

  // A document without device entries, read with the short forms unused.
  MemorySources plainList;
  plainList.config = "<zeltdoc><common/></zeltdoc>";
  Recorder noEntries;
  // The set still holds the empty code from the reading before. The fallback is consulted all the
  // same, because that leftover does not count as a configured language.
  ReadLanguageConfig(plainList, "D1", "C1", codes, &noEntries);
  // D1 and C1 were asked for, but the document has no entry of either kind, so each is reported
  // once. No "sysconfig-name" line follows, as the fallback list is empty.
  const std::vector<std::string> expectedNoEntries = {
      "config-read",       "section common",       "no-list",
      "no-entries device", "no-entries customize", "sysconfig-read"};
  EXPECT_EQ(noEntries.steps, expectedNoEntries);
}

}  // namespace
}  // namespace lm
