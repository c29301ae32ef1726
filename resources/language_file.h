// language_file.h: the language-file reader, a pure function of a document's bytes.
//
//   <zeltdoc>
//     <module>
//       <item name="IDS_OK">OK</item>
//     </module>
//   </zeltdoc>
//
// Every item of every module element forms one table; a later item with the same id wins.
// Ids and texts are UTF-8, escapes \n \r \t \v are expanded in both. Nothing here reads a file:
// the string cache (string_cache.h) reads the bytes and keeps the tables.
#ifndef LOCALEMGR_RESOURCES_LANGUAGE_FILE_H
#define LOCALEMGR_RESOURCES_LANGUAGE_FILE_H

#include <string>
#include <vector>

#include "platform/wstring.h"
#include "resources/string_table.h"

namespace lm {

// Reads a language document held in memory into `table` (emptied first): every item of every
// module element of the root "zeltdoc", ids and texts converted from UTF-8 and their escapes
// expanded, a later item with the same id winning. False when the document is unusable (not
// well-formed, no root, another root element). Exhausted memory is thrown (std::bad_alloc).
// LoadLanguageFile reads a file with it; the fuzz tests feed it directly.
bool ReadLanguageDocument(std::string bytes, StringTable& table);
// The same reading for the ids `wanted` alone: `table` gets the texts of those present and
// becomes a deferred table (StringTable::Defer) that reads the rest from a copy of `bytes` when
// asked for anything else. A document without any item leaves `table` empty.
bool ReadLanguageDocumentFor(std::string bytes, const std::vector<WString>& wanted,
                             StringTable& table);

// Expands the escapes \n \r \t \v of `text` in place, in one pass that gives what four
// passes, one for each escape in that order, would give: in each, a backslash before the
// sequence keeps it literal and is dropped itself. Never throws.
WString& ExpandEscapes(WString& text);

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_LANGUAGE_FILE_H
