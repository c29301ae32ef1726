// Plural messages (IDS_FILES:one, IDS_FILES:other): for every family of the English file, each
// language's file has a form for each category its CLDR rules use and none for a category they
// never select; every form's placeholders are those of English's `other` form.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "LocaleMgr/LocaleMgrPlural.hpp"
#include "check_context.h"
#include "tools/scan/placeholders.h"
#include "tools/scan/text_util.h"

namespace langcheck {

namespace {

using localemgr::PluralCategory;
using localemgr::PluralRules;

// The numbers looked at for a category's examples and for whether it holds one number only.
constexpr int kLargest = 1000;

// The forms of one family in one file, by category.
struct Family {
  // Holds at most one item for a category, since the ids of a file's table are unique. The
  // pointers go into the file's `items`, so a Family is good only while that LanguageFile stays
  // alive and unchanged.
  std::map<PluralCategory, const Item*> forms;                     // IDS_FILES:one
  // A list rather than a map: two customisations can each bring a form for the same category.
  std::vector<std::pair<PluralCategory, const Item*>> customised;  // IDS_FILES:one_kiosk
  // Customised forms count here too, so a family that has nothing else still has a place to
  // report.
  const Item* first = nullptr;                                     // in document order
};

// A plural form's family and category, a customisation suffix taken off first.
std::optional<std::pair<std::string, PluralCategory>> FormOf(const CheckContext& context,
                                                             const std::string& id) {
  // VariantOf gives an empty name for an id that is no customisation; only then is the id itself
  // split. IDS_FILES:one_kiosk, with kiosk a known customisation, is split as IDS_FILES:one and so
  // joins the family IDS_FILES under `one`.
  const auto [name, plain] = context.VariantOf(id);
  const auto split = localemgr::SplitPluralId(std::string_view(name.empty() ? id : plain));
  if (!split) return std::nullopt;
  return std::pair{std::string(split->first), split->second};
}

// Groups the file's plural ids by family name; ids that are no plural form are passed over. A
// family enters the map with its first form, so none in the result is without one.
std::map<std::string, Family> FamiliesOf(const CheckContext& context, const LanguageFile& file) {
  std::map<std::string, Family> families;
  for (const auto& [wideId, index] : file.table) {
    const std::string id = Utf8(wideId);
    const auto form = FormOf(context, id);
    if (!form) continue;
    Family& family = families[form->first];
    const Item& item = file.items[index];
    if (context.VariantOf(id).first.empty()) {
      family.forms[form->second] = &item;
    } else {
      family.customised.emplace_back(form->second, &item);
    }
    // The table is walked in its own order, not the document's, so the earliest item is found by
    // comparing line, then column: 12:5 replaces 12:9, and 12:9 replaces 14:1.
    if (family.first == nullptr || item.line < family.first->line ||
        (item.line == family.first->line && item.column < family.first->column)) {
      family.first = &item;
    }
  }
  return families;
}

// What one language's rules do on the integers 0 to kLargest.
class Language {
 public:
  explicit Language(const std::string& code) : rules_(PluralRules::ForLocale(code)) {
    // Going upwards keeps each list ascending, so Described can take the smallest numbers from the
    // front. A category that no integer in the range gets has no entry at all, which the lookups
    // below must allow for.
    for (int n = 0; n <= kLargest; ++n) integers_[rules_.Select(n)].push_back(n);
  }

  bool Uses(PluralCategory category) const { return rules_.Uses(category); }

  // Whether exactly one integer has the category (English's `one`, Arabic's `zero`), so that
  // its form may leave the number out.
  bool HoldsOneNumber(PluralCategory category) const {
    return langcheck::HoldsOneNumber(rules_, category);
  }
  // Whether msgfmt --check wants every conversion in the category's form.
  bool IsStrict(PluralCategory category) const {
    return langcheck::PluralFormIsStrict(rules_, category);
  }

