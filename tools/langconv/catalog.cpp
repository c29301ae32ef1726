#include "catalog.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "lang_layout.h"
#include "placeholder_check.h"
#include "platform/platform.h"
#include "tools/scan/message_counts.h"
#include "tools/scan/plural_numbers.h"
#include "tools/scan/text_util.h"
#include "tools/scan/variants.h"

namespace langconv {

using scan::Wide;

// A linear search that gives the first match, or null. The pointer is into entries and is no
// longer valid once that vector grows.
const Entry* Catalog::Find(const WString& id) const {
  for (const Entry& entry : entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

std::vector<std::pair<WString, WString>> DistinctItems(const scan::LanguageFile& file) {
  std::vector<std::pair<WString, WString>> out;
  std::set<WString> seen;
  for (const scan::Item& item : file.items) {
    if (!seen.insert(WString(item.id)).second) continue;
    out.emplace_back(item.id, file.Find(item.id)->text);
  }
  return out;
}

SourceNotes ReadSourceNotes(const scan::LanguageFile& english) {
  SourceNotes notes;
  std::string bytes;
  if (!english.usable || !lm::platform::ReadWholeFile(english.path.c_str(), bytes)) return notes;
  const auto layout = ReadLayout(bytes);
  if (!layout || !Matches(*layout, english)) return notes;
  for (const auto& [id, index] : english.table) {
    if (!layout->items[index].comments.empty()) {
      notes.comments.emplace(id, layout->items[index].comments);
    }
  }
  return notes;
}

namespace {

std::vector<std::string> CommentLines(lm::WStringView comment) {
  std::vector<std::string> lines;
  if (comment.empty()) return lines;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = comment.find(static_cast<LMChar>('\n'), at);
    lines.push_back(scan::Utf8(comment.substr(at, end - at)));
    if (end == lm::WStringView::npos) break;
    at = end + 1;
  }
  return lines;
}

// The entry's state from the record of its item in the translation: a suggestion (fuzzy), a
// translation made from another English text than `english` (fuzzy, with that text), comments.
// `target` receives the suggestion.
void ApplyRecord(Entry& entry, const scan::LanguageFile& translation, const scan::Item& item,
                 const WString& english, WString& target) {
  const scan::ItemRecord& record = translation.RecordOf(item);
  if (entry.comments.empty()) entry.comments = CommentLines(record.comment);
  if (record.hasSuggestion) {
    target = WString(record.suggestion);
    entry.translated = true;
    entry.fuzzy = true;
  } else if (!entry.fuzzy &&
             scan::StateOf(translation, &item, english) == scan::MessageState::kFuzzy) {
    // Outdated (the suggestion's case is taken above): made from another English text.
    entry.fuzzy = true;
    entry.previousId = entry.id;
    entry.previousSource = WString(record.source);
  }
}

// A family read from the English file: its English texts in place, its translations from
// `translation` (every category, so that none is lost), the ids of those in `familyIds`. The
// records of the forms of `forms` (gettext's: the language's integer categories) give the
// family's state, as message_counts.h counts it: fuzzy too when only some of them are
// translated.
void FinishFamily(Entry& entry, const scan::LanguageFile* translation,
                  const std::vector<PluralCategory>& forms, std::set<WString>& familyIds) {
  PluralFamily& family = *entry.plural;
  const auto& english = family.english;
  const auto other = english.find(PluralCategory::kOther);
  family.sourcePlural = other != english.end() ? other->second : english.rbegin()->second;
  const auto one = english.find(PluralCategory::kOne);
  entry.source = one != english.end() ? one->second : english.begin()->second;
  bool recorded = false;
  std::size_t translatedForms = 0;
  for (PluralCategory category : localemgr::kPluralCategories) {
    const WString id = entry.PluralItemId(category);
    familyIds.insert(id);
    if (translation == nullptr) continue;
    const scan::Item* item = translation->Find(id);
    const bool form = std::find(forms.begin(), forms.end(), category) != forms.end();
    if (item && !item->text.empty() && !item->untranslated) {
      family.targets.emplace(category, item->text);
      translatedForms += form ? 1 : 0;
    }
    if (item != nullptr && form) {
      WString suggestion;
      Entry state;
      state.id = entry.id;
      ApplyRecord(state, *translation, *item, entry.PluralSource(category), suggestion);
      if (!suggestion.empty()) family.targets.insert_or_assign(category, suggestion);
      if (entry.comments.empty()) entry.comments = state.comments;
      if (state.fuzzy && !recorded) {
        recorded = true;
        entry.fuzzy = true;
        entry.previousId = state.previousId;
        entry.previousSource = state.previousSource;
      }
    }
  }
  entry.translated = !family.targets.empty();
  if (entry.translated && translatedForms != 0 && translatedForms < forms.size()) {
    entry.fuzzy = true;
  }
}

// After each family, an entry for each category of the language only fractions have.
// `forms`: the language's integer categories (scan::IntegerCategories of `rules`).
void AddFractionForms(Catalog& catalog, const scan::LanguageFile* translation,
                      const localemgr::PluralRules& rules,
                      const std::vector<PluralCategory>& forms) {
  const std::vector<PluralCategory> fractions = scan::FractionCategories(rules, forms);
  if (fractions.empty()) return;
  std::vector<Entry> entries;
  for (Entry& entry : catalog.entries) {
    entries.push_back(std::move(entry));
    const Entry& family = entries.back();
    if (!family.plural) continue;
    for (PluralCategory category : fractions) {
      Entry form;
      form.id = family.PluralItemId(category);
      form.source = family.PluralSource(category);
      form.customisation = family.customisation;
      if (!family.customisation.empty()) {
        form.variantOf =
            scan::Utf8(localemgr::PluralId(lm::WStringView(Wide(family.variantOf)), category));
      }
      form.references = family.references;
      form.extracted = family.extracted;
      form.extracted.push_back(FractionNote(rules, category));
      const auto target = family.plural->targets.find(category);
      form.translated = target != family.plural->targets.end();
      if (form.translated) form.target = target->second;
      if (const scan::Item* item = translation != nullptr ? translation->Find(form.id) : nullptr) {
        ApplyRecord(form, *translation, *item, form.source, form.target);
      }
      entries.push_back(std::move(form));
    }
  }
  catalog.entries = std::move(entries);
}

}  // namespace

Catalog BuildCatalog(const scan::Module& module, const std::string& code,
                     const scan::CustomisationSet& customisations, const SourceNotes* notes) {
  return BuildCatalog(module.name, module.Find(kEnglish),
                      code.empty() ? nullptr : module.Find(code), code, customisations, notes);
}

Catalog BuildCatalog(const std::string& module, const scan::LanguageFile* english,
                     const scan::LanguageFile* translation, const std::string& code,
                     const scan::CustomisationSet& customisations, const SourceNotes* notes) {
  Catalog catalog;
  catalog.module = module;
  catalog.code = code;
  if (english != nullptr && !english->usable) english = nullptr;
  if (translation != nullptr && !translation->usable) translation = nullptr;
  if (translation != nullptr) catalog.header = translation->header;
  std::set<WString> familyIds;  // the ids of the translation that belong to a family
  if (english != nullptr) {
    std::map<WString, std::size_t> familyAt;  // family id -> its entry
    for (const auto& [id, text] : DistinctItems(*english)) {
      Entry entry;
      entry.id = id;
      entry.source = text;
      const auto [name, plain] = scan::VariantOf(scan::Utf8(id), customisations);
      entry.customisation = name;
      entry.variantOf = plain;
      const WString plainId = Wide(plain.empty() ? scan::Utf8(id) : plain);
      const auto split = localemgr::SplitPluralId(lm::WStringView(plainId));
      if (split) {
        const WString family =
            WString(split->first) + (name.empty() ? WString() : Wide("_" + name));
        const auto [at, added] = familyAt.emplace(family, catalog.entries.size());
        if (!added) {
          catalog.entries[at->second].plural->english.emplace(split->second, text);
          continue;
        }
        entry.id = family;
        entry.variantOf = name.empty() ? std::string() : scan::Utf8(split->first);
        entry.plural.emplace();
        entry.plural->english.emplace(split->second, text);
      }
      if (const scan::Item* item = english->Find(id)) {
        entry.references.push_back(english->relative + ":" + std::to_string(item->line));
      }
      if (notes != nullptr) {
        if (const auto found = notes->comments.find(id); found != notes->comments.end()) {
          entry.extracted = found->second;
        }
      }
      if (const std::string note = KeywordNote(module, id); !note.empty()) {
        entry.extracted.push_back(note);
      }
      if (translation != nullptr && !split) {
        if (const scan::Item* item = translation->Find(id)) {
          if (!item->text.empty() && !item->untranslated) {
            entry.target = item->text;
            entry.translated = true;
          }
          ApplyRecord(entry, *translation, *item, entry.source, entry.target);
        }
      }
      catalog.entries.push_back(std::move(entry));
    }
    const localemgr::PluralRules rules = localemgr::PluralRules::ForLocale(code);
    const std::vector<PluralCategory> forms = scan::IntegerCategories(rules);
    for (Entry& entry : catalog.entries) {
      if (entry.plural) FinishFamily(entry, translation, forms, familyIds);
    }
    if (!code.empty()) AddFractionForms(catalog, translation, rules, forms);
  }
  if (translation != nullptr) {
    for (const auto& [id, text] : DistinctItems(*translation)) {
      if ((english != nullptr && english->Find(id) != nullptr) || text.empty() ||
          familyIds.contains(id)) {
        continue;
      }
      const scan::Item* item = translation->Find(id);
      if (item == nullptr || item->untranslated) continue;  // an English text, no translation
      Entry entry;
      entry.id = id;
      entry.target = text;
      entry.translated = true;
      entry.obsolete = true;
      catalog.entries.push_back(std::move(entry));
    }
  }
  return catalog;
}

MergeResult Merge(const Catalog& old, Catalog current) {
  MergeResult result;
  current.code = old.code;
  std::map<WString, const Entry*> before;
  for (const Entry& entry : old.entries) before.emplace(entry.id, &entry);
  std::set<WString> ids;
  for (Entry& entry : current.entries) {
    ids.insert(entry.id);
    const auto found = before.find(entry.id);
    if (found == before.end()) {
      ++result.added;
      continue;
    }
    const Entry& was = *found->second;
    entry.translated = was.translated;
    entry.target = was.target;
    entry.comments = was.comments;
    if (entry.extracted.empty()) entry.extracted = was.extracted;
    if (entry.references.empty()) entry.references = was.references;
    entry.flags = was.flags;
    if (entry.plural && was.plural) {
      entry.plural->targets = was.plural->targets;
      entry.plural->indexed = was.plural->indexed;
    }
    entry.fuzzy = was.fuzzy && was.translated;
    if (entry.fuzzy) {
      // A fuzzy translation was made for its previous text, when the file names one.
      entry.previousId = was.previousId;
      entry.previousSource = was.previousSource;
    } else if (was.translated && was.source != entry.source) {
      entry.fuzzy = true;
      // An obsolete entry of an id only in the translation never had an English text.
      if (!was.obsolete || !was.source.empty()) {
        entry.previousId = was.id;
        entry.previousSource = was.source;
      }
    }
    result.fuzzy += entry.fuzzy ? 1 : 0;
  }
  for (const Entry& entry : old.entries) {
    if (ids.contains(entry.id) || !entry.translated) continue;
    Entry gone = entry;
    // As msgmerge: the places and the extracted comments of a text no longer in use go.
    gone.extracted.clear();
    gone.references.clear();
    gone.customisation.clear();
    gone.variantOf.clear();
    result.obsolete += gone.obsolete ? 0 : 1;
    gone.obsolete = true;
    current.entries.push_back(std::move(gone));
  }
  result.merged = std::move(current);
  return result;
}

// Only the first dash is replaced: "_de-de" with '_' gives "de_DE", while "_zh-hant-tw" gives
// "zh_hant-tw", its remainder being longer than two letters. A code without a dash loses just its
// '_'.
std::string LanguageTag(const std::string& code, char separator) {
  std::string tag = code.starts_with('_') ? code.substr(1) : code;
  const auto dash = tag.find('-');
  if (dash == std::string::npos) return tag;
  std::string region = tag.substr(dash + 1);
  // Two-letter regions are written in capitals; longer subtags (scripts, variants) as they are.
  if (region.size() == 2) {
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return tag.substr(0, dash) + separator + region;
}

}  // namespace langconv
