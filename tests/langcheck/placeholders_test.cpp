// The placeholder check's reading of texts: printf conversions by the C grammar, numbered and
// plain arguments, numbered braces, and what it says when a translation's differ. The expected
// answers are msgfmt's (`msgfmt --check-format` on the same pairs marked c-format) except where
// gettext itself would not check the pair: texts xgettext would not mark c-format (only
// blank-flag conversions, strftime directives), and Microsoft's I64 length, which msgfmt does
// not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/scan/placeholders.h"
#include "tools/scan/text_util.h"

namespace {

using scan::Wide;
using Strings = std::vector<std::string>;

const std::string kBlankHint =
    "a '%' before a blank and a letter is a printf conversion: write %% for a percent sign";

TEST(Placeholders, ReadByTheGrammar) {
  const struct {
    const char* text;
    Strings expected;
  } cases[] = {
      {"Open %s", {"%s"}},
      {"%-5.2f %+d %#x %05d %'d %*d %.*s %-*.*e",
       {"%-5.2f", "%+d", "%#x", "%05d", "%'d", "%*d", "%.*s", "%-*.*e"}},
      {"%hhd %hd %ld %lld %Lf %qd %jd %zu %Zd %td %I64d %I32u %Iu",
       {"%hhd", "%hd", "%ld", "%lld", "%Lf", "%qd", "%jd", "%zu", "%Zd", "%td", "%I64d", "%I32u",
        "%Iu"}},
      {"%c %C %s %S %p %n %i %o %X %E %F %g %G %a %A",
       {"%c", "%C", "%s", "%S", "%p", "%n", "%i", "%o", "%X", "%E", "%F", "%g", "%G", "%a", "%A"}},
      {"%2$s %1$s %3$*1$d %4$.*2$f", {"%2$s", "%1$s", "%3$*1$d", "%4$.*2$f"}},
      // Text: "%%", a '%' before no conversion letter, at the end, "%0$s", "{{" and "}}".
      {"100%% of %d", {"%d"}},
      {"%y %5% %k 50%", {}},
      {"%0$s", {}},
      {"{0} {1:N2} {2,-10} {{3}} {x} {4", {"{0}", "{1:N2}", "{2,-10}"}},
      // A text whose only conversions have the blank flag is no printf format...
      {"50% Complete", {}},
      {"50% done, 20% of all", {}},
      // A strftime format is none either.
      {"%H:%M:%S", {}},
      {"%a %b %e %Y", {}},
      // glibc's flag 'I' (the locale's digits) is no length.
      {"%Id %I.1f", {"%Id", "%I.1f"}},
      // ...but one that has another conversion is, and then they count.
      {"%s: 50% Complete", {"%s", "% C"}},
      {"%s: 50% Hotter", {"%s"}},
      {"{0}: 50% Complete", {"{0}"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scan::Placeholders(Wide(c.text)), c.expected) << c.text;
  }
}

TEST(Placeholders, DifferencesFromTheEnglishText) {
  const struct {
    const char* what;
    const char* english;
    const char* translation;
    Strings expected;
  } cases[] = {
      {"the same", "Open %s", "%s öffnen", {}},
      {"positional reordering", "%s of %s", "%2$s von %1$s", {}},
      {"plain order for positional", "%2$s %1$s", "%s %s", {}},
      {"one argument shown twice", "%1$s", "%1$s (%1$s)", {}},
      {"positional for plain", "%d files", "%1$d Dateien", {}},
      {"reordered with a '*' width", "%*d", "%2$*1$d", {}},
      {"flags, width and precision do not matter", "%-5.2f %s", "%f %10s", {}},
      {"%i reads what %d reads", "%i", "%d", {}},
      {"%x reads what %u reads", "%x", "%o", {}},
      {"every floating conversion reads a double", "%e %lf", "%g %A", {}},
      {"%C is %lc, %S is %ls", "%C %S", "%lc %ls", {}},
      {"long long however spelt", "%lld %qd %Ld", "%I64d %lld %lld", {}},
      {"%% is text", "100%% done: %d", "%d fertig", {}},
      {"glibc's digits flag", "%.1f MB, %d", "%I.1f MB, %Id", {}},
      {"a strftime format", "%H:%M:%S", "%T", {}},
      {"a strftime format translated with printf letters", "%m/%d/%y", "%F", {}},
      {"blank-flag text in both", "50% Complete", "50 % abgeschlossen", {}},
      {"blank-flag text dropped", "50% Complete", "Halb fertig", {}},
      {"a printf format gained", "50% Complete", "%d fertig", {"argument 1 (%d) extra"}},
      {"a blank-flag conversion of a format dropped",
       "%s: 50% Complete",
       "%s: halb fertig",
       {"argument 2 (% C) missing", kBlankHint}},
      {"missing argument", "%s has %d items", "%s hat Dinge", {"argument 2 (%d) missing"}},
      {"missing first argument", "%s %s", "%2$s", {"argument 1 (%s) missing"}},
      {"extra argument", "Open", "%s öffnen", {"argument 1 (%s) extra"}},
      {"type mismatch", "%d files", "%s Dateien", {"argument 1: %s instead of %d"}},
      {"length mismatch", "%ld files", "%d Dateien", {"argument 1: %d instead of %ld"}},
      {"signedness", "%d", "%u", {"argument 1: %u instead of %d"}},
      {"short for int", "%hd", "%d", {"argument 1: %d instead of %hd"}},
      {"size_t for unsigned long", "%zu", "%lu", {"argument 1: %lu instead of %zu"}},
      {"long double for double", "%Lf", "%f", {"argument 1: %f instead of %Lf"}},
      {"a character for an int", "%c", "%d", {"argument 1: %d instead of %c"}},
      {"a '*' reads an argument",
       "%.*s",
       "%s",
       {"argument 1: %s instead of the precision of %.*s", "argument 2 (%.*s) missing"}},
      {"arguments swapped and one dropped",
       "%s: %d of %d",
       "%d: %s",
       {"argument 1: %d instead of %s", "argument 2: %s instead of %d", "argument 3 (%d) missing"}},
      {"brace reordering", "{0} of {1}", "{1} von {0}", {}},
      {"brace formats do not matter", "{0:N2}", "{0}", {}},
      {"brace count", "{0} and {0}", "{0}", {"{0}: 1 instead of 2"}},
      {"brace missing and extra", "{0} {1}", "{0} {2}", {"{1} missing", "{2} extra"}},
      {"{{ is text", "{{0}} {0}", "{0}", {}},
      {"braces and printf apart", "{0}: %s", "%s", {"{0} missing"}},
      // Mixed forms are a finding of their own; their arguments are not compared.
      {"mixed forms in the translation", "%s %s", "%2$s %s", {}},
      {"mixed forms in English", "%1$s %s", "%s", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scan::PlaceholderDifferences(Wide(c.english), Wide(c.translation)), c.expected)
        << c.what;
  }
}

// A plural form that holds one number only may leave the number out (argument 1 when English
// reads an integer there, {0}); nothing else it may.
TEST(Placeholders, AFormOfOneNumberMayLeaveItOut) {
  const struct {
    const char* english;
    const char* translation;
    Strings expected;
  } cases[] = {
      {"%d files", "One file", {}},
      {"%1$lu files", "One file", {}},
      {"{0} files", "One file", {}},
      {"%1$d files in %2$s", "One file in %2$s", {}},
      {"%s: %d files", "%s: one file", {"argument 2 (%d) missing"}},
      {"%s files", "One file", {"argument 1 (%s) missing"}},
      {"%.*f files",
       "One file",
       {"argument 1 (the precision of %.*f) missing", "argument 2 (%.*f) missing"}},
      {"%d files", "%s file", {"argument 1: %s instead of %d"}},
      {"%d files", "One file (%s)", {"argument 1: %s instead of %d"}},
      {"%d files", "One file of %d %d", {"argument 2 (%d) extra"}},
      {"{0} files in {1}", "One file", {"{1} missing"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scan::PlaceholderDifferences(Wide(c.english), Wide(c.translation), true), c.expected)
        << c.english << " / " << c.translation;
    EXPECT_NE(scan::PlaceholderDifferences(Wide(c.english), Wide(c.translation)), Strings{})
        << "any other text may not: " << c.translation;
  }
}

// Of the differences, those msgfmt --check refuses in an entry marked c-format (the English
// text a printf format): a conversion added or of another type, and one missing unless the form
// is one that few numbers take (not strict; a form of one number leaves the number out anyway).
// Braces it does not check.
TEST(Placeholders, WhatMsgfmtRefuses) {
  const struct {
    const char* english;
    const char* translation;
    bool oneNumber;
    bool strict;
    Strings fatal;
  } cases[] = {
      {"Open %s", "%d öffnen", false, true, {"argument 1: %d instead of %s"}},
      {"%s has %d items", "%s hat Dinge", false, true, {"argument 2 (%d) missing"}},
      {"%s", "%s %s", false, true, {"argument 2 (%s) extra"}},
      {"%ld files", "%d Dateien", false, true, {"argument 1: %d instead of %ld"}},
      {"%s of %s", "%2$s von %1$s", false, true, {}},
      {"%d files", "files", false, true, {"argument 1 (%d) missing"}},
      {"%d files", "files", false, false, {}},
      {"%s: %d files", "%s: one file", true, false, {}},
      {"%d files", "One file (%s)", true, false, {"argument 1: %s instead of %d"}},
      {"%d files", "One file of %d %d", true, false, {"argument 2 (%d) extra"}},
      {"50% Complete", "%d fertig", false, true, {}},  // no printf format: not checked
      {"{0} and {1}", "{0}", false, true, {}},
      {"%s: 50% Complete", "%s: halb fertig", false, true, {"argument 2 (% C) missing"}},
  };
  for (const auto& c : cases) {
    const auto found =
        scan::ComparePlaceholders(Wide(c.english), Wide(c.translation), c.oneNumber, c.strict);
    EXPECT_EQ(found.fatal, c.fatal) << c.english << " / " << c.translation;
  }
}

// msgfmt is strict with a plural form five or more of the integers 0 to 1000 take.
TEST(Placeholders, StrictPluralFormsAsMsgfmtCounts) {
  using localemgr::PluralCategory;
  using localemgr::PluralRules;
  const struct {
    const char* locale;
    PluralCategory category;
    bool strict;
    bool oneNumber;
  } cases[] = {
      {"en", PluralCategory::kOne, false, true},   {"en", PluralCategory::kOther, true, false},
      {"fr", PluralCategory::kOne, false, false},   // 0 and 1
      {"fr", PluralCategory::kMany, false, false},  // no integer to 1000
      {"ru", PluralCategory::kOne, true, false},    // 1, 21, 31...
      {"ar", PluralCategory::kTwo, false, true},
  };
  for (const auto& c : cases) {
    const PluralRules rules = PluralRules::ForLocale(c.locale);
    EXPECT_EQ(scan::PluralFormIsStrict(rules, c.category), c.strict) << c.locale;
    EXPECT_EQ(scan::HoldsOneNumber(rules, c.category), c.oneNumber) << c.locale;
  }
}

TEST(Placeholders, MixedForms) {
  const struct {
    const char* text;
    std::string expected;
  } cases[] = {
      {"%2$s %s", "%2$s and %s"},
      {"%d %1$d", "%1$d and %d"},
      {"%1$*d", "%1$*d"},  // a numbered value with a plain width
      {"%*2$d", "%*2$d"},
      {"%s %s", ""},
      {"%2$s %1$s", ""},
      {"{0} %s", ""},
      {"%1$s: 50% done", "%1$s and % d"},  // in a printf format, "% d" is a conversion
      {"50% done", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scan::MixedPrintfForms(Wide(c.text)), c.expected) << c.text;
  }
}

}  // namespace
