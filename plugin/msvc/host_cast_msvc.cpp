// The narrowing of host objects in the DLL for hosts built with the MSVC C++ ABI: their objects
// carry MSVC type information, which only the MSVC-compiled boundary can read, so the core
// asks it (LocaleMgrMsvcNarrow, boundary.cpp).
#include "plugin/msvc/core_table.h"
#include "service/host_cast.h"

namespace lm {

template <>
IMultiDeviceMgr* NarrowHostObject<IMultiDeviceMgr>(IBaseInterface* object) noexcept {
  return static_cast<IMultiDeviceMgr*>(LocaleMgrMsvcNarrow(object, kLocaleMgrHostDeviceManager));
}

template <>
INotifyService* NarrowHostObject<INotifyService>(IBaseInterface* object) noexcept {
  return static_cast<INotifyService*>(LocaleMgrMsvcNarrow(object, kLocaleMgrHostNotifier));
}

template <>
ILocaleMgrService* NarrowHostObject<ILocaleMgrService>(IBaseInterface* object) noexcept {
  return static_cast<ILocaleMgrService*>(LocaleMgrMsvcNarrow(object, kLocaleMgrHostLocaleService));
}

}  // namespace lm
