#include "source_calls.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

namespace langcheck {

namespace {

using Kind = SourceToken::Kind;
using Tokens = SourceTokens;
using Range = std::pair<std::size_t, std::size_t>;  // [first, last)

bool IsIdentifier(const Tokens& t, std::size_t i) {
  return i < t.size() && t[i].kind == Kind::kIdentifier;
}
bool IsPunct(const Tokens& t, std::size_t i, std::string_view p) {
  return i < t.size() && t.IsPunctuation(t[i], p);
}
bool IsMemberAccess(const Tokens& t, std::size_t i) {
  return IsPunct(t, i, ".") || IsPunct(t, i, "->");
}
bool Opens(const Tokens& t, std::size_t i) {
  return IsPunct(t, i, "(") || IsPunct(t, i, "[") || IsPunct(t, i, "{");
}
bool Closes(const Tokens& t, std::size_t i) {
  return IsPunct(t, i, ")") || IsPunct(t, i, "]") || IsPunct(t, i, "}");
}

// Whether the name at `i`, not a member, stands after a type: a declaration or definition.
bool IsDeclaration(const Tokens& t, std::size_t i) {
  static const std::set<std::string, std::less<>> kBeforeExpressions = {
      "return",   "else",     "do",     "case", "throw", "co_return",
      "co_yield", "co_await", "sizeof", "new",  "delete"};
  std::size_t j = i;
  while (j >= 2 && IsPunct(t, j - 1, "::") && IsIdentifier(t, j - 2)) j -= 2;
  if (j >= 1 && IsPunct(t, j - 1, "::")) --j;
  if (j == 0) return false;
  const SourceToken& before = t[j - 1];
  if (before.kind == Kind::kIdentifier) {
    return !kBeforeExpressions.contains(t.Text(before));
  }
  return IsPunct(t, j - 1, "*") || IsPunct(t, j - 1, "&") || IsPunct(t, j - 1, "&&") ||
         IsPunct(t, j - 1, "~") || IsPunct(t, j - 1, ">");
}

class CallFinder {
 public:
  CallFinder(const Tokens& tokens, const std::vector<LookupKeyword>& keywords)
      : t_(tokens), match_(tokens.size(), static_cast<std::uint32_t>(tokens.size())) {
    for (const LookupKeyword& keyword : keywords) byName_.emplace(keyword.name, keyword);
    // Every bracket's partner, whatever its kind, as counting depth would find it.
    std::vector<std::uint32_t> open;
    for (std::size_t i = 0; i < t_.size(); ++i) {
      if (Opens(t_, i)) {
        open.push_back(static_cast<std::uint32_t>(i));
      } else if (Closes(t_, i) && !open.empty()) {
        match_[i] = open.back();
        match_[open.back()] = static_cast<std::uint32_t>(i);
        open.pop_back();
      }
    }
  }

  std::vector<LookupCall> Run() {
    for (std::size_t i = 0; i + 1 < t_.size(); ++i) {
      if (!IsIdentifier(t_, i) || !IsPunct(t_, i + 1, "(")) continue;
      const std::string_view name = t_.Text(t_[i]);
      if (name == "Module" && i > 0 && IsMemberAccess(t_, i - 1)) BindHandle(i);
      const auto [from, to] = byName_.equal_range(name);
      for (auto it = from; it != to; ++it) {
        if (Take(i, it->second)) break;
      }
    }
    return std::move(calls_);
  }

 private:
  // Each step below takes constant time or walks tokens it never walks again (the arguments of
  // one call, a wrapper or a chain once), so that the search is linear in the tokens whatever
  // the nesting or the brackets left open.

  // The index of the bracket that closes the one at `open`; t_.size() when none does.
  std::size_t Closing(std::size_t open) const { return match_[open]; }
  // The index of the bracket that opens the one at `close`; t_.size() when none does.
  std::size_t Opening(std::size_t close) const { return match_[close]; }

  // The arguments of the call whose '(' is at `open` and ')' at `close`, nested brackets
  // stepped over.
  std::vector<Range> Arguments(std::size_t open, std::size_t close) const {
    std::vector<Range> out;
    if (close == open + 1) return out;
    std::size_t start = open + 1;
    for (std::size_t i = open + 1; i < close; ++i) {
      if (Opens(t_, i)) {
        if (match_[i] >= close) break;  // left open: the rest is this argument
        i = match_[i];
      } else if (IsPunct(t_, i, ",")) {
        out.emplace_back(start, i);
        start = i + 1;
      }
    }
    out.emplace_back(start, close);
    return out;
  }

