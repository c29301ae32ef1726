// LocaleMgrPlural.hpp: the plural category of a number in a language, by the Unicode CLDR's
// cardinal rules ("1 file", "2 files"; Russian's one/few/many, Arabic's six forms).
// Header-only and independent of the library; the rules come from CLDR's plurals.xml, turned
// into a table (LocaleMgrPluralRules.hpp) when the library is built.
//
//   auto rules = localemgr::PluralRules::ForLocale("_ru-ru");
//   rules.Select(21);                                   // PluralCategory::kOne
//   rules.Select(*localemgr::PluralOperands::Decimal("1.5"));  // kOther
//
// Nothing here allocates or holds mutable state: every function may run on any thread.
#ifndef LOCALEMGR_LOCALEMGRPLURAL_HPP
#define LOCALEMGR_LOCALEMGRPLURAL_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "LocaleMgr/LocaleMgrPluralRules.hpp"

namespace localemgr {

// The CLDR plural categories, in CLDR's order.
enum class PluralCategory : unsigned char { kZero, kOne, kTwo, kFew, kMany, kOther };

inline constexpr PluralCategory kPluralCategories[] = {
    PluralCategory::kZero, PluralCategory::kOne,  PluralCategory::kTwo,
    PluralCategory::kFew,  PluralCategory::kMany, PluralCategory::kOther};

// "zero", "one", "two", "few", "many" or "other".
constexpr std::string_view PluralCategoryName(PluralCategory category) {
  switch (category) {
    case PluralCategory::kZero:
      return "zero";
    case PluralCategory::kOne:
      return "one";
    case PluralCategory::kTwo:
      return "two";
    case PluralCategory::kFew:
      return "few";
    case PluralCategory::kMany:
      return "many";
    case PluralCategory::kOther:
      break;
  }
  return "other";
}

// The category called `name` (as PluralCategoryName writes it), or nothing.
constexpr std::optional<PluralCategory> PluralCategoryFromName(std::string_view name) {
  for (PluralCategory category : kPluralCategories) {
    if (PluralCategoryName(category) == name) return category;
  }
  return std::nullopt;
}

// The operands of a number as CLDR defines them: i the integer digits, v and f the visible
// fraction digits (their count and their value, trailing zeros kept: "1.50" has v 2, f 50),
// w and t the same without trailing zeros (w 1, t 5), e the exponent of a compact form. The
// absolute value n is i plus the fraction. "1" and "1.0" are different numbers here, as in CLDR:
// English says "1 file" but "1.0 files".
struct PluralOperands {
  std::uint64_t i = 0;
  std::uint64_t f = 0;
  std::uint64_t t = 0;
  int v = 0;
  int w = 0;
  int e = 0;

  static constexpr PluralOperands Integer(std::int64_t n) {
    PluralOperands operands;
    // The magnitude, without overflow for the smallest value.
    operands.i = n < 0 ? static_cast<std::uint64_t>(-(n + 1)) + 1 : static_cast<std::uint64_t>(n);
    return operands;
  }

  // A decimal written as [-]DIGITS[.DIGITS] (at most 18 fraction digits, an integer part that
  // fits 64 bits), the form in which it is shown: nothing for anything else.
  static constexpr std::optional<PluralOperands> Decimal(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    PluralOperands operands;
    const std::size_t integerStart = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      const auto digit = static_cast<std::uint64_t>(text[at] - '0');
      if (operands.i > (UINT64_MAX - digit) / 10) return std::nullopt;
      operands.i = operands.i * 10 + digit;
    }
    if (at == integerStart) return std::nullopt;
    if (at == text.size()) return operands;
    if (text[at] != '.' || ++at == text.size()) return std::nullopt;
    for (; at < text.size(); ++at) {
      if (text[at] < '0' || text[at] > '9' || operands.v == 18) return std::nullopt;
      operands.f = operands.f * 10 + static_cast<std::uint64_t>(text[at] - '0');
      ++operands.v;
    }
    operands.t = operands.f;
    operands.w = operands.v;
    while (operands.w > 0 && operands.t % 10 == 0) {
      operands.t /= 10;
      --operands.w;
    }
    return operands;
  }
};

// Plural messages in the language files: a family of ids, one per category the language uses,
// spelled `<id>:<category>` ("IDS_FILES:one", "IDS_FILES:other"). The colon keeps a family apart
// from the customisation suffix (`IDS_FILES_one` is IDS_FILES under a customisation named
// "one"), and is legal in an XML attribute, a PO msgctxt and an XLIFF unit id. A customised
// plural is `<id>:<category>_<customisation>`, since the library puts the suffix after the id
// it is asked for.
inline constexpr char kPluralSeparator = ':';

// The id of `category` in the family `id`: "IDS_FILES" and kOne give "IDS_FILES:one".
template <class Char>
std::basic_string<Char> PluralId(std::basic_string_view<Char> id, PluralCategory category) {
  std::basic_string<Char> out(id);
  out += static_cast<Char>(kPluralSeparator);
  for (char c : PluralCategoryName(category)) out += static_cast<Char>(c);
  return out;
}

