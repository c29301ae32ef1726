/*
 * Turns language names into codes by way of the short-form document. Parsing yields a list with
 * one entry per name, which the table moves into a hash map on the first lookup. Later lookups use
 * only that map.
 */
#include "config/short_codes.h"

#include <unordered_set>
#include <utility>

#include "platform/platform.h"
#include "support/text.h"
#include "support/xml_reader.h"

namespace lm {

std::vector<ShortForm> ReadShortForms(std::string bytes, bool* usable) {
  std::vector<ShortForm> forms;
  XmlReader xml;
  const bool document = xml.LoadBytes(std::move(bytes)) && xml.HasRoot() && xml.FindElem("zeltdoc");
  if (usable != nullptr) *usable = document;
  if (!document) return forms;
  xml.IntoElem();
  if (!xml.FindElem("module")) return forms;
  xml.IntoElem();
  std::unordered_set<std::string> seen;
  while (xml.FindElem("item")) {
    // The first item of a name decides; the text of a later one is not even read.
    std::string name = xml.GetAttrib("lang");
    // The set keeps its own copy, so the name can still be moved from below.
    if (!seen.insert(name).second) continue;
    forms.push_back({std::move(name), xml.GetData()});
  }
  return forms;
}

void ShortCodeTable::Load() {
  if (loaded_) return;
  std::unordered_map<std::string, std::string> shortForms;
  std::string bytes;
  // Stays false when the source gives no bytes, so a missing file and a malformed one are reported
  // alike.
  bool usable = false;
  if (sources_.ReadShortForms(bytes)) {
    for (ShortForm& form : ReadShortForms(std::move(bytes), &usable)) {
      shortForms.emplace(std::move(form.name), std::move(form.shortForm));
    }
  }
  if (!usable && trace_ != nullptr) {
    trace_->Step({ConfigStep::Kind::kShortFormsUnusable, {}, {}, {}, {}, false});
  }
  // Reached only if nothing threw; otherwise the next call reads again.
  shortForms_.swap(shortForms);
  loaded_ = true;
}

WString ShortCodeTable::CodeOf(const WString& languageName) {
  Load();
  const auto found = shortForms_.find(ToNarrow(languageName, platform::kAnsiCodePage));
  if (found == shortForms_.end() || found->second.empty()) return WString();
  // A short form "en-us" gives "_en-us".
  return ToWide("_" + found->second, platform::kAnsiCodePage);
}

}  // namespace lm
