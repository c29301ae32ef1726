// Each translated text against its English one: the placeholders, a lost accelerator, blanks at
// either end, a text left in English.
#include "check_context.h"
#include "tools/common/tool_support.h"
#include "tools/scan/placeholders.h"
#include "tools/scan/text_util.h"
#include "translation_checks.h"

namespace langcheck {

namespace {

// Just these four characters count; a no-break space, for one, is treated as text.
bool IsBlank(LMChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsAsciiLetter(LMChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Every unit from 0x80 up counts as a letter, with no Unicode table, so that accelerators on
// Cyrillic or accented letters are recognised.
bool IsLetter(LMChar c) { return IsAsciiLetter(c) || c >= 0x80; }

// Whether the text marks an accelerator: '&' before a character `marks` accepts.
template <typename Accepts>
bool HasAccelerator(lm::WStringView text, Accepts marks) {
  // Written as i + 1 < size so that an '&' at the very end, which has nothing to mark, is not
  // examined and an empty text does not wrap the unsigned size.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      // Skips the second '&' of the pair, which would otherwise be taken as the start of a mark.
      // In "Save && &Exit" the pair is passed over and the later '&' before 'E' is the one found.
      ++i;  // a literal ampersand
      continue;
    }
    if (marks(text[i + 1])) return true;
  }
  return false;
}

// The result is a view into `text` and lives no longer than it. A text of blanks alone is returned
// whole, here and by TrailingBlanks, so it can differ from the English at both ends.
lm::WStringView LeadingBlanks(lm::WStringView text) {
  std::size_t n = 0;
  while (n < text.size() && IsBlank(text[n])) ++n;
  return text.substr(0, n);
}

lm::WStringView TrailingBlanks(lm::WStringView text) {
  std::size_t n = 0;
  while (n < text.size() && IsBlank(text[text.size() - 1 - n])) ++n;
  return text.substr(text.size() - n);
}

std::string Shown(lm::WStringView blanks) {
  return blanks.empty() ? "none" : "\"" + toolsupport::Printable(Utf8(blanks)) + "\"";
}

// `placeholders`: false for a plural form, whose placeholders the plural check compares with
// English's `other` form.
void CheckTranslation(CheckContext& context, const LanguageFile& file, const Item& english,
                      const Item& item, bool placeholders) {
  // An English text standing in for a missing translation is reported as untranslated.
  if (item.untranslated) return;
  // For a plural form the comparison stays default-made and thus has no differences, while the
  // checks on accelerators, blanks and sameness further down still run for it.
  const PlaceholderComparison placeholdersFound =
      placeholders ? ComparePlaceholders(english.text, item.text) : PlaceholderComparison{};
  if (!placeholdersFound.differences.empty()) {
    AddPlaceholderFinding(context, file, item, placeholdersFound,
                          "placeholders differ from the English text");
  }
  // The layout style is a keyword, not words: the language list's own check reads it.
  if (file.module == kFrame && item.id == LM_TEXT("IDS_LAYOUT_STYLE")) return;
  if (LostAccelerator(english.text, item.text)) {
    context.AddForItem(Severity::kWarning, "lost-accelerator", file, item,
                       "no accelerator ('&' before a letter), where the English text " +
                           Shortened(english.text) + " has one");
  }
  if (const std::string blanks = BlankDifference(english.text, item.text); !blanks.empty()) {
    context.AddForItem(Severity::kWarning, "edge-blanks", file, item,
                       "blanks differ from the English text: " + blanks);
  }
  if (SameAsEnglish(english.text, item.text)) {
    context.AddForItem(
        Severity::kWarning, "same-as-english", file, item,
        "the same as the English text " + Shortened(english.text) + ": not translated?");
  }
}

}  // namespace

// CheckTranslations calls this for plain ids and the plural check for forms, each with the English
// text that belongs to the item.
void CheckOutdated(CheckContext& context, const LanguageFile& file, const Item& item,
                   WStringView english) {
  if (item.untranslated || item.text.empty()) return;
  const ItemRecord& record = file.RecordOf(item);
  // Without a recorded source there is nothing to compare, so no finding is made. The comparison
  // is exact: a changed comma in the English text is enough to report the translation.
  if (!record.hasSource || record.source == english) return;
  context.AddForItem(Severity::kWarning, "outdated", file, item,
                     "translated from the English text " + Shortened(record.source) +
                         ", which is now " + Shortened(english) +
                         ": the translation is still answered; check it");
}

// Callers come here only when `differences` is not empty. `fatal` sets the severity alone; the
// message lists all the differences in both cases.
void AddPlaceholderFinding(CheckContext& context, const LanguageFile& file, const Item& item,
                           const PlaceholderComparison& found, const std::string& what) {
  // What msgfmt --check refuses would make a printf of the text read the wrong arguments.
  if (!found.fatal.empty()) {
    context.AddForItem(Severity::kError, "placeholders", file, item,
                       what + ": " + Joined(found.differences, "; ") +
                           " (a printf would read arguments of the wrong type or none; "
                           "msgfmt --check refuses it)");
  } else {
    context.AddForItem(Severity::kWarning, "placeholders", file, item,
                       what + ": " + Joined(found.differences, "; "));
  }
}

// The two sides are judged differently on purpose of fewer false reports: the English '&' must
// stand before a letter or digit, while in the translation one before any non-blank will do.
// "&Open" against "Öffnen" is a loss; "R & D" marks nothing in English, so its translation is
// never reported.
bool LostAccelerator(lm::WStringView english, lm::WStringView translation) {
  const bool inEnglish =
      HasAccelerator(english, [](LMChar c) { return IsLetter(c) || (c >= '0' && c <= '9'); });
  return inEnglish && !HasAccelerator(translation, [](LMChar c) { return !IsBlank(c); });
}

std::string BlankDifference(lm::WStringView english, lm::WStringView translation) {
  std::string out;
  // The table lets one loop handle both ends, leading first, with the same wording for each.
  const struct {
    const char* name;
    lm::WStringView (*blanks)(lm::WStringView);
  } ends[] = {{"leading", LeadingBlanks}, {"trailing", TrailingBlanks}};
  for (const auto& end : ends) {
    const lm::WStringView here = end.blanks(translation);
    const lm::WStringView there = end.blanks(english);
    // The blanks themselves are compared, not their number, so a tab in place of a space is a
    // difference. English "Name: " against "Name:" gives: trailing blanks: none here, " " in
    // English.
    if (here == there) continue;
    out += (out.empty() ? "" : "; ") + std::string(end.name) + " blanks: " + Shown(here) +
           " here, " + Shown(there) + " in English";
  }
  return out;
}

// True only for identical texts that hold something to translate. "Open" is reported; "OK" is not,
// being one word in capitals, and neither is "%d", which has no letters left once its placeholder
// is cut out.
bool SameAsEnglish(lm::WStringView english, lm::WStringView translation) {
  if (english != translation) return false;
  // The words, without the placeholders (whose letters ask for no translation).
  std::string words = Utf8(english);
  // Each search starts where the last placeholder was cut out, so a repeated placeholder is
  // removed once per occurrence. One that is not found leaves the position as it was.
  std::size_t from = 0;
  for (const std::string& placeholder : Placeholders(english)) {
    const std::size_t at = words.find(placeholder, from);
    if (at == std::string::npos) continue;
    words.erase(at, placeholder.size());
    from = at;
  }
  bool letters = false;
  bool small = false;
  bool blank = false;
  for (const char c : words) {
    // A byte above 0x7F is part of a non-ASCII character in UTF-8. It counts as both a letter and
    // a small letter, so a text with such characters is never excused as a name in capitals.
    const bool ascii = (c & 0x80) == 0;
    letters = letters || !ascii || IsAsciiLetter(static_cast<LMChar>(c));
    small = small || !ascii || (c >= 'a' && c <= 'z');
    blank = blank || IsBlank(static_cast<LMChar>(c));
  }
  // A blank rules the exception out, so "SAVE ALL" is still reported though it has no small
  // letters.
  const bool name = !small && !blank;  // one word in capitals
  return letters && !name;
}

// Does nothing for a module without a usable English file, since every comparison here needs the
// English text.
void CheckTranslations(CheckContext& context, const Module& module) {
  if (CheckContext::UsableEnglish(module) == nullptr) return;
  const std::vector<const Item*>& plain = context.PlainEnglish(module);
  for (const std::string& code : context.report().languages) {
    if (code == kEnglish) continue;
    const LanguageFile* file = CheckContext::ComparableFile(module, code);
    if (file == nullptr) continue;
    for (const Item* english : plain) {
      const Item* item = file->Find(english->id);
      // An id that is absent or empty in the translation is passed over here: the comparisons
      // below need a text on both sides.
      if (item == nullptr || item->text.empty()) continue;
      // For a plural form the outdated and placeholder checks are left to CheckPlurals, which
      // makes both with the forms of the family at hand; making them here as well would report the
      // same item twice.
      const bool form = IsPluralForm(context, Utf8(english->id));
      if (!form) CheckOutdated(context, *file, *item, english->text);
      CheckTranslation(context, *file, *english, *item, !form);
    }
  }
}

}  // namespace langcheck
