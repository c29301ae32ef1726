// The narrowing of host objects for hosts built with the library's own C++ ABI: the compiler's
// dynamic_cast. (The DLL for MSVC-ABI hosts links plugin/msvc/host_cast_msvc.cpp instead.)
#include "service/host_cast.h"

namespace lm {

template <>
IMultiDeviceMgr* NarrowHostObject<IMultiDeviceMgr>(IBaseInterface* object) noexcept {
  return dynamic_cast<IMultiDeviceMgr*>(object);
}

template <>
INotifyService* NarrowHostObject<INotifyService>(IBaseInterface* object) noexcept {
  return dynamic_cast<INotifyService*>(object);
}

template <>
ILocaleMgrService* NarrowHostObject<ILocaleMgrService>(IBaseInterface* object) noexcept {
  return dynamic_cast<ILocaleMgrService*>(object);
}

}  // namespace lm
