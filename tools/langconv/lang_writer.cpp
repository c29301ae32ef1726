#include "lang_writer.h"

#include <algorithm>
#include <map>
#include <set>

#include "escapes.h"
#include "po.h"
#include "support/constants.h"
#include "tools/common/tool_support.h"
#include "tools/scan/text_util.h"

namespace langconv {

namespace {

// A text as the file holds it (escapes, then XML escaping); nothing, with a message naming the
// id, when it has no such form.
std::optional<std::string> FileForm(const WString& id, const WString& text, bool isId,
                                    std::vector<std::string>& problems) {
  WString fileText;
  if (const auto problem = EncodeEscapes(text, fileText)) {
    const std::string shown = PoQuoted(scan::Utf8(id));
    problems.push_back((isId ? "the id " + shown : "the text of " + shown) +
                       " cannot be written (character " + std::to_string(problem->index + 1) +
                       "): " + problem->reason);
    return std::nullopt;
  }
  return XmlEscape(fileText, isId);
}

// The item element of an id and its text; nothing, with the reasons, when either has no form.
std::optional<std::string> ItemElement(const WString& id, const WString& text, bool marked,
                                       const ItemAttributes* record,
                                       std::vector<std::string>& problems) {
  const auto fileId = FileForm(id, id, true, problems);
  const auto fileText = FileForm(id, text, false, problems);
  if (!fileId || !fileText) return std::nullopt;
  const std::string mark =
      marked ? std::string(" ") + scan::kUntranslatedAttribute + "=\"yes\"" : "";
  const std::string recorded = record != nullptr ? RecordAttributes(*record) : std::string();
  return "<item name=\"" + *fileId + "\"" + mark + recorded + ">" + *fileText + "</item>";
}

const ItemAttributes* Find(const Records& records, const WString& id) {
  const auto found = records.find(id);
  return found != records.end() ? &found->second : nullptr;
}

bool Holdable(const WString& text) {
  for (const lm::CodePoint c : lm::CodePoints(lm::WStringView(text))) {
    if (!c.valid || !IsXmlChar(c.value)) return false;
  }
  return true;
}

// The attributes of the header fields, in kHeaderAttributes' order (those given non-empty).
std::string HeaderAttributes(const HeaderFields& header) {
  std::string out;
  for (const char* name : scan::kHeaderAttributes) {
    const auto found = header.find(name);
    if (found == header.end() || found->second.empty()) continue;
    out +=
        std::string(" ") + name + "=\"" + toolsupport::XmlEscaped(found->second, true, true) + "\"";
  }
  return out;
}

// The start tag `tag` (well-formed: the layout's scan followed it; perhaps without its closing
// '>' or "/>") without the attributes `replaced` names, with `added` after its other ones;
// every other byte kept.
std::string TagWith(std::string_view tag, const std::set<std::string, std::less<>>& replaced,
                    const std::string& added) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t at = 1;
  while (at < tag.size() && !blank(tag[at]) && tag[at] != '/' && tag[at] != '>') ++at;
  std::string out(tag.substr(0, at));
  while (at < tag.size()) {
    std::size_t name = at;
    while (name < tag.size() && blank(tag[name])) ++name;
    if (name >= tag.size() || tag[name] == '/' || tag[name] == '>') break;
    std::size_t equals = name;
    while (equals < tag.size() && tag[equals] != '=' && !blank(tag[equals])) ++equals;
    const std::size_t quote = tag.find_first_of("\"'", equals);
    const std::size_t close =
        quote == std::string_view::npos ? quote : tag.find(tag[quote], quote + 1);
    if (close == std::string_view::npos) return std::string(tag);
    if (!replaced.contains(tag.substr(name, equals - name))) {
      out.append(tag.substr(at, close + 1 - at));
    }
    at = close + 1;
  }
  return out + added + std::string(tag.substr(at));
}

const std::set<std::string, std::less<>>& RecordNames() {
  static const std::set<std::string, std::less<>> names = {
      scan::kSourceAttribute, scan::kSuggestionAttribute, scan::kCommentAttribute};
  return names;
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

std::string RecordAttributes(const ItemAttributes& record) {
  std::string out;
  const std::pair<const char*, const WString*> parts[] = {
      {scan::kSourceAttribute, &record.source},
      {scan::kSuggestionAttribute, &record.suggestion},
      {scan::kCommentAttribute, &record.comment}};
  for (const auto& [name, value] : parts) {
    if (value->empty() || !Holdable(*value)) continue;
    out += std::string(" ") + name + "=\"" + XmlEscape(*value, true) + "\"";
  }
  return out;
}

ItemAttributes RecordOf(const scan::LanguageFile& file, const scan::Item& item) {
  const scan::ItemRecord& record = file.RecordOf(item);
  return ItemAttributes{WString(record.source), WString(record.suggestion),
                        WString(record.comment)};
}

std::optional<std::string> LanguageFileText(const Items& items, std::vector<std::string>& problems,
                                            const IdSet& marked, const Records& records,
                                            const HeaderFields& header) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc" +
                    HeaderAttributes(header) + ">\n  <module>\n";
  const std::size_t before = problems.size();
  for (const auto& [id, text] : items) {
    if (const auto element =
            ItemElement(id, text, marked.contains(id), Find(records, id), problems)) {
      out += "    " + *element + "\n";
    }
  }
  if (problems.size() != before) return std::nullopt;
  return out + "  </module>\n</zeltdoc>\n";
}

std::optional<std::string> EditedFileText(std::string_view bytes, const FileLayout& layout,
                                          const scan::LanguageFile& existing, const Items& items,
                                          const IdSet& marked, std::vector<std::string>& problems,
                                          const Records& records, const HeaderFields& header) {
  const std::size_t before = problems.size();
  std::vector<Edit> edits;
  std::vector<std::string> added;
  static const ItemAttributes kNone;
  for (const auto& [id, text] : items) {
    const bool mark = marked.contains(id);
    const ItemAttributes* const record = Find(records, id);
    const scan::Item* const winner = existing.Find(id);
    if (winner == nullptr) {
      if (auto element = ItemElement(id, text, mark, record, problems)) {
        added.push_back(std::move(*element));
      }
      continue;
    }
    const scan::Item& was = *winner;
    const LayoutItem& place =
        layout.items[static_cast<std::size_t>(winner - existing.items.data())];
    if (was.untranslated != mark) {
      if (auto element = ItemElement(id, text, mark, record, problems)) {
        edits.push_back(Edit{place.start, place.end, std::move(*element)});
      }
      continue;
    }
    if (RecordOf(existing, was) != (record ? *record : kNone)) {
      const std::string_view tag = bytes.substr(place.start, place.textBegin - place.start);
      edits.push_back(Edit{place.start, place.textBegin,
                           TagWith(tag, RecordNames(), record ? RecordAttributes(*record) : "")});
    }
    if (was.text != text) {
      if (auto edit = TextEdit(place, id, text, problems)) edits.push_back(std::move(*edit));
    }
  }
  if (problems.size() != before) return std::nullopt;
  // The header says who revised the file when: it changes only with a text.
  const bool headerChanged =
      (!edits.empty() || !added.empty()) &&
      std::any_of(header.begin(), header.end(), [&](const auto& field) {
        const auto found = existing.header.find(field.first);
        return (found == existing.header.end() ? std::string() : found->second) != field.second;
      });
  if (headerChanged && layout.rootEnd > layout.rootStart) {
    const std::string_view tag = bytes.substr(layout.rootStart, layout.rootEnd - layout.rootStart);
    std::set<std::string, std::less<>> names;
    for (const auto& [name, value] : header) names.insert(name);
    edits.push_back(
        Edit{layout.rootStart, layout.rootEnd, TagWith(tag, names, HeaderAttributes(header))});
  }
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
Items StandIns(const scan::LanguageFile* english, const std::string& code, Untranslated mode) {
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
      const scan::Item* own = english->Find(idOf(category));
      if (own == nullptr) own = english->Find(idOf(PluralCategory::kOther));
      if (own != nullptr && !own->text.empty()) out.emplace_back(idOf(category), own->text);
    }
  }
  return out;
}

}  // namespace