  // The range inside the wrappers of one argument (LM_TEXT(...), std::wstring(...), (...))
  // around `range`; remembered for each wrapper's '(', since nested calls meet the same ones.
  Range Unwrapped(Range range) {
    std::vector<std::size_t> opens;  // the wrappers' '(' passed, outermost first
    for (;;) {
      std::size_t open = range.first;
      while (IsIdentifier(t_, open) &&
             (IsPunct(t_, open + 1, "::") || IsPunct(t_, open + 1, "("))) {
        open += IsPunct(t_, open + 1, "::") ? 2u : 1u;
      }
      if (!IsPunct(t_, open, "(") || Closing(open) != range.second - 1) break;
      if (const auto known = unwrapped_.find(open); known != unwrapped_.end()) {
        range = known->second;
        break;
      }
      opens.push_back(open);
      range = {open + 1, range.second - 1};
    }
    for (const std::size_t open : opens) unwrapped_[open] = range;
    return range;
  }

  LookupArgument ReadArgument(Range range) {
    LookupArgument out;
    if (range.first >= range.second) return out;
    const auto [first0, last0] = range;
    if (last0 == first0 + 1 &&
        (t_.Is(t_[first0], Kind::kIdentifier, "nullptr") ||
         t_.Is(t_[first0], Kind::kIdentifier, "NULL") || t_.Is(t_[first0], Kind::kNumber, "0"))) {
      out.state = LookupArgument::State::kNull;
      return out;
    }
    const auto [first, last] = Unwrapped(range);
    out.state = first < last ? LookupArgument::State::kLiteral : LookupArgument::State::kExpression;
    for (std::size_t i = first; i < last; ++i) {
      if (t_[i].kind != Kind::kString) {
        out.state = LookupArgument::State::kExpression;
        out.value.clear();
        break;
      }
      out.value += t_.Value(t_[i]);
    }
    return out;
  }

  LookupArgument Argument(const std::vector<Range>& args, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > args.size()) return {};
    return ReadArgument(args[static_cast<std::size_t>(number - 1)]);
  }

  // The first token of the postfix expression (names, calls, subscripts, member accesses) that
  // ends at `end`; remembered for every step of the chain walked.
  std::size_t ExpressionStart(std::size_t end) {
    std::vector<std::size_t> walked;
    std::size_t s = end;
    for (;;) {
      if (const auto known = expressionStart_.find(s); known != expressionStart_.end()) {
        s = known->second;
        break;
      }
      walked.push_back(s);
      if (Closes(t_, s)) {
        const std::size_t open = Opening(s);
        if (open >= t_.size()) break;
        s = open;
        if (s > 0 && IsIdentifier(t_, s - 1)) --s;
      } else if (!IsIdentifier(t_, s)) {
        break;
      }
      if (s < 2 || !(IsMemberAccess(t_, s - 1) || IsPunct(t_, s - 1, "::"))) break;
      s -= 2;
    }
    for (const std::size_t step : walked) expressionStart_[step] = s;
    return s;
  }

  // The argument of the Module(...) call whose name is at `i`.
  LookupArgument HandleModule(std::size_t i) {
    return Argument(Arguments(i + 1, Closing(i + 1)), 1);
  }

  // `name = x.Module(...)`, `name(x.Module(...))`, `name{x.Module(...)}`: name is a handle.
  void BindHandle(std::size_t i) {
    if (i < 2) return;
    const std::size_t s = ExpressionStart(i - 2);
    if (s >= 2 && (IsPunct(t_, s - 1, "=") || IsPunct(t_, s - 1, "(") || IsPunct(t_, s - 1, "{")) &&
        IsIdentifier(t_, s - 2)) {
      handles_[std::string(t_.Text(t_[s - 2]))] = HandleModule(i);
    }
  }

  // The module of the handle that the member call at `i` is made on; null when the receiver is
  // not known as a handle.
  std::optional<LookupArgument> Receiver(std::size_t i) {
    if (i < 2) return std::nullopt;
    const std::size_t end = i - 2;
    if (IsPunct(t_, end, ")")) {
      const std::size_t open = Opening(end);
      if (open < t_.size() && open > 0 && t_.Is(t_[open - 1], Kind::kIdentifier, "Module")) {
        return HandleModule(open - 1);
      }
      return std::nullopt;
    }
    if (t_[end].kind != Kind::kIdentifier) return std::nullopt;
    const auto found = handles_.find(t_.Text(t_[end]));
    if (found == handles_.end()) return std::nullopt;
    return found->second;
  }

