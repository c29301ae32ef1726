// host_services.h: the host framework pointer and the lookup of the host's services.
//
// hostFramework is set by the plug-in object's SetFramework and read by the service; it is
// never owned. Objects obtained with QueryHostService belong to the host and are given back
// with Release right after use.
#ifndef LOCALEMGR_PLUGIN_HOST_SERVICES_H
#define LOCALEMGR_PLUGIN_HOST_SERVICES_H

#include <cstdint>
#include <new>

#include "LocaleMgr/IHostFramework.h"

namespace lm {

extern IHostFramework* hostFramework;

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
    T* wanted = dynamic_cast<T*>(out);
    if (wanted == nullptr) ReleaseHostObject(out);
    return wanted;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace lm

#endif  // LOCALEMGR_PLUGIN_HOST_SERVICES_H
