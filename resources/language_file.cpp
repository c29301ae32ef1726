// Language files: reading one file into the string tables.
//
//   <zeltdoc>
//     <module>
//       <item name="IDS_OK">OK</item>
//     </module>
//   </zeltdoc>
//
// Every item of every module element forms one table; a later item with the same id wins.
// Ids and texts are UTF-8, escapes \n \r \t \v are expanded in both.
#include <new>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "service/locale_mgr_impl.h"
#include "support/text.h"
#include "support/xml_reader.h"

namespace lm {

namespace {

// One expansion of `sequence` by `replacement` over the whole text. A backslash right before
// the sequence keeps it literal: that one backslash is dropped instead.
void ExpandOne(WString& text, WStringView sequence, WStringView replacement) {
  if (sequence.empty()) return;
  std::size_t p = 0;
  for (;;) {
    const std::size_t q = text.find(sequence, p);
    if (q == WString::npos) return;
    if (q > 0 && text[q - 1] == LM_TEXT('\\')) {
      text.erase(q, 1);
      p = q + 1;  // past the letter that now stands at q
    } else {
      text.replace(q, sequence.size(), replacement);
      p = q + replacement.size();
    }
  }
}

// Expands \n \r \t \v; exhausted memory is thrown.
void ExpandAll(WString& text) {
  ExpandOne(text, LM_TEXT("\\n"), LM_TEXT("\n"));
  ExpandOne(text, LM_TEXT("\\r"), LM_TEXT("\r"));
  ExpandOne(text, LM_TEXT("\\t"), LM_TEXT("\t"));
  ExpandOne(text, LM_TEXT("\\v"), LM_TEXT("\v"));
}

}  // namespace

bool ReadLanguageDocument(std::string bytes, StringTable& table) {
  table.clear();
  XmlReader xml;
  if (!xml.LoadBytes(std::move(bytes)) || !xml.HasRoot() || !xml.FindElem("zeltdoc")) {
    return false;
  }
  xml.IntoElem();
  while (xml.FindElem("module")) {
    xml.IntoElem();
    while (xml.FindElem("item")) {
      WString id = ToWide(xml.GetAttrib("name"), platform::kUtf8CodePage);
      WString text = ToWide(xml.GetData(), platform::kUtf8CodePage);
      ExpandAll(id);
      ExpandAll(text);
      table.insert_or_assign(std::move(id), std::move(text));
    }
    xml.OutOfElem();
  }
  return true;
}

WString& CLocaleMgrImpl::ExpandEscapes(WString& text, const LMChar* sequence,
                                       const LMChar* replacement) {
  try {
    if (sequence != nullptr && replacement != nullptr) {
      ExpandOne(text, sequence, replacement);
      return text;
    }
    ExpandAll(text);
  } catch (...) {
    // Exhausted memory: the text stays as far as it was expanded.
  }
  return text;
}

bool CLocaleMgrImpl::LoadLanguageFile(const WString& path) {
  try {
    std::string bytes;
    if (!platform::ReadWholeFile(path.c_str(), bytes)) return false;
    // Read whole before anything is stored: a failure on the way leaves the tables as they were
    // (a half-read table would be taken for the file's and answer from then on).
    StringTable items;
    if (!ReadLanguageDocument(std::move(bytes), items)) return false;
    if (items.empty()) return true;  // a table is created with the file's first item
    auto entry = stringTables.find(WStringView(path));
    if (entry == stringTables.end()) {
      stringTables.emplace(path, std::move(items));
      return true;
    }
    // Read again (the English fallback): its items are stored over the old ones.
    for (auto& item : items) entry->second.insert_or_assign(item.first, std::move(item.second));
    return true;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return false;
  }
}

}  // namespace lm
