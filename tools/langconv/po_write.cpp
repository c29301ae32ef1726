// po_write.cpp: catalogues written as gettext PO files (po.h).
#include <ctime>

#include "plural_forms.h"
#include "po.h"
#include "po_parts.h"
#include "tools/scan/placeholders.h"
#include "tools/scan/text_util.h"

namespace langconv {

namespace {

using scan::Utf8;
using namespace po_parts;

// The time is broken down as UTC, which is why the format can end in a literal +0000 whatever zone
// the machine is in.
std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
#if defined(_WIN32)
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
  return text;
}

// keyword "text", or keyword "" and one line per piece when the text has inner line feeds.
void WriteField(std::string& out, const char* prefix, const char* keyword,
                const std::string& text) {
  // Each piece keeps its line feed, so the pieces joined again give the text exactly. "a\nb" gives
  // two pieces and takes the multi-line form; "a\n" gives one and an empty text none, and both
  // stay on the keyword's line.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t feed = text.find('\n', start);
    const std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
    pieces.push_back(text.substr(start, end - start));
    start = end;
  }
  out += prefix;
  out += keyword;
  if (pieces.size() <= 1) {
    out += ' ' + PoQuoted(text) + '\n';
    return;
  }
  out += " \"\"\n";
  // The prefix is repeated on each continuation line: LineReader picks the field a bare string
  // continues by its "#|" or "#~" mark.
  for (const std::string& piece : pieces) out += prefix + PoQuoted(piece) + '\n';
}

constexpr char kCFormat[] = "c-format";
constexpr char kNoCFormat[] = "no-c-format";
// The blank added here is the one CommentText removes, so text that itself starts with a blank
// keeps it when read back. An empty comment is the mark alone, with no blank after it.
void WriteComment(std::string& out, const char* mark, const std::string& text) {
  out += mark;
  if (!text.empty()) out += ' ' + text;
  out += '\n';
}

// The entry's flags with the format flag its English text calls for, as xgettext gives it: an
// English file is the source, so its text decides, not a flag a translator's file brought. An
// obsolete entry has no English text and keeps the flags it had.
std::vector<std::string> FlagsOf(const Entry& entry) {
  if (entry.obsolete) return entry.flags;
  std::vector<std::string> flags;
  if (scan::IsPrintfFormat(entry.source)) {
    flags.emplace_back(kCFormat);
  } else if (entry.source.find(static_cast<LMChar>('%')) != WString::npos) {
    flags.emplace_back(kNoCFormat);
  }
  // Both format flags are dropped from the entry's own list, since the right one, if any, was
  // added above; keeping them could give a flag twice or two that contradict each other.
  for (const std::string& flag : entry.flags) {
    if (flag != kCFormat && flag != kNoCFormat) flags.push_back(flag);
  }
  return flags;
}
// What a template says of plurals, as gettext's templates for English: `one` and `other`.
constexpr char kTemplatePluralForms[] = "nplurals=2; plural=(n != 1);";

// The msgstr index of each category for the catalogue's language, by its own Plural-Forms:
// for each index the first category it serves (nothing for a template, whose msgstr are empty).
struct IndexedCategories {
  std::string header;
  std::vector<PluralCategory> ofIndex;
};

IndexedCategories PluralHeader(const Catalog& catalog) {
  IndexedCategories out;
  if (catalog.code.empty()) {
    out.header = kTemplatePluralForms;
    out.ofIndex = {PluralCategory::kOne, PluralCategory::kOther};
    return out;
  }
  const localemgr::PluralRules rules = localemgr::PluralRules::ForLocale(catalog.code);
  std::vector<PluralCategory> categories;
  out.header = PluralFormsFor(rules, categories);
  std::string error;
  // The header text is parsed back so that the msgstr indexes come from the very expression the
  // file will carry.
  const std::optional<PluralForms> forms = ParsePluralForms(out.header, error);
  const std::optional<PluralMatch> match =
      forms ? MatchPluralForms(rules, *forms, LanguageTag(catalog.code, '_'), error) : std::nullopt;
  // The header is made from these rules: it always matches them.
  if (!match) return out;
  // An index that no category maps to keeps kOther.
  out.ofIndex.resize(static_cast<std::size_t>(forms->count), PluralCategory::kOther);
  // Runs from the last category to the first so that the first one wins a shared index: if
  // categories 0 and 2 both map to index 1, 2 is stored first and 0 then overwrites it.
  for (std::size_t k = match->categories.size(); k-- > 0;) {
    out.ofIndex[static_cast<std::size_t>(match->indexOf[k])] = match->categories[k];
  }
  return out;
}

// The msgid_plural and msgstr[n] of a family.
void WritePluralStrings(std::string& out, const char* prefix, const Entry& entry,
                        const IndexedCategories& plurals, bool isTemplate) {
  WriteField(out, prefix, "msgid_plural", Utf8(entry.plural->sourcePlural));
  // Every index gets a line, with an empty string where the family has no text for its category,
  // because ReadPluralStrings refuses a family with a gap in its indexes.
  for (std::size_t index = 0; index < plurals.ofIndex.size(); ++index) {
    const std::string keyword = "msgstr[" + std::to_string(index) + "]";
    const auto target = entry.plural->targets.find(plurals.ofIndex[index]);
    WriteField(
        out, prefix, keyword.c_str(),
        isTemplate || target == entry.plural->targets.end() ? std::string() : Utf8(target->second));
  }
}

}  // namespace

