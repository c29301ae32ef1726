// Each translated text against its English one: the placeholders.
#include "check_context.h"
#include "tools/scan/placeholders.h"

namespace langcheck {

namespace {

void CheckTranslation(CheckContext& context, const LanguageFile& file, const Item& english,
                      const Item& item) {
  const std::vector<std::string> differences = PlaceholderDifferences(english.text, item.text);
  if (!differences.empty()) {
    context.AddForItem(Severity::kWarning, "placeholders", file, item,
                       "placeholders differ from the English text: " + Joined(differences, "; "));
  }
}

}  // namespace

void CheckTranslations(CheckContext& context, const Module& module) {
  if (CheckContext::UsableEnglish(module) == nullptr) return;
  const std::vector<const Item*>& plain = context.PlainEnglish(module);
  for (const std::string& code : context.report().languages) {
    if (code == kEnglish) continue;
    const LanguageFile* file = CheckContext::ComparableFile(module, code);
    if (file == nullptr) continue;
    for (const Item* english : plain) {
      const Item* item = file->Find(english->id);
      if (item != nullptr && !item->text.empty()) CheckTranslation(context, *file, *english, *item);
    }
  }
}

}  // namespace langcheck
