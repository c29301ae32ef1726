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
//   StartupState    what start-up settles: the customisation suffix, the language catalog
//                   (display name to code, config/language_catalog.h) and the current
//                   language (service/startup_state.h)
//   LanguageSwitch  the switch and its question (service/language_switch.h)
//
// Threads: GetString, GetLanguageName, GetCurrentLanguage, IsRightToLeft and GetLanguageList
// may run on any number of threads at once (the string cache's lookups take no lock once a file
// is read; what start-up left unsettled is settled under the start-up state's lock, and
// published by it). SetCurrentLanguage, construction and destruction need that nothing else
// runs. No operation throws; each catches its failures at its edge and returns its failure
// value.
#ifndef LOCALEMGR_SERVICE_LOCALE_MGR_IMPL_H
#define LOCALEMGR_SERVICE_LOCALE_MGR_IMPL_H

#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/ILocaleMgrService.h"
#include "platform/wstring.h"
#include "resources/string_cache.h"
#include "service/host_link.h"
#include "service/language_switch.h"
#include "service/startup_state.h"
#include "support/paths.h"

namespace lm {

class CLocaleMgrImpl final : public ILocaleMgrService {
 public:
  // Settles the start-up state (the customisation suffix, the catalog, the current language)
  // and loads the "XFramePlugin" strings of the language. A failure on the way leaves the state
  // reached so far. `framework` is read at every call that needs the host (it may change) and
  // must outlive the service.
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
  const InstallPaths paths;
  const HostLink host;
  StringCache strings;
  StartupState startup;
  const LanguageSwitch languageSwitch;
};

}  // namespace lm

#endif  // LOCALEMGR_SERVICE_LOCALE_MGR_IMPL_H