  // The category with its first numbers: "few (2, 3, 4, 22...)"; for a category no integer to
  // kLargest has, decimals ("other (0.0, 0.1, 0.2, 0.3...)") or powers of ten ("many (1000000,
  // 10000000...)").
  std::string Described(PluralCategory category) const {
    std::vector<std::string> shown;
    bool more = false;
    // Keeps four numbers; a fifth is not stored but sets `more`, which becomes the closing "...".
    // The numbers 2, 3, 4, 22, 23 therefore read "2, 3, 4, 22...".
    auto add = [&](const std::string& number) {
      if (shown.size() == 4) {
        more = true;
      } else {
        shown.push_back(number);
      }
    };
    if (const auto found = integers_.find(category); found != integers_.end()) {
      for (const int n : found->second) add(std::to_string(n));
    }
    // Fixed before the decimals are tried: testing `shown` inside the loop instead would end it
    // after the first decimal found. `decimals` below is taken early for the same reason.
    const bool integers = !shown.empty();
    // Tries 0.0 to 9.9; 15 tenths becomes "1.5". The number is passed as text because plural rules
    // can depend on the visible fraction digits, so that 1.0 may fall in another category than 1.
    for (int tenths = 0; !integers && !more && tenths < 100; ++tenths) {
      const std::string number = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
      const auto operands = localemgr::PluralOperands::Decimal(number);
      if (operands && rules_.Select(*operands) == category) add(number);
    }
    // `k` is the exponent of `power`, starting at 10,000 because smaller powers of ten are among
    // the integers already tried. The step after k = 17 leaves 10^18, which a 64-bit integer still
    // holds; two more steps would overflow it.
    std::int64_t power = kLargest * 10;
    const bool decimals = !shown.empty();
    for (int k = 4; !decimals && !more && k <= 17; ++k, power *= 10) {
      if (rules_.Select(power) == category) add(std::to_string(power));
    }
    std::string out(localemgr::PluralCategoryName(category));
    return out + " (" + Joined(shown) + (more ? "..." : "") + ")";
  }

