// lang_writer.h: writing language files that the service reads back exactly.
//
// Every id and text goes through EncodeEscapes and XML escaping, so that the reader's value,
// after escape expansion, is the wanted text. A text that has no such form is reported and the
// file is not written. A file written anew has the library's own layout; an existing file is
// edited in place (EditedFileText), so that what did not change keeps its bytes.
#ifndef LOCALEMGR_TOOLS_LANGCONV_LANG_WRITER_H
#define LOCALEMGR_TOOLS_LANGCONV_LANG_WRITER_H

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog.h"
#include "lang_layout.h"
#include "po.h"

namespace langconv {

using Items = std::vector<std::pair<WString, WString>>;  // id and text, in file order
using IdSet = std::set<WString>;

// The record an item is written with (model.h's kSourceAttribute, ...); empty parts are left
// out. A part XML cannot hold is left out too: a record only informs, the text is what counts.
struct ItemAttributes {
  WString source;
  WString suggestion;
  WString comment;
  bool operator==(const ItemAttributes&) const = default;
};
using Records = std::map<WString, ItemAttributes>;
// The root's header attributes (kHeaderAttributes) by name; an empty value removes one.
using HeaderFields = std::map<std::string, std::string>;

// The attributes of `record` as written in a start tag (" source=\"...\" ..."), in the order
// of ItemAttributes; those XML cannot hold left out.
std::string RecordAttributes(const ItemAttributes& record);
// The record `file` has for `item`, as ItemAttributes.
ItemAttributes RecordOf(const scan::LanguageFile& file, const scan::Item& item);

// The language file holding the items, those of `marked` with kUntranslatedAttribute="yes";
// nullopt, with one message per text in `problems`, when an id or a text cannot be written.
std::optional<std::string> LanguageFileText(const Items& items, std::vector<std::string>& problems,
                                            const IdSet& marked = {}, const Records& records = {},
                                            const HeaderFields& header = {});

// The existing file `bytes` (whose layout is `layout` and which langcheck's scan read as
// `existing`, Matches) edited to hold the items: the text of each item whose id `items` gives
// a different text is replaced (in the item that wins the id, escaped as the file needs; the
// whole element when its untranslated mark comes or goes, as `marked` says), ids
// the file lacks go, in their order, after the last item of its last module, each on a line of
// its own with the file's indentation and line ending; every other byte stays. Nothing, with
// one message per text in `problems`, when a text cannot be written; nothing and no message
// when the file has no module to add to.
// Each item whose record differs from `records`' is rewritten whole; the root's start tag
// takes the `header` fields that differ from the file's (the other attributes kept).
std::optional<std::string> EditedFileText(std::string_view bytes, const FileLayout& layout,
                                          const scan::LanguageFile& existing, const Items& items,
                                          const IdSet& marked, std::vector<std::string>& problems,
                                          const Records& records = {},
                                          const HeaderFields& header = {});

// A plural id with its customisation suffix ("IDS_FILES:one_kiosk" gives "IDS_FILES", kOne
// and "_kiosk"), or nothing.
struct PluralItem {
  WString family;
  PluralCategory category;
  WString suffix;
};
std::optional<PluralItem> SplitPluralItem(const WString& id);

// What the import does with an English id the translation leaves untranslated (missing, empty
// or fuzzy) and the existing file has no text for: write the English text, marked (kMark), or
// leave it out, so that it answers an empty text (kOmit).
enum class Untranslated { kMark, kOmit };

struct ImportedItems {
  Items items;
  IdSet marked;     // the ids whose text is the English one, marked untranslated
  Records records;  // the ids that are written with a record
  HeaderFields header;
};

// The items of an imported catalogue on top of an existing file (null: none) and the module's
// English file (null: none): the existing ids in their order, each with the catalogue's
// translation, kept as it was when the catalogue has it untranslated or fuzzy or does not name
// it; then the catalogue's other translated ids in its order. Untranslated ids never remove a
// text. With kMark an English id left without a text (or with the English text, marked, from
// an earlier import) gets the English text, marked, in the catalogue's order among the new ids,
// then in the English file's; XFramePlugin's IDS_LANGUAGE_NAME, a language's own name, never.
// A plural family is its forms (ExpandedPlurals); one left without a text stands in with the
// English text for each category the language uses (`one`, else `other`).
// Each written id's record (model.h) is its existing one brought up to date with the
// catalogue's entry: a translation taken records the English text it was made from (an item
// that keeps its text and has no record stays without one, so that an unchanged import changes
// nothing), a fuzzy translation that differs from the text the item answers is kept as its
// suggestion, and the entry's translator comments replace the item's.
ImportedItems ImportItems(const scan::LanguageFile* existing, const scan::LanguageFile* english,
                          const Catalog& catalog, Untranslated mode);

// The header fields a translator writes in a PO file, as the root's attributes: none when the
// header names no translator and no team. PoHeaderOf gives them back for the export.
HeaderFields HeaderFieldsOf(const PoHeader& header);
PoHeader PoHeaderOf(const std::map<std::string, std::string>& fields);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_LANG_WRITER_H
