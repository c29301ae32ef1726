// The host link: what it asks the host, through a framework pointer its owner keeps.
#include "service/host_link.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "LocaleMgr/HostFrameworkBase.hpp"
#include "LocaleMgr/LocaleMgrIds.h"

namespace lm {
namespace {

// A device manager with settable names. It counts its releases instead of destroying itself,
// because it lives as a member of Host.
class Devices final : public localemgr::MultiDeviceMgrBase {
 public:
  const char* device = "kiosk-small";
  const char* customize = "branch-br";
  bool fails = false;
  int released = 0;
  void Release() override { ++released; }
  const char* GetDeviceName() override { return device; }
  const char* GetCustomizeName() override {
    if (fails) throw std::runtime_error("the manager failed");
    return customize;
  }
};

class Host final : public localemgr::HostFrameworkBase {
 public:
  Devices devices;
  // Answers only the device manager's GUID together with its id. Any other request is refused with
  // false and *out is not written.
  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override {
    if (std::strcmp(guid, localemgr::kMultiDeviceMgrGuid) != 0 ||
        id != localemgr::kMultiDeviceMgrServiceId) {
      return false;
    }
    *out = &devices;
    return true;
  }
};

TEST(HostLink, AsksTheFrameworkItsOwnerHoldsNow) {
  Host host;
  IHostFramework* framework = nullptr;
  // The link is made while the pointer is still null and must see the later assignment, so it
  // refers to the variable itself; framework has to outlive it.
  const HostLink link(framework);
  EXPECT_EQ(link.ComputeCustomizeSuffix(), WString());
  std::string device = "untouched", customize = "untouched";
  link.QueryDeviceNames(device, customize);
  EXPECT_EQ(device + customize, "untoucheduntouched") << "no host: both names left alone";

  framework = &host;  // SetFramework after the service was made
  EXPECT_EQ(link.ComputeCustomizeSuffix(), LM_TEXT("_branch-br"));
  link.QueryDeviceNames(device, customize);
  EXPECT_EQ(device, "kiosk-small");
  EXPECT_EQ(customize, "branch-br");
  // One release for the suffix and one for the device names; the calls made while framework was
  // null reached no manager.
  EXPECT_EQ(host.devices.released, 2) << "each manager handed out is given back";
  EXPECT_EQ(link.QueryNotifier(), nullptr) << "the host has no notifier";
  EXPECT_EQ(link.GetServiceString(LM_TEXT("IDS_OK"), LM_TEXT("XFramePlugin"), nullptr), WString())
      << "the host has no locale manager service";
}

TEST(HostLink, CustomisationSuffixOfEveryAnswer) {
  Host host;
  IHostFramework* const framework = &host;
  const HostLink link(framework);
  host.devices.customize = "";
  EXPECT_EQ(link.ComputeCustomizeSuffix(), WString()) << "an empty name: no suffix";
  host.devices.customize = nullptr;
  EXPECT_EQ(link.ComputeCustomizeSuffix(), WString()) << "no name";
  // The flag is tested before customize is returned, so this call throws, and the link must turn
  // the exception into an empty suffix instead of passing it on.
  host.devices.fails = true;
  EXPECT_EQ(link.ComputeCustomizeSuffix(), WString()) << "a failing manager: no customisation";
  // Three calls, three releases: the manager is given back after the throw as well as after the
  // empty and the null name.
  EXPECT_EQ(host.devices.released, 3);
}

}  // namespace
}  // namespace lm
