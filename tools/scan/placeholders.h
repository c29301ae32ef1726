// placeholders.h: the placeholders of a text, and how a translation's differ from its English
// text's.
//
// Two forms are known. printf conversions are read by the C grammar: '%', an optional argument
// number "n$", flags (' ', '+', '-', '#', '0', '\'' and glibc's 'I'), a width (digits, '*' or
// "*m$"), a precision ('.' and the same), a length (hh h l ll L q j z Z t, and Microsoft's I64
// and I32) and a conversion letter (d i o u x X e E f F g G a A c C s S p n); "%%" and any other
// '%' is text. Numbered braces ({0}, {1:N2}, {0,-10}) are read as .NET formats them; "{{" and
// "}}" are text.
//
// Which texts are printf formats follows gettext: as xgettext decides which strings are
// c-format, a text is one when one of its conversions has no blank flag, so that
// "50% Complete" (a blank and a letter C) is text, and when none of its '%' runs into a letter
// that ends no conversion, so that a strftime format ("%H:%M:%S") is text too. The translation
// of a format is read as one, as msgfmt checks a c-format entry, every conversion counted ("% C"
// reads a wide character there).
// Arguments match by number and C type: the plain conversions of a text read arguments 1, 2,
// ... in order, so "%2$s %1$s" translates "%s %s"; "%ld" and "%d" read different types,
// "%i" and "%d" do not. Braces match by number, each as often as in English, in any order.
#ifndef LOCALEMGR_TOOLS_SCAN_PLACEHOLDERS_H
#define LOCALEMGR_TOOLS_SCAN_PLACEHOLDERS_H

#include <cstddef>
#include <string>
#include <vector>

#include "LocaleMgr/LocaleMgrPlural.hpp"
#include "platform/wstring.h"

namespace scan {

// The placeholders of a text read on its own, as written, in order: its printf conversions
// when it is a printf format, and its braces.
std::vector<std::string> Placeholders(lm::WStringView text);

// Whether the text, read on its own, is a printf format (the rule above): what gettext marks
// c-format.
bool IsPrintfFormat(lm::WStringView text);

// Where the placeholders of a text stand: the offset and length, in code units, of each brace
// and, when `printf` (the text is a format, or the translation of one), each printf conversion,
// in order.
struct PlaceholderSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
};
std::vector<PlaceholderSpan> PlaceholderSpans(lm::WStringView text, bool printf);

// When the text, read on its own, mixes numbered ("%1$s", "%*2$d") and plain printf
// conversions, which printf cannot give consistent arguments: one of each, as
// "%1$s and %d"; empty otherwise.
std::string MixedPrintfForms(lm::WStringView text);

// How the translation's placeholders differ from the English text's, one phrase each
// ("argument 2 (%d) missing", "argument 1: %ld instead of %d", "{0}: 1 instead of 2", ...), by
// argument number and then brace number; empty when they agree. printf arguments are not
// compared when either text mixes numbered and plain forms (MixedPrintfForms says so).
// `numberOptional`: the translation may leave out the number a plural form is given (argument
// 1 when English reads an integer there, and {0}), as a form that holds one number only may
// ("One file" for "%d files").
std::vector<std::string> PlaceholderDifferences(lm::WStringView english,
                                                lm::WStringView translation,
                                                bool numberOptional = false);

// The same differences, and of them those that make `msgfmt --check` refuse the translation of
// a printf format: a conversion added or of another type, or (`strict`) missing. msgfmt is
// strict but for a plural form that few numbers take (PluralFormIsStrict). Braces and the
// blank-flag advice are never fatal; neither is anything when English is no printf format.
struct PlaceholderComparison {
  std::vector<std::string> differences;
  std::vector<std::string> fatal;  // a subset of `differences`
};
PlaceholderComparison ComparePlaceholders(lm::WStringView english, lm::WStringView translation,
                                          bool numberOptional = false, bool strict = true);

// Whether exactly one integer (of 0 to 1000) has the category by the rules (English `one`,
// Arabic `zero`), so that its plural form may leave the number out (`numberOptional`).
bool HoldsOneNumber(const localemgr::PluralRules& rules, localemgr::PluralCategory category);
// Whether msgfmt --check wants every conversion in the category's form: when five or more of
// the integers 0 to 1000 take it, as msgfmt counts them.
bool PluralFormIsStrict(const localemgr::PluralRules& rules, localemgr::PluralCategory category);

}  // namespace scan

#endif  // LOCALEMGR_TOOLS_SCAN_PLACEHOLDERS_H
