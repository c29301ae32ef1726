/*
 * Reads a PO file's Plural-Forms header into a count and a small stack program, writes such a
 * header from CLDR rules, and pairs gettext's indices with CLDR categories. ParsePluralForms
 * splits the header and hands the expression to PluralExpression::Parse, where ExpressionReader
 * emits the steps in postfix order and StackDepth sizes the stack that Evaluate runs them on.
 * MatchPluralForms evaluates the parsed expression on sample integers beside the CLDR rules.
 * PluralFormsFor goes the other way, turning CLDR conditions into C text through ConditionInC and
 * RelationInC. A refused input comes back as an empty optional with `error` filled in.
 */
#include "plural_forms.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <string_view>

#include "platform/unicode.h"

namespace langconv {

using localemgr::PluralCategory;
using localemgr::PluralCategoryName;
using localemgr::PluralRules;

namespace {

using Step = PluralExpression::Step;
using Code = Step::Code;

// Recursive descent over C's precedence levels, lowest first, writing the program as it reads:
// each level's operands, then its operator. The descent recurses only per level of nesting, which
// kMaxPluralNesting bounds; a chain of operators of one level is a loop.
class ExpressionReader {
 public:
  // Only a view is kept, so the text must outlive the reader. A reader serves for one Read, which
  // moves the steps out.
  explicit ExpressionReader(std::string_view text) : text_(text) {}

  bool Read(std::vector<Step>& steps, std::string& error) {
    Choice();
    Blanks();
    // Choice stops at the first thing it cannot continue with, so text left over is an error: `n
    // 2` fails at offset 2.
    if (error_.empty() && at_ != text_.size()) {
      Fail("unexpected '" + std::string(1, text_[at_]) + "'");
    }
    if (!error_.empty()) {
      error = error_ + " at offset " + std::to_string(at_);
      return false;
    }
    steps = std::move(steps_);
    return true;
  }

 private:
  // The first message is kept, and its presence is what Failed() tests to stop the descent. Steps
  // emitted after it do no harm, since Read then hands out no program.
  void Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }
  bool Failed() const { return !error_.empty(); }
  void Blanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Take(std::string_view symbol) {
    Blanks();
    if (text_.substr(at_, symbol.size()) != symbol) return false;
    at_ += symbol.size();
    return true;
  }
  // Returns the step's index, with which Choice fills in a jump's target once it is known.
  std::size_t Emit(Code code, std::uint64_t value = 0) {
    steps_.push_back({code, value});
    return steps_.size() - 1;
  }
  // The depth is raised even when the limit is hit, so callers lower it in both cases. A pair of
  // parentheses costs two levels, one in Choice and one in Unary: `n` reaches depth 2 and `(n)`
  // depth 4.
  bool Enter() {
    if (++depth_ > kMaxPluralNesting) Fail("the expression is nested too deeply");
    return !Failed();
  }

  // condition ? yes : no, as: condition, jump-if-zero to no, yes, jump past no, no.
  void Choice() {
    if (Enter()) {
      Binary(0);
      if (!Failed() && Take("?")) {
        // Both targets are unknown when the jumps are emitted and are patched afterwards. `n == 1
        // ? 0 : 1` becomes 0: n, 1: 1, 2: ==, 3: jump-if-zero to 6, 4: 0, 5: jump to 7, 6: 1.
        // Target 7 is the end of the program.
        const std::size_t toNo = Emit(Code::kJumpIfZero);
        Choice();
        if (!Failed() && !Take(":")) Fail("'?' without ':'");
        const std::size_t toEnd = Emit(Code::kJump);
        steps_[toNo].value = steps_.size();
        // Reading the last part with Choice again makes `?:` right-associative, so `a ? 0 : b ? 1
        // : 2` needs no parentheses; each further link of such a chain costs a level of nesting.
        if (!Failed()) Choice();
        steps_[toEnd].value = steps_.size();
      }
    }
    --depth_;
  }

