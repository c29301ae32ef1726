// The ids each language has of English's: missing files, missing and extra ids, empty texts,
// files of languages the list does not know, and the coverage matrix's cells.
#include "check_context.h"
#include "support/constants.h"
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

// The English ids `file` lacks or leaves empty; the count of those it has with a text.
std::size_t CompareIds(CheckContext& context, const Module& module, const LanguageFile& file,
                       const std::vector<const Item*>& plain) {
  std::size_t translated = 0;
  // Each English id takes one path through these branches, and just the last one, an item with a
  // text of its own, counts as translated.
  for (const Item* source : plain) {
    const Item* item = file.Find(source->id);
    if (item == nullptr) {
      const std::string id = Utf8(source->id);
      // A frame file without its display name is reported as such.
      if (module.name == kFrame && id == Utf8(lm::kLanguageNameId)) continue;
      // With no item there is no position to give, so the finding is about the file and its id is
      // filled in by hand. A gap in a shipped language is an error, in another language a warning.
      context
          .Add(context.Shipped(file.code) ? Severity::kError : Severity::kWarning, "missing-id",
               &file,
               "missing: the service answers an empty text (English: " + Shortened(source->text) +
                   ")")
          .id = id;
    } else if (item->untranslated && file.code != kEnglish) {
      // Tested before emptiness, so an item marked untranslated gets this one finding even when
      // its text is empty.
      context.AddForItem(
          Severity::kWarning, "untranslated", file, *item,
          "untranslated: the English text stands in (English: " + Shortened(source->text) + ")");
    } else if (item->text.empty()) {
      // An empty text is no finding when the English one is empty as well. That also holds for the
      // English file compared with itself, whose empty texts CheckCoverage reports.
      if (!source->text.empty()) {
        context.AddForItem(Severity::kWarning, "empty-text", file, *item,
                           "the text is empty (English: " + Shortened(source->text) + ")");
      }
    } else {
      ++translated;
    }
  }
  return translated;
}

void ReportExtraIds(CheckContext& context, const LanguageFile& file, const LanguageFile& english) {
  for (const auto& [id, index] : file.table) {
    // Variants are passed over here, as CheckCustomisations judges them against their plain ids.
    if (!context.VariantOf(Utf8(id)).first.empty() || english.Find(id) != nullptr) continue;
    context.AddForItem(Severity::kWarning, "extra-id", file, file.items[index],
                       "only in this translation: the English file does not have it");
  }
}

void CheckLanguage(CheckContext& context, const Module& module, const std::string& code,
                   const std::vector<const Item*>& plain) {
  const LanguageFile* english = CheckContext::UsableEnglish(module);
  // Taken before the early returns below, so each of them leaves a state and the count of English
  // ids in the cell.
  Coverage& cell = context.report().coverage[module.name][code];
  cell.englishIds = plain.size();
  const LanguageFile* file = module.Find(code);
  if (file == nullptr) {
    cell.state = Coverage::State::kMissingFile;
    ReportMissingFile(context, module, code, english != nullptr);
    return;
  }
  // The file is there but cannot be compared. No finding is added, because CheckFiles reports both
  // unusable files and frame files with a name in the wrong letter case.
  if (CheckContext::ComparableFile(module, code) == nullptr) {
    cell.state = Coverage::State::kUnusable;
    return;
  }
  // Without this return the empty list of English ids would count as 100 percent and complete.
  if (english == nullptr) {
    cell.state = Coverage::State::kNoEnglish;
    return;
  }
  if (code != kEnglish && !context.IsFrameCode(code)) {
    context.Add(Severity::kWarning, "unknown-language", file,
                "no XFramePlugin file has the code " + code + ": the service never uses this file");
  }
  cell.translated = CompareIds(context, module, *file, plain);
  if (code != kEnglish) ReportExtraIds(context, *file, *english);
  // An empty list must not reach the division. The quotient is rounded down, so 199 of 200 gives
  // 99, and 100 appears just when nothing is left to translate.
  cell.percent = plain.empty() ? 100 : static_cast<int>(cell.translated * 100 / plain.size());
  cell.state =
      cell.translated == plain.size() ? Coverage::State::kComplete : Coverage::State::kPartial;
}

}  // namespace

void CheckCoverage(CheckContext& context, const Module& module) {
  const std::vector<const Item*>& plain = context.PlainEnglish(module);
  if (const LanguageFile* english = CheckContext::UsableEnglish(module)) {
    for (const Item* item : plain) {
      // Reported here, once for the module, rather than in each language's comparison. Without a
      // usable English file there is no item to report.
      if (item->text.empty()) {
        context.AddForItem(Severity::kWarning, "empty-text", *english, *item,
                           "the English text is empty");
      }
    }
  }
  // The report's languages decide which cells are filled, so a language without a file in this
  // module gets a cell too.
  for (const std::string& code : context.report().languages) {
    CheckLanguage(context, module, code, plain);
  }
}

}  // namespace langcheck
