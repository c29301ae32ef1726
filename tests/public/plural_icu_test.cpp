// The plural rules made from CLDR's plurals.xml against ICU's: for every locale both know, the
// same category for the integers 0 to 1,000 and for decimals with one, two and three fraction
// digits.
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>
#include <unicode/ulocdata.h>
#include <unicode/ures.h>
#include <unicode/uversion.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LocaleMgr/LocaleMgrPlural.hpp"
#include "plural_table_locales.h"

namespace {

using localemgr::PluralCategoryName;
using localemgr::PluralOperands;
using localemgr::PluralRules;

using lmtest::TableLocales;

// Whether ICU's own plural data names `locale` (rather than falling back to another's rules).
bool IcuKnows(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  UResourceBundle* plurals = ures_openDirect(nullptr, "plurals", &status);
  UResourceBundle* locales = ures_getByKey(plurals, "locales", nullptr, &status);
  UResourceBundle* entry = ures_getByKey(locales, locale.c_str(), nullptr, &status);
  const bool known = U_SUCCESS(status);
  ures_close(entry);
  ures_close(locales);
  ures_close(plurals);
  return known;
}

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// "12.305" for 12305 with three fraction digits.
std::string Decimal(int scaled, int digits) {
  std::string text = std::to_string(scaled);
  if (digits == 0) return text;
  if (static_cast<int>(text.size()) <= digits) {
    text.insert(0, static_cast<std::size_t>(digits) + 1 - text.size(), '0');
  }
  text.insert(text.size() - static_cast<std::size_t>(digits), ".");
  return text;
}

// The numbers both evaluators are asked: the integers 0-1,000, then 0.0-100.0, 0.00-10.00 and
// 0.000-1.000 in steps of the last digit. Returns the first few disagreements.
std::vector<std::string> Disagreements(const PluralRules& rules, const icu::PluralRules& icuRules) {
  std::vector<std::string> found;
  UErrorCode status = U_ZERO_ERROR;
  for (int digits = 0; digits <= 3; ++digits) {
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale::getRoot())
                               .precision(icu::number::Precision::fixedFraction(digits))
                               .grouping(UNUM_GROUPING_OFF);
    for (int scaled = 0; scaled <= 1000 && found.size() < 5; ++scaled) {
      const std::string text = Decimal(scaled, digits);
      const icu::number::FormattedNumber formatted =
          formatter.formatDecimal(icu::StringPiece(text.c_str()), status);
      const std::string expected = Utf8(icuRules.select(formatted, status));
      if (U_FAILURE(status)) return {text + ": ICU failed: " + u_errorName(status)};
      const std::string_view actual =
          PluralCategoryName(rules.Select(*PluralOperands::Decimal(text)));
      if (actual != expected) {
        found.push_back(text + ": " + std::string(actual) + ", ICU says " + expected);
      }
    }
  }
  return found;
}

// The evaluator against ICU's, both given the rules of the table.
TEST(PluralRulesAgainstIcu, TheSameRulesGiveTheSameCategories) {
  int compared = 0;
  for (const std::string& locale : TableLocales()) {
    const PluralRules rules = PluralRules::ForLocale(locale);
    ASSERT_EQ(rules.Locale(), locale);
    std::string text(rules.Rules());  // "one:COND;few:COND;" as ICU writes it: "one: COND; ..."
    for (std::size_t at = 0; (at = text.find(':', at)) != std::string::npos; ++at) {
      text.insert(at + 1, " ");
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> icuRules(
        text.empty() ? icu::PluralRules::createDefaultRules(status)  // every number is `other`
                     : icu::PluralRules::createRules(icu::UnicodeString::fromUTF8(text), status));
    ASSERT_TRUE(U_SUCCESS(status)) << locale << ": ICU refuses '" << text << "'";
    for (const std::string& disagreement : Disagreements(rules, *icuRules)) {
      ADD_FAILURE() << locale << " " << disagreement;
    }
    ++compared;
  }
  EXPECT_GT(compared, 150);
}

// The table against ICU's own data, for every locale both know. ICU's data is its own copy of a
// CLDR release: when that is the table's release, every locale must agree; when it is another,
// the locales whose rules changed between the two are listed, not failed.
TEST(PluralRulesAgainstIcu, EveryLocaleBothKnowGivesTheSameCategories) {
  UVersionInfo icuCldr{};
  UErrorCode status = U_ZERO_ERROR;
  ulocdata_getCLDRVersion(icuCldr, &status);
  ASSERT_TRUE(U_SUCCESS(status));
  char icuCldrText[U_MAX_VERSION_STRING_LENGTH] = {};
  u_versionToString(icuCldr, icuCldrText);
  std::string tableCldr = localemgr::plural_data::kCldrVersion;
  const bool sameRelease = tableCldr == icuCldrText || tableCldr + ".0" == icuCldrText;

  int compared = 0;
  std::vector<std::string> onlyHere, differing;
  for (const std::string& locale : TableLocales()) {
    if (!IcuKnows(locale)) {
      onlyHere.push_back(locale);
      continue;
    }
    std::unique_ptr<icu::PluralRules> icuRules(
        icu::PluralRules::forLocale(icu::Locale(locale.c_str()), status));
    ASSERT_TRUE(U_SUCCESS(status)) << locale;
    const std::vector<std::string> disagreements =
        Disagreements(PluralRules::ForLocale(locale), *icuRules);
    if (!disagreements.empty()) {
      differing.push_back(locale);
      if (sameRelease) ADD_FAILURE() << locale << " " << disagreements.front();
    }
    ++compared;
  }
  std::printf("compared %d locales (table: CLDR %s; ICU %s: CLDR %s): %zu agree", compared,
              tableCldr.c_str(), U_ICU_VERSION, icuCldrText,
              static_cast<std::size_t>(compared) - differing.size());
  if (!differing.empty()) std::printf("; rules changed between the releases:");
  for (const std::string& locale : differing) std::printf(" %s", locale.c_str());
  std::printf("; only in the table: %zu\n", onlyHere.size());
  EXPECT_GT(compared, 150);
}

}  // namespace
