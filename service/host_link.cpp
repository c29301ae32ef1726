// The host link: what the service asks of the host.
#include "service/host_link.h"

#include "LocaleMgr/ILocaleMgrService.h"
#include "LocaleMgr/LocaleMgrIds.h"
#include "platform/platform.h"
#include "support/text.h"

namespace lm {

// Asks the host framework for its services and turns the answers into strings that the caller
// owns. Each query that reads text copies it before the service is released on leaving the scope.
// A missing service gives an empty suffix or string, or leaves the device names untouched.
// Exhausted memory passes through the suffix query, while GetServiceString turns every exception
// into an empty string.
WString HostLink::ComputeCustomizeSuffix() const {
  std::string name;
  if (auto* devices = QueryHostService<IMultiDeviceMgr>(
          localemgr::kMultiDeviceMgrGuid, localemgr::kMultiDeviceMgrServiceId, framework_)) {
    const ReleaseOnExit release(devices);
    try {
      const char* text = devices->GetCustomizeName();
      if (text != nullptr) name = text;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      return WString();  // the host's failure: no customisation
    }
  }
  if (!name.empty()) name.insert(name.begin(), '_');
  return ToWide(name, platform::kAnsiCodePage);
}

void HostLink::QueryDeviceNames(std::string& deviceName, std::string& customizeName) const {
  // Exceptions from the host pass to the caller here, and customizeName may already be set by
  // then.
  auto* devices = QueryHostService<IMultiDeviceMgr>(
      localemgr::kMultiDeviceMgrGuid, localemgr::kMultiDeviceMgrServiceId, framework_);
  if (devices == nullptr) return;
  const ReleaseOnExit release(devices);
  const char* customize = devices->GetCustomizeName();
  customizeName = customize != nullptr ? customize : "";
  const char* device = devices->GetDeviceName();
  deviceName = device != nullptr ? device : "";
}

WString HostLink::GetServiceString(const LMChar* id, const LMChar* module,
                                   const LMChar* file) const {
  IHostFramework* const framework = framework_;
  if (framework == nullptr) return WString();
  try {
    auto* service = QueryHostService<ILocaleMgrService>(localemgr::kPluginGuid,
                                                        localemgr::kLocaleMgrServiceId, framework);
    if (service == nullptr) return WString();
    const ReleaseOnExit release(service);
    // The result is built before release runs, so it does not depend on the service's own text.
    return WString(ViewOf(service->GetString(id, module, file)));
  } catch (...) {
    return WString();
  }
}

INotifyService* HostLink::QueryNotifier() const {
  // Handed over unreleased, unlike the services above: the caller must release it, and must expect
  // null.
  return QueryHostService<INotifyService>(localemgr::kNotifyServiceGuid,
                                          localemgr::kNotifyServiceId, framework_);
}

}  // namespace lm
