/*
 * Collects messages about the catalogue translations that must not be imported: those whose
 * placeholders a printf would read wrongly, and layout directions that are not exactly LTR or RTL.
 * RefusedPlaceholders finds the English text for an entry and hands the pair to Check, which adds
 * a message only for a fatal difference; RefusedKeywords looks at the layout item alone. Both
 * leave the catalogue as it is, and an empty list means that nothing is refused. KeywordNote puts
 * the layout rule into words and shares IsLayoutStyle with RefusedKeywords, so that both single
 * out the same item.
 */
#include "placeholder_check.h"

#include <algorithm>

#include "LocaleMgr/LocaleMgrIds.h"
#include "lang_writer.h"
#include "po.h"
#include "tools/scan/placeholders.h"
#include "tools/scan/text_util.h"

namespace langconv {

namespace {

// The English text the service would answer for `id`, else `fallback`.
WString EnglishText(const scan::LanguageFile* english, const WString& id, const WString& fallback) {
  // The fallback counts only when the English file is absent, unusable or lacks the id; an item
  // with an empty text is still found and answers that empty text.
  if (english == nullptr || !english->usable) return fallback;
  const scan::Item* item = english->Find(id);
  return item != nullptr ? WString(item->text) : fallback;
}

// `rules`: the language's, for a plural form of `category`.
void Check(const Entry& entry, const WString& id, const WString& english,
           const WString& translation, const localemgr::PluralRules* rules, PluralCategory category,
           std::vector<std::string>& out) {
  // Null `rules` mean an ordinary text, for which `category` goes unused; for a plural form the
  // language's rules and the category decide how the two texts are compared.
  const scan::PlaceholderComparison found =
      rules == nullptr
          ? scan::ComparePlaceholders(english, translation)
          : scan::ComparePlaceholders(english, translation, scan::HoldsOneNumber(*rules, category),
                                      scan::PluralFormIsStrict(*rules, category));
  // Differences that are not fatal pass without a message on their own, but are listed too once
  // there is a fatal one.
  if (found.fatal.empty()) return;
  std::string differences;
  for (const std::string& difference : found.differences) {
    differences += (differences.empty() ? "" : "; ") + difference;
  }
  out.push_back(std::to_string(entry.line) + ": " + PoQuoted(scan::Utf8(id)) +
                ": placeholders differ from the English text: " + differences + " (English " +
                PoQuoted(scan::Utf8(english)) + ", translation " +
                PoQuoted(scan::Utf8(translation)) +
                "): a printf of it would read the wrong arguments; nothing written "
                "(--allow-placeholder-changes imports it, as does the flag no-c-format)");
}

}  // namespace

std::vector<std::string> RefusedPlaceholders(const Catalog& catalog,
                                             const scan::LanguageFile* english) {
  std::vector<std::string> out;
  const localemgr::PluralRules rules = localemgr::PluralRules::ForLocale(catalog.code);
  for (const Entry& entry : catalog.entries) {
    // An untranslated or fuzzy entry leaves the existing text in place on import (ImportItems), so
    // its target is not judged here.
    if (!entry.translated || entry.fuzzy || entry.obsolete) continue;
    if (std::find(entry.flags.begin(), entry.flags.end(), "no-c-format") != entry.flags.end()) {
      continue;
    }
    if (!entry.plural) {
      // A plural form as XLIFF carries it: `<family>:<category>[_<customisation>]`.
      if (const auto form = SplitPluralItem(entry.id)) {
        // Each category is measured against the English "other" form, as English need not have the
        // language's category: "IDS_FILES:few_kiosk" is compared with "IDS_FILES:other_kiosk", the
        // suffix kept so that a customised text meets its own English one.
        const WString otherId =
            localemgr::PluralId(lm::WStringView(form->family), PluralCategory::kOther) +
            form->suffix;
        Check(entry, entry.id, EnglishText(english, otherId, entry.source), entry.target, &rules,
              form->category, out);
      } else {
        Check(entry, entry.id, EnglishText(english, entry.id, entry.source), entry.target, nullptr,
              PluralCategory::kOther, out);
      }
      continue;
    }
    // One English text serves all the targets of the entry; the catalogue's source plural stands
    // in when the English file has no "other" form.
    const WString other = EnglishText(english, entry.PluralItemId(PluralCategory::kOther),
                                      entry.plural->sourcePlural);
    for (const auto& [category, text] : entry.plural->targets) {
      Check(entry, entry.PluralItemId(category), other, text, &rules, category, out);
    }
  }
  return out;
}

namespace {

bool IsLayoutStyle(const std::string& module, const WString& id) {
  return module == localemgr::kFrameworkModule && id == scan::Wide(localemgr::kLayoutStyleId);
}

}  // namespace

std::vector<std::string> RefusedKeywords(const Catalog& catalog) {
  std::vector<std::string> out;
  for (const Entry& entry : catalog.entries) {
    if (!entry.translated || entry.fuzzy || !IsLayoutStyle(catalog.module, entry.id)) continue;
    // Compared letter for letter, so "rtl" or "RTL" with a space after it is refused.
    if (entry.target == scan::Wide("LTR") || entry.target == scan::Wide("RTL")) continue;
    out.push_back(std::to_string(entry.line) + ": " + PoQuoted(localemgr::kLayoutStyleId) + ": " +
                  PoQuoted(scan::Utf8(entry.target)) +
                  " is no layout: it is LTR or RTL, exactly (the language list reads RTL for "
                  "right to left); nothing written");
  }
  return out;
}

// An empty string means that there is nothing to note for the id.
std::string KeywordNote(const std::string& module, const WString& id) {
  return IsLayoutStyle(module, id)
             ? "the layout direction, not a text: LTR (left to right) or RTL (right to left), "
               "exactly"
             : std::string();
}

}  // namespace langconv
