// The current language and the customisation suffix.
#include <string>

#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/LocaleMgrIds.h"
#include "platform/platform.h"
#include "plugin/host_services.h"
#include "service/locale_mgr_impl.h"
#include "support/constants.h"
#include "support/profile.h"
#include "support/text.h"

namespace lm {

namespace {
constexpr LMChar kEmptyText[] = LM_TEXT("");
}  // namespace

const LMChar* CLocaleMgrImpl::GetCurrentLanguage() {
  try {
    if (!currentLanguage.empty()) return currentLanguage.c_str();

    currentLanguage = ReadProfileString(kLanguageSection, kActiveKey, kRunInfoFile);
    if (currentLanguage.empty()) currentLanguage = kDefaultLanguage;

    // Validate against the languages actually available; with none, keep what we have.
    ILanguageName* list = GetLanguageList();
    if (list == nullptr) return currentLanguage.c_str();
    const ReleaseOnExit release(list);

    for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
      auto code = languageCodes.find(WStringView(list->GetName()));
      if (code != languageCodes.end() && code->second == currentLanguage) {
        return currentLanguage.c_str();
      }
    }
    // Not available: fall back to the language whose display name sorts first.
    list->MoveFirst();
    auto first = languageCodes.find(WStringView(list->GetName()));
    currentLanguage = first != languageCodes.end() ? first->second : WString();
    return currentLanguage.c_str();
  } catch (...) {
    return kEmptyText;
  }
}

WString CLocaleMgrImpl::ComputeCustomizeSuffix() {
  try {
    std::string name;
    if (auto* devices = QueryHostService<IMultiDeviceMgr>(
            localemgr::kMultiDeviceMgrGuid, localemgr::kMultiDeviceMgrServiceId, hostFramework)) {
      const ReleaseOnExit release(devices);
      const char* text = devices->GetCustomizeName();
      if (text != nullptr) name = text;
    }
    if (!name.empty()) name.insert(name.begin(), '_');
    return ToWide(name, platform::kAnsiCodePage);
  } catch (...) {
    return WString();
  }
}

void CLocaleMgrImpl::QueryDeviceNames(std::string& deviceName, std::string& customizeName) {
  auto* devices = QueryHostService<IMultiDeviceMgr>(
      localemgr::kMultiDeviceMgrGuid, localemgr::kMultiDeviceMgrServiceId, hostFramework);
  if (devices == nullptr) return;
  const ReleaseOnExit release(devices);
  const char* customize = devices->GetCustomizeName();
  customizeName = customize != nullptr ? customize : "";
  const char* device = devices->GetDeviceName();
  deviceName = device != nullptr ? device : "";
}

}  // namespace lm
