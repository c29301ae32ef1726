// language_catalog.h: the language catalog, display name to language code for the languages
// the configuration lets through.
//
// The catalog is built from the "XFramePlugin" language files of an install: each file's code
// comes from its name, its display name from the caller (who reads it through the string
// cache, so that every language file ends up there). It is built only once complete: a failure
// on the way leaves it empty, to be built again by the next call. The install paths it is
// given must outlive it. Not thread-safe: the service builds it under its lock, and after that
// only reads it (any number of threads may then).
#ifndef LOCALEMGR_CONFIG_LANGUAGE_CATALOG_H
#define LOCALEMGR_CONFIG_LANGUAGE_CATALOG_H

#include <functional>
#include <map>
#include <vector>

#include "LocaleMgr/ILocaleMgrService.h"
#include "config/language_config.h"
#include "platform/wstring.h"
#include "support/paths.h"

namespace lm {

// Display name to language code, ordered by UTF-16 code units.
using LanguageCodeMap = std::map<WString, WString, std::less<>>;

// Bare names of the module's "*.lang" files, in the order the platform returns them.
std::vector<WString> FindLanguageFiles(const InstallPaths& paths, const LMChar* moduleName);

// The language code in the name of a language file of `moduleName`: what stands between the
// module's name and the extension, whatever their letter case; empty when the name is too
// short to hold one.
WString LanguageCodeOf(WStringView moduleName, WStringView fileName);

class LanguageCatalog {
 public:
  // The display name of the language file at a full path; empty when it has none. Throws on
  // exhausted memory.
  using DisplayNameOf = std::function<WString(const WString& path)>;

  explicit LanguageCatalog(const InstallPaths& paths) noexcept : paths_(paths) {}
  LanguageCatalog(const LanguageCatalog&) = delete;
  LanguageCatalog& operator=(const LanguageCatalog&) = delete;

  bool empty() const { return languageCodes.empty(); }

  // Fills the catalog, when it is still empty, from the files of "XFramePlugin" that
  // `allowedCodes` lets through (all of them when it is empty); every file's display name is
  // asked for, let through or not. Throws on exhausted memory, leaving the catalog empty.
  void BuildLanguageCodes(const LanguageCodeSet& allowedCodes, const DisplayNameOf& displayName);

  // The code of a display name, or null.
  const WString* CodeOf(WStringView displayName) const;
  // `code` when the catalog has it or is empty, else the code of the display name that sorts
  // first.
  WString ChooseLanguage(WString code) const;
  // A new record set of the display names (the caller releases it), or null when the catalog is
  // empty. Throws on exhausted memory.
  ILanguageName* GetLanguageList() const;

 private:
  const InstallPaths& paths_;
  LanguageCodeMap languageCodes;
};

}  // namespace lm

#endif  // LOCALEMGR_CONFIG_LANGUAGE_CATALOG_H