ImportedItems ImportItems(const scan::LanguageFile* existing, const scan::LanguageFile* english,
                          const Catalog& family, Untranslated mode) {
  const Catalog catalog = ExpandedPlurals(family);
  // Untranslated (an empty msgstr, no target) and fuzzy say nothing new about the text.
  std::map<WString, const Entry*> translations;
  for (const Entry& entry : catalog.entries) {
    if (entry.translated && !entry.fuzzy) translations.emplace(entry.id, &entry);
  }
  const Items standIns = StandIns(english, family.code, mode);
  std::map<WString, const WString*> standInOf;
  for (const auto& [id, text] : standIns) standInOf.emplace(id, &text);
  std::map<WString, const Entry*> entries;
  for (const Entry& entry : catalog.entries) entries.emplace(entry.id, &entry);
  ImportedItems out;
  std::set<WString> written;
  // The record the id is written with: the existing one, brought up to date with the
  // catalogue's entry for it.
  const auto record = [&](const WString& id, const WString* kept, bool keptMarked) {
    const scan::Item* item = existing != nullptr ? existing->Find(id) : nullptr;
    ItemAttributes wanted = item != nullptr ? RecordOf(*existing, *item) : ItemAttributes{};
    const auto found = entries.find(id);
    if (found != entries.end()) {
      const Entry& entry = *found->second;
      wanted.comment.clear();
      for (const std::string& line : entry.comments) {
        wanted.comment +=
            (wanted.comment.empty() ? WString() : WString(1, '\n')) + scan::Wide(line);
      }
      const WString& answer = out.items.back().second;
      if (entry.translated && !entry.fuzzy) {
        // The English text it was made from; an item that keeps its text and has no record
        // (one written before records were kept) is left as it was.
        const bool changed = kept == nullptr || keptMarked || *kept != answer;
        if (changed || !wanted.source.empty()) wanted.source = entry.source;
        wanted.suggestion.clear();
      } else if (entry.translated) {
        wanted.suggestion = entry.target != answer ? entry.target : WString();
      }
    }
    if (wanted != ItemAttributes{}) out.records.emplace(id, std::move(wanted));
  };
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
    record(id, kept, keptMarked);
  };
  if (existing != nullptr && existing->usable) {
    for (const auto& [id, text] : DistinctItems(*existing)) {
      const scan::Item* item = existing->Find(id);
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

HeaderFields HeaderFieldsOf(const PoHeader& header) {
  // A header that names nobody says only when the file was exported.
  if (header.lastTranslator.empty() && header.languageTeam.empty()) return {};
  return {{"last-translator", header.lastTranslator},
          {"language-team", header.languageTeam},
          {"po-revision-date", header.revisionDate}};
}

PoHeader PoHeaderOf(const std::map<std::string, std::string>& fields) {
  PoHeader header;
  const auto field = [&fields](const char* name) {
    const auto found = fields.find(name);
    return found != fields.end() ? found->second : std::string();
  };
  header.lastTranslator = field("last-translator");
  header.languageTeam = field("language-team");
  header.revisionDate = field("po-revision-date");
  return header;
}

}  // namespace langconv
