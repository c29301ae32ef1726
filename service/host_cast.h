// host_cast.h: the narrowing of the objects the host hands the library.
//
// The host's framework answers GetPluginService with an IBaseInterface pointer; the library
// narrows it to the interface it asked for (the multi-device manager, the notification service,
// a locale manager service) here and nowhere else. How the object's type is read depends on
// the C++ ABI the host was built with, so each flavour of the library links its own
// implementation: host_cast.cpp (a dynamic_cast by the library's compiler) or, in the DLL for
// hosts built with the MSVC ABI, plugin/msvc/host_cast_msvc.cpp (a dynamic_cast by the MSVC
// rules, done in the DLL's MSVC-compiled boundary).
//
// Each returns null for a null object and for an object of another type, and never throws.
// The object stays the host's: the caller gives it back with Release either way.
#ifndef LOCALEMGR_SERVICE_HOST_CAST_H
#define LOCALEMGR_SERVICE_HOST_CAST_H

#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/ILocaleMgrService.h"

namespace lm {

template <class T>
T* NarrowHostObject(IBaseInterface* object) noexcept;

template <>
IMultiDeviceMgr* NarrowHostObject<IMultiDeviceMgr>(IBaseInterface* object) noexcept;
template <>
INotifyService* NarrowHostObject<INotifyService>(IBaseInterface* object) noexcept;
template <>
ILocaleMgrService* NarrowHostObject<ILocaleMgrService>(IBaseInterface* object) noexcept;

}  // namespace lm

#endif  // LOCALEMGR_SERVICE_HOST_CAST_H
