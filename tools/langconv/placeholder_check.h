// placeholder_check.h: the translations of a catalogue whose printf conversions msgfmt --check
// refuses, before the import writes them.
//
// A host formats a text it was given with printf: a translation that drops a conversion, adds
// one or reads another type than the English text makes that printf read the wrong arguments.
// Those are refused (langcheck reports them as errors, with the same reading: placeholders.h);
// brace placeholders and the other differences stay langcheck's warnings.
#ifndef LOCALEMGR_TOOLS_LANGCONV_PLACEHOLDER_CHECK_H
#define LOCALEMGR_TOOLS_LANGCONV_PLACEHOLDER_CHECK_H

#include <string>
#include <vector>

#include "catalog.h"
#include "tools/scan/model.h"

namespace langconv {

// One message per translated, not fuzzy text of `catalog` (a plural family's every form) whose
// conversions differ so from its English text: the English file's (null: the catalogue's
// msgid), a plural form's compared with the family's `other` as langcheck compares it. An
// entry the catalogue marks no-c-format says that its '%' are text, and is not checked.
// Each message is "LINE: ID: ..." with both texts, for the catalogue named where it is shown.
std::vector<std::string> RefusedPlaceholders(const Catalog& catalog,
                                             const scan::LanguageFile* english);

// One message per translated, not fuzzy text of `catalog` that the library reads as a keyword
// and the catalogue gives another value: XFramePlugin's IDS_LAYOUT_STYLE, "LTR" or "RTL".
std::vector<std::string> RefusedKeywords(const Catalog& catalog);

// The note the export gives such an id (`#.`, an XLIFF developer note); empty for another.
std::string KeywordNote(const std::string& module, const WString& id);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_PLACEHOLDER_CHECK_H
