// Customisation variants (IDS_X_kiosk of IDS_X): the plain ids they hide, variants without a
// plain id, empty variants; the report's table of customised ids.
#include "check_context.h"
#include "tools/scan/text_util.h"

namespace langcheck {

namespace {

// Records one variant in the entry of its customisation and adds the findings about it. The two
// tests are independent: a variant that is empty and has no plain id can get both findings.
void CheckVariant(CheckContext& context, const LanguageFile& file, const LanguageFile* english,
                  const Item& variant, Customisation& entry) {
  const std::string id = Utf8(variant.id);
  // For "IDS_X_kiosk" this gives the name "kiosk" and the plain id "IDS_X".
  const auto [name, plainId] = context.VariantOf(id);
  const WString plainWide = Wide(plainId);
  const Item* plain = file.Find(plainWide);
  if (plain != nullptr) {
    entry.hides.push_back(plainId);
  } else {
    // Recorded whether or not a finding follows, so the report's table also lists the variants
    // whose plain id the coverage check reports as missing.
    entry.withoutPlain.push_back(id);
    const bool inEnglish =
        english != nullptr && english->Find(plainWide) != nullptr && &file != english;
    if (!inEnglish) {  // otherwise the plain id is reported missing already
      context.AddForItem(Severity::kWarning, "variant-without-plain", file, variant,
                         "no plain id " + plainId + ": outside the customisation " + Quoted(name) +
                             " the service answers an empty text for it");
    }
  }
  if (variant.text.empty()) {
    entry.empty.push_back(id);
    context.AddForItem(
        Severity::kWarning, "empty-variant", file, variant,
        "empty: under the customisation " + Quoted(name) + " it hides " +
            (plain != nullptr ? "the text " + Shortened(plain->text) : "the plain id") +
            " with an empty one");
  }
}

}  // namespace

void CheckCustomisations(CheckContext& context, const Module& module) {
  const LanguageFile* english = CheckContext::UsableEnglish(module);
  for (const LanguageFile& file : module.files) {
    if (!file.usable) continue;
    // Starts afresh for each file, so the report gets one entry for each customisation in each
    // language file that has variants of it.
    std::map<std::string, Customisation> found;
    for (const auto& [wideId, index] : file.table) {
      const std::string name = context.VariantOf(Utf8(wideId)).first;
      if (name.empty()) continue;
      Customisation& entry = found[name];
      entry.name = name;
      entry.module = module.name;
      entry.language = file.code;
      CheckVariant(context, file, english, file.items[index], entry);
    }
    // Entries move to the report after the whole table has been read, when their lists are
    // complete, and in order of customisation name.
    for (auto& [name, entry] : found) context.report().customisations.push_back(std::move(entry));
  }
}

}  // namespace langcheck
