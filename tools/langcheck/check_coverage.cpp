// The ids each language has of English's: missing files, missing and extra ids, empty texts,
// files of languages the list does not know, and the coverage matrix's cells.
#include <algorithm>

#include "check_context.h"
#include "support/constants.h"
#include "tools/scan/message_counts.h"
#include "tools/scan/text_util.h"

namespace langcheck {

namespace {

void ReportMissingFile(CheckContext& context, const Module& module, const std::string& code,
                       bool englishUsable) {
  if (!context.Shipped(code)) return;
  LanguageFile where;
  where.module = module.name;
  where.code = code;
  where.relative = "Plugins/" + module.name + "/" + module.name + code + ".lang";
  // English comes first because its own absence also makes englishUsable false; tested later, it
  // would get the message about a missing fallback.
  if (code == kEnglish) {
    context.Add(Severity::kError, "missing-file", &where,
                "the module has no English file: in English, and in every language whose file "
                "is missing or unusable, each of its ids answers an empty text");
  } else if (!englishUsable) {
    context.Add(Severity::kError, "missing-file", &where,
                "missing, and the English fallback is missing or unusable: every id of the "
                "module answers an empty text");
  } else {
    context.Add(Severity::kWarning, "missing-file", &where,
                "missing: the module answers in English in this language");
  }
}

// The English ids `file` lacks or leaves empty. Plural forms are left to the plural check.
void CompareIds(CheckContext& context, const Module& module, const LanguageFile& file,
                const std::vector<const Item*>& plain) {
  for (const Item* source : plain) {
    const Item* item = file.Find(source->id);
    if (item == nullptr) {
      const std::string id = Utf8(source->id);
      // A frame file without its display name is reported as such.
      if (module.name == kFrame && id == Utf8(lm::kLanguageNameId)) continue;
      context
          .Add(context.Shipped(file.code) ? Severity::kError : Severity::kWarning, "missing-id",
               &file,
               "missing: the service answers an empty text (English: " + Shortened(source->text) +
                   ")")
          .id = id;
    } else if (item->untranslated && file.code != kEnglish) {
      const ItemRecord& record = file.RecordOf(*item);
      context.AddForItem(
          Severity::kWarning, "untranslated", file, *item,
          "untranslated: the English text stands in (English: " + Shortened(source->text) + ")" +
              (record.hasSuggestion
                   ? "; a fuzzy translation waits for review: " + Shortened(record.suggestion)
                   : std::string()));
    } else if (item->text.empty()) {
      if (!source->text.empty()) {
        context.AddForItem(Severity::kWarning, "empty-text", file, *item,
                           "the text is empty (English: " + Shortened(source->text) + ")");
      }
    }
  }
}

// Plural forms, and the plain id of a plural family of English's, are the plural check's.
void ReportExtraIds(CheckContext& context, const LanguageFile& file, const LanguageFile& english,
                    const std::vector<std::string>& families) {
  for (const auto& [id, index] : file.table) {
    const std::string utf8 = Utf8(id);
    if (!context.VariantOf(utf8).first.empty() || IsPluralForm(context, utf8) ||
        english.Find(id) != nullptr ||
        std::find(families.begin(), families.end(), utf8) != families.end()) {
      continue;
    }
    context.AddForItem(Severity::kWarning, "extra-id", file, file.items[index],
                       "only in this translation: the English file does not have it");
  }
}

// `plain`: English's plain ids but plural forms; `families`: its plural families. The coverage
// counts messages as gettext does (message_counts.h): a family is one message.
void CheckLanguage(CheckContext& context, const Module& module, const std::string& code,
                   const std::vector<const Item*>& plain,
                   const std::vector<std::string>& families) {
  const LanguageFile* english = CheckContext::UsableEnglish(module);
  const LanguageFile* file = module.Find(code);
  // The counts every tool gives: gettext's messages, customised ids and fraction forms too (a
  // file the service cannot use translates nothing).
  const MessageCounts counts = english != nullptr
                                   ? CountMessages(*english, file, code, context.Customisations())
                                   : MessageCounts{};
  Coverage& cell = context.report().coverage[module.name][code];
  cell.englishIds = english != nullptr ? counts.Total() : plain.size() + families.size();
  cell.untranslated = code == kEnglish ? 0 : cell.englishIds;
  if (file == nullptr) {
    cell.state = Coverage::State::kMissingFile;
    ReportMissingFile(context, module, code, english != nullptr);
    return;
  }
  if (CheckContext::ComparableFile(module, code) == nullptr) {
    cell.state = Coverage::State::kUnusable;
    return;
  }
  if (english == nullptr) {
    cell.state = Coverage::State::kNoEnglish;
    return;
  }
  if (code != kEnglish && !context.IsFrameCode(code)) {
    context.Add(Severity::kWarning, "unknown-language", file,
                "no XFramePlugin file has the code " + code + ": the service never uses this file");
  }
  CompareIds(context, module, *file, plain);
  cell.translated = code == kEnglish ? counts.Total() : counts.translated;
  cell.fuzzy = code == kEnglish ? 0 : counts.fuzzy;
  cell.untranslated = code == kEnglish ? 0 : counts.untranslated;
  if (code != kEnglish) ReportExtraIds(context, *file, *english, families);
  cell.percent =
      cell.englishIds == 0 ? 100 : static_cast<int>(cell.translated * 100 / cell.englishIds);
  cell.state =
      cell.translated == cell.englishIds ? Coverage::State::kComplete : Coverage::State::kPartial;
}

}  // namespace

void CheckCoverage(CheckContext& context, const Module& module) {
  std::vector<const Item*> plain;
  for (const Item* item : context.PlainEnglish(module)) {
    if (!IsPluralForm(context, Utf8(item->id))) plain.push_back(item);
  }
  std::vector<std::string> families;
  if (const LanguageFile* english = CheckContext::UsableEnglish(module)) {
    families = PluralFamilies(context, *english);
    for (const Item* item : plain) {
      if (item->text.empty()) {
        context.AddForItem(Severity::kWarning, "empty-text", *english, *item,
                           "the English text is empty");
      }
    }
  }
  for (const std::string& code : context.report().languages) {
    CheckLanguage(context, module, code, plain, families);
  }
}

}  // namespace langcheck
