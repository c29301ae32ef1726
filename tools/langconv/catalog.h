// catalog.h: one module's strings in one language, as translation tools exchange them.
//
// A catalogue is built from the module's English file (the source texts, in the file's order)
// and its file for the language (the translations); ids only in the translation become obsolete
// entries, so that nothing the service answers is lost on the way out and back. PO and XLIFF
// files are read into and written from catalogues.
#ifndef LOCALEMGR_TOOLS_LANGCONV_CATALOG_H
#define LOCALEMGR_TOOLS_LANGCONV_CATALOG_H

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LocaleMgr/LocaleMgrPlural.hpp"
#include "tools/scan/model.h"
#include "tools/scan/variants.h"

namespace langconv {

using lm::WString;
using localemgr::PluralCategory;

// A plural message (README, "Plural messages"): the `<id>:<category>` items of the English file
// (`<id>:<category>_<customisation>` for a customised one) as one entry whose id is the family's
// (`<id>`, `<id>_<customisation>`) and whose `source` is the English `one` (else the first
// category English has).
struct PluralFamily {
  WString sourcePlural;                         // the English `other` (msgid_plural)
  std::map<PluralCategory, WString> english;    // the English file's texts by category
  std::map<PluralCategory, WString> targets;    // the translations by category
  std::vector<std::optional<WString>> indexed;  // msgstr[n] as a PO file has them (ResolvePlurals)
};

struct Entry {
  WString id;      // the string id, as the service stores it
  WString source;  // the English text
  WString target;  // the translation, when `translated`
  bool translated = false;
  bool fuzzy = false;     // a translation kept from an earlier English text, to be checked
  bool obsolete = false;  // the English file no longer has the id (or never had it)
  std::string variantOf;  // for a customised id: its plain id (UTF-8)
  std::string customisation;
  // For a fuzzy entry, when known: the id and the English text it was translated from.
  std::optional<WString> previousId;
  std::optional<WString> previousSource;
  // What a PO file says about the entry besides its texts (UTF-8, one element per comment line,
  // place or flag, the comment marks left off). The customisation note a PO file carries as an
  // extracted comment is read into `customisation` and `variantOf`.
  // XLIFF files carry the comments and places as notes (xliff.h).
  std::vector<std::string> comments;  // the translator's own ("# ")
  // "#.": notes for the translator, as the XML comments before the item in the English file.
  std::vector<std::string> extracted;
  // "#:", one per place: where the text lives, as "Plugins/Editor/Editor_en-us.lang:12".
  std::vector<std::string> references;
  // "#,", other than fuzzy. The writer decides c-format and no-c-format from the English text.
  std::vector<std::string> flags;
  int line = 0;                        // where it was read, for messages
  std::optional<PluralFamily> plural;  // a plural family: `target` unused
  // For one form of a family, as ExpandedPlurals makes them: the family's id and the category.
  std::optional<std::pair<WString, PluralCategory>> formOf;

  // The language file's id of `category` in this family.
  WString PluralItemId(PluralCategory category) const;
  // The English text that stands for `category`: its own, else `other`.
  const WString& PluralSource(PluralCategory category) const;
};

struct Catalog {
  std::string module;
  std::string code;  // "_de-de"; empty for a template
  std::vector<Entry> entries;
  // The language file's header fields (model.h's kHeaderAttributes), by name.
  std::map<std::string, std::string> header;
  // The Plural-Forms of the gettext header an XLIFF file made from a PO file carries, for
  // its plural groups (ResolvePlurals); a PO file's is its PoHeader's.
  std::string pluralForms;

  const Entry* Find(const WString& id) const;
};

// What an English file says around its texts besides the texts: for each id, the XML comments
// right before the item that wins it (lang_layout.h). Empty when the file cannot be read again
// or its layout is not the service's reading.
struct SourceNotes {
  std::map<WString, std::vector<std::string>> comments;
};
SourceNotes ReadSourceNotes(const scan::LanguageFile& english);

// The distinct ids of a file in the order they first appear, each with the text that wins.
std::vector<std::pair<WString, WString>> DistinctItems(const scan::LanguageFile& file);

// The catalogue of `module` for `code` (empty code: a template with no translations). Each
// entry of an English id has the English file's place as its reference ("<relative path>:
// <line>") and, given `notes` (ReadSourceNotes of that file), its comments as extracted ones.
// A family is followed by an entry for each of the language's FractionCategories. An item's
// record (model.h) makes its entry fuzzy: with its suggestion as the translation, or, when the
// English text it was made from is not the English file's any more, with that text as the
// previous one (a form of a family makes the family so); its comment gives the translator's
// comments.
Catalog BuildCatalog(const scan::Module& module, const std::string& code,
                     const scan::CustomisationSet& customisations,
                     const SourceNotes* notes = nullptr);
// The same from the module's English file and its file for `code` (null: none).
Catalog BuildCatalog(const std::string& module, const scan::LanguageFile* english,
                     const scan::LanguageFile* translation, const std::string& code,
                     const scan::CustomisationSet& customisations, const SourceNotes* notes);

// A PO file brought up to date with its module's English texts, as msgmerge does with the
// string id as the key: an entry of `old` whose id `current` has keeps its translation, its
// translator's comments and flags (fuzzy when the English text changed, with the previous
// text) and takes the extracted comments and references of `current` (those of `old` when
// `current` has none); an id `current` lacks becomes an obsolete entry (dropped when
// untranslated); new ids come untranslated.
struct MergeResult {
  Catalog merged;
  std::size_t added = 0;
  std::size_t fuzzy = 0;
  std::size_t obsolete = 0;  // newly obsolete
};
MergeResult Merge(const Catalog& old, Catalog current);

// The translations of the catalogue's families taken from their msgstr[n] (`indexed`) to their
// categories, by the catalogue language's CLDR rules matched with `pluralForms` (a PO file's
// Plural-Forms header). False, with a message naming the language, when the header is missing
// or malformed or does not match those rules; nothing is taken then.
bool ResolvePlurals(Catalog& catalog, const std::string& pluralForms,
                    std::vector<std::string>& errors);

// The categories no integer has (scan::FractionCategories; Polish and Russian `other`: 1.5):
// gettext's forms cannot carry them, so BuildCatalog gives each its own entry, id
// `<id>:<category>`, after its family, and the import takes it as any plain id.
// The `#.` note of such an entry: "the form for fractions such as 1.5 (other: 0.0, 0.1, ...)".
std::string FractionNote(const localemgr::PluralRules& rules, PluralCategory category);

// The catalogue with each family as one entry per category of its language (the template: per
// category of the English file), id `<id>:<category>`, source the English text of that category
// (or `other`), translated when the family has a translation for it: the categories integers
// have (kIntegers, gettext's forms) or every one the rules use (kAll); a form the catalogue
// already has as an entry of its own (FractionCategories) stays that entry. XLIFF files and the
// import work on this form.
enum class PluralSet { kIntegers, kAll };
Catalog ExpandedPlurals(const Catalog& catalog, PluralSet set = PluralSet::kIntegers);

// "_de-de" as a language tag: "de-DE" (separator '-') or "de_DE" (separator '_').
std::string LanguageTag(const std::string& code, char separator);

constexpr char kEnglish[] = "_en-us";

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_CATALOG_H
