#include "tools/scan/placeholders.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "tools/scan/text_util.h"

namespace scan {

namespace {

// One placeholder as the text holds it.
struct Placeholder {
  enum class Form { kPrintf, kBrace };
  // One argument a printf conversion reads.
  struct Argument {
    std::size_t number = 0;  // from "n$" or "*m$"; 0: the next argument in order
    std::string type;        // the C type it is read as: "int", "unsigned long", "char*", ...
    const char* role = "";   // "width" or "precision" for a '*'; empty for the value
  };

  Form form = Form::kPrintf;
  std::string text;                 // as written, UTF-8: "%-5s", "%2$d", "{0:N2}"
  bool blankFlag = false;           // printf: has the ' ' flag, as "% C" in "50% Complete"
  std::vector<Argument> arguments;  // printf: in the order the conversion reads them
  std::size_t number = 0;           // brace: its number
  std::size_t offset = 0;           // where it stands in the text, in code units
  std::size_t length = 0;
};

// The placeholders of a text in the order they stand, printf conversions with the blank flag
// included. `foreign`: a '%' without the blank flag runs into a letter that ends no conversion,
// as the directives of strftime ("%H", "%Y") do.
struct Scan {
  std::vector<Placeholder> placeholders;
  bool foreign = false;
};

// A number in a conversion is capped here, so that a long run of digits cannot overflow.
constexpr std::size_t kMaxNumber = 100000;

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Reads text[i] as a code unit, 0 past the end.
char32_t At(lm::WStringView text, std::size_t i) {
  return i < text.size() ? static_cast<char32_t>(text[i]) : 0;
}

bool OneOf(char32_t c, const char* set) {
  return c != 0 && c < 0x80 && std::strchr(set, static_cast<int>(c)) != nullptr;
}

// Reads "n$" at text[j] (n from 1); its n, with j past it, or 0 with j unchanged.
std::size_t ReadArgumentNumber(lm::WStringView text, std::size_t& j) {
  std::size_t k = j;
  std::size_t number = 0;
  while (IsDigit(At(text, k))) number = std::min(kMaxNumber, number * 10 + (At(text, k++) - '0'));
  if (k == j || At(text, k) != '$' || number == 0) return 0;
  j = k + 1;
  return number;
}

// The length modifier at text[j], with j past it; empty when there is none.
std::string ReadLength(lm::WStringView text, std::size_t& j) {
  const char32_t c = At(text, j);
  if ((c == 'h' || c == 'l') && At(text, j + 1) == c) {
    j += 2;
    return std::string(2, static_cast<char>(c));
  }
  if (c == 'I' && At(text, j + 1) == '6' && At(text, j + 2) == '4') {
    j += 3;
    return "I64";
  }
  if (c == 'I' && At(text, j + 1) == '3' && At(text, j + 2) == '2') {
    j += 3;
    return "I32";
  }
  if (OneOf(c, "hlLqjzZt")) {
    ++j;
    return std::string(1, static_cast<char>(c));
  }
  return std::string();
}

// The C type a conversion letter with a length reads; empty when the letter is no conversion.
// Lengths that mean the same type give the same name ("ll", "q", "L" and "I64"; "z" and "Z");
// a length without effect on the letter is dropped ("%lf" reads a double as "%f" does).
std::string ArgumentType(const std::string& length, char32_t conversion) {
  if (OneOf(conversion, "diouxX")) {
    std::string size = "int";
    if (length == "hh") size = "char";
    if (length == "h") size = "short";
    if (length == "l") size = "long";
    if (length == "ll" || length == "q" || length == "L" || length == "I64") size = "long long";
    if (length == "j") size = "intmax_t";
    if (length == "z" || length == "Z") size = "size_t";
    if (length == "t") size = "ptrdiff_t";
    return (OneOf(conversion, "di") ? "" : "unsigned ") + size;
  }
  if (OneOf(conversion, "eEfFgGaA")) {
    return length == "L" || length == "ll" || length == "q" ? "long double" : "double";
  }
  if (conversion == 'c' || conversion == 'C') {
    return conversion == 'C' || length == "l" ? "wchar_t" : "char";
  }
  if (conversion == 's' || conversion == 'S') {
    return conversion == 'S' || length == "l" ? "wchar_t*" : "char*";
  }
  if (conversion == 'p') return "void*";
  if (conversion == 'n') return ArgumentType(length, 'd') + "*";
  return std::string();
}

// Reads a width or precision at text[j]: a '*' reads an argument (numbered by "m$").
void ReadField(lm::WStringView text, std::size_t& j, const char* role, Placeholder& out) {
  if (At(text, j) == '*') {
    ++j;
    const std::size_t number = ReadArgumentNumber(text, j);
    out.arguments.push_back({number, "int", role});
    return;
  }
  while (IsDigit(At(text, j))) ++j;
}

bool IsFlag(lm::WStringView text, std::size_t j) {
  if (At(text, j) == 'I') {  // glibc's flag, unless it begins I64 or I32
    return !((At(text, j + 1) == '6' && At(text, j + 2) == '4') ||
             (At(text, j + 1) == '3' && At(text, j + 2) == '2'));
  }
  return OneOf(At(text, j), " +-#0'");
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads one printf conversion at text[i] == '%'; its length, or 0 when there is none (and then
// `foreign` is set when it ran into a letter without the blank flag).
std::size_t ReadConversion(lm::WStringView text, std::size_t i, Placeholder& out, bool& foreign) {
  std::size_t j = i + 1;
  const std::size_t number = ReadArgumentNumber(text, j);
  while (IsFlag(text, j)) {
    if (At(text, j) == ' ') out.blankFlag = true;
    ++j;
  }
  ReadField(text, j, "width", out);
  if (At(text, j) == '.') {
    ++j;
    ReadField(text, j, "precision", out);
  }
  const std::string length = ReadLength(text, j);
  std::string type = ArgumentType(length, At(text, j));
  if (type.empty()) {
    if (!out.blankFlag && IsAsciiLetter(At(text, j))) foreign = true;
    return 0;
  }
  out.arguments.push_back({number, std::move(type), ""});
  return j + 1 - i;
}

// Reads one numbered brace at text[i] == '{'; its length, or 0.
std::size_t ReadBrace(lm::WStringView text, std::size_t i, Placeholder& out) {
  std::size_t j = i + 1;
  while (IsDigit(At(text, j)))
    out.number = std::min(kMaxNumber, out.number * 10 + (At(text, j++) - '0'));
  if (j == i + 1) return 0;
  if (At(text, j) == ',' || At(text, j) == ':') {
    while (j < text.size() && text[j] != '}' && text[j] != '{') ++j;
  }
  return At(text, j) == '}' ? j + 1 - i : 0;
}

bool IsFormat(const Scan& scan) {
  return !scan.foreign &&
         std::any_of(scan.placeholders.begin(), scan.placeholders.end(), [](const Placeholder& p) {
           return p.form == Placeholder::Form::kPrintf && !p.blankFlag;
         });
}

// One argument of a text, by its number, with the conversion that reads it.
struct Read {
  const Placeholder::Argument* argument;
  const Placeholder* conversion;
};

// The printf arguments a text reads, by number: plain conversions number them in order. When a
// numbered and a plain one are both there, `mixed` names one of each.
struct Arguments {
  std::map<std::size_t, Read> byNumber;
  std::string mixed;
};

Arguments ArgumentsOf(const std::vector<Placeholder>& placeholders) {
  Arguments out;
  const Placeholder* numbered = nullptr;
  const Placeholder* plain = nullptr;
  std::size_t next = 0;
  for (const Placeholder& p : placeholders) {
    if (p.form != Placeholder::Form::kPrintf) continue;
    for (const Placeholder::Argument& argument : p.arguments) {
      if (argument.number > 0) {
        if (numbered == nullptr) numbered = &p;
        out.byNumber.try_emplace(argument.number, Read{&argument, &p});
      } else {
        if (plain == nullptr) plain = &p;
        out.byNumber.try_emplace(++next, Read{&argument, &p});
      }
    }
  }
  if (numbered != nullptr && plain != nullptr) {
    out.mixed = numbered == plain ? numbered->text : numbered->text + " and " + plain->text;
    out.byNumber.clear();
  }
  return out;
}

// Whether an argument is the value of an integer conversion ("%d", "%1$lu"; not a '*' field).
bool IsInteger(const Read& read) {
  return *read.argument->role == '\0' &&
         OneOf(static_cast<unsigned char>(read.conversion->text.back()), "diouxX");
}

// An argument as a message names it: its conversion, or which field of it a '*' is.
std::string Described(const Read& read) {
  if (*read.argument->role == '\0') return read.conversion->text;
  return std::string("the ") + read.argument->role + " of " + read.conversion->text;
}

std::map<std::size_t, std::size_t> BraceCounts(const std::vector<Placeholder>& placeholders) {
  std::map<std::size_t, std::size_t> counts;
  for (const Placeholder& p : placeholders) {
    if (p.form == Placeholder::Form::kBrace) ++counts[p.number];
  }
  return counts;
}

bool MayHold(lm::WStringView text) {
  return std::any_of(text.begin(), text.end(), [](auto c) { return c == '%' || c == '{'; });
}

Scan ScanPlaceholders(lm::WStringView text) {
  Scan found;
  if (!MayHold(text)) return found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = At(text, i);
    if ((c == '%' || c == '{') && At(text, i + 1) == c) {  // "%%" and "{{" are text
      ++i;
      continue;
    }
    Placeholder p;
    std::size_t length = 0;
    if (c == '%') {
      length = ReadConversion(text, i, p, found.foreign);
    } else if (c == '{') {
      p.form = Placeholder::Form::kBrace;
      length = ReadBrace(text, i, p);
    }
    if (length == 0) continue;
    p.text = Utf8(text.substr(i, length));
    p.offset = i;
    p.length = length;
    found.placeholders.push_back(std::move(p));
    i += length - 1;
  }
  return found;
}

// The printf arguments of a translation that differ from its English text's, one line each
// into `differences`; true when one involves a conversion with the blank flag.
// Those msgfmt --check refuses (a conversion added or of another type, or missing when `strict`)
// go into `fatal` as well, when given.
bool ArgumentDifferences(const Arguments& expected, const Arguments& found, bool numberOptional,
                         bool strict, std::vector<std::string>& differences,
                         std::vector<std::string>* fatal) {
  bool blank = false;
  std::set<std::size_t> numbers;
  for (const auto& [number, read] : expected.byNumber) numbers.insert(number);
  for (const auto& [number, read] : found.byNumber) numbers.insert(number);
  for (const std::size_t number : numbers) {
    const auto e = expected.byNumber.find(number);
    const auto f = found.byNumber.find(number);
    const bool inEnglish = e != expected.byNumber.end();
    const bool inTranslation = f != found.byNumber.end();
    const std::string argument = "argument " + std::to_string(number);
    bool refused = true;
    if (inEnglish && !inTranslation) {
      if (numberOptional && number == 1 && IsInteger(e->second)) continue;
      differences.push_back(argument + " (" + Described(e->second) + ") missing");
      refused = strict;
    } else if (!inEnglish && inTranslation) {
      differences.push_back(argument + " (" + Described(f->second) + ") extra");
    } else if (e->second.argument->type != f->second.argument->type) {
      differences.push_back(argument + ": " + Described(f->second) + " instead of " +
                            Described(e->second));
    } else {
      continue;
    }
    if (refused && fatal != nullptr) fatal->push_back(differences.back());
    blank = blank || (inEnglish && e->second.conversion->blankFlag) ||
            (inTranslation && f->second.conversion->blankFlag);
  }
  return blank;
}

// The brace placeholders a translation has a different number of, one line each into
// `differences`.
void BraceDifferences(const Scan& source, const Scan& target, bool numberOptional,
                      std::vector<std::string>& differences) {
  const auto expectedBraces = BraceCounts(source.placeholders);
  const auto foundBraces = BraceCounts(target.placeholders);
  std::map<std::size_t, std::pair<std::size_t, std::size_t>> braces;  // number: English, here
  for (const auto& [number, count] : expectedBraces) braces[number].first = count;
  for (const auto& [number, count] : foundBraces) braces[number].second = count;
  for (const auto& [number, counts] : braces) {
    const std::string brace = "{" + std::to_string(number) + "}";
    if (counts.second == 0) {
      if (numberOptional && number == 0) continue;
      differences.push_back(brace + " missing");
    } else if (counts.first == 0) {
      differences.push_back(brace + " extra");
    } else if (counts.first != counts.second) {
      differences.push_back(brace + ": " + std::to_string(counts.second) + " instead of " +
                            std::to_string(counts.first));
    }
  }
}

}  // namespace

std::vector<std::string> Placeholders(lm::WStringView text) {
  const Scan all = ScanPlaceholders(text);
  const bool printf = IsFormat(all);
  std::vector<std::string> kept;
  for (const Placeholder& p : all.placeholders) {
    if (p.form == Placeholder::Form::kBrace || printf) kept.push_back(p.text);
  }
  return kept;
}

bool IsPrintfFormat(lm::WStringView text) { return IsFormat(ScanPlaceholders(text)); }

std::vector<PlaceholderSpan> PlaceholderSpans(lm::WStringView text, bool printf) {
  std::vector<PlaceholderSpan> spans;
  for (const Placeholder& p : ScanPlaceholders(text).placeholders) {
    if (p.form == Placeholder::Form::kBrace || printf) {
      spans.push_back({p.offset, p.length});
    }
  }
  return spans;
}

std::string MixedPrintfForms(lm::WStringView text) {
  const Scan all = ScanPlaceholders(text);
  return IsFormat(all) ? ArgumentsOf(all.placeholders).mixed : std::string();
}

std::vector<std::string> PlaceholderDifferences(lm::WStringView english,
                                                lm::WStringView translation, bool numberOptional) {
  return ComparePlaceholders(english, translation, numberOptional).differences;
}

PlaceholderComparison ComparePlaceholders(lm::WStringView english, lm::WStringView translation,
                                          bool numberOptional, bool strict) {
  PlaceholderComparison out;
  std::vector<std::string>& differences = out.differences;
  if (!MayHold(english) && !MayHold(translation)) return out;
  const Scan source = ScanPlaceholders(english);
  const Scan target = ScanPlaceholders(translation);

  const bool sourcePrintf = IsFormat(source);
  // English in another format's terms (strftime's, say) makes its translation no printf format
  // either; a plain English text reads none of the translation's arguments.
  const bool targetPrintf = sourcePrintf || (!source.foreign && IsFormat(target));
  const Arguments expected = sourcePrintf ? ArgumentsOf(source.placeholders) : Arguments{};
  const Arguments found = targetPrintf ? ArgumentsOf(target.placeholders) : Arguments{};
  // Arguments are compared only where neither text mixes the printf forms.
  // msgfmt checks the conversions of an entry marked c-format, as an English printf format is.
  const bool blank = expected.mixed.empty() && found.mixed.empty() &&
                     ArgumentDifferences(expected, found, numberOptional, strict, differences,
                                         sourcePrintf ? &out.fatal : nullptr);
  BraceDifferences(source, target, numberOptional, differences);
  if (blank) {
    differences.push_back(
        "a '%' before a blank and a letter is a printf conversion: write %% "
        "for a percent sign");
  }
  return out;
}

namespace {

// How many of the integers 0 to 1000 the rules give the category, counting up to `limit`.
int IntegersOf(const localemgr::PluralRules& rules, localemgr::PluralCategory category, int limit) {
  int count = 0;
  for (int n = 0; n <= 1000 && count < limit; ++n) count += rules.Select(n) == category ? 1 : 0;
  return count;
}

}  // namespace

bool HoldsOneNumber(const localemgr::PluralRules& rules, localemgr::PluralCategory category) {
  return IntegersOf(rules, category, 2) == 1;
}

bool PluralFormIsStrict(const localemgr::PluralRules& rules, localemgr::PluralCategory category) {
  return IntegersOf(rules, category, 5) == 5;
}

}  // namespace scan
