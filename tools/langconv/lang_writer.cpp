#include "lang_writer.h"

#include <map>
#include <set>

#include "escapes.h"
#include "po.h"
#include "tools/scan/text_util.h"

namespace langconv {

std::optional<std::string> LanguageFileText(const Items& items,
                                            std::vector<std::string>& problems) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n  <module>\n";
  const std::size_t before = problems.size();
  for (const auto& [id, text] : items) {
    WString fileId;
    WString fileText;
    const auto idProblem = EncodeEscapes(id, fileId);
    const auto textProblem = EncodeEscapes(text, fileText);
    const std::string shown = PoQuoted(langcheck::Utf8(id));
    if (idProblem) {
      problems.push_back("the id " + shown + " cannot be written (character " +
                         std::to_string(idProblem->index + 1) + "): " + idProblem->reason);
    }
    if (textProblem) {
      problems.push_back("the text of " + shown + " cannot be written (character " +
                         std::to_string(textProblem->index + 1) + "): " + textProblem->reason);
    }
    if (idProblem || textProblem) continue;
    out += "    <item name=\"" + XmlEscape(fileId, true) + "\">" + XmlEscape(fileText, false) +
           "</item>\n";
  }
  if (problems.size() != before) return std::nullopt;
  return out + "  </module>\n</zeltdoc>\n";
}

Items ImportedItems(const langcheck::LanguageFile* existing, const Catalog& catalog) {
  std::map<WString, const Entry*> byId;
  for (const Entry& entry : catalog.entries) byId.emplace(entry.id, &entry);
  Items items;
  std::set<WString> written;
  if (existing != nullptr && existing->usable) {
    for (const auto& [id, text] : DistinctItems(*existing)) {
      written.insert(id);
      // Untranslated (an empty msgstr, no target) and fuzzy say nothing new about the text.
      const auto found = byId.find(id);
      const bool replaced =
          found != byId.end() && found->second->translated && !found->second->fuzzy;
      items.emplace_back(id, replaced ? found->second->target : text);
    }
  }
  for (const Entry& entry : catalog.entries) {
    if (entry.translated && !entry.fuzzy && !written.contains(entry.id)) {
      items.emplace_back(entry.id, entry.target);
    }
  }
  return items;
}

}  // namespace langconv