  // The binary levels, loosest first; each is left-associative.
  void Binary(std::size_t level) {
    struct Operator {
      std::string_view symbol;
      Code code;
    };
    // `<` comes after `<=` so that it does not take the start of it; `|`/`&` alone are not
    // operators here.
    static const std::vector<std::vector<Operator>> kLevels = {
        {{"||", Code::kOr}},
        {{"&&", Code::kAnd}},
        {{"==", Code::kEqual}, {"!=", Code::kNotEqual}},
        {{"<=", Code::kLessEqual},
         {">=", Code::kGreaterEqual},
         {"<", Code::kLess},
         {">", Code::kGreater}},
        {{"+", Code::kAdd}, {"-", Code::kSubtract}},
        {{"*", Code::kMultiply}, {"/", Code::kDivide}, {"%", Code::kModulo}}};
    if (level == kLevels.size()) {
      Unary();
      return;
    }
    Binary(level + 1);
    // The operator is emitted after its right operand, and the loop takes the result as the next
    // left operand: `n - 1 - 2` becomes n, 1, -, 2, -, which is (n - 1) - 2.
    while (!Failed()) {
      Blanks();
      const Operator* found = nullptr;
      for (const Operator& op : kLevels[level]) {
        if (text_.substr(at_, op.symbol.size()) == op.symbol) {
          found = &op;
          break;
        }
      }
      if (found == nullptr) break;
      at_ += found->symbol.size();
      Binary(level + 1);
      Emit(found->code);
    }
  }

  void Unary() {
    if (Enter()) {
      Blanks();
      // `!` takes a single Unary and no binary operator, so `!n == 0` negates n before comparing,
      // as in C.
      if (Take("!")) {
        Unary();
        Emit(Code::kNot);
      } else if (Take("(")) {
        Choice();
        if (!Failed() && !Take(")")) Fail("'(' without ')'");
      } else if (Take("n")) {
        Operand(Code::kN, 0);
      } else if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
        std::uint64_t value = 0;
        const auto [end, ec] =
            std::from_chars(text_.data() + at_, text_.data() + text_.size(), value);
        // The digit test above leaves a value beyond 64 bits as the only way to fail.
        if (ec != std::errc()) {
          Fail("a number too large");
        } else {
          at_ = static_cast<std::size_t>(end - text_.data());
          Operand(Code::kNumber, value);
        }
      } else {
        Fail(at_ < text_.size() ? "unexpected '" + std::string(1, text_[at_]) + "'"
                                : "the expression ends too early");
      }
    }
    --depth_;
  }

  void Operand(Code code, std::uint64_t value) {
    // Only operands push a value, so this limit bounds the evaluation stack as well as the
    // program.
    if (++operands_ > kMaxPluralOperands) {
      Fail("the expression has more than " + std::to_string(kMaxPluralOperands) + " numbers and n");
      return;
    }
    Emit(code, value);
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
  std::size_t operands_ = 0;
  std::string error_;
  std::vector<Step> steps_;
};

// The most values the stack of `steps` holds at once (a jump's two paths hold the same).
std::size_t StackDepth(const std::vector<Step>& steps) {
  // Follows the stack's height step by step: `n % 10 == 1` goes 1, 2, 1, 2, 1 and needs 2 slots.
  std::size_t depth = 0, most = 0;
  for (const Step& step : steps) {
    switch (step.code) {
      case Code::kNumber:
      case Code::kN:
        most = std::max(most, ++depth);
        break;
      case Code::kNot:
      case Code::kJump:
        break;
      default:  // a binary operator, or the condition a jump takes
        --depth;
        break;
    }
  }
  return most;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// The parts of `text` between `separator`s.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  // Text without a separator, even empty text, gives one part, so a loop over the result runs at
  // least once.
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t next = text.find(separator, at);
    parts.push_back(text.substr(at, next == std::string_view::npos ? next : next - at));
    if (next == std::string_view::npos) return parts;
    at = next + separator.size();
  }
}

