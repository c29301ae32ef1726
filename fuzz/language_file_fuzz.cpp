// Language files: a document read as a file through the service, then every id it holds looked
// up. The lookups must answer exactly what the document gives, whether a file is read for one
// id first or whole, and the service must find the same table on every read.
#include <map>
#include <memory>

#include "fuzz_support.h"
#include "resources/language_file.h"
#include "service/locale_service.h"
#include "support/constants.h"
#include "support/paths.h"

namespace {

IHostFramework* const noHost = nullptr;

// Id to text of a table.
std::map<lm::WString, lm::WString> Items(lm::StringTable& table) {
  std::map<lm::WString, lm::WString> items;
  table.ForEach(
      [&items](lm::WStringView id, lm::WStringView text) { items[lm::WString(id)] = text; });
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  lm::StringTable read;
  const bool usable = lm::ReadLanguageDocument(bytes, read);
  const auto table = Items(read);
  lm::StringTable again;
  lmfuzz::Check(lm::ReadLanguageDocument(bytes, again) == usable && Items(again) == table,
                "reading a document twice gives the same table");

  lmfuzz::WriteBeside("input.lang", bytes);
  const lm::WString file = lm::GetModuleDirectory() + LM_TEXT("input.lang");
  // The first lookup of a file reads it for that id alone, the next one for the rest: every id
  // is asked for first in a service of its own (a few of them), then all in one service.
  std::size_t firsts = 0;
  for (const auto& [id, text] : table) {
    if (++firsts > 4) break;
    const auto alone = lm::CreateLocaleService(lm::InstallPaths(), noHost);
    const LMChar* first = alone->GetString(id.c_str(), nullptr, file.c_str());
    lmfuzz::Check(lm::WStringView(first) == text, "a first lookup answers the document's text");
    alone->GetString(LM_TEXT("IDS_SURELY_NOT_THERE\\n"), nullptr, file.c_str());
    lmfuzz::Check(alone->GetString(id.c_str(), nullptr, file.c_str()) == first,
                  "a text handed out stays where it is when the rest of the file is read");
  }
  const auto service = lm::CreateLocaleService(lm::InstallPaths(), noHost);  // a fresh cache
  for (const auto& [id, text] : table) {
    lmfuzz::Check(lm::WStringView(service->GetString(id.c_str(), nullptr, file.c_str())) == text,
                  "a lookup answers the document's text");
  }
  // The file's root fallback does not exist here: an unusable file answers nothing.
  if (!usable || table.empty()) {
    lmfuzz::Check(*service->GetString(lm::kLanguageNameId.data(), nullptr, file.c_str()) == 0,
                  "an unusable or empty file answers the empty text");
  }
  return 0;
}
