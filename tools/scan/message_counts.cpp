/*
 * Counts how many of an English file's messages a translation has translated, fuzzy or
 * untranslated. CountMessages walks the English items once, adding the state of each plain id at
 * once and only collecting the plural families. A second pass judges each family by the plural
 * categories of the translation's language, so the total can differ between languages. Every state
 * comes from StateOf, or is kUntranslated outright when there is no usable translation.
 */
#include "tools/scan/message_counts.h"

#include <algorithm>
#include <map>
#include <vector>

#include "tools/scan/plural_numbers.h"
#include "tools/scan/text_util.h"
#include "tools/scan/variants.h"

namespace scan {

using localemgr::PluralCategory;

// `item` must be an element of `file`'s own items, not a copy, because RecordOf finds the record
// by the item's place in that vector.
MessageState StateOf(const LanguageFile& file, const Item* item, WStringView english) {
  if (item == nullptr) return MessageState::kUntranslated;
  const ItemRecord& record = file.RecordOf(*item);
  // Tested before the untranslated mark: an item kept with a suggestion carries that mark too, and
  // would otherwise count as untranslated.
  if (record.hasSuggestion) return MessageState::kFuzzy;
  if (item->text.empty() || item->untranslated) return MessageState::kUntranslated;
  // Without a recorded source there is nothing to compare, so the item passes as translated.
  if (record.hasSource && record.source != english) return MessageState::kFuzzy;
  return MessageState::kTranslated;
}

std::string Described(const MessageCounts& counts) {
  return std::to_string(counts.translated) + " translated, " + std::to_string(counts.fuzzy) +
         " fuzzy, " + std::to_string(counts.untranslated) + " untranslated of " +
         std::to_string(counts.Total()) + (counts.Total() == 1 ? " message" : " messages");
}

namespace {

void Add(MessageCounts& counts, MessageState state) {
  switch (state) {
    case MessageState::kTranslated:
      ++counts.translated;
      break;
    case MessageState::kFuzzy:
      ++counts.fuzzy;
      break;
    case MessageState::kUntranslated:
      ++counts.untranslated;
      break;
  }
}

struct Family {
  WString base;    // "IDS_FILES"
  WString suffix;  // "", "_kiosk"
};

}  // namespace

MessageCounts CountMessages(const LanguageFile& english, const LanguageFile* translation,
                            const std::string& code, const CustomisationSet& customisations) {
  MessageCounts counts;
  if (!english.usable) return counts;
  // An unusable file is treated as a missing one, so its messages still enter the total.
  if (translation != nullptr && !translation->usable) translation = nullptr;
  const auto state = [&](const WString& id, WStringView text) {
    return translation == nullptr ? MessageState::kUntranslated
                                  : StateOf(*translation, translation->Find(id), text);
  };
  std::vector<Family> families;
  std::set<WString> seen;
  std::set<WString> familyKeys;
  for (const Item& item : english.items) {
    // A repeated id counts once; the Find below takes the text of the item that wins, which need
    // not be this one.
    if (!seen.insert(WString(item.id)).second) continue;
    const auto [name, plain] = VariantOf(Utf8(item.id), customisations);
    // The plural form is looked for in the id without its customisation; idOf puts the suffix back
    // behind the category.
    const WString plainId = plain.empty() ? WString(item.id) : Wide(plain);
    const auto split = localemgr::SplitPluralId(lm::WStringView(plainId));
    if (!split) {
      Add(counts, state(WString(item.id), english.Find(item.id)->text));
      continue;
    }
    Family family{WString(split->first), name.empty() ? WString() : Wide("_" + name)};
    if (familyKeys.insert(family.base + family.suffix).second) families.push_back(family);
  }
  const localemgr::PluralRules rules = localemgr::PluralRules::ForLocale(code);
  const std::vector<PluralCategory> integers = IntegerCategories(rules);
  const std::vector<PluralCategory> fractions = FractionCategories(rules, integers);
  for (const Family& family : families) {
    const auto idOf = [&](PluralCategory category) {
      return localemgr::PluralId(lm::WStringView(family.base), category) + family.suffix;
    };
    // The English text a form is translated from: its own category's, else `other`.
    const auto englishOf = [&](PluralCategory category) {
      // A language may have categories the English file has no form for.
      const Item* own = english.Find(idOf(category));
      if (own == nullptr) own = english.Find(idOf(PluralCategory::kOther));
      return own != nullptr ? own->text : WStringView();
    };
    std::size_t translated = 0;
    bool fuzzy = false;
    for (PluralCategory category : integers) {
      const MessageState form = state(idOf(category), englishOf(category));
      translated += form == MessageState::kTranslated ? 1 : 0;
      fuzzy = fuzzy || form == MessageState::kFuzzy;
    }
    // With three integer categories, two translated forms and one missing give fuzzy, as does a
    // single fuzzy form with none translated; three missing forms give untranslated.
    Add(counts, translated == integers.size() ? MessageState::kTranslated
                : translated == 0 && !fuzzy   ? MessageState::kUntranslated
                                              : MessageState::kFuzzy);
    for (PluralCategory category : fractions) {
      Add(counts, state(idOf(category), englishOf(category)));
    }
  }
  return counts;
}

}  // namespace scan
