// po.h: catalogues as gettext PO files.
//
// One entry per string id: the id as msgctxt, the English text as msgid, the translation as
// msgstr (empty: untranslated). A customised id carries its customisation in an extracted
// comment ("#."); ids the English file lacks are obsolete entries ("#~"). The header names the
// module and the language code (X-Module, X-Language-Code) so that an import knows the file to
// write. Strings are escaped the gettext way (\n, \t, \", \\, ...) and split after each line
// feed.
//
// The reader takes what msgfmt takes (strings side by side or on lines of their own, comments
// of every kind, bare "#~" lines) and keeps every comment, place, flag and previous text, so
// that a file written again says all it said. It refuses what would change a translator's text
// on the way into a language file: a NUL character (an escape or a byte), bytes that are not
// UTF-8 (raw or from escapes such as \377), and escapes beyond one byte (\x100, \777), which
// msgfmt cuts to their last byte.
#ifndef LOCALEMGR_TOOLS_LANGCONV_PO_H
#define LOCALEMGR_TOOLS_LANGCONV_PO_H

#include <string>
#include <vector>

#include "catalog.h"

#include "tools/common/tool_support.h"

namespace langconv {

struct PoHeader {
  std::string creationDate;  // POT-Creation-Date; now when empty
  std::string revisionDate;  // PO-Revision-Date; now when empty (templates: the placeholder)
  std::string lastTranslator;
  std::string languageTeam;
  std::string language;  // Language, as read (gettext's form: "it", "pt_BR"); written from the code
  std::vector<std::string> comments;  // the header's translator comments; empty: the usual two
  bool fuzzy = false;                 // the header is marked fuzzy (a template's always is)
};

// The PO file of a catalogue; a catalogue without a code is written as a template (.pot).
std::string WritePo(const Catalog& catalog, const PoHeader& header = {});

// Reads a PO file. Errors ("LINE: message", naming the string id where there is one) go to
// `errors`; false when there is any.
bool ReadPo(const std::string& bytes, Catalog& catalog, PoHeader& header,
            std::vector<std::string>& errors);

// A string in PO notation, with its quotes (one line; line feeds as \n).
using toolsupport::PoQuoted;

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_PO_H