 private:
  PluralRules rules_;
  std::map<PluralCategory, std::vector<int>> integers_;
};

std::string Name(PluralCategory category) {
  return std::string(localemgr::PluralCategoryName(category));
}

// The categories the language uses, described, as one phrase.
std::string UsedCategories(const Language& language) {
  std::vector<std::string> used;
  for (const PluralCategory category : localemgr::kPluralCategories) {
    if (language.Uses(category)) used.push_back(language.Described(category));
  }
  return Joined(used);
}

// Compares addresses, not texts: true only while English is checked against itself. A
// translation's form with the very same text is another item and gives false.
bool IsEnglishForm(const Family& english, PluralCategory category, const Item* item) {
  const auto found = english.forms.find(category);
  return found != english.forms.end() && found->second == item;
}

void CheckForms(CheckContext& context, const LanguageFile& file, const Language& language,
                const std::string& name, const Family* family, const Family& english) {
  const Severity missing = context.Shipped(file.code) ? Severity::kError : Severity::kWarning;
  const auto other = english.forms.find(PluralCategory::kOther);
  const Item* englishOther = other != english.forms.end() ? other->second : nullptr;
  const std::string inEnglish =
      englishOther != nullptr ? " (English: " + Shortened(englishOther->text) + ")" : "";
  if (family == nullptr || family->forms.empty()) {
    // Once for the family: every category is missing.
    const std::string needs = "the language's plural rules use " + UsedCategories(language);
    if (const Item* plain = file.Find(Wide(name))) {
      context.AddForItem(missing, "missing-plural-form", file, *plain,
                         "only the plain id, no plural forms " + name +
                             ":<category>: every "
                             "number gets the one text; " +
                             needs);
    } else {
      context
          .Add(missing, "missing-plural-form", &file,
               "no form of the plural " + name + ": the service answers an empty text; " + needs +
                   inEnglish)
          .id = name;
    }
  } else {
    for (const PluralCategory category : localemgr::kPluralCategories) {
      if (!language.Uses(category) || family->forms.contains(category)) continue;
      context
          .Add(missing, "missing-plural-form", &file,
               "missing: the plural " + name + " has no form for " + language.Described(category) +
                   ", which the language's rules use" + inEnglish)
          .id = localemgr::PluralId(std::string_view(name), category);
    }
  }
  if (family == nullptr) return;
  // Whether the form is one no number gets, reported as such.
  auto unused = [&](PluralCategory category, const Item& item) {
    if (language.Uses(category)) return false;
    context.AddForItem(Severity::kWarning, "unused-plural-form", file, item,
                       "the language's plural rules never select " + Name(category) +
                           ": no number gets this form");
    return true;
  };
  for (const auto& [category, item] : family->forms) {
    if (unused(category, *item)) continue;
    if (item->untranslated && file.code != kEnglish) {
      context.AddForItem(Severity::kWarning, "untranslated", file, *item,
                         "untranslated: the English text stands in" + inEnglish);
      continue;
    }
    if (item->text.empty()) {
      const bool own = IsEnglishForm(english, category, item);
      if (own || (englishOther != nullptr && !englishOther->text.empty())) {
        context.AddForItem(Severity::kWarning, "empty-text", file, *item,
                           own ? "the English text is empty" : "the text is empty" + inEnglish);
      }
      continue;
    }
    if (file.code != kEnglish) {
      const auto own = english.forms.find(category);
      const Item* source = own != english.forms.end() ? own->second : englishOther;
      if (source != nullptr) CheckOutdated(context, file, *item, source->text);
    }
    // Each form against English's `other`, English's other forms included.
    if (englishOther == nullptr || item == englishOther) continue;
    const PlaceholderComparison found =
        ComparePlaceholders(englishOther->text, item->text, language.HoldsOneNumber(category),
                            language.IsStrict(category));
    if (!found.differences.empty()) {
      AddPlaceholderFinding(
          context, file, *item, found,
          "placeholders differ from the English form other " + Shortened(englishOther->text));
    }
  }
  for (const auto& [category, item] : family->customised) unused(category, *item);
}

}  // namespace

bool IsPluralForm(const CheckContext& context, const std::string& id) {
  return FormOf(context, id).has_value();
}

// The names come out sorted and without repeats, as the map's keys. A family that English has only
// in customised forms is among them.
std::vector<std::string> PluralFamilies(const CheckContext& context, const LanguageFile& english) {
  std::vector<std::string> names;
  for (const auto& [name, family] : FamiliesOf(context, english)) names.push_back(name);
  return names;
}

void CheckPlurals(CheckContext& context, const Module& module) {
  const LanguageFile* english = CheckContext::UsableEnglish(module);
  if (english == nullptr) return;
  const std::map<std::string, Family> englishFamilies = FamiliesOf(context, *english);
  // English is among these languages and is compared with its own families, which is how a gap in
  // the English file itself is found.
  for (const std::string& code : context.report().languages) {
    const LanguageFile* file = CheckContext::ComparableFile(module, code);
    if (file == nullptr) continue;
    // For English the map is copied, but the item pointers in it stay the same, and IsEnglishForm
    // relies on that.
    const std::map<std::string, Family> families =
        file == english ? englishFamilies : FamiliesOf(context, *file);
    std::optional<Language> language;  // made only when needed: it evaluates 1,001 numbers
    for (const auto& [name, englishFamily] : englishFamilies) {
      if (!language) language.emplace(code);
      const auto found = families.find(name);
      CheckForms(context, *file, *language, name,
                 found == families.end() ? nullptr : &found->second, englishFamily);
    }
    // The reverse direction: families English does not know. Each gives one finding at its
    // earliest form, not one for every form.
    for (const auto& [name, family] : families) {
      if (englishFamilies.contains(name) || family.first == nullptr) continue;
      context.AddForItem(
          Severity::kWarning, "extra-id", *file, *family.first,
          "only in this translation: the English file has no form of the plural " + name);
    }
  }
}

}  // namespace langcheck
