/*
 * Turns language names into codes through a hash map filled from the XML source on first use; an
 * unusable file leaves it empty, so every lookup then gives an empty code.
 */
#include "config/short_codes.h"

#include <utility>

#include "platform/platform.h"
#include "support/text.h"
#include "support/xml_reader.h"

namespace lm {

void ShortCodeTable::Load() {
  if (loaded_) return;
  std::unordered_map<std::string, std::string> shortForms;
  std::string bytes;
  XmlReader xml;
  if (sources_.ReadShortForms(bytes) && xml.LoadBytes(std::move(bytes)) && xml.HasRoot() &&
      xml.FindElem("zeltdoc")) {
    xml.IntoElem();
    if (xml.FindElem("module")) {
      xml.IntoElem();
      while (xml.FindElem("item")) {
        // The first item of a name decides; a later one is not even read.
        const auto [entry, added] = shortForms.try_emplace(xml.GetAttrib("lang"));
        if (added) entry->second = xml.GetData();
      }
    }
  } else if (trace_ != nullptr) {
    trace_->Step({ConfigStep::Kind::kShortFormsUnusable, {}, {}, {}, {}, false});
  }
  // Filled locally and swapped in last: an exception while parsing leaves the table unloaded, and
  // the next call reads again.
  shortForms_.swap(shortForms);
  loaded_ = true;
}

WString ShortCodeTable::CodeOf(const WString& languageName) {
  Load();
  const auto found = shortForms_.find(ToNarrow(languageName, platform::kAnsiCodePage));
  // An empty short form counts as missing, so a bare "_" is never returned; "en-us" gives
  // "_en-us".
  if (found == shortForms_.end() || found->second.empty()) return WString();
  return ToWide("_" + found->second, platform::kAnsiCodePage);
}

}  // namespace lm
