#include "lang_writer.h"

#include <algorithm>
#include <map>
#include <set>

#include "escapes.h"
#include "po.h"
#include "support/constants.h"
#include "tools/scan/text_util.h"

namespace langconv {

namespace {

// A text as the file holds it (escapes, then XML escaping); nothing, with a message naming the
// id, when it has no such form.
std::optional<std::string> FileForm(const WString& id, const WString& text, bool isId,
                                    std::vector<std::string>& problems) {
  WString fileText;
  if (const auto problem = EncodeEscapes(text, fileText)) {
    const std::string shown = PoQuoted(langcheck::Utf8(id));
    problems.push_back((isId ? "the id " + shown : "the text of " + shown) +
                       " cannot be written (character " + std::to_string(problem->index + 1) +
                       "): " + problem->reason);
    return std::nullopt;
  }
  return XmlEscape(fileText, isId);
}

// The item element of an id and its text; nothing, with the reasons, when either has no form.
std::optional<std::string> ItemElement(const WString& id, const WString& text, bool marked,
                                       std::vector<std::string>& problems) {
  const auto fileId = FileForm(id, id, true, problems);
  const auto fileText = FileForm(id, text, false, problems);
  if (!fileId || !fileText) return std::nullopt;
  const std::string mark =
      marked ? std::string(" ") + langcheck::kUntranslatedAttribute + "=\"yes\"" : "";
  return "<item name=\"" + *fileId + "\"" + mark + ">" + *fileText + "</item>";
}

struct Edit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string bytes;
};

// The edit that gives a changed text to the item that wins its id.
std::optional<Edit> TextEdit(const LayoutItem& item, const WString& id, const WString& text,
                             std::vector<std::string>& problems) {
  const auto fileText = FileForm(id, text, false, problems);
  if (!fileText) return std::nullopt;
  if (item.selfClosing) return Edit{item.textBegin, item.end, ">" + *fileText + "</item>"};
  return Edit{item.textBegin, item.textEnd, *fileText};
}

// The edit that adds the new items' elements to the file's last module with an end tag, each on
// a line of its own; nothing when there is no such module.
std::optional<Edit> AddedItems(const FileLayout& layout, const std::vector<std::string>& elements) {
  std::size_t module = layout.modules.size();
  while (module > 0 && layout.modules[module - 1].close == std::string::npos) --module;
  if (module == 0) return std::nullopt;
  const LayoutModule& target = layout.modules[--module];
  const LayoutItem* last = nullptr;
  for (const LayoutItem& item : layout.items) last = item.module == module ? &item : last;
  std::string lines;
  for (const std::string& element : elements) {
    lines += layout.lineEnding + layout.itemIndent + element;
  }
  if (last != nullptr) return Edit{last->end, last->end, std::move(lines)};
  if (!target.ownLine) return Edit{target.close, target.close, lines + layout.lineEnding};
  // After the line ending before the end tag: the module's lines, then the end tag's own.
  const std::size_t at = target.close - target.indent.size();
  return Edit{at, at, lines.substr(layout.lineEnding.size()) + layout.lineEnding};
}

}  // namespace

std::optional<std::string> LanguageFileText(const Items& items, std::vector<std::string>& problems,
                                            const IdSet& marked) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n  <module>\n";
  const std::size_t before = problems.size();
  for (const auto& [id, text] : items) {
    if (const auto element = ItemElement(id, text, marked.contains(id), problems)) {
      out += "    " + *element + "\n";
    }
  }
  if (problems.size() != before) return std::nullopt;
  return out + "  </module>\n</zeltdoc>\n";
}

std::optional<std::string> EditedFileText(std::string_view bytes, const FileLayout& layout,
                                          const langcheck::LanguageFile& existing,
                                          const Items& items, const IdSet& marked,
                                          std::vector<std::string>& problems) {
  const std::size_t before = problems.size();
  std::vector<Edit> edits;
  std::vector<std::string> added;
  for (const auto& [id, text] : items) {
    const bool mark = marked.contains(id);
    const langcheck::Item* const winner = existing.Find(id);
    if (winner == nullptr) {
      if (auto element = ItemElement(id, text, mark, problems)) {
        added.push_back(std::move(*element));
      }
      continue;
    }
    const langcheck::Item& was = *winner;
    const LayoutItem& place =
        layout.items[static_cast<std::size_t>(winner - existing.items.data())];
    if (was.untranslated != mark) {
      if (auto element = ItemElement(id, text, mark, problems)) {
        edits.push_back(Edit{place.start, place.end, std::move(*element)});
      }
    } else if (was.text != text) {
      if (auto edit = TextEdit(place, id, text, problems)) edits.push_back(std::move(*edit));
    }
  }
  if (problems.size() != before) return std::nullopt;
  if (!added.empty()) {
    auto edit = AddedItems(layout, added);
    if (!edit) return std::nullopt;
    edits.push_back(std::move(*edit));
  }
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string out;
  out.reserve(bytes.size() + 64 * edits.size());
  std::size_t at = 0;
  for (const Edit& edit : edits) {
    out.append(bytes.substr(at, edit.begin - at)).append(edit.bytes);
    at = edit.end;
  }
  return out.append(bytes.substr(at));
}

