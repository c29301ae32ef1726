// Plural forms as gettext has them: the `Plural-Forms` header of a PO file (a count and a C
// expression choosing msgstr[index] for a number), read and evaluated, written from a language's
// CLDR rules, and matched with the CLDR categories of a plural family.
//
// The match is worked out from the two rule sets themselves: both are evaluated on the same
// integers (gettext knows no fractions). Each CLDR category must then send every one of its
// numbers to one gettext index, and every index must be reached: an index may serve several
// categories (French files made by msginit have two forms where CLDR has one, many and other),
// but a category split over two indices has no faithful conversion and is refused.
#ifndef LOCALEMGR_TOOLS_LANGCONV_PLURAL_FORMS_H
#define LOCALEMGR_TOOLS_LANGCONV_PLURAL_FORMS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LocaleMgr/LocaleMgrPlural.hpp"
#include "tools/scan/plural_numbers.h"

namespace langconv {

// A gettext plural expression, read once: `n`, decimal numbers, `! * / % + - < <= > >= == !=
// && || ?:` and parentheses, with C's precedence. It is read into a flat program run on a
// stack, so neither reading nor evaluating recurses per term; parentheses and `?:` nest at most
// kMaxPluralNesting deep and an expression holds at most kMaxPluralOperands numbers and `n`s
// (gettext's own expressions hold a few dozen), beyond which it is refused.
inline constexpr int kMaxPluralNesting = 100;
inline constexpr std::size_t kMaxPluralOperands = 1000;

class PluralExpression {
 public:
  // The expression, or nothing with `error` set when it is not one.
  static std::optional<PluralExpression> Parse(std::string_view text, std::string& error);

  // The value for `n`; nothing when the expression divides by zero.
  std::optional<std::uint64_t> Evaluate(std::uint64_t n) const;

  // One step of the program: an operand pushed, an operator applied to the values on top of the
  // stack, or a jump (`?:`) to the step `value`.
  struct Step {
    enum class Code : std::uint8_t {
      kNumber,
      kN,
      kNot,
      kOr,
      kAnd,
      kEqual,
      kNotEqual,
      kLess,
      kLessEqual,
      kGreater,
      kGreaterEqual,
      kAdd,
      kSubtract,
      kMultiply,
      kDivide,
      kModulo,
      kJumpIfZero,
      kJump
    } code = Code::kNumber;
    std::uint64_t value = 0;
  };

 private:
  std::vector<Step> steps_;
  std::size_t depth_ = 0;  // the most values the stack holds at once
};

struct PluralForms {
  int count = 0;           // nplurals
  std::string expression;  // plural=, as written
  PluralExpression plural;
};

// `nplurals=N; plural=EXPR;` (blanks anywhere, the last `;` optional), N from 1 to 6.
std::optional<PluralForms> ParsePluralForms(std::string_view header, std::string& error);

// The header that says in gettext's terms what `rules` say of integers: one index per category
// that some integer has, in CLDR's order. `categories` receives that order.
std::string PluralFormsFor(const localemgr::PluralRules& rules,
                           std::vector<localemgr::PluralCategory>& categories);

// For each category of `rules` that integers have, the index `forms` gives it, in CLDR's order
// of the categories; nothing, with `error` naming the language `language`, when the two rule
// sets do not match (see above).
struct PluralMatch {
  std::vector<localemgr::PluralCategory> categories;
  std::vector<int> indexOf;  // indexOf[k]: the msgstr index of categories[k]
};
std::optional<PluralMatch> MatchPluralForms(const localemgr::PluralRules& rules,
                                            const PluralForms& forms, std::string_view language,
                                            std::string& error);

// `text` as a message shows it: whole up to 80 bytes, else its first 80 (cut where a UTF-8
// sequence starts) and "...", so that a refused expression of any length makes a short message.
std::string Abridged(std::string_view text);

// The integers both rule sets are asked about (plural_numbers.h).
using scan::PluralSampleNumbers;

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_PLURAL_FORMS_H
