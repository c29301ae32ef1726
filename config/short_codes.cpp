#include "config/short_codes.h"

#include "platform/platform.h"
#include "support/paths.h"
#include "support/text.h"
#include "support/xml_reader.h"

namespace lm {

namespace {
constexpr WStringView kShortFormFile = LM_TEXT("LangAreaForShort.xml");
}  // namespace

void ShortCodeTable::Load() {
  std::unordered_map<std::string, std::string> shortForms;
  WString path = GetModuleDirectory();
  path += kShortFormFile;
  XmlReader xml;
  if (xml.Load(path) && xml.HasRoot() && xml.FindElem("zeltdoc")) {
    xml.IntoElem();
    if (xml.FindElem("module")) {
      xml.IntoElem();
      while (xml.FindElem("item")) {
        // The first item of a name decides; a later one is not even read.
        const auto [entry, added] = shortForms.try_emplace(xml.GetAttrib("lang"));
        if (added) entry->second = xml.GetData();
      }
    }
  }
  shortForms_.swap(shortForms);
  loaded_ = true;
}

WString ShortCodeTable::CodeOf(const WString& languageName) {
  if (!loaded_) Load();
  const auto found = shortForms_.find(ToNarrow(languageName, platform::kAnsiCodePage));
  if (found == shortForms_.end() || found->second.empty()) return WString();
  return ToWide("_" + found->second, platform::kAnsiCodePage);
}

}  // namespace lm