  bool Take(std::size_t i, const LookupKeyword& keyword) {
    const bool member = i > 0 && IsMemberAccess(t_, i - 1);
    if (keyword.memberOnly && !member) return false;
    if (!member && IsDeclaration(t_, i)) return false;
    const std::vector<Range> args = Arguments(i + 1, Closing(i + 1));
    if (keyword.arguments != 0 && args.size() != static_cast<std::size_t>(keyword.arguments)) {
      return false;
    }
    LookupCall call;
    call.function = keyword.name;
    const SourceTokens::Place place = t_.PlaceOf(t_[i]);
    call.line = place.line;
    call.column = place.column;
    call.id = Argument(args, keyword.idArg);
    call.module = Argument(args, keyword.moduleArg);
    call.file = Argument(args, keyword.fileArg);
    if (keyword.moduleHandle) {
      const std::optional<LookupArgument> module = Receiver(i);
      if (!module && call.id.state != LookupArgument::State::kLiteral) return false;
      call.unknownHandle = !module;
      if (module) call.module = *module;
    }
    calls_.push_back(std::move(call));
    return true;
  }

  const Tokens& t_;
  std::vector<std::size_t> match_;                    // each bracket's partner; t_.size(): none
  std::unordered_map<std::size_t, Range> unwrapped_;  // by a wrapper's '('
  std::unordered_map<std::size_t, std::size_t> expressionStart_;  // by a step of a chain
  std::multimap<std::string, LookupKeyword, std::less<>> byName_;
  std::map<std::string, LookupArgument, std::less<>> handles_;  // variables holding a module handle
  std::vector<LookupCall> calls_;
};

}  // namespace

std::vector<LookupKeyword> BuiltInKeywords() {
  return {
      {"GetString", 1, 2, 3, false, false},
      {"String", 1, 2, 0, true, false},
      {"StringFromFile", 1, 0, 2, true, false},
      // The host layer: locale.Get(id, module), locale.GetFromFile(id, file), and on a module
      // handle Get(id) and Format(id, args).
      {"Get", 1, 2, 0, true, false, 2},
      {"GetFromFile", 1, 0, 2, true, false, 2},
      {"Get", 1, 0, 0, true, true, 1},
      {"Format", 1, 0, 0, true, true},
      // Plural messages: locale.Plural(id, n, module), and on a module handle Plural(id, n) and
      // ChoosePlural(id, n); the id names the family (IDS_X of IDS_X:one, IDS_X:other, ...).
      {"Plural", 1, 3, 0, true, false, 3},
      {"Plural", 1, 0, 0, true, true, 2},
      {"ChoosePlural", 1, 0, 0, true, true, 2},
  };
}

std::optional<LookupKeyword> ParseKeyword(const std::string& value) {
  // The last colon splits name from numbers, so `ns::Tr:1,2` gives `ns::Tr`, cut to `Tr` below
  // because calls are matched by their last name alone.
  const std::size_t colon = value.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  LookupKeyword keyword;
  keyword.name = value.substr(0, colon);
  if (const std::size_t scope = keyword.name.rfind("::"); scope != std::string::npos) {
    keyword.name = keyword.name.substr(scope + 2);
  }
  for (const char c : keyword.name) {
    const bool part =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!part) return std::nullopt;
  }
  if (keyword.name.empty() || (keyword.name[0] >= '0' && keyword.name[0] <= '9')) {
    return std::nullopt;
  }
  // One or two argument numbers, from 1.
  std::vector<int> numbers;
  std::size_t from = colon + 1;
  for (;;) {
    const std::size_t comma = std::min(value.find(',', from), value.size());
    const std::string part = value.substr(from, comma - from);
    // Two digits at most keep std::stoi from overflowing, so a position is 1 to 99. The trailing
    // comma of `Tr:1,` leaves an empty part, which is refused.
    if (part.empty() || part.size() > 2 || part.find_first_not_of("0123456789") != part.npos ||
        std::stoi(part) < 1) {
      return std::nullopt;
    }
    numbers.push_back(std::stoi(part));
    if (comma == value.size()) break;
    from = comma + 1;
  }
  // This must precede the resize, which would silently cut a third number. `Tr:1` is filled up to
  // id 1 and module 0.
  if (numbers.size() > 2) return std::nullopt;
  numbers.resize(2, 0);
  keyword.idArg = numbers[0];
  keyword.moduleArg = numbers[1];
  if (keyword.idArg == keyword.moduleArg) return std::nullopt;
  return keyword;
}

std::vector<LookupCall> FindLookupCalls(const SourceTokens& tokens,
                                        const std::vector<LookupKeyword>& keywords) {
  return CallFinder(tokens, keywords).Run();
}

}  // namespace langcheck