// One CLDR relation for integers in C: `n % 10 = 2..4,9` becomes
// `(n % 10 >= 2 && n % 10 <= 4 || n % 10 == 9)`. Operands other than n and i are 0 for an
// integer, so their relations are decided here: "1" or "0".
std::string RelationInC(std::string_view relation) {
  // `!=` is looked for first, because a search for `=` alone would find the one inside it and
  // leave the `!` on the left side.
  const bool negated = relation.find("!=") != std::string_view::npos;
  const std::size_t opAt = relation.find(negated ? "!=" : "=");
  std::string_view left = Trim(relation.substr(0, opAt));
  const std::string_view ranges = Trim(relation.substr(opAt + (negated ? 2 : 1)));
  std::string_view operand = left;
  std::optional<std::uint64_t> divisor;
  if (const std::size_t percent = left.find('%'); percent != std::string_view::npos) {
    operand = Trim(left.substr(0, percent));
    std::uint64_t value = 0;
    const std::string_view digits = Trim(left.substr(percent + 1));
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    divisor = value;
  }
  const bool integer = operand == "n" || operand == "i";
  const std::string expr = divisor ? "n % " + std::to_string(*divisor) : "n";
  std::string out;
  bool constant = false;
  for (std::string_view range : Split(ranges, ",")) {
    range = Trim(range);
    const std::size_t dots = range.find("..");
    std::uint64_t low = 0, high = 0;
    // from_chars stops at the first character that is no digit, so `2..4` gives low 2 here and
    // high 4 after the dots. A single number is a range with equal ends.
    std::from_chars(range.data(), range.data() + range.size(), low);
    high = low;
    if (dots != std::string_view::npos) {
      std::from_chars(range.data() + dots + 2, range.data() + range.size(), high);
    }
    if (!integer) {
      // A range of unsigned numbers holds 0 only if it starts there: `v = 0` becomes "1", `v != 0`
      // becomes "0" and `f = 1` becomes "0".
      constant = constant || (low == 0);  // the operand is 0
      continue;
    }
    if (!out.empty()) out += " || ";
    out += low == high ? expr + " == " + std::to_string(low)
                       : expr + " >= " + std::to_string(low) + " && " + expr +
                             " <= " + std::to_string(high);
  }
  if (!integer) return constant != negated ? "1" : "0";
  // The parentheses keep the `||` between ranges together when ConditionInC joins relations with
  // `&&`, and let `!` cover all of them.
  return negated ? "!(" + out + ")" : "(" + out + ")";
}

// A CLDR condition for integers in C, with the decided parts folded away: "1" or "0" when the
// condition does not depend on n.
std::string ConditionInC(std::string_view condition) {
  std::vector<std::string> alternatives;
  // `or` is split first because `and` binds tighter. `v = 0 and i % 10 = 1 and i % 100 != 11`
  // loses its first relation, which is "1", and gives `(n % 10 == 1) && !(n % 100 == 11)`.
  for (std::string_view alternative : Split(condition, " or ")) {
    std::vector<std::string> terms;
    bool never = false;
    for (std::string_view relation : Split(alternative, " and ")) {
      const std::string term = RelationInC(Trim(relation));
      if (term == "0") never = true;
      if (term != "1") terms.push_back(term);
    }
    // A false relation rules out its own alternative only. An alternative left without terms holds
    // for every integer and so settles the whole condition.
    if (never) continue;
    if (terms.empty()) return "1";
    std::string joined;
    for (const std::string& term : terms) joined += (joined.empty() ? "" : " && ") + term;
    alternatives.push_back(
        terms.size() > 1 && Split(condition, " or ").size() > 1 ? "(" + joined + ")" : joined);
  }
  if (alternatives.empty()) return "0";
  std::string out;
  for (const std::string& alternative : alternatives) {
    out += (out.empty() ? "" : " || ") + alternative;
  }
  return out;
}

// The condition of `category` in `rules`, as CLDR writes it.
std::string_view ConditionOf(std::string_view rules, PluralCategory category) {
  // Rules are `category:condition` parts between semicolons. The name is compared untrimmed, so a
  // blank before it would hide the rule; a category without a rule gives an empty view.
  for (std::string_view rule : Split(rules, ";")) {
    const std::size_t colon = rule.find(':');
    if (colon != std::string_view::npos && rule.substr(0, colon) == PluralCategoryName(category)) {
      return rule.substr(colon + 1);
    }
  }
  return {};
}

}  // namespace

std::optional<PluralExpression> PluralExpression::Parse(std::string_view text, std::string& error) {
  PluralExpression expression;
  if (!ExpressionReader(text).Read(expression.steps_, error)) return std::nullopt;
  // Worked out once, so that Evaluate can choose its stack without scanning the steps for each
  // number.
  expression.depth_ = StackDepth(expression.steps_);
  return expression;
}