std::string WritePo(const Catalog& catalog, const PoHeader& header) {
  const bool isTemplate = catalog.code.empty();
  std::string out;
  if (header.comments.empty()) {
    out += "# " + catalog.module + (isTemplate ? ": template" : ": language " + catalog.code) +
           ", from Plugins/" + catalog.module + "/" + catalog.module +
           (isTemplate ? std::string(kEnglish) : catalog.code) + ".lang.\n";
    out += "# The string id is the context (msgctxt) of each entry.\n";
  }
  for (const std::string& comment : header.comments) WriteComment(out, "#", comment);
  // Taken once, so that both dates agree when neither is given.
  const std::string now = Now();
  std::string fields;
  fields += "Project-Id-Version: " + catalog.module + "\n";
  fields += "Report-Msgid-Bugs-To: \n";
  fields +=
      "POT-Creation-Date: " + (header.creationDate.empty() ? now : header.creationDate) + "\n";
  fields += "PO-Revision-Date: " +
            (!header.revisionDate.empty() ? header.revisionDate
             : isTemplate                 ? std::string("YEAR-MO-DA HO:MI+ZONE")
                                          : now) +
            "\n";
  fields += "Last-Translator: " + header.lastTranslator + "\n";
  fields += "Language-Team: " + header.languageTeam + "\n";
  fields += "Language: " + (isTemplate ? std::string() : LanguageTag(catalog.code, '_')) + "\n";
  fields += "MIME-Version: 1.0\n";
  fields += "Content-Type: text/plain; charset=UTF-8\n";
  fields += "Content-Transfer-Encoding: 8bit\n";
  // The plural rules are worked out, and Plural-Forms written, only when at least one entry is a
  // family.
  bool anyPlural = false;
  for (const Entry& entry : catalog.entries) anyPlural = anyPlural || entry.plural.has_value();
  IndexedCategories plurals;
  if (anyPlural) {
    plurals = PluralHeader(catalog);
    fields += "Plural-Forms: " + plurals.header + "\n";
  }
  fields += "X-Generator: langconv\n";
  fields += "X-Module: " + catalog.module + "\n";
  if (!isTemplate) fields += "X-Language-Code: " + catalog.code + "\n";
  if (isTemplate || header.fuzzy) out += "#, fuzzy\n";
  // An empty msgid without a msgctxt is how ReadEntries knows the header, so no msgctxt may be
  // written here.
  WriteField(out, "", "msgid", "");
  WriteField(out, "", "msgstr", fields);

  for (const Entry& entry : catalog.entries) {
    out += '\n';
    // In the order gettext writes them.
    for (const std::string& comment : entry.comments) WriteComment(out, "#", comment);
    // The note goes before the other extracted comments because ToEntry takes the first comment
    // that parses as one for the customisation fields.
    if (!entry.customisation.empty()) {
      out += "#. " + std::string(kCustomisationStart) + entry.customisation + kCustomisationMiddle +
             entry.variantOf + kCustomisationEnd + "\n";
    }
    for (const std::string& comment : entry.extracted) WriteComment(out, "#.", comment);
    std::string places;
    std::vector<std::string> all;
    const std::string id = Utf8(entry.id);
    // The id is added only to the output, not to the entry's references; ToEntry erases it again
    // on reading, so it does not pile up over round trips.
    if (!entry.obsolete && IsIdPlace(id)) all.push_back(id);
    all.insert(all.end(), entry.references.begin(), entry.references.end());
    for (const std::string& place : all) {
      // Lines are kept to 79 bytes: after 70 bytes a place of 8 still fits (70 + 1 + 8 = 79),
      // while one of 9 starts a new "#:" line. A place too long for any line is written whole on
      // its own.
      if (!places.empty() && places.size() + 1 + place.size() > 79) {
        out += places + '\n';
        places.clear();
      }
      places += (places.empty() ? "#: " : " ") + place;
    }
    if (!places.empty()) out += places + '\n';
    // Fuzzy is held in its own field, apart from the entry's flags, and is put first here.
    std::string flags = entry.fuzzy ? "fuzzy" : "";
    for (const std::string& flag : FlagsOf(entry)) flags += (flags.empty() ? "" : ", ") + flag;
    if (!flags.empty()) out += "#, " + flags + "\n";
    // Previous texts must come before the entry's own msgstr: after one, LineReader takes a "#|"
    // keyword as the start of the next entry.
    const char* previous = entry.obsolete ? "#~| " : "#| ";
    if (entry.previousId) WriteField(out, previous, "msgctxt", Utf8(*entry.previousId));
    if (entry.previousSource) WriteField(out, previous, "msgid", Utf8(*entry.previousSource));
    const char* prefix = entry.obsolete ? "#~ " : "";
    // The context has to precede msgid, since EntryField refuses a msgctxt once the entry has
    // another field.
    WriteField(out, prefix, "msgctxt", Utf8(entry.id));
    WriteField(out, prefix, "msgid", Utf8(entry.source));
    if (entry.plural) {
      WritePluralStrings(out, prefix, entry, plurals, isTemplate);
      // A family has no plain msgstr; ReadPluralStrings would refuse the entry if one followed.
      continue;
    }
    // An untranslated entry gets an empty msgstr even if its target holds text, as ToEntry tells
    // translated from untranslated by that alone.
    WriteField(out, prefix, "msgstr",
               entry.translated && !isTemplate ? Utf8(entry.target) : std::string());
  }
  return out;
}
}  // namespace langconv
