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

}  // namespace

WString& CLocaleMgrImpl::ExpandEscapes(WString& text, const LMChar* sequence,
                                       const LMChar* replacement) {
  try {
    if (sequence != nullptr && replacement != nullptr) {
      ExpandOne(text, sequence, replacement);
      return text;
    }
    ExpandOne(text, LM_TEXT("\\n"), LM_TEXT("\n"));
    ExpandOne(text, LM_TEXT("\\r"), LM_TEXT("\r"));
    ExpandOne(text, LM_TEXT("\\t"), LM_TEXT("\t"));
    ExpandOne(text, LM_TEXT("\\v"), LM_TEXT("\v"));
  } catch (...) {
    // Exhausted memory: the text stays as far as it was expanded.
  }
  return text;
}

bool CLocaleMgrImpl::LoadLanguageFile(const WString& path) {
  try {
    XmlReader xml;
    if (!xml.Load(path) || !xml.HasRoot() || !xml.FindElem("zeltdoc")) return false;
    xml.IntoElem();
    StringTable* table = nullptr;  // created with the file's first item
    while (xml.FindElem("module")) {
      xml.IntoElem();
      while (xml.FindElem("item")) {
        WString id = ToWide(xml.GetAttrib("name"), platform::kUtf8CodePage);
        WString text = ToWide(xml.GetData(), platform::kUtf8CodePage);
        ExpandEscapes(id);
        ExpandEscapes(text);
        if (table == nullptr) {
          table = &stringTables.Obtain(path);
          // Values are parsed in place, so their UTF-16 forms, NULs included, fit in as many
          // code units as the file has bytes: a new table takes one arena block.
          if (table->size() == 0) table->ExpectUnits(xml.ByteSize());
        }
        table->Store(id, text);
      }
      xml.OutOfElem();
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace lm