std::optional<std::uint64_t> PluralExpression::Evaluate(std::uint64_t n) const {
  // Small enough for every expression gettext writes; a longer one takes the heap.
  constexpr std::size_t kInline = 32;
  std::uint64_t inlineStack[kInline];
  std::vector<std::uint64_t> heapStack;
  std::uint64_t* stack = inlineStack;
  // The pushes below are not bounds-checked: `depth_` must never be less than the height a run
  // reaches.
  if (depth_ > kInline) {
    heapStack.resize(depth_);
    stack = heapStack.data();
  }
  std::size_t top = 0;  // values on the stack
  for (std::size_t at = 0; at < steps_.size(); ++at) {
    const Step& step = steps_[at];
    switch (step.code) {
      case Code::kNumber:
        stack[top++] = step.value;
        continue;
      case Code::kN:
        stack[top++] = n;
        continue;
      case Code::kNot:
        stack[top - 1] = stack[top - 1] == 0 ? 1 : 0;
        continue;
      case Code::kJumpIfZero:
        // One less than the target, because the loop's ++at follows the `continue`.
        if (stack[--top] == 0) at = static_cast<std::size_t>(step.value) - 1;
        continue;
      case Code::kJump:
        at = static_cast<std::size_t>(step.value) - 1;
        continue;
      default:
        break;
    }
    // The right operand was pushed last and is popped first; the result overwrites the left one in
    // place, so the stack shrinks by one.
    const std::uint64_t b = stack[--top];
    std::uint64_t& a = stack[top - 1];
    switch (step.code) {
      case Code::kOr:
        a = (a != 0 || b != 0) ? 1 : 0;
        break;
      case Code::kAnd:
        a = (a != 0 && b != 0) ? 1 : 0;
        break;
      case Code::kEqual:
        a = a == b ? 1 : 0;
        break;
      case Code::kNotEqual:
        a = a != b ? 1 : 0;
        break;
      case Code::kLess:
        a = a < b ? 1 : 0;
        break;
      case Code::kLessEqual:
        a = a <= b ? 1 : 0;
        break;
      case Code::kGreater:
        a = a > b ? 1 : 0;
        break;
      case Code::kGreaterEqual:
        a = a >= b ? 1 : 0;
        break;
      case Code::kAdd:
        a += b;
        break;
      case Code::kSubtract:
        // Unsigned arithmetic wraps: `n - 1` for 0 is the largest 64-bit value, which
        // MatchPluralForms refuses if it comes out as the index.
        a -= b;
        break;
      case Code::kMultiply:
        a *= b;
        break;
      case Code::kDivide:
      case Code::kModulo:
        if (b == 0) return std::nullopt;
        a = step.code == Code::kDivide ? a / b : a % b;
        break;
      default:
        break;
    }
  }
  // An accepted expression leaves exactly one value, its result, in the lowest slot.
  return stack[0];
}

std::optional<PluralForms> ParsePluralForms(std::string_view header, std::string& error) {
  header = Trim(header);
  constexpr std::string_view kCount = "nplurals";
  constexpr std::string_view kPlural = "plural";
  const std::size_t semicolon = header.find(';');
  const std::string_view countPart = Trim(header.substr(0, semicolon));
  const std::size_t countEquals = countPart.find('=');
  // A missing semicolon has to be refused here, before `semicolon + 1` is used below.
  if (semicolon == std::string_view::npos || countEquals == std::string_view::npos ||
      Trim(countPart.substr(0, countEquals)) != kCount) {
    error = "expected 'nplurals=N; plural=EXPRESSION;'";
    return std::nullopt;
  }
  const std::string_view countText = Trim(countPart.substr(countEquals + 1));
  PluralForms forms;
  const auto [end, ec] =
      std::from_chars(countText.data(), countText.data() + countText.size(), forms.count);
  // Comparing `end` refuses trailing characters, such as `2x`, which from_chars alone would read
  // as 2.
  if (ec != std::errc() || end != countText.data() + countText.size() || forms.count < 1 ||
      forms.count > 6) {
    error = "nplurals must be a number from 1 to 6, not '" + std::string(countText) + "'";
    return std::nullopt;
  }
  std::string_view rest = Trim(header.substr(semicolon + 1));
  // The first `=` is the one after the name; those of `==` or `<=` inside the expression come
  // later.
  const std::size_t pluralEquals = rest.find('=');
  if (pluralEquals == std::string_view::npos || Trim(rest.substr(0, pluralEquals)) != kPlural) {
    error = "expected 'plural=EXPRESSION' after nplurals";
    return std::nullopt;
  }
  rest = Trim(rest.substr(pluralEquals + 1));
  // One final semicolon is dropped; a second one stays in the expression, and Parse refuses it.
  if (!rest.empty() && rest.back() == ';') rest.remove_suffix(1);
  forms.expression = std::string(Trim(rest));
  std::optional<PluralExpression> plural = PluralExpression::Parse(forms.expression, error);
  if (!plural) {
    error = "plural=" + Abridged(forms.expression) + ": " + error;
    return std::nullopt;
  }
  forms.plural = std::move(*plural);
  return forms;
}

