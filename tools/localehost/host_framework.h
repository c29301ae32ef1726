// host_framework.h: localehost's side of the contract: a host framework with a multi-device
// manager (the device and customisation names of the command line), a notification service
// that keeps every notification for the command's report, and the plug-in's own service
// handed back to it. Owned by the command's run, which outlives the plug-in.
#ifndef LOCALEMGR_TOOLS_LOCALEHOST_HOST_FRAMEWORK_H
#define LOCALEMGR_TOOLS_LOCALEHOST_HOST_FRAMEWORK_H

#include <cstdint>
#include <string>
#include <vector>

#include "LocaleMgr/LocaleMgrHost.hpp"

namespace localehost {

class DeviceManager final : public localemgr::MultiDeviceMgrBase {
 public:
  std::string device, customize;
  const char* GetDeviceName() override { return device.c_str(); }
  const char* GetCustomizeName() override { return customize.c_str(); }
};

class Notifier final : public localemgr::NotifyServiceBase {
 public:
  struct Call {
    std::string slot, topic;
    int32_t values[4];
  };
  std::vector<Call> calls;

  bool NotifyTopic(const char* topic, int32_t code, int32_t p1, int32_t p2) override;
  bool NotifyTopicEx(const char* topic, int32_t code, int32_t p1, int32_t p2) override;
  bool NotifyAll(int32_t kind, int32_t p1, int32_t p2, int32_t p3) override;
};

class Framework final : public localemgr::HostFrameworkBase {
 public:
  DeviceManager devices;
  Notifier notifier;
  ILocaleMgrService* locale = nullptr;  // the plug-in's own service, handed back to it

  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override;
};

// The notifications received, as a JSON array or as one indented line each.
std::string Notifications(const Notifier& notifier, bool json);

}  // namespace localehost

#endif  // LOCALEMGR_TOOLS_LOCALEHOST_HOST_FRAMEWORK_H
