// PO files, as a translator sends them: whatever the bytes, the reader answers (no crash, no
// undefined behaviour, messages in UTF-8); a file it reads, written again by the writer, is UTF-8
// and reads back as the same catalogue, header, comments, flags (the format flag as the English
// text calls for it) and previous texts, and is written again as the same file.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "po.h"
#include "tools/scan/text_util.h"

namespace {

// The flags other than the format flag, which the writer gives from the English text.
std::vector<std::string> OtherFlags(const langconv::Entry& entry) {
  std::vector<std::string> flags;
  for (const std::string& flag : entry.flags) {
    if (entry.obsolete || (flag != "c-format" && flag != "no-c-format")) flags.push_back(flag);
  }
  return flags;
}

bool SameEntry(const langconv::Entry& a, const langconv::Entry& b, bool isTemplate) {
  return a.id == b.id && a.source == b.source && a.fuzzy == b.fuzzy && a.obsolete == b.obsolete &&
         (isTemplate || (a.translated == b.translated && a.target == b.target)) &&
         a.customisation == b.customisation && a.variantOf == b.variantOf &&
         a.previousId == b.previousId && a.previousSource == b.previousSource &&
         a.comments == b.comments && a.extracted == b.extracted && a.references == b.references &&
         OtherFlags(a) == OtherFlags(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  langconv::Catalog first;
  langconv::PoHeader header;
  std::vector<std::string> errors;
  const bool read = langconv::ReadPo(bytes, first, header, errors);
  lmfuzz::Check(read == errors.empty(), "the reader fails exactly when it gives a reason");
  for (const std::string& error : errors) {
    lmfuzz::Check(scan::IsValidUtf8(error), "the reader's messages are UTF-8");
  }
  if (!read) return 0;

  const std::string written = langconv::WritePo(first, header);
  lmfuzz::Check(scan::IsValidUtf8(written), "the writer writes UTF-8");
  langconv::Catalog second;
  langconv::PoHeader again;
  errors.clear();
  lmfuzz::Check(langconv::ReadPo(written, second, again, errors), "a written file reads back");
  lmfuzz::Check(second.module == first.module && second.code == first.code,
                "module and language read back");
  // A template is written without translations; empty dates and comments are filled in.
  const bool isTemplate = first.code.empty();
  lmfuzz::Check(second.entries.size() == first.entries.size(), "every entry reads back");
  for (std::size_t i = 0; i < first.entries.size(); ++i) {
    lmfuzz::Check(SameEntry(first.entries[i], second.entries[i], isTemplate),
                  "an entry reads back as it was read");
    if (isTemplate) lmfuzz::Check(!second.entries[i].translated, "a template translates nothing");
  }
  lmfuzz::Check(again.lastTranslator == header.lastTranslator &&
                    again.languageTeam == header.languageTeam &&
                    (header.creationDate.empty() || again.creationDate == header.creationDate) &&
                    (header.revisionDate.empty() || again.revisionDate == header.revisionDate) &&
                    (header.comments.empty() || again.comments == header.comments) &&
                    (isTemplate || again.fuzzy == header.fuzzy),
                "the header reads back");
  lmfuzz::Check(langconv::WritePo(second, again) == written,
                "what was read back is written as the same file");
  return 0;
}
