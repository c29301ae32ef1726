// XLIFF files, as a translator sends them: whatever the bytes, the reader answers (no crash, no
// stack exhaustion however deep the nesting, messages in UTF-8); what the strict XML check
// takes, pugixml parses too; a file the reader reads, written again by the writer in either
// version, reads back as the same catalogue.
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tools/scan/text_util.h"
#include "tools/scan/xml_check.h"
#include "xliff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto fault = scan::CheckWellFormed(bytes, "unit");
  if (fault) {
    lmfuzz::Check(scan::IsValidUtf8(fault->reason + fault->record),
                  "the check's messages are UTF-8");
  } else {
    pugi::xml_document document;
    lmfuzz::Check(
        document.load_buffer(bytes.data(), bytes.size(),
                             pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8),
        "pugixml parses what the check finds well-formed");
  }

  langconv::Catalog first;
  std::vector<std::string> errors;
  const bool read =
      langconv::ReadXliff(std::string(reinterpret_cast<const char*>(data), size), first, errors);
  lmfuzz::Check(read == errors.empty(), "the reader fails exactly when it gives a reason");
  for (const std::string& error : errors) {
    lmfuzz::Check(scan::IsValidUtf8(error), "the reader's messages are UTF-8");
  }
  if (!read) return 0;

  for (const langconv::XliffVersion version :
       {langconv::XliffVersion::k12, langconv::XliffVersion::k20}) {
    std::string written;
    std::string problem;
    lmfuzz::Check(langconv::WriteXliff(first, written, problem, version),
                  "what an XLIFF file held can be written to one");
    lmfuzz::Check(scan::IsValidUtf8(written), "the writer writes UTF-8");
    langconv::Catalog second;
    errors.clear();
    lmfuzz::Check(langconv::ReadXliff(written, second, errors), "a written file reads back");
    lmfuzz::Check(second.module == first.module && second.code == first.code,
                  "module and language read back");
    lmfuzz::Check(second.entries.size() == first.entries.size(), "every unit reads back");
    for (std::size_t i = 0; i < first.entries.size(); ++i) {
      const langconv::Entry& a = first.entries[i];
      const langconv::Entry& b = second.entries[i];
      lmfuzz::Check(a.id == b.id && a.source == b.source && a.target == b.target &&
                        a.translated == b.translated && a.obsolete == b.obsolete &&
                        a.extracted == b.extracted && a.comments == b.comments &&
                        a.references == b.references,
                    "a unit reads back as it was read");
    }
  }
  return 0;
}