std::optional<PluralItem> SplitPluralItem(const WString& id) {
  const std::size_t colon = id.rfind(static_cast<LMChar>(':'));
  if (colon == WString::npos) return std::nullopt;
  const std::size_t end = std::min(id.find(static_cast<LMChar>('_'), colon), id.size());
  const WString plain = id.substr(0, end);
  const auto split = localemgr::SplitPluralId(lm::WStringView(plain));
  if (!split) return std::nullopt;
  return PluralItem{WString(split->first), split->second, id.substr(end)};
}

namespace {

// The English texts that stand in for missing translations, in the English file's order: none
// with kOmit, none empty, and never a language's own name (the language list would show it).
// A plural family stands in with the categories the language (`code`) uses, each with the
// English text of its category, else of `other`, in the place of the family's first id.
Items StandIns(const langcheck::LanguageFile* english, const std::string& code, Untranslated mode) {
  Items out;
  if (english == nullptr || !english->usable || mode != Untranslated::kMark) return out;
  const bool frame = english->module == "XFramePlugin";
  const localemgr::PluralRules rules = localemgr::PluralRules::ForLocale(code);
  std::set<WString> families;
  for (auto& [id, text] : DistinctItems(*english)) {
    if (text.empty() || (frame && id == lm::kLanguageNameId)) continue;
    const std::optional<PluralItem> item = SplitPluralItem(id);
    if (!item) {
      out.emplace_back(std::move(id), std::move(text));
      continue;
    }
    if (!families.insert(item->family + item->suffix).second) continue;
    const auto idOf = [&](PluralCategory category) {
      return localemgr::PluralId(lm::WStringView(item->family), category) + item->suffix;
    };
    for (PluralCategory category : localemgr::kPluralCategories) {
      if (!rules.Uses(category)) continue;
      const langcheck::Item* own = english->Find(idOf(category));
      if (own == nullptr) own = english->Find(idOf(PluralCategory::kOther));
      if (own != nullptr && !own->text.empty()) out.emplace_back(idOf(category), own->text);
    }
  }
  return out;
}

}  // namespace

ImportedItems ImportItems(const langcheck::LanguageFile* existing,
                          const langcheck::LanguageFile* english, const Catalog& family,
                          Untranslated mode) {
  const Catalog catalog = ExpandedPlurals(family);
  // Untranslated (an empty msgstr, no target) and fuzzy say nothing new about the text.
  std::map<WString, const Entry*> translations;
  for (const Entry& entry : catalog.entries) {
    if (entry.translated && !entry.fuzzy) translations.emplace(entry.id, &entry);
  }
  const Items standIns = StandIns(english, family.code, mode);
  std::map<WString, const WString*> standInOf;
  for (const auto& [id, text] : standIns) standInOf.emplace(id, &text);
  ImportedItems out;
  std::set<WString> written;
  // The id's translation, else its English stand-in, else `kept` (when given).
  const auto add = [&](const WString& id, const WString* kept, bool keptMarked) {
    const auto translation = translations.find(id);
    const auto standIn = standInOf.find(id);
    if (translation != translations.end()) {
      out.items.emplace_back(id, translation->second->target);
    } else if (kept != nullptr && !kept->empty() && !keptMarked) {
      out.items.emplace_back(id, *kept);
    } else if (standIn != standInOf.end()) {
      out.items.emplace_back(id, *standIn->second);
      out.marked.insert(id);
    } else if (kept != nullptr) {
      out.items.emplace_back(id, *kept);
      if (keptMarked) out.marked.insert(id);
    } else {
      return;
    }
    written.insert(id);
  };
  if (existing != nullptr && existing->usable) {
    for (const auto& [id, text] : DistinctItems(*existing)) {
      const langcheck::Item* item = existing->Find(id);
      add(id, &text, item != nullptr && item->untranslated);
    }
  }
  for (const Entry& entry : catalog.entries) {
    if (!written.contains(entry.id)) add(entry.id, nullptr, false);
  }
  for (const auto& [id, text] : standIns) {
    if (!written.contains(id)) add(id, nullptr, false);
  }
  return out;
}

}  // namespace langconv