std::string PluralFormsFor(const PluralRules& rules, std::vector<PluralCategory>& categories) {
  categories = scan::IntegerCategories(rules);
  std::string expression;
  // The last category gets no condition: it is what remains when the earlier ones fail, which is
  // also right where it is not other, as Russian's many. For one (`i = 1 and v = 0`) and other the
  // result is `nplurals=2; plural=(n == 1) ? 0 : 1;`, and a single category gives `plural=0`.
  // `categories` must not be empty, or the size minus one wraps.
  for (std::size_t index = 0; index + 1 < categories.size(); ++index) {
    expression += ConditionInC(Trim(ConditionOf(rules.Rules(), categories[index]))) + " ? " +
                  std::to_string(index) + " : ";
  }
  expression += std::to_string(categories.size() - 1);
  return "nplurals=" + std::to_string(categories.size()) + "; plural=" + expression + ";";
}

std::optional<PluralMatch> MatchPluralForms(const PluralRules& rules, const PluralForms& forms,
                                            std::string_view language, std::string& error) {
  // The map sorts by the enumerators' values, and that is the order `match` passes on.
  std::map<PluralCategory, std::set<std::uint64_t>> indices;
  std::set<std::uint64_t> reached;
  for (std::uint64_t n : PluralSampleNumbers()) {
    const std::optional<std::uint64_t> index = forms.plural.Evaluate(n);
    // A division by zero and an index past nplurals are refused alike, at the first number that
    // gives one.
    if (!index || *index >= static_cast<std::uint64_t>(forms.count)) {
      error = std::string(language) + ": plural=" + Abridged(forms.expression) + " gives " +
              (index ? "form " + std::to_string(*index) : std::string("no form")) + " for " +
              std::to_string(n) + ", and the file has " + std::to_string(forms.count);
      return std::nullopt;
    }
    indices[rules.Select(static_cast<std::int64_t>(n))].insert(*index);
    reached.insert(*index);
  }
  PluralMatch match;
  for (const auto& [category, found] : indices) {
    // With English rules and `n % 10 == 1 ? 0 : 1`, other takes form 1 for 2 but form 0 for 11, so
    // no single msgstr could be its text.
    if (found.size() > 1) {
      error = std::string(language) + ": the plural forms (" + Abridged(forms.expression) +
              ") do not match the language's rules (" + std::string(rules.Locale()) +
              "): the numbers of '" + std::string(PluralCategoryName(category)) + "' take " +
              std::to_string(found.size()) + " different forms";
      return std::nullopt;
    }
    match.categories.push_back(category);
    match.indexOf.push_back(static_cast<int>(*found.begin()));
  }
  // Every index reached is below the count, so comparing sizes is enough to find an unused form:
  // `nplurals=3; plural=n != 1` reaches only 0 and 1.
  if (reached.size() != static_cast<std::size_t>(forms.count)) {
    error = std::string(language) + ": the plural forms (" + Abridged(forms.expression) +
            ") have " + std::to_string(forms.count) +
            " forms, of which the language's numbers use " + std::to_string(reached.size());
    return std::nullopt;
  }
  return match;
}

std::string Abridged(std::string_view text) {
  constexpr std::size_t kShown = 80;
  if (text.size() <= kShown) return std::string(text);
  // The byte at `cut` is the first one left out. If it continues a sequence, the cut moves back to
  // that sequence's start: a two-byte character at 79 and 80 leaves 79 bytes shown.
  std::size_t cut = kShown;
  while (cut > 0 && lm::IsUtf8Continuation(text[cut])) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace langconv
