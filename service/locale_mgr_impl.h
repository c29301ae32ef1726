// locale_mgr_impl.h: the locale manager service, the one service object of the library: a
// facade over the components that do the work.
//
// The plug-in object creates it in Initialize and destroys it in its own Release; everyone else
// reaches it through ILocaleMgrService, whose Release does nothing. It owns every string it
// hands out: texts returned by GetLanguageName, GetCurrentLanguage and GetString stay valid
// until the language is switched or the service is destroyed.
//
// The service owns its components, which refer to one another in the order they are declared:
//   InstallPaths    where the files are (support/paths.h)
//   HostLink        the host's names, services and notifications (service/host_link.h)
//   StringCache     the language files read and the lookups in them (resources/string_cache.h)
//   LanguageCatalog display name to code (config/language_catalog.h), built from the
//                   configuration (config/language_config.h)
//   LanguageSwitch  the switch and its question (service/language_switch.h)
// and itself holds the current language and the customisation suffix.
//
// Threads: GetString, GetLanguageName, GetCurrentLanguage, IsRightToLeft and GetLanguageList
// may run on any number of threads at once (the string cache's lookups take no lock once a file
// is read; what start-up left unsettled is settled under the service's lock, and published by
// a flag). SetCurrentLanguage, construction and destruction need that nothing else runs. No
// operation throws; each catches its failures at its edge and returns its failure value.
#ifndef LOCALEMGR_SERVICE_LOCALE_MGR_IMPL_H
#define LOCALEMGR_SERVICE_LOCALE_MGR_IMPL_H

#include <atomic>
#include <mutex>

#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/ILocaleMgrService.h"
#include "config/language_catalog.h"
#include "platform/wstring.h"
#include "resources/string_cache.h"
#include "service/host_link.h"
#include "service/language_switch.h"
#include "support/paths.h"

namespace lm {

class CLocaleMgrImpl final : public ILocaleMgrService {
 public:
  // Settles the current language (loading its "XFramePlugin" strings) and computes the
  // customisation suffix. A failure on the way leaves the state reached so far. `framework` is
  // read at every call that needs the host (it may change) and must outlive the service.
  CLocaleMgrImpl(InstallPaths paths, IHostFramework* const& framework);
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

 private:
  // The work of GetCurrentLanguage, GetLanguageList and GetString. They throw on failure and
  // change a cache only once its new content is complete, so that a failure leaves nothing
  // half-built behind: the next call starts again where the failed one did.
  void SettleCurrentLanguage();  // currentLanguage, when it is still empty
  void BuildLanguageCodes();     // the catalog, when it is still empty
  const LMChar* LookUpString(const LMChar* id, const LMChar* module, const LMChar* file);
  // The same two with the lock held.
  void SettleLocked();
  void BuildLocked();
  // The current language for a lookup: empty until it is settled.
  WStringView LookupLanguage() const {
    return languageSettled.load(std::memory_order_acquire) ? WStringView(currentLanguage)
                                                           : WStringView();
  }

  const InstallPaths paths;
  const HostLink host;
  StringCache strings;
  LanguageCatalog catalog;
  const LanguageSwitch languageSwitch;

  // What start-up may leave unsettled, settled under `settling` and then published by its flag:
  // from then on it only changes in SetCurrentLanguage.
  std::mutex settling;
  WString currentLanguage;
  std::atomic<bool> languageSettled{false};
  std::atomic<bool> catalogBuilt{false};
  WString customizeSuffix;
  std::atomic<bool> customizeSuffixPending{false};  // the constructor could not compute it
};

}  // namespace lm

#endif  // LOCALEMGR_SERVICE_LOCALE_MGR_IMPL_H
