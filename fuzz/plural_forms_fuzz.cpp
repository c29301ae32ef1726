// A PO file's Plural-Forms header from outside, whatever the bytes: the reader answers (no
// crash, no undefined behaviour, no time beyond the expression's length), it fails exactly when
// it gives a reason, and that reason is short; an expression it reads means the same with
// blanks around it and inside one more pair of parentheses, and is matched with a language's
// rules without a fault.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "LocaleMgr/LocaleMgrPlural.hpp"
#include "fuzz_support.h"
#include "plural_forms.h"

namespace {

constexpr std::uint64_t kNumbers[] = {0, 1, 2, 3, 5, 11, 21, 101, 1000001, 18446744073709551615u};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<langconv::PluralExpression> expression =
      langconv::PluralExpression::Parse(text, error);
  lmfuzz::Check(expression.has_value() == error.empty(), "refused exactly when with a reason");
  if (expression) {
    std::string again;
    const auto blanks = langconv::PluralExpression::Parse(" \t" + text + "\n ", again);
    lmfuzz::Check(blanks.has_value(), "blanks around an expression change nothing");
    // A pair of parentheses costs two levels of nesting; an expression that is at the limit
    // already may be refused inside another.
    const auto wrapped = langconv::PluralExpression::Parse("(" + text + ")", again);
    for (const std::uint64_t n : kNumbers) {
      const std::optional<std::uint64_t> value = expression->Evaluate(n);
      lmfuzz::Check(blanks->Evaluate(n) == value, "the same value with blanks around");
      if (wrapped) lmfuzz::Check(wrapped->Evaluate(n) == value, "the same value in parentheses");
    }
  }

  const std::string header = "nplurals=3; plural=" + text + ";";
  const std::optional<langconv::PluralForms> forms = langconv::ParsePluralForms(header, error);
  lmfuzz::Check(forms.has_value() == expression.has_value() || text.find(';') != std::string::npos,
                "the header reads the expression as the expression reader does");
  if (!forms) {
    lmfuzz::Check(error.size() < 400, "the reason quotes the expression shortened");
    return 0;
  }
  for (const char* locale : {"_pl-pl", "_en-us", "_ar-kw"}) {
    if (langconv::MatchPluralForms(localemgr::PluralRules::ForLocale(locale), *forms, locale,
                                   error)) {
      continue;
    }
    lmfuzz::Check(!error.empty() && error.size() < 600, "a mismatch says why, shortly");
  }
  return 0;
}
