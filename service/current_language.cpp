// The current language and the customisation suffix.
#include <algorithm>
#include <new>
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
// Settles the current language on first use and asks the host for the customisation suffix and the
// device names. A non-empty currentLanguage means the choice is made, so later calls keep it. The
// host queries share one multi-device service, which may be absent and is released when they
// leave.
constexpr LMChar kEmptyText[] = LM_TEXT("");
}  // namespace

const LMChar* CLocaleMgrImpl::GetCurrentLanguage() {
  try {
    SettleCurrentLanguage();
    // The pointer is into the member itself, so it holds only until currentLanguage changes.
    return currentLanguage.c_str();
  } catch (...) {
    return kEmptyText;
  }
}

void CLocaleMgrImpl::SettleCurrentLanguage() {
  if (!currentLanguage.empty()) return;

  WString code = ReadProfileString(kLanguageSection, kActiveKey, kRunInfoFile);
  if (code.empty()) code = kDefaultLanguage;

  // Validate against the languages actually available; with none, keep what we have. Not
  // available: fall back to the language whose display name sorts first.
  BuildLanguageCodes();
  if (!languageCodes.empty() &&
      std::none_of(languageCodes.begin(), languageCodes.end(),
                   [&code](const auto& entry) { return entry.second == code; })) {
    // With English/en and German/de available, a configured fr becomes en.
    code = languageCodes.begin()->second;
  }
  // Set last, by a swap that cannot fail: an exception above leaves the member empty, and the next
  // call tries again.
  currentLanguage.swap(code);
}

WString CLocaleMgrImpl::ComputeCustomizeSuffix() {
  std::string name;
  if (auto* devices = QueryHostService<IMultiDeviceMgr>(
          localemgr::kMultiDeviceMgrGuid, localemgr::kMultiDeviceMgrServiceId, hostFramework)) {
    const ReleaseOnExit release(devices);
    try {
      const char* text = devices->GetCustomizeName();
      // Copied because the text is used after the service is released.
      if (text != nullptr) name = text;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      return WString();  // the host's failure: no customisation
    }
  }
  // ACME gives _ACME; no name gives an empty suffix, not a lone underscore.
  if (!name.empty()) name.insert(name.begin(), '_');
  return ToWide(name, platform::kAnsiCodePage);
}

void CLocaleMgrImpl::QueryDeviceNames(std::string& deviceName, std::string& customizeName) {
  auto* devices = QueryHostService<IMultiDeviceMgr>(
      localemgr::kMultiDeviceMgrGuid, localemgr::kMultiDeviceMgrServiceId, hostFramework);
  // Without the service both strings keep what the caller put in them.
  if (devices == nullptr) return;
  const ReleaseOnExit release(devices);
  const char* customize = devices->GetCustomizeName();
  customizeName = customize != nullptr ? customize : "";
  const char* device = devices->GetDeviceName();
  deviceName = device != nullptr ? device : "";
}

}  // namespace lm
