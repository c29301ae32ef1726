// gettext's plural forms: the expression reader, the header, the header written from a
// language's CLDR rules, and the match of gettext's forms with CLDR's categories (natively also
// against msgfmt, which must accept the headers written, and msginit, whose headers must match).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../public/plural_table_locales.h"
#include "plural_forms.h"
#ifndef _WIN32
#include "../tools/shell_run.h"
#endif

namespace {

using langconv::MatchPluralForms;
using langconv::ParsePluralForms;
using langconv::PluralExpression;
using langconv::PluralForms;
using localemgr::PluralCategory;
using localemgr::PluralCategoryName;
using localemgr::PluralRules;

// Each text in the table must parse and then give the expected value for one n. For 111, n % 10 ==
// 1 holds but n % 100 is 11, so the && gives 0; for 21 both sides hold and it gives 1.
TEST(PluralExpression, ReadsCsPrecedenceAndRefusesWhatIsNotAnExpression) {
  struct Case {
    const char* expression;
    std::uint64_t n;
    // nullopt means that the text parses but has no value for this n: a division or remainder by
    // zero is found only in Evaluate, as in n % (n - n), where the divisor is 0 for every n.
    std::optional<std::uint64_t> value;
  };
  const Case cases[] = {
      {"0", 7, 0},
      {"n != 1", 1, 0},
      {"n>1", 2, 1},
      {"(n > 1)", 1, 0},
      {"n==1 ? 0 : n==2 ? 1 : 2", 2, 1},  // ?: to the right
      {"n==1 ? 0 : n==2 ? 1 : 2", 5, 2},
      {"1 + 2 * 3", 0, 7},
      {"(1 + 2) * 3", 0, 9},
      {"10 - 3 - 2", 0, 5},  // to the left
      {"n % 10 == 1 && n % 100 != 11", 111, 0},
      {"n % 10 == 1 && n % 100 != 11", 21, 1},
      {"0 && 1 || 1", 0, 1},
      {"!n", 0, 1},
      {"!!n", 5, 1},
      {"n<=4", 4, 1},
      {"n >= 2 && n <= 4", 5, 0},
      {"n / 0", 1, std::nullopt},
      {"n % (n - n)", 3, std::nullopt},
      {"(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)", 22, 1},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto expression = PluralExpression::Parse(c.expression, error);
    ASSERT_TRUE(expression) << c.expression << ": " << error;
    EXPECT_EQ(expression->Evaluate(c.n), c.value) << c.expression << " for " << c.n;
  }
  // Brackets nested 500 deep are well formed, yet Parse must refuse them, so the nesting it takes
  // has a limit.
  const std::string deep = std::string(500, '(') + "n" + std::string(500, ')');
  // The list holds const char* elements, which is why deep goes in through c_str(); deep outlives
  // the loop, and each round copies its text into a std::string.
  for (const std::string bad : {"", "n ==", "(n", "n)", "n ? 1", "n | 1", "x", "n 1", "-1",
                                "99999999999999999999999", deep.c_str()}) {
    // A fresh string for each text, so that a message left by an earlier one cannot satisfy the
    // check that this refusal explains itself.
    std::string error;
    EXPECT_FALSE(PluralExpression::Parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// Long expressions from outside: a chain of one operator is read and evaluated without a
// frame per term up to the documented size, and beyond it refused with a short message; a jump
// of `?:` skips the side not taken, whatever it holds.
TEST(PluralExpression, LongChainsAreEvaluatedFlatAndRefusedBeyondTheLimit) {
  const auto chain = [](std::size_t terms, const std::string& op) {
    std::string text = "n";
    for (std::size_t k = 1; k < terms; ++k) text += op + "1";
    return text;
  };
  std::string error;
  const auto longest = PluralExpression::Parse(chain(langconv::kMaxPluralOperands, " + "), error);
  ASSERT_TRUE(longest) << error;
  EXPECT_EQ(longest->Evaluate(5), 5 + langconv::kMaxPluralOperands - 1);
  const auto subtracted = PluralExpression::Parse(chain(langconv::kMaxPluralOperands, "-"), error);
  ASSERT_TRUE(subtracted) << error;
  EXPECT_EQ(subtracted->Evaluate(2000), 2000 - (langconv::kMaxPluralOperands - 1));
  const auto skipped = PluralExpression::Parse("n == 1 ? 0 : n / (n - 2) ? 1 : 2", error);
  ASSERT_TRUE(skipped) << error;
  EXPECT_EQ(skipped->Evaluate(1), 0U);
  EXPECT_EQ(skipped->Evaluate(2), std::nullopt);
  EXPECT_EQ(skipped->Evaluate(3), 1U);
  // Many values waiting on the stack: 1+(1+(1+...)), each pair of parentheses two levels.
  constexpr int kParentheses = langconv::kMaxPluralNesting / 2 - 1;
  std::string nested = "n";
  for (int k = 0; k < kParentheses; ++k) nested = "1 + (" + nested + ")";
  const auto deep = PluralExpression::Parse(nested, error);
  ASSERT_TRUE(deep) << error;
  EXPECT_EQ(deep->Evaluate(0), static_cast<std::uint64_t>(kParentheses));

  for (const std::size_t terms : {langconv::kMaxPluralOperands + 1, std::size_t{200000}}) {
    const std::string header = "nplurals=2; plural=" + chain(terms, "+") + ";";
    EXPECT_FALSE(ParsePluralForms(header, error)) << terms;
    EXPECT_NE(error.find("more than 1000 numbers and n"), std::string::npos) << error;
    EXPECT_LT(error.size(), 300U) << "the message quotes the expression shortened";
  }
}

// Blanks around the equals sign and the semicolon are allowed, and so is a missing last semicolon.
// The expression is kept as written, brackets included, but without the blanks at its ends.
TEST(PluralForms, HeaderAsGettextWritesIt) {
  std::string error;
  const auto forms = ParsePluralForms(" nplurals = 2 ; plural = (n != 1) ", error);
  ASSERT_TRUE(forms) << error;
  EXPECT_EQ(forms->count, 2);
  EXPECT_EQ(forms->expression, "(n != 1)");
  EXPECT_EQ(forms->plural.Evaluate(1), 0U);
  // Both parts are required, with nplurals first. Counts of 0 and 7 are refused; CLDR has six
  // categories, so no language needs a seventh form. Here only the refusal is checked, not the
  // message.
  for (const char* bad :
       {"", "nplurals=2", "nplurals=0; plural=0;", "nplurals=7; plural=0;", "nplurals=x; plural=0;",
        "plural=0; nplurals=1;", "nplurals=2; plural=n +;", "nplurals=2; other=0;"}) {
    EXPECT_FALSE(ParsePluralForms(bad, error)) << bad;
  }
}

using lmtest::TableLocales;

// The header written for a language says of every sample integer what its CLDR rules say, one
// form per category.
TEST(PluralForms, TheHeaderWrittenForALanguageMatchesItsRulesOneToOne) {
  // Goes round the whole way for each locale: the rules give a header, the header is parsed again,
  // and the parsed forms are matched with the same rules.
  for (const std::string& locale : TableLocales()) {
    const PluralRules rules = PluralRules::ForLocale(locale);
    std::vector<PluralCategory> categories;
    // PluralFormsFor also fills categories, one for each form in the order of the forms; the
    // checks below rely on that order.
    const std::string header = langconv::PluralFormsFor(rules, categories);
    std::string error;
    const auto forms = ParsePluralForms(header, error);
    ASSERT_TRUE(forms) << locale << ": " << header << ": " << error;
    ASSERT_EQ(forms->count, static_cast<int>(categories.size())) << header;
    const auto match = MatchPluralForms(rules, *forms, locale, error);
    ASSERT_TRUE(match) << error;
    // The vectors are compared in order too, so a header with the right categories in other places
    // would fail here.
    EXPECT_EQ(match->categories, categories) << locale;
    // One to one means that category k takes form k. Two categories sharing a form would give a
    // repeated index, and so fail.
    for (std::size_t k = 0; k < match->indexOf.size(); ++k) {
      EXPECT_EQ(match->indexOf[k], static_cast<int>(k)) << locale << " " << header;
    }
  }
  // The loop above shows only that writer and matcher agree with each other. These fixed texts
  // also pin what is written: one form for Japanese, two for English.
  std::vector<PluralCategory> categories;
  EXPECT_EQ(langconv::PluralFormsFor(PluralRules::ForLocale("_ja-jp"), categories),
            "nplurals=1; plural=0;");
  EXPECT_EQ(langconv::PluralFormsFor(PluralRules::ForLocale("_en-us"), categories),
            "nplurals=2; plural=(n == 1) ? 0 : 1;");
  // Russian: `other` is only for fractions, which gettext does not have.
  EXPECT_EQ(langconv::PluralFormsFor(PluralRules::ForLocale("_ru-ru"), categories).substr(0, 11),
            "nplurals=3;");
}

// Each header here parses, so the refusal has to come from MatchPluralForms. For Russian, n != 1
// gives 0 for 1 and 1 for 21, although both numbers are in the category 'one'.
TEST(PluralForms, RulesThatCannotBeMatchedAreRefusedNamingTheLanguage) {
  std::string error;
  const PluralRules russian = PluralRules::ForLocale("_ru-ru");
  // English's forms for Russian: 'one' takes form 0 for 1 but form 1 for 21.
  const auto english = ParsePluralForms("nplurals=2; plural=(n != 1);", error);
  ASSERT_TRUE(english);
  EXPECT_FALSE(MatchPluralForms(russian, *english, "_ru-ru", error));
  EXPECT_NE(error.find("_ru-ru"), std::string::npos) << error;
  EXPECT_NE(error.find("'one'"), std::string::npos) << error;
  // A form out of range, and a form no number takes.
  const auto outOfRange = ParsePluralForms("nplurals=2; plural=n;", error);
  // Parsing does not compare the expression's values with nplurals, so plural=n is accepted here.
  // Only the match finds that 2 gives form 2, where nplurals=2 allows just 0 and 1.
  ASSERT_TRUE(outOfRange);
  EXPECT_FALSE(MatchPluralForms(PluralRules::ForLocale("_en-us"), *outOfRange, "_en-us", error));
  EXPECT_NE(error.find("gives form 2 for 2"), std::string::npos) << error;
  const auto unused = ParsePluralForms("nplurals=3; plural=(n != 1);", error);
  // The expression n != 1 can give only 0 or 1, so the third form is never reached; the message
  // must say that the numbers use 2 forms.
  ASSERT_TRUE(unused);
  EXPECT_FALSE(MatchPluralForms(PluralRules::ForLocale("_en-us"), *unused, "_en-us", error));
  EXPECT_NE(error.find("use 2"), std::string::npos) << error;
}

#ifndef _WIN32
// The shell's command -v ends with status 0 only if it finds the name, so the tests that need
// gettext can skip where it is not installed.
bool HasTool(const std::string& name) {
  return lmtest::Shell("command -v " + lmtest::Quote(name)).status == 0;
}

// msgfmt --check accepts the header written for every language, with that many forms.
TEST(PluralForms, MsgfmtAcceptsTheHeadersWritten) {
  if (!HasTool("msgfmt")) GTEST_SKIP() << "gettext is not installed";
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "plural_forms";
  std::string previous;
  // One locale of each set is enough, since the locales listed in a set share its rules. With a
  // single name find gives npos, and substr then takes the whole list.
  for (const auto& set : localemgr::plural_data::kCardinalRules) {
    const std::string locale(
        std::string_view(set.locales).substr(0, std::string_view(set.locales).find(' ')));
    std::vector<PluralCategory> categories;
    const std::string header = langconv::PluralFormsFor(PluralRules::ForLocale(locale), categories);
    // The smallest catalog that exercises the header: the header entry and one plural entry. Its
    // c-format flag makes --check compare placeholders, so every msgstr below must hold a %d like
    // the msgid.
    std::string po =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Plural-Forms: " +
        header + "\\n\"\n\n#, c-format\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n";
    // Writes msgstr[0] up to the number of categories less one, without gaps. msgfmt --check also
    // compares this number with nplurals, so a header that announces another count fails.
    for (std::size_t k = 0; k < categories.size(); ++k) {
      po += "msgstr[" + std::to_string(k) + "] \"%d " +
            std::string(PluralCategoryName(categories[k])) + "\"\n";
    }
    lmtest::WriteAll(dir / (locale + ".po"), po);
    const lmtest::Outcome check = lmtest::Shell("msgfmt --check -o /dev/null " +
                                                lmtest::Quote((dir / (locale + ".po")).string()));
    EXPECT_EQ(check.status, 0) << locale << ": " << header << "\n" << check.err;
  }
}

// The headers msginit writes match the CLDR rules of their languages (gettext's table has no
// forms for some languages; those are left out).
TEST(PluralForms, MsginitHeadersMatchTheLanguagesRules) {
  if (!HasTool("msginit")) GTEST_SKIP() << "gettext is not installed";
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "msginit";
  // A template with nothing but a header is enough, as only the Plural-Forms line that msginit
  // adds for the language is read.
  lmtest::WriteAll(dir / "x.pot",
                   "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n");
  struct Case {
    const char* gettext;  // msginit's -l
    const char* code;     // the library's language code
    // Categories may share a form: "one:0 many:1 other:1" for French says that gettext's two forms
    // serve three categories, with form 1 used for both `many` and `other`.
    const char* indices;  // the form of each CLDR category integers have, in CLDR's order
  };
  const Case cases[] = {
      {"en_US", "_en-us", "one:0 other:1"},
      {"de_DE", "_de-de", "one:0 other:1"},
      {"fr_FR", "_fr-fr", "one:0 many:1 other:1"},
      {"pt_BR", "_pt-br", "one:0 many:1 other:1"},
      {"ja_JP", "_ja-jp", "other:0"},
      {"ru_RU", "_ru-ru", "one:0 few:1 many:2"},
      {"uk_UA", "_uk-ua", "one:0 few:1 many:2"},
      {"pl_PL", "_pl-pl", "one:0 few:1 many:2"},
      {"cs_CZ", "_cs-cz", "one:0 few:1 other:2"},
      {"lt_LT", "_lt-lt", "one:0 few:1 other:2"},
      {"sl_SI", "_sl-si", "one:0 two:1 few:2 other:3"},
      {"he_IL", "_he-il", "one:0 two:1 many:1 other:1"},
      {"ga_IE", "_ga-ie", "one:0 two:1 few:2 many:2 other:2"},
  };
  for (const Case& c : cases) {
    // The file goes to standard output through -o -, so it is read from init.out, and
    // --no-translator keeps msginit from asking for a translator's address.
    const lmtest::Outcome init =
        lmtest::Shell("msginit --no-translator -o - -i " + lmtest::Quote((dir / "x.pot").string()) +
                      " -l " + lmtest::Quote(std::string(c.gettext) + ".UTF-8"));
    ASSERT_EQ(init.status, 0) << c.gettext << ": " << init.err;
    const std::size_t at = init.out.find("Plural-Forms: ");
    ASSERT_NE(at, std::string::npos) << c.gettext << ": msginit wrote no plural forms";
    std::string header;
    // The header may run over several quoted lines.
    for (std::size_t k = at + 14; k < init.out.size(); ++k) {
      // The value ends at the escape as it stands in the file, a backslash followed by the letter
      // n, not at a real line break.
      if (init.out.compare(k, 2, "\\n") == 0) break;
      if (init.out[k] == '"') {
        // k lands on the opening quote of the next line and the loop's ++k steps past it, so the
        // quotes and the line break between them stay out of the header.
        k = init.out.find('"', k + 1);  // the end of the line and the next line's quote
        continue;
      }
      header += init.out[k];
    }
    std::string error;
    const auto forms = ParsePluralForms(header, error);
    ASSERT_TRUE(forms) << c.gettext << ": " << header << ": " << error;
    const auto match = MatchPluralForms(PluralRules::ForLocale(c.code), *forms, c.code, error);
    ASSERT_TRUE(match) << error;
    // Joins the match into the notation of the table, such as "one:0 few:1 many:2", so that one
    // comparison covers the categories, their order and their forms.
    std::string indices;
    for (std::size_t k = 0; k < match->categories.size(); ++k) {
      indices += (indices.empty() ? "" : " ") +
                 std::string(PluralCategoryName(match->categories[k])) + ":" +
                 std::to_string(match->indexOf[k]);
    }
    EXPECT_EQ(indices, c.indices) << c.gettext << ": " << header;
  }
}
#endif

}  // namespace
