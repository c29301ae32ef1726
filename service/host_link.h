// host_link.h: the host as the service sees it: the lookup of the host's services and the
// host link component (device and customisation names, the customisation suffix, service
// strings, notifications).
//
// The link reads a framework pointer that its owner keeps (the plug-in's, set by SetFramework;
// a tool's own) at every call, and never owns it. Objects obtained with QueryHostService belong
// to the host and are given back with Release right after use.
#ifndef LOCALEMGR_SERVICE_HOST_LINK_H
#define LOCALEMGR_SERVICE_HOST_LINK_H

#include <cstdint>
#include <new>
#include <string>

#include "LocaleMgr/IHostFramework.h"
#include "platform/wstring.h"
#include "service/host_cast.h"

namespace lm {

// Gives a host object back; a failure of its Release is dropped.
inline void ReleaseHostObject(IBaseInterface* object) noexcept {
  if (object == nullptr) return;
  try {
    object->Release();
  } catch (...) {
  }
}

// Gives an object back with Release when the scope ends, however it ends.
class ReleaseOnExit {
 public:
  explicit ReleaseOnExit(IBaseInterface* object) noexcept : object_(object) {}
  ~ReleaseOnExit() { ReleaseHostObject(object_); }
  ReleaseOnExit(const ReleaseOnExit&) = delete;
  ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

 private:
  IBaseInterface* object_;
};
// Asks `framework` for service `id` of plug-in `guid` and narrows it to T. Null when the GUID
// or the framework is null, the host has no such service, the object is of another type (it is
// given back at once then) or the host throws anything but std::bad_alloc. Exhausted memory is
// passed on: taken for a missing service, it would give a wrong answer (a language list
// without the device's changes, say) instead of a failed one.
template <class T>
T* QueryHostService(const char* guid, int32_t id, IHostFramework* framework) {
  if (guid == nullptr || framework == nullptr) return nullptr;
  IBaseInterface* out = nullptr;
  try {
    framework->GetPluginService(guid, id, &out);
    if (out == nullptr) return nullptr;
    T* wanted = NarrowHostObject<T>(out);
    if (wanted == nullptr) ReleaseHostObject(out);
    return wanted;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return nullptr;
  }
}

class HostLink {
 public:
  // `framework` is read anew at every call, so it may change (or become null) at any time; it
  // must outlive the link. Null: no host, every query answers as for a missing service.
  explicit HostLink(IHostFramework* const& framework) noexcept : framework_(framework) {}
  HostLink(const HostLink&) = delete;
  HostLink& operator=(const HostLink&) = delete;

  IHostFramework* Framework() const noexcept { return framework_; }

  // "_" and the host's customisation name, or empty. Throws std::bad_alloc; any other failure
  // gives empty.
  WString ComputeCustomizeSuffix() const;
  // The host's device and customisation names; both untouched when the multi-device manager
  // cannot be reached. Throws what the host's manager throws.
  void QueryDeviceNames(std::string& deviceName, std::string& customizeName) const;
  // The text of `id` from the locale manager service that the host hands out (normally the
  // library's own service), so that a host may stand in its own; empty when there is none or
  // anything fails. Never throws.
  WString GetServiceString(const LMChar* id, const LMChar* module, const LMChar* file) const;
  // The host's notification service (given back by the caller), or null.
  INotifyService* QueryNotifier() const;

 private:
  IHostFramework* const& framework_;
};

}  // namespace lm

#endif  // LOCALEMGR_SERVICE_HOST_LINK_H
