// lang_writer.h: writing language files that the service reads back exactly.
//
// Every id and text goes through EncodeEscapes and XML escaping, so that the reader's value,
// after escape expansion, is the wanted text. A text that has no such form is reported and the
// file is not written. A file written anew has the library's own layout; an existing file is
// edited in place (EditedFileText), so that what did not change keeps its bytes.
#ifndef LOCALEMGR_TOOLS_LANGCONV_LANG_WRITER_H
#define LOCALEMGR_TOOLS_LANGCONV_LANG_WRITER_H

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog.h"
#include "lang_layout.h"

namespace langconv {

using Items = std::vector<std::pair<WString, WString>>;  // id and text, in file order

// The language file holding the items; nullopt, with one message per text in `problems`, when
// an id or a text cannot be written.
std::optional<std::string> LanguageFileText(const Items& items, std::vector<std::string>& problems);

// The existing file `bytes` (whose layout is `layout` and which langcheck's scan read as
// `existing`, Matches) edited to hold the items: the text of each item whose id `items` gives
// a different text is replaced (in the item that wins the id, escaped as the file needs), ids
// the file lacks go, in their order, after the last item of its last module, each on a line of
// its own with the file's indentation and line ending; every other byte stays. Nothing, with
// one message per text in `problems`, when a text cannot be written; nothing and no message
// when the file has no module to add to.
std::optional<std::string> EditedFileText(std::string_view bytes, const FileLayout& layout,
                                          const langcheck::LanguageFile& existing,
                                          const Items& items, std::vector<std::string>& problems);

// The items of an imported catalogue on top of an existing file (null: none): the existing ids
// in their order, each with the catalogue's translation, kept as it was when the catalogue has
// it untranslated or fuzzy or does not name it; then the catalogue's other translated ids in its
// order. Untranslated ids are never written as empty texts, and never remove a text.
Items ImportedItems(const langcheck::LanguageFile* existing, const Catalog& catalog);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_LANG_WRITER_H
