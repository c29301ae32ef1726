// catalog.h: one module's strings in one language, as translation tools exchange them.
//
// A catalogue is built from the module's English file (the source texts, in the file's order)
// and its file for the language (the translations); ids only in the translation become obsolete
// entries, so that nothing the service answers is lost on the way out and back. PO and XLIFF
// files are read into and written from catalogues.
#ifndef LOCALEMGR_TOOLS_LANGCONV_CATALOG_H
#define LOCALEMGR_TOOLS_LANGCONV_CATALOG_H

#include <set>
#include <string>
#include <vector>

#include "model.h"

namespace langconv {

using lm::WString;

struct Entry {
  WString id;      // the string id, as the service stores it
  WString source;  // the English text
  WString target;  // the translation, when `translated`
  bool translated = false;
  bool fuzzy = false;     // a translation kept from an earlier English text, to be checked
  bool obsolete = false;  // the English file no longer has the id (or never had it)
  std::string variantOf;  // for a customised id: its plain id (UTF-8)
  std::string customisation;
  WString previousSource;  // for a fuzzy entry: the English text it was translated from
  int line = 0;            // where it was read, for messages
};

struct Catalog {
  std::string module;
  std::string code;  // "_de-de"; empty for a template
  std::vector<Entry> entries;

  const Entry* Find(const WString& id) const;
};

// The distinct ids of a file in the order they first appear, each with the text that wins.
std::vector<std::pair<WString, WString>> DistinctItems(const langcheck::LanguageFile& file);

// The catalogue of `module` for `code` (empty code: a template with no translations).
Catalog BuildCatalog(const langcheck::Module& module, const std::string& code,
                     const std::set<std::string>& customisations);

// "_de-de" as a language tag: "de-DE" (separator '-') or "de_DE" (separator '_').
std::string LanguageTag(const std::string& code, char separator);

constexpr char kEnglish[] = "_en-us";

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_CATALOG_H
