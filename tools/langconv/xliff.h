// xliff.h: catalogues as XLIFF files, one per language pair (English to the language), in
// XLIFF 1.2 or 2.0.
//
// XLIFF 1.2 (the default: most translation tools and platforms exchange it, and translate-toolkit
// reads no 2.0):
//
//   <xliff xmlns="urn:oasis:names:tc:xliff:document:1.2" version="1.2">
//     <file original="Plugins/Editor/Editor_de-de.lang" source-language="en-US"
//           target-language="de-DE" datatype="plaintext">
//       <body>
//         <trans-unit id="IDS_STATUS_COUNT" approved="yes" xml:space="preserve">
//           <source><ph id="1">%d</ph> lines</source>
//           <target state="translated"><ph id="1">%d</ph> Zeilen</target>
//           <note from="developer">...</note>
//           <context-group purpose="location">...</context-group>
//
// XLIFF 2.0:
//
//   <xliff xmlns="urn:oasis:names:tc:xliff:document:2.0" version="2.0" srcLang="en-US"
//          trgLang="de-DE">
//     <file id="Editor" original="Plugins/Editor/Editor_de-de.lang">
//       <unit id="IDS_STATUS_COUNT">
//         <notes><note category="developer">...</note></notes>
//         <originalData><data id="d1">%d</data></originalData>
//         <segment state="translated"><source><ph id="1" dataRef="d1" equiv="%d"/> lines</source>
//           <target>...</target></segment>
//
// The unit id is the string id. An id that is not an XML name token (blanks, backslashes, an
// empty id) gets a made-up unit id and travels in the unit's name (1.2: resname). The
// placeholders of a text (placeholders.h: printf conversions when the English text is a printf
// format, numbered braces) are inline codes that translation tools protect, numbered as the
// source gives them; a translation's placeholder carries the number of the English one with the
// same text. The reader turns each code back into the exact text it stands for (1.2: the text
// of <ph>, or for an <x/> its equiv-text or the source's code of its id; 2.0: the <data> its
// dataRef names, or the source's code of its id). A carriage return is a character reference, so
// that no XML tool normalises it; a character XML cannot hold (a vertical tab) is
// <cp hex="000B"/> in 2.0 and <x id="cp1" ctype="x-cp-000B"/> in 1.2.
//
// Notes: the extracted comments (the English file's comments on the item) are developer notes,
// the translator's comments translator notes, the references locations (1.2: a context group;
// 2.0: notes of the category "location"); a customised id's note is written and not read back.
// A translated unit is approved with the state "translated" (1.2) or a segment in the state
// "translated" (2.0); a fuzzy one, in 1.2, is not approved and "needs-review-translation";
// an untranslated one has no target. XLIFF has no obsolete units: ids the English file lacks are
// units with an empty source and a note of the category (1.2: from) "langconv-obsolete", read
// back as obsolete entries.
#ifndef LOCALEMGR_TOOLS_LANGCONV_XLIFF_H
#define LOCALEMGR_TOOLS_LANGCONV_XLIFF_H

#include <string>
#include <vector>

#include "catalog.h"

namespace langconv {

enum class XliffVersion { k12, k20 };

// The XLIFF file of a catalogue; false (with `error`) when an id cannot be written.
bool WriteXliff(const Catalog& catalog, std::string& out, std::string& error,
                XliffVersion version = XliffVersion::k12);

// Reads an XLIFF 1.2 or 2.0 file (the root's version says which). Errors go to `errors`; false
// when there is any.
bool ReadXliff(std::string bytes, Catalog& catalog, std::vector<std::string>& errors);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_XLIFF_H
