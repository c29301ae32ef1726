// locale_mgr_impl.h: the locale manager service, the one service object of the library.
//
// The plug-in object creates it in Initialize and destroys it in its own Release; everyone else
// reaches it through ILocaleMgrService, whose Release does nothing. It owns every string it
// hands out: texts returned by GetLanguageName, GetCurrentLanguage and GetString stay valid
// until the language is switched or the service is destroyed.
//
// The operations live with their subjects: the current language in service/current_language.cpp,
// switching in service/language_switch.cpp, language files and lookup in resources/, the
// configuration and the language list in config/.
//
// Not thread-safe: the host calls the service from one thread. No operation throws; each
// catches its failures at its edge and returns its failure value.
#ifndef LOCALEMGR_SERVICE_LOCALE_MGR_IMPL_H
#define LOCALEMGR_SERVICE_LOCALE_MGR_IMPL_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "LocaleMgr/ILocaleMgrService.h"
#include "resources/string_table.h"
#include "support/wstring.h"

namespace lm {

// Display name to language code, ordered by UTF-16 code units.
using LanguageCodeMap = std::map<WString, WString, std::less<>>;
// Language codes a configuration lets through, ordered by UTF-16 code units.
using LanguageCodeSet = std::set<WString, std::less<>>;

class CLocaleMgrImpl final : public ILocaleMgrService {
 public:
  // Settles the current language (loading its "XFramePlugin" strings) and computes the
  // customisation suffix. A failure on the way leaves the state reached so far.
  CLocaleMgrImpl();
  ~CLocaleMgrImpl() override;
  CLocaleMgrImpl(const CLocaleMgrImpl&) = delete;
  CLocaleMgrImpl& operator=(const CLocaleMgrImpl&) = delete;

  // IBaseInterface
  void Release() override;          // does nothing: the plug-in object owns the service
  int32_t GetErrorCode() override;  // always 0

  // ILocaleMgrService
  bool SetCurrentLanguage(const LMChar* displayName) override;
  const LMChar* GetLanguageName() override;
  const LMChar* GetCurrentLanguage() override;
  ILanguageName* GetLanguageList() override;
  const LMChar* GetString(const LMChar* id, const LMChar* module, const LMChar* file) override;
  bool IsRightToLeft() override;

  // "_" and the host's customisation name, or empty. Called by the constructor, and once more
  // by the first lookup when exhausted memory stopped it there. Throws std::bad_alloc; any other
  // failure gives empty.
  WString ComputeCustomizeSuffix();
  // The host's device and customisation names; both untouched when the multi-device manager
  // cannot be reached.
  void QueryDeviceNames(std::string& deviceName, std::string& customizeName);

  // Merges the items of a language file into stringTables under `path`. False when the file
  // is unusable (missing, unreadable, not well-formed, another root element) or on a failure
  // other than exhausted memory, which is thrown (std::bad_alloc) and leaves the tables as they
  // were: it must not be taken for an unusable file.
  bool LoadLanguageFile(const WString& path);
  // The same for a lookup of the ids `wanted` alone (all of them when empty): the file is read
  // whole and checked as LoadLanguageFile does, but the rest of its items are only stored when
  // the table is asked for another id. A table already cached is read again whole.
  bool LoadLanguageFileFor(const WString& path, const std::vector<WString>& wanted);
  // Expands the escapes \n \r \t \v of `text` in place (one given sequence when `sequence` and
  // `replacement` are both given).
  static WString& ExpandEscapes(WString& text, const LMChar* sequence = nullptr,
                                const LMChar* replacement = nullptr);

  // Fills `allowedCodes` from the configuration files; throws on exhausted memory.
  void ReadLanguageConfig(LanguageCodeSet& allowedCodes);
  // "_" and the short form of a language name, or empty. Reads "LangAreaForShort.xml" anew on
  // every call; ReadLanguageConfig reads it once for all its names (config/short_codes.h).
  WString LookupShortCode(const WString& languageName);
  // Bare names of the module's "*.lang" files, in the order the platform returns them.
  std::vector<WString> FindLanguageFiles(const LMChar* moduleName);

 private:
  // The work of GetCurrentLanguage, GetLanguageList and GetString. They throw on failure and
  // change a cache only once its new content is complete, so that a failure leaves nothing
  // half-built behind: the next call starts again where the failed one did.
  void SettleCurrentLanguage();  // currentLanguage, when it is still empty
  void BuildLanguageCodes();     // languageCodes, when it is still empty
  const LMChar* LookUpString(const LMChar* id, const LMChar* module, const LMChar* file);

  WString currentLanguage;
  WString customizeSuffix;
  bool customizeSuffixPending = false;  // the constructor could not compute it
  LanguageCodeMap languageCodes;
  StringTables stringTables;

  // Scratch buffers of GetString, reused so that a lookup allocates nothing.
  WString keyBuffer;  // the file key
  WString idBuffer;   // the id with the customisation suffix
};

}  // namespace lm

#endif  // LOCALEMGR_SERVICE_LOCALE_MGR_IMPL_H
