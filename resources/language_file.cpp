// Language files: reading one document into a string table.
#include "resources/language_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resources/item_text.h"
#include "support/xml_reader.h"

namespace lm {

namespace {

// Turns the UTF-8 ids of the items into their stored forms, in a buffer reused from item to
// item.
class IdDecoder {
 public:
  // `utf8.data()` is NUL-terminated at utf8.size(). The view lasts until the next call.
  WStringView Decode(std::string_view utf8) {
    return ConvertItemValue(utf8, [this](std::size_t units) {
      if (capacity_ < units) {
        capacity_ = std::max(units, 2 * capacity_);
        buffer_ = std::make_unique_for_overwrite<LMChar[]>(capacity_);
      }
      return buffer_.get();
    });
  }

 private:
  std::unique_ptr<LMChar[]> buffer_;
  std::size_t capacity_ = 0;
};

// Whether an item's id, as read (NUL-terminated at utf8.size()), is `id` once converted. While
// the bytes are plain ASCII without a backslash they convert one for one, so a difference there
// settles it without converting anything.
bool IdIs(std::string_view utf8, WStringView id, IdDecoder& decoder) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x80 || byte == '\\') return decoder.Decode(utf8) == id;
    if (i == id.size() || id[i] != static_cast<LMChar>(byte)) return false;
  }
  return utf8.size() == id.size();
}

}  // namespace

bool ReadLanguageDocument(std::string bytes, StringTable& table) {
  // The table keeps the bytes, parsed in place: the longer texts are used where they stand.
  const std::size_t size = bytes.size();
  char* document = table.KeepDocument(std::move(bytes));
  XmlReader xml;
  if (!xml.LoadInPlace(document, size) || !EnterLanguageRoot(xml)) return false;
  // The UTF-16 ids, the short texts converted as they are stored and the UTF-16 forms of the
  // texts looked up later, NULs included, fit in as many code units as the document has bytes:
  // the table takes one arena block, of which only the part used costs memory.
  table.ExpectUnits(size);
  // The index sized for one item per 128 bytes (markup, id and a text of a few words): that of
  // such a file is built without growing, one of shorter items still grows it as needed. The
  // entries are given room for more (one per 80 bytes): moving them all costs more than the
  // room, which costs memory only where entries are written.
  table.ExpectEntries(size / 128, size / 80);
  IdDecoder ids;
  std::string joined;
  ForEachLanguageItem(xml, [&] {
    const WStringView id = ids.Decode(xml.AttribView("name"));
    // Kept as UTF-8: most texts of a file are never asked for, so each is converted on its
    // first lookup.
    table.StoreUtf8(id, xml.DataView(joined));
  });
  return true;
}

bool ReadLanguageDocumentFor(std::string bytes, const std::vector<WString>& wanted,
                             StringTable& table) {
  std::string document = bytes;  // parsing changes `bytes`; the rest is read from this copy
  XmlReader xml;
  if (!xml.LoadBytes(std::move(bytes)) || !EnterLanguageRoot(xml)) return false;
  IdDecoder ids;
  std::string joined;
  std::vector<std::optional<std::string>> texts(wanted.size());  // none: not in the file
  bool anyItem = false;
  ForEachLanguageItem(xml, [&] {
    anyItem = true;
    const std::string_view id = xml.AttribView("name");
    for (std::size_t k = 0; k < wanted.size(); ++k) {
      if (IdIs(id, wanted[k], ids)) texts[k] = xml.DataView(joined);  // a later item wins
    }
  });
  if (!anyItem) return true;
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    if (texts[k]) table.StoreUtf8(wanted[k], *texts[k]);
  }
  table.Defer(std::move(document), wanted);
  return true;
}

WString ItemValue(const std::string& utf8) {
  WString value;
  const WStringView stored = ConvertItemValue(utf8, [&value](std::size_t units) {
    value.resize(units);
    return value.data();
  });
  value.resize(stored.size());  // `stored` views the start of `value`
  return value;
}

}  // namespace lm
