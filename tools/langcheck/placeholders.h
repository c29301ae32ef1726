// placeholders.h: the placeholders of a text, and how a translation's differ from its English
// text's.
//
// Two forms are known. printf conversions are read by the C grammar: '%', an optional argument
// number "n$", flags (' ', '+', '-', '#', '0', '\''), a width (digits, '*' or "*m$"), a
// precision ('.' and the same), a length (hh h l ll L q j z Z t, and Microsoft's I64 I32 I) and
// a conversion letter (d i o u x X e E f F g G a A c C s S p n); "%%" and anything else after a
// '%' is text. Numbered braces ({0}, {1:N2}, {0,-10}) are read as .NET formats them; "{{" and
// "}}" are text.
//
// Which texts are printf formats follows gettext: a text is one when one of its conversions has
// no blank flag, so that "50% Complete" (a blank and a letter C) is text, as xgettext decides
// which strings are c-format; the translation of a format is read as one too, as msgfmt checks
// a c-format entry, every conversion counted ("% C" reads a wide character there as well).
// Arguments match by number and C type: the plain conversions of a text read arguments 1, 2,
// ... in order, so "%2$s %1$s" translates "%s %s"; "%ld" and "%d" read different types,
// "%i" and "%d" do not. Braces match by number, each as often as in English, in any order.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_PLACEHOLDERS_H
#define LOCALEMGR_TOOLS_LANGCHECK_PLACEHOLDERS_H

#include <cstddef>
#include <string>
#include <vector>

#include "support/wstring.h"

namespace langcheck {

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
};

// Every placeholder of the text by the grammar above, in the order they stand, printf
// conversions with the blank flag included.
std::vector<Placeholder> ScanPlaceholders(lm::WStringView text);

// The placeholders of a text read on its own, as written, in order: its printf conversions
// when it is a printf format, and its braces.
std::vector<std::string> Placeholders(lm::WStringView text);

// When the text, read on its own, mixes numbered ("%1$s", "%*2$d") and plain printf
// conversions, which printf cannot give consistent arguments: one of each, as
// "%1$s and %d"; empty otherwise.
std::string MixedPrintfForms(lm::WStringView text);

// How the translation's placeholders differ from the English text's, one phrase each
// ("argument 2 (%d) missing", "argument 1: %ld instead of %d", "{0}: 1 instead of 2", ...), by
// argument number and then brace number; empty when they agree. printf arguments are not
// compared when either text mixes numbered and plain forms (MixedPrintfForms says so).
std::vector<std::string> PlaceholderDifferences(lm::WStringView english,
                                                lm::WStringView translation);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_PLACEHOLDERS_H
