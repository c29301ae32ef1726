// xliff.h: catalogues as XLIFF 2.0 files, one per language pair (English to the language).
//
//   <xliff xmlns="urn:oasis:names:tc:xliff:document:2.0" version="2.0" srcLang="en-US"
//          trgLang="de-DE">
//     <file id="Editor" original="Plugins/Editor/Editor_de-de.lang">
//       <unit id="IDS_TITLE">
//         <segment state="translated"><source>Text Editor</source><target>...</target></segment>
//       </unit>
//
// The unit id is the string id. An id that is not an XML name token (blanks, backslashes, an
// empty id) gets a made-up unit id and travels in the unit's name. A vertical tab, which XML
// cannot hold, is written as <cp hex="000B"/>; a carriage return as a character reference, so
// that no XML tool normalises it. Customised ids carry a note. XLIFF has no obsolete units: ids
// the English file lacks are units with an empty source and a note of the category
// "langconv-obsolete", read back as obsolete entries.
#ifndef LOCALEMGR_TOOLS_LANGCONV_XLIFF_H
#define LOCALEMGR_TOOLS_LANGCONV_XLIFF_H

#include <string>
#include <vector>

#include "catalog.h"

namespace langconv {

// The XLIFF file of a catalogue; false (with `error`) when an id cannot be written.
bool WriteXliff(const Catalog& catalog, std::string& out, std::string& error);

// Reads an XLIFF 2.0 file. Errors go to `errors`; false when there is any.
bool ReadXliff(std::string bytes, Catalog& catalog, std::vector<std::string>& errors);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_XLIFF_H