// The family and the category of a plural id ("IDS_FILES:one"), or nothing when `id` is not
// one. A customisation suffix must be taken off first.
template <class Char>
constexpr std::optional<std::pair<std::basic_string_view<Char>, PluralCategory>> SplitPluralId(
    std::basic_string_view<Char> id) {
  const std::size_t colon = id.rfind(static_cast<Char>(kPluralSeparator));
  if (colon == std::basic_string_view<Char>::npos || colon == 0) return std::nullopt;
  char name[8] = {};
  const std::basic_string_view<Char> tail = id.substr(colon + 1);
  if (tail.size() >= sizeof name) return std::nullopt;
  for (std::size_t at = 0; at < tail.size(); ++at) {
    if (tail[at] < static_cast<Char>('a') || tail[at] > static_cast<Char>('z')) return std::nullopt;
    name[at] = static_cast<char>(tail[at]);
  }
  const std::optional<PluralCategory> category =
      PluralCategoryFromName(std::string_view(name, tail.size()));
  if (!category) return std::nullopt;
  return std::pair{id.substr(0, colon), *category};
}

namespace plural_detail {

// Reads and evaluates one condition of the CLDR rule syntax:
//   condition := and ('or' and)*        and := relation ('and' relation)*
//   relation  := expr ('=' | '!=' | 'is' ['not'] | ['not'] 'in' | ['not'] 'within') ranges
//   expr      := operand (('%' | 'mod') value)?      operand := n i v w f t c e
//   ranges    := (value | value '..' value) (',' ...)*
// Every part is read even when the answer is known, so that a fault anywhere is seen.
class ConditionReader {
 public:
  constexpr ConditionReader(std::string_view text, const PluralOperands& operands)
      : text_(text), operands_(operands) {}

  constexpr std::optional<bool> Read() {
    bool result = false;
    do {
      bool all = true;
      do {
        const std::optional<bool> relation = Relation();
        if (!relation) return std::nullopt;
        all = all && *relation;
      } while (Keyword("and"));
      result = result || all;
    } while (Keyword("or"));
    SkipBlanks();
    if (at_ != text_.size()) return std::nullopt;
    return result;
  }

 private:
  // A value derived from the operands: an integer, and whether n's fraction goes with it.
  struct Value {
    std::uint64_t integer = 0;
    bool fraction = false;
  };

  constexpr void SkipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }

  constexpr bool Symbol(std::string_view symbol) {
    SkipBlanks();
    if (text_.substr(at_, symbol.size()) != symbol) return false;
    at_ += symbol.size();
    return true;
  }

  constexpr bool Keyword(std::string_view word) {
    SkipBlanks();
    if (text_.substr(at_, word.size()) != word) return false;
    const std::size_t end = at_ + word.size();
    if (end < text_.size() && text_[end] >= 'a' && text_[end] <= 'z') return false;
    at_ = end;
    return true;
  }

  constexpr std::optional<std::uint64_t> Number() {
    SkipBlanks();
    const std::size_t start = at_;
    std::uint64_t value = 0;
    for (; at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; ++at_) {
      const auto digit = static_cast<std::uint64_t>(text_[at_] - '0');
      if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
    }
    if (at_ == start) return std::nullopt;
    return value;
  }

  constexpr std::optional<Value> Operand() {
    SkipBlanks();
    if (at_ >= text_.size()) return std::nullopt;
    const char name = text_[at_];
    if (at_ + 1 < text_.size() && text_[at_ + 1] >= 'a' && text_[at_ + 1] <= 'z') {
      return std::nullopt;
    }
    ++at_;
    switch (name) {
      case 'n':
        return Value{operands_.i, operands_.f != 0};
      case 'i':
        return Value{operands_.i, false};
      case 'v':
        return Value{static_cast<std::uint64_t>(operands_.v), false};
      case 'w':
        return Value{static_cast<std::uint64_t>(operands_.w), false};
      case 'f':
        return Value{operands_.f, false};
      case 't':
        return Value{operands_.t, false};
      case 'c':
      case 'e':
        return Value{static_cast<std::uint64_t>(operands_.e), false};
      default:
        return std::nullopt;
    }
  }

  constexpr std::optional<bool> Relation() {
    std::optional<Value> value = Operand();
    if (!value) return std::nullopt;
    if (Symbol("%") || Keyword("mod")) {
      const std::optional<std::uint64_t> divisor = Number();
      if (!divisor || *divisor == 0) return std::nullopt;
      value->integer %= *divisor;
    }
    bool negated = false;
    bool within = false;
    if (Symbol("!=")) {
      negated = true;
    } else if (Symbol("=")) {
    } else if (Keyword("is")) {
      negated = Keyword("not");
    } else {
      negated = Keyword("not");
      if (Keyword("within")) {
        within = true;
      } else if (!Keyword("in")) {
        return std::nullopt;
      }
    }
    bool matched = false;
    do {
      const std::optional<std::uint64_t> low = Number();
      if (!low) return std::nullopt;
      std::uint64_t high = *low;
      if (Symbol("..")) {
        const std::optional<std::uint64_t> end = Number();
        if (!end || *end < *low) return std::nullopt;
        high = *end;
      }
      const bool inside = value->integer >= *low &&
                          (value->integer < high || (value->integer == high && !value->fraction));
      matched = matched || (inside && (within || !value->fraction));
    } while (Symbol(","));
    return matched != negated;
  }

