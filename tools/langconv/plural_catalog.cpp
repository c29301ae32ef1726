// Plural families of a catalogue: their ids, their msgstr[n] taken to categories, and their
// expansion into one entry per category (catalog.h).
#include <algorithm>
#include <set>
#include <string_view>

#include "catalog.h"
#include "plural_forms.h"
#include "tools/scan/text_util.h"

namespace langconv {

using scan::Utf8;
using scan::Wide;

// The category is put on the plain id and the customisation is appended after it, so a customised
// entry needs its plain id in `variantOf`; `id` is not read for it.
WString Entry::PluralItemId(PluralCategory category) const {
  if (customisation.empty()) return localemgr::PluralId(lm::WStringView(id), category);
  const WString plain = Wide(variantOf);
  return localemgr::PluralId(lm::WStringView(plain), category) + Wide("_" + customisation);
}

// The family's own English text for the category wins; otherwise kOne falls back to `source` and
// the other categories to `sourcePlural`. `plural` is dereferenced unchecked, so only a family may
// be asked, and the reference lives no longer than the entry.
const WString& Entry::PluralSource(PluralCategory category) const {
  const auto own = plural->english.find(category);
  if (own != plural->english.end()) return own->second;
  return category == PluralCategory::kOne ? source : plural->sourcePlural;
}

bool ResolvePlurals(Catalog& catalog, const std::string& pluralForms,
                    std::vector<std::string>& errors) {
  // Obsolete families are resolved too, so that a merge keeps their translations; only a live
  // family needs the header.
  bool any = false;
  bool live = false;
  for (const Entry& entry : catalog.entries) {
    any = any || entry.plural.has_value();
    live = live || (entry.plural && !entry.obsolete);
  }
  if (!any || (!live && pluralForms.empty())) return true;
  const std::string language = LanguageTag(catalog.code, '_');
  if (pluralForms.empty()) {
    errors.push_back(
        "plural entries but no Plural-Forms header: which msgstr[n] is which form "
        "of " +
        language + " is unknown; nothing written");
    return false;
  }
  std::string error;
  const std::optional<PluralForms> forms = ParsePluralForms(pluralForms, error);
  std::optional<PluralMatch> match;
  if (forms) {
    match =
        MatchPluralForms(localemgr::PluralRules::ForLocale(catalog.code), *forms, language, error);
  }
  // Either the reading or the matching may have failed; `error` holds the message of the one that
  // did.
  if (!match) {
    errors.push_back("Plural-Forms \"" + Abridged(pluralForms) + "\" refused: " + error +
                     "; nothing written");
    return false;
  }
  for (Entry& entry : catalog.entries) {
    if (!entry.plural) continue;
    PluralFamily& family = *entry.plural;
    family.targets.clear();
    // An index beyond nplurals belongs to no category, so the family is refused and left without
    // targets. The loop goes on, so that one run reports every such family. Fewer texts than forms
    // are accepted.
    if (static_cast<int>(family.indexed.size()) > forms->count) {
      errors.push_back(std::to_string(entry.line) + ": " + Utf8(entry.id) + " has " +
                       std::to_string(family.indexed.size()) +
                       " msgstr[n] where Plural-Forms has " + std::to_string(forms->count) +
                       "; nothing written");
      continue;
    }
    // Categories may share an index: with `indexOf` 0, 1, 1 for one, many and other, msgstr[1] is
    // copied to both many and other. A missing or empty text gives no target, so that category
    // stays untranslated.
    for (std::size_t k = 0; k < match->categories.size(); ++k) {
      const auto index = static_cast<std::size_t>(match->indexOf[k]);
      if (index < family.indexed.size() && family.indexed[index] &&
          !family.indexed[index]->empty()) {
        family.targets.emplace(match->categories[k], *family.indexed[index]);
      }
    }
    // One translated form is enough here; ExpandedPlurals decides again for each form.
    entry.translated = !family.targets.empty();
  }
  return errors.empty();
}

std::string FractionNote(const localemgr::PluralRules& rules, PluralCategory category) {
  std::vector<std::string> samples;
  bool more = false;
  for (int tenths = 0; tenths < 1000 && !more; ++tenths) {
    const std::string number = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    const auto operands = localemgr::PluralOperands::Decimal(number);
    if (!operands || rules.Select(*operands) != category) continue;
    // The fifth match is not listed: it only sets `more`, which ends the loop and adds the "...".
    // For Russian's other the list is 0.0, 0.1, 0.2, 0.3.
    more = samples.size() == 4;
    if (!more) samples.push_back(number);
  }
  const bool example = rules.Select(*localemgr::PluralOperands::Decimal("1.5")) == category;
  std::string shown;
  for (const std::string& sample : samples) shown += (shown.empty() ? "" : ", ") + sample;
  return "the form for fractions" + std::string(example ? " such as 1.5" : "") + " (" +
         std::string(localemgr::PluralCategoryName(category)) + ": " + shown +
         (more ? ", ..." : "") + "), which gettext's forms cannot hold";
}

// Translations are taken from each family's `targets` alone, so ResolvePlurals has to run first;
// without it every form comes out untranslated.
Catalog ExpandedPlurals(const Catalog& catalog, PluralSet set) {
  Catalog out;
  out.module = catalog.module;
  out.code = catalog.code;
  const localemgr::PluralRules rules = localemgr::PluralRules::ForLocale(catalog.code);
  std::vector<PluralCategory> categories;
  // Called for the categories that integers have; the header text it returns is dropped. kAll
  // replaces them with every category the rules use, which adds those only fractions reach.
  PluralFormsFor(rules, categories);
  if (set == PluralSet::kAll) {
    categories.clear();
    for (PluralCategory category : localemgr::kPluralCategories) {
      if (rules.Uses(category)) categories.push_back(category);
    }
  }
  std::set<WString> plain;  // forms with an entry of their own
  // Gathered in a pass of its own because a form's own entry may stand after its family in the
  // catalogue.
  for (const Entry& entry : catalog.entries) {
    if (!entry.plural) plain.insert(entry.id);
  }
  for (const Entry& entry : catalog.entries) {
    if (!entry.plural) {
      out.entries.push_back(entry);
      continue;
    }
    std::vector<PluralCategory> own = categories;
    // Without a language code the forms are those the family has English text for, not those of
    // the rules.
    if (catalog.code.empty()) {
      own.clear();
      for (const auto& [category, text] : entry.plural->english) own.push_back(category);
    }
    for (PluralCategory category : own) {
      // The form's own entry is copied by the branch above, so adding it here would give two
      // entries one id.
      if (plain.contains(entry.PluralItemId(category))) continue;
      Entry form = entry;
      form.plural.reset();
      form.formOf.emplace(entry.id, category);
      form.id = entry.PluralItemId(category);
      form.source = entry.PluralSource(category);
      if (!entry.customisation.empty()) {
        form.variantOf =
            Utf8(localemgr::PluralId(lm::WStringView(Wide(entry.variantOf)), category));
      }
      const auto target = entry.plural->targets.find(category);
      // The copied flag says that some form of the family is translated, so it is set anew for
      // this category.
      form.translated = target != entry.plural->targets.end();
      form.target = form.translated ? target->second : WString();
      out.entries.push_back(std::move(form));
    }
  }
  return out;
}

}  // namespace langconv
