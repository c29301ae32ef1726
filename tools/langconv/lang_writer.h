// lang_writer.h: writing language files that the service reads back exactly.
//
// Every id and text goes through EncodeEscapes and XML escaping, so that the reader's value,
// after escape expansion, is the wanted text. A text that has no such form is reported and the
// file is not written.
#ifndef LOCALEMGR_TOOLS_LANGCONV_LANG_WRITER_H
#define LOCALEMGR_TOOLS_LANGCONV_LANG_WRITER_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog.h"

namespace langconv {

using Items = std::vector<std::pair<WString, WString>>;  // id and text, in file order

// The language file holding the items; nullopt, with one message per text in `problems`, when
// an id or a text cannot be written.
std::optional<std::string> LanguageFileText(const Items& items, std::vector<std::string>& problems);

// The items of an imported catalogue on top of an existing file (null: none): the existing ids
// in their order, each with the catalogue's translation, kept as it was when the catalogue has
// it untranslated or fuzzy or does not name it; then the catalogue's other translated ids in its
// order. Untranslated ids are never written as empty texts, and never remove a text.
Items ImportedItems(const langcheck::LanguageFile* existing, const Catalog& catalog);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_LANG_WRITER_H
