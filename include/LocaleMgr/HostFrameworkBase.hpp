// HostFrameworkBase.hpp: starting points for a host's side of the contract. Header-only.
//
// Each base implements the slots the library never calls (the reserved ones, Release and
// GetErrorCode of objects the host owns itself), so that a host writes only what matters:
//
//   class MyFramework final : public localemgr::HostFrameworkBase {
//     bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override;
//   };
//
// Release does nothing: these objects are owned by the host, which outlives the plug-in.
#ifndef LOCALEMGR_HOSTFRAMEWORKBASE_HPP
#define LOCALEMGR_HOSTFRAMEWORKBASE_HPP

#include <cstdint>

#include "IHostFramework.h"

namespace localemgr {

class HostFrameworkBase : public IHostFramework {
 public:
  void Release() override {}
  int32_t GetErrorCode() override { return 0; }
  void Reserved2() override {}
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  void Reserved6() override {}
  void Reserved7() override {}
  void Reserved8() override {}
  void Reserved9() override {}
  void Reserved10() override {}
  void Reserved11() override {}
  void Reserved12() override {}
  void Reserved13() override {}
};

class MultiDeviceMgrBase : public IMultiDeviceMgr {
 public:
  void Release() override {}
  int32_t GetErrorCode() override { return 0; }
  void Reserved2() override {}
  void Reserved3() override {}
};

class NotifyServiceBase : public INotifyService {
 public:
  void Release() override {}
  int32_t GetErrorCode() override { return 0; }
  void Reserved2() override {}
  void Reserved3() override {}
};

}  // namespace localemgr

#endif  // LOCALEMGR_HOSTFRAMEWORKBASE_HPP
