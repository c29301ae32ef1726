// string_table.h: the cache of loaded language files.
//
// StringTables maps a language file's path, exactly as built or given, to its StringTable
// (string id to text). Both are node-based, so a text handed out stays where it is until its
// entry is stored again or the cache is emptied. Lookups take views, so an id is never copied
// to be looked up.
#ifndef LOCALEMGR_RESOURCES_STRING_TABLE_H
#define LOCALEMGR_RESOURCES_STRING_TABLE_H

#include <functional>
#include <map>
#include <string>

#include "support/wstring.h"

namespace lm {

using StringTable = std::map<WString, WString, std::less<>>;
using StringTables = std::map<WString, StringTable, std::less<>>;

// Reads a language document held in memory into `table` (emptied first): every item of every
// module element of the root "zeltdoc", ids and texts converted from UTF-8 and their escapes
// expanded, a later item with the same id winning. False when the document is unusable (not
// well-formed, no root, another root element). Exhausted memory is thrown (std::bad_alloc).
// LoadLanguageFile reads a file with it; the fuzz tests feed it directly.
bool ReadLanguageDocument(std::string bytes, StringTable& table);

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_STRING_TABLE_H
