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
#include "resources/escapes.h"
#include "resources/string_table.h"
#include "support/xml_reader.h"

namespace lm {

// Reads a language document held in memory into `table` (emptied first): every item of every
// module element of the root "zeltdoc", ids and texts converted from UTF-8 and their escapes
// expanded, a later item with the same id winning. False when the document is unusable (not
// well-formed, no root, another root element). Exhausted memory is thrown (std::bad_alloc).
// The string cache reads a file with it; the fuzz tests feed it directly.
bool ReadLanguageDocument(std::string bytes, StringTable& table);
// The same reading for the ids `wanted` alone: `table` gets the texts of those present and
// becomes a deferred table (StringTable::Defer) that keeps a copy of `bytes`, from which the
// rest is read when anything else is asked. A document without any item leaves `table` empty.
bool ReadLanguageDocumentFor(std::string bytes, const std::vector<WString>& wanted,
                             StringTable& table);

// The one walk of a language document, shared by the reading below and the tools' scan of an
// install tree. EnterLanguageRoot enters the root "zeltdoc" of the document parsed into `xml`;
// false when there is none (no root, or another root element). ForEachLanguageItem then calls
// item() with every item element of every module element current in `xml`, in document order.
inline bool EnterLanguageRoot(XmlReader& xml) {
  return xml.HasRoot() && xml.FindElem("zeltdoc") && xml.IntoElem();
}

template <class Item>
void ForEachLanguageItem(XmlReader& xml, Item&& item) {
  while (xml.FindElem("module")) {
    xml.IntoElem();
    while (xml.FindElem("item")) item();
    xml.OutOfElem();
  }
}

// The stored form of an id or a text read as `utf8` (item_text.h): converted to UTF-16, its
// escapes (escapes.h) expanded. Exhausted memory is thrown (std::bad_alloc).
WString ItemValue(const std::string& utf8);

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_LANGUAGE_FILE_H