  std::string_view text_;
  const PluralOperands& operands_;
  std::size_t at_ = 0;
};

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace plural_detail

// Evaluates one condition of CLDR's rule syntax for `operands`; nothing when the condition is
// not in that syntax.
constexpr std::optional<bool> EvaluatePluralCondition(std::string_view condition,
                                                      const PluralOperands& operands) {
  return plural_detail::ConditionReader(condition, operands).Read();
}

// The cardinal rules of one language.
class PluralRules {
 public:
  // The rules for `locale`: a CLDR name ("pt_PT", "ru") or one of the library's language codes
  // ("_pt-pt", "_ar-kw"). Language and region are tried first, then the language alone; a
  // language CLDR does not know gets the root rules, in which every number is `other`.
  static constexpr PluralRules ForLocale(std::string_view locale) {
    if (!locale.empty() && locale.front() == '_') locale.remove_prefix(1);
    char name[16] = {};
    std::size_t length = 0;
    std::size_t languageLength = 0;
    bool inRegion = false;
    for (char c : locale) {
      if (c == '-' || c == '_') {
        if (inRegion) break;  // a script or variant after the region: not used by CLDR's rules
        inRegion = true;
        languageLength = length;
        c = '_';
      } else {
        c = inRegion ? plural_detail::Upper(c) : plural_detail::Lower(c);
      }
      if (length == sizeof name) return Root();
      name[length++] = c;
    }
    if (!inRegion) languageLength = length;
    const std::string_view full(name, length);
    const std::string_view language(name, languageLength);
    for (std::string_view candidate : {full, language}) {
      if (const std::optional<PluralRules> rules = Find(candidate)) return *rules;
    }
    return Root();
  }

  // The category of `operands` (the first rule that holds, else `other`). A rule that the
  // evaluator cannot read selects nothing; the build checks every rule of the table.
  constexpr PluralCategory Select(const PluralOperands& operands) const {
    std::string_view rest = rules_;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::size_t end = rest.find(';');
      if (colon == std::string_view::npos || end == std::string_view::npos || colon > end) break;
      const std::optional<PluralCategory> category = PluralCategoryFromName(rest.substr(0, colon));
      const std::optional<bool> holds =
          EvaluatePluralCondition(rest.substr(colon + 1, end - colon - 1), operands);
      if (category && holds && *holds) return *category;
      rest.remove_prefix(end + 1);
    }
    return PluralCategory::kOther;
  }

  constexpr PluralCategory Select(std::int64_t n) const {
    return Select(PluralOperands::Integer(n));
  }

  // Whether some number is of `category` in this language (`other` always is).
  constexpr bool Uses(PluralCategory category) const {
    if (category == PluralCategory::kOther) return true;
    std::string_view rest = rules_;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::size_t end = rest.find(';');
      if (colon == std::string_view::npos || end == std::string_view::npos) break;
      if (rest.substr(0, colon) == PluralCategoryName(category)) return true;
      rest.remove_prefix(end + 1);
    }
    return false;
  }

  // The CLDR locale whose rules these are ("root" when the language is unknown).
  constexpr std::string_view Locale() const { return locale_; }
  // The rules as "category:condition;" in CLDR's order.
  constexpr std::string_view Rules() const { return rules_; }

 private:
  constexpr PluralRules(std::string_view locale, std::string_view rules)
      : locale_(locale), rules_(rules) {}

  static constexpr PluralRules Root() {
    const std::optional<PluralRules> root = Find("root");
    return root ? *root : PluralRules("root", "");
  }

  // The rules of the CLDR locale `name`, if the table has it.
  static constexpr std::optional<PluralRules> Find(std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (const plural_data::RuleSet& set : plural_data::kCardinalRules) {
      const std::string_view locales(set.locales);
      for (std::size_t at = 0; at < locales.size();) {
        std::size_t end = locales.find(' ', at);
        if (end == std::string_view::npos) end = locales.size();
        // The view into the table outlives the caller's buffer.
        if (locales.substr(at, end - at) == name) {
          return PluralRules(locales.substr(at, end - at), set.rules);
        }
        at = end + 1;
      }
    }
    return std::nullopt;
  }

  std::string_view locale_;
  std::string_view rules_;
};

}  // namespace localemgr

#endif  // LOCALEMGR_LOCALEMGRPLURAL_HPP
