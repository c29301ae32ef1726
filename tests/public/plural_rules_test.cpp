// The plural rules of LocaleMgrPlural.hpp: the evaluator of CLDR's rule syntax, the operands of
// a decimal, the choice of a language's rules, and a table of categories every translator knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LocaleMgr/LocaleMgrPlural.hpp"

namespace {

using localemgr::EvaluatePluralCondition;
using localemgr::PluralCategory;
using localemgr::PluralCategoryName;
using localemgr::PluralOperands;
using localemgr::PluralRules;

// Turns a decimal written in a test table into operands. Text that does not parse is recorded as a
// failure and then replaced by default operands, so the remaining cases still run. EXPECT is
// needed here because ASSERT returns without a value and cannot be used in a function that returns
// one.
PluralOperands Number(std::string_view text) {
  const std::optional<PluralOperands> operands = PluralOperands::Decimal(text);
  EXPECT_TRUE(operands) << text;
  return operands.value_or(PluralOperands{});
}

TEST(PluralRules, CategoriesOfWellKnownLanguages) {
  struct Case {
    const char* language;
    const char* number;
    const char* category;
  };
  // Numbers are kept as text because the written form decides: in English "1" is one but "1.0" is
  // other. The Russian rows probe the exception for 11: 21 ends in 1 and is one, while 111 also
  // ends in 1 but leaves 11 modulo 100, so it is many.
  const Case cases[] = {
      {"_en-us", "0", "other"},       {"_en-us", "1", "one"},     {"_en-us", "2", "other"},
      {"_en-us", "1.0", "other"},     {"_en-us", "1.5", "other"}, {"_ru-ru", "0", "many"},
      {"_ru-ru", "1", "one"},         {"_ru-ru", "2", "few"},     {"_ru-ru", "5", "many"},
      {"_ru-ru", "11", "many"},       {"_ru-ru", "21", "one"},    {"_ru-ru", "22", "few"},
      {"_ru-ru", "101", "one"},       {"_ru-ru", "111", "many"},  {"_ru-ru", "1.5", "other"},
      {"_ar-kw", "0", "zero"},        {"_ar-kw", "1", "one"},     {"_ar-kw", "2", "two"},
      {"_ar-kw", "5", "few"},         {"_ar-kw", "11", "many"},   {"_ar-kw", "21", "many"},
      {"_ar-kw", "101", "other"},     {"_ar-kw", "103", "few"},   {"_ar-kw", "1.5", "other"},
      {"_ja-jp", "1", "other"},       {"_ja-jp", "1.5", "other"}, {"_pl-pl", "22", "few"},
      {"_pl-pl", "25", "many"},       {"_pl-pl", "1.5", "other"}, {"_cy-gb", "3", "few"},
      {"_cy-gb", "6", "many"},        {"_pt-br", "0", "one"},     {"_pt-pt", "0", "other"},
      {"_pt-pt", "1", "one"},         {"_fr-fr", "1.5", "one"},   {"_fr-fr", "1000000", "many"},
      {"_fr-fr", "1000001", "other"}, {"_cs-cz", "1.5", "many"},  {"_lv-lv", "0.1", "one"},
  };
  for (const Case& c : cases) {
    const PluralRules rules = PluralRules::ForLocale(c.language);
    // The locale the rules came from is printed too, which tells a wrong lookup from a wrong
    // evaluation.
    EXPECT_EQ(PluralCategoryName(rules.Select(Number(c.number))), c.category)
        << c.language << " " << c.number << " (rules of " << rules.Locale() << ")";
  }
  // The integer overload ignores the sign, so -21 is judged as 21. INT64_MIN is the edge case: its
  // magnitude, 9223372036854775808, does not fit in a signed 64-bit integer.
  EXPECT_EQ(PluralRules::ForLocale("_ru-ru").Select(-21), PluralCategory::kOne);
  EXPECT_EQ(PluralRules::ForLocale("en").Select(INT64_MIN), PluralCategory::kOther);
}

TEST(PluralRules, LanguageCodesFindTheirCldrLocale) {
  // A region with rules of its own wins over the bare language, so "_pt-pt" finds pt_PT while
  // "_pt-br" falls back to pt. The leading underscore, letter case and the choice of '-' or '_'
  // make no difference, and surplus parts are dropped. Unknown, empty and overlong codes end at
  // root.
  const std::pair<const char*, const char*> cases[] = {
      {"_pt-br", "pt"},
      {"_pt-pt", "pt_PT"},
      {"pt_PT", "pt_PT"},
      {"PT-pt", "pt_PT"},
      {"_ar-kw", "ar"},
      {"_zh-hk", "zh"},
      {"_sr-latn-rs", "sr"},
      {"ru", "ru"},
      {"_xx-yy", "root"},
      {"", "root"},
      {"_", "root"},
      {"_pt-pt-extra", "pt_PT"},
      {"a-very-long-name-that-no-buffer-holds", "root"},
  };
  for (const auto& [code, locale] : cases) {
    EXPECT_EQ(PluralRules::ForLocale(code).Locale(), locale) << code;
  }
}

TEST(PluralRules, CategoriesALanguageUses) {
  const PluralRules russian = PluralRules::ForLocale("_ru-ru");
  EXPECT_TRUE(russian.Uses(PluralCategory::kOne));
  EXPECT_TRUE(russian.Uses(PluralCategory::kFew));
  EXPECT_TRUE(russian.Uses(PluralCategory::kMany));
  EXPECT_FALSE(russian.Uses(PluralCategory::kTwo));
  EXPECT_FALSE(russian.Uses(PluralCategory::kZero));
  // Japanese has no conditions at all, yet other counts as used, since it is what remains when no
  // rule holds.
  EXPECT_TRUE(PluralRules::ForLocale("_ja-jp").Uses(PluralCategory::kOther));
  EXPECT_FALSE(PluralRules::ForLocale("_ja-jp").Uses(PluralCategory::kOne));
  for (PluralCategory category : localemgr::kPluralCategories) {
    EXPECT_TRUE(PluralRules::ForLocale("_ar-kw").Uses(category)) << PluralCategoryName(category);
  }
}

TEST(PluralOperands, OfADecimalAsWritten) {
  struct Case {
    const char* text;
    std::uint64_t i, f, t;
    int v, w;
  };
  // i is the integer part without its sign; f and v are the fraction digits as a number and their
  // count; t and w are the same without trailing zeros. So "1.50" gives f 50 and v 2, but t 5 and
  // w 1.
  const Case cases[] = {
      {"0", 0, 0, 0, 0, 0},
      {"1.50", 1, 50, 5, 2, 1},
      {"-3", 3, 0, 0, 0, 0},
      {"1.0", 1, 0, 0, 1, 0},
      {"12.305", 12, 305, 305, 3, 3},
      {"0.000", 0, 0, 0, 3, 0},
      {"18446744073709551615", UINT64_MAX, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const PluralOperands o = Number(c.text);
    EXPECT_EQ(o.i, c.i) << c.text;
    EXPECT_EQ(o.f, c.f) << c.text;
    EXPECT_EQ(o.t, c.t) << c.text;
    EXPECT_EQ(o.v, c.v) << c.text;
    EXPECT_EQ(o.w, c.w) << c.text;
  }
  // A point needs digits on both sides, and the only sign accepted is a minus.
  // 18446744073709551616 is one more than 64 bits hold and has to be refused rather than wrap to
  // 0. The last entry has nineteen fraction digits and is refused as well.
  for (const char* bad : {"", "-", ".", "1.", ".5", "1.2.3", "1e3", " 1", "1,5", "+1",
                          "18446744073709551616", "0.1234567890123456789"}) {
    EXPECT_FALSE(PluralOperands::Decimal(bad)) << bad;
  }
}

TEST(PluralRules, ConditionSyntax) {
  struct Case {
    const char* condition;
    const char* number;
    // An empty optional means the condition cannot be read, which must stay distinct from one that
    // reads well and is false.
    std::optional<bool> holds;
  };
  // "and" binds tighter than "or": for 0, "i = 1 and v = 0 or n = 0" holds through its last part
  // alone. A list matches if one entry does, so 106 % 10 = 6 falls in 5..7, and "!=" negates the
  // whole list. "n = 1 or" is refused although its left side already holds for 1, so the text has
  // to be read to its end even once the answer is settled.
  const Case cases[] = {
      {"n = 1", "1", true},
      {"n = 1", "1.0", true},      // n is the value: 1.0 = 1
      {"n = 0..2", "1.5", false},  // a range holds integers only
      {"n within 0..2", "1.5", true},
      {"n within 0..2", "2.5", false},
      {"n not within 0..2", "2.5", true},
      {"n in 2..4", "3", true},
      {"n not in 2..4", "3", false},
      {"n is 3", "3", true},
      {"n is not 3", "3", false},
      {"n mod 10 = 3", "13", true},
      {"n % 10 = 3", "13.5", false},  // 3.5
      {"n % 10 = 3,5..7,9", "106", true},
      {"n != 1,2", "2", false},
      {"i = 1 and v = 0 or n = 0", "0", true},
      {"i = 1 and v = 0 or n = 0", "1.0", false},
      {"f % 10 = 1 and t = 1", "2.1", true},
      {"w = 2 and v = 3", "0.120", true},
      {"e = 0", "5", true},
      {"c = 0", "5", true},
      {"", "1", std::nullopt},
      {"n", "1", std::nullopt},
      {"n = ", "1", std::nullopt},
      {"x = 1", "1", std::nullopt},
      {"nn = 1", "1", std::nullopt},
      {"n = 3..1", "1", std::nullopt},
      {"n % 0 = 1", "1", std::nullopt},
      {"n = 1 or", "1", std::nullopt},
      {"n = 1 and", "1", std::nullopt},
      {"n = 1 nor n = 2", "1", std::nullopt},
      {"n = 1..", "1", std::nullopt},
      {"n = 99999999999999999999", "1", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EvaluatePluralCondition(c.condition, Number(c.number)), c.holds)
        << "'" << c.condition << "' for " << c.number;
  }
}

// Every condition the build put in the table is one the evaluator reads.
TEST(PluralRules, EveryRuleOfTheTableIsRead) {
  int conditions = 0;
  for (const auto& set : localemgr::plural_data::kCardinalRules) {
    std::string_view rest = set.rules;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::size_t end = rest.find(';');
      // Both separators must be found before they are used: with end at npos, end + 1 wraps to 0,
      // nothing would be removed and the loop would never finish.
      ASSERT_NE(colon, std::string_view::npos) << set.rules;
      ASSERT_NE(end, std::string_view::npos) << set.rules;
      ASSERT_TRUE(localemgr::PluralCategoryFromName(rest.substr(0, colon))) << set.rules;
      // For "one:n = 1;" colon is 3 and end is 9, so five characters from position 4 give "n = 1".
      const std::string_view condition = rest.substr(colon + 1, end - colon - 1);
      // This tests that the optional has a value, not that the condition holds for 1.5; a readable
      // condition that is false passes.
      EXPECT_TRUE(EvaluatePluralCondition(condition, Number("1.5"))) << condition;
      ++conditions;
      rest.remove_prefix(end + 1);
    }
  }
  // Without these lower bounds an empty table would pass, as the loop would check nothing.
  EXPECT_GT(conditions, 50);
  EXPECT_GT(localemgr::plural_data::kCardinalRuleCount, 30);
}

// The first rule that holds decides, and the tools list a language's forms in the table's order
// (msgstr[0], msgstr[1], ... of a PO file): each rule set keeps CLDR's order of its rules.
TEST(PluralRules, RulesKeepCldrsOrder) {
  // The category other is absent from these lists because the table stores only categories that
  // have a condition.
  const std::pair<const char*, const char*> cases[] = {
      {"_ar-kw", "zero one two few many"},
      {"_ru-ru", "one few many"},
      {"_cy-gb", "zero one two few many"},
      {"_lv-lv", "zero one"},
      {"_fr-fr", "one many"},
  };
  for (const auto& [code, order] : cases) {
    std::string categories;
    // The view is used after the temporary PluralRules is gone, so Rules() must return text that
    // the object does not own.
    std::string_view rest = PluralRules::ForLocale(code).Rules();
    for (std::size_t end; (end = rest.find(';')) != std::string_view::npos;
         rest.remove_prefix(end + 1)) {
      categories += (categories.empty() ? "" : " ") + std::string(rest.substr(0, rest.find(':')));
    }
    EXPECT_EQ(categories, order) << code;
  }
}

#if defined(LOCALEMGR_CLDR_PLURALS_XML)
// Every cardinal rule set of plurals.xml, as "locales|category:condition;..." with the samples
// and `other` left out, in the file's order.
std::vector<std::string> CldrRuleSets(const std::string& xml) {
  std::vector<std::string> sets;
  // The search is confined to the cardinal block, since plurals.xml keeps ordinal rules in the
  // same element form.
  const std::size_t begin = xml.find("<plurals type=\"cardinal\">");
  const std::size_t end = xml.find("</plurals>", begin);
  auto trim = [](std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
  };
  const std::string_view file(xml);
  // A search that finds nothing returns npos, the largest value, so the comparison with end also
  // stops the loop after the last set.
  for (std::size_t at = file.find("<pluralRules locales=\"", begin); at < end;
       at = file.find("<pluralRules locales=\"", at + 1)) {
    const std::size_t names = at + std::strlen("<pluralRules locales=\"");
    std::string set = trim(file.substr(names, file.find('"', names) - names)) + "|";
    // Bounds the inner loop, which would otherwise run on into the rules of the next set.
    const std::size_t close = file.find("</pluralRules>", at);
    for (std::size_t rule = file.find("<pluralRule count=\"", at); rule < close;
         rule = file.find("<pluralRule count=\"", rule + 1)) {
      const std::size_t name = rule + std::strlen("<pluralRule count=\"");
      const std::string category(file.substr(name, file.find('"', name) - name));
      const std::size_t text = file.find('>', name) + 1;
      // The condition stops at the '@' that starts the samples, or at the closing tag when there
      // are none. "i = 1 and v = 0 @integer 1" thus yields "i = 1 and v = 0" once trimmed.
      const std::string_view condition =
          file.substr(text, std::min(file.find('@', text), file.find('<', text)) - text);
      // A set holding nothing but other still produces an entry, its locales followed by a bare
      // "|".
      if (category != "other") set += category + ":" + trim(condition) + ";";
    }
    sets.push_back(set);
  }
  return sets;
}

TEST(PluralRules, TheTableIsPluralsXmlInItsOrder) {
  std::ifstream in(LOCALEMGR_CLDR_PLURALS_XML, std::ios::binary);
  ASSERT_TRUE(in) << LOCALEMGR_CLDR_PLURALS_XML;
  std::ostringstream xml;
  xml << in.rdbuf();
  std::vector<std::string> table;
  for (const auto& set : localemgr::plural_data::kCardinalRules) {
    table.push_back(std::string(set.locales) + "|" + set.rules);
  }
  // Comparing whole vectors makes a missing, extra or reordered set fail, as well as a changed
  // condition.
  EXPECT_EQ(table, CldrRuleSets(xml.str()));
}
#endif

TEST(PluralIds, FamiliesAreSpelledApartFromCustomisations) {
  using localemgr::PluralId;
  using localemgr::SplitPluralId;
  EXPECT_EQ(PluralId<char>("IDS_FILES", PluralCategory::kOne), "IDS_FILES:one");
  EXPECT_EQ(PluralId<char16_t>(u"IDS_FILES", PluralCategory::kOther), u"IDS_FILES:other");
  const auto split = SplitPluralId<char>("IDS_FILES:few");
  ASSERT_TRUE(split);
  EXPECT_EQ(split->first, "IDS_FILES");
  EXPECT_EQ(split->second, PluralCategory::kFew);
  // A family may contain a colon itself; the category is what follows the last one.
  EXPECT_TRUE(SplitPluralId<char16_t>(u"A:B:many"));
  // Not plural ids: a customisation named like a category, an unknown or absent category, a
  // customised plural whose suffix is still on, an empty family.
  for (const char* id : {"IDS_FILES_one", "IDS_FILES:ones", "IDS_FILES:", "IDS_FILES:One",
                         "IDS_FILES:one_kiosk", ":one", "IDS_FILES", "IDS_FILES:otherwise"}) {
    // The category must match exactly: letter case counts, and merely starting with a category
    // name, as "ones" and "otherwise" do, is not enough.
    EXPECT_FALSE(SplitPluralId<char>(id)) << id;
  }
}

}  // namespace
