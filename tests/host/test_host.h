// test_host.h: the host side of the end-to-end tests, written by the team: a host framework,
// a multi-device manager and a notification service that records what it receives. Nothing
// here loads a library or reaches the platform layer: the loading of the plug-in is in
// plugin_library.h, so that tests on the fake platform can use this host without linking the
// real one.
#ifndef LOCALEMGR_TESTS_HOST_TEST_HOST_H
#define LOCALEMGR_TESTS_HOST_TEST_HOST_H

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LocaleMgr/HostFrameworkBase.hpp"
#include "LocaleMgr/IBaseInterface.h"
#include "LocaleMgr/IBasePlugin.h"
#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/ILocaleMgrService.h"
#include "LocaleMgr/LocaleTypes.h"

namespace lmtest {

// The identities a host's developer copies from the published interface description, written
// out here rather than taken from the library's own header: a constant mistyped there must show
// as a host that no longer finds what the library asks for, or hears nothing from it.
namespace published {
inline constexpr char kPluginGuid[] = "140B81C0-F62B-4ee0-9897-BDC3F8F03B18";
inline constexpr int32_t kLocaleMgrServiceId = 16452;
inline constexpr char kMultiDeviceMgrGuid[] = "5D31EE0B-DA93-4641-BD21-7DCE3DB15D15";
inline constexpr int32_t kMultiDeviceMgrServiceId = 2;
inline constexpr char kNotifyServiceGuid[] = "C986A689-A5F6-4215-84BD-39BA626F1F57";
inline constexpr int32_t kNotifyServiceId = 1878982657;
// Topic of both language-switch notifications, the codes sent with it, and the layout value.
inline constexpr char kLanguageTopic[] = "D754AE84-535F-4c18-85F8-F154CFE34DDF";
inline constexpr int32_t kCodeSwitched = 34;   // NotifyTopic
inline constexpr int32_t kCodeNextStart = 32;  // NotifyTopicEx
inline constexpr int32_t kNotifyAllKindSwitched = 1;
inline constexpr int32_t kRightToLeft = 0x400000;
}  // namespace published

// IMultiDeviceMgr with names set by the test.
class FakeDevices final : public localemgr::MultiDeviceMgrBase {
 public:
  std::string deviceName;
  std::string customizeName;
  int reads = 0;  // calls of either getter
  int releases = 0;

  void Release() override { ++releases; }
  const char* GetDeviceName() override {
    ++reads;
    return deviceName.c_str();
  }
  const char* GetCustomizeName() override {
    ++reads;
    return customizeName.c_str();
  }
};

// One call received by the notification service.
struct Notification {
  std::string slot;  // "NotifyTopic", "NotifyTopicEx" or "NotifyAll"
  std::string topic;
  int32_t a = 0, b = 0, c = 0;  // code, p1, p2 (NotifyAll: kind, p1, p2; then p3 in d)
  int32_t d = 0;
  bool operator==(const Notification&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Notification& n);

class RecordingNotifier final : public localemgr::NotifyServiceBase {
 public:
  std::vector<Notification> calls;
  int releases = 0;

  void Release() override { ++releases; }
  bool NotifyTopic(const char* topic, int32_t code, int32_t p1, int32_t p2) override;
  bool NotifyTopicEx(const char* topic, int32_t code, int32_t p1, int32_t p2) override;
  bool NotifyAll(int32_t kind, int32_t p1, int32_t p2, int32_t p3) override;
};

// IHostFramework answering GetPluginService from a table of (GUID, id) to object. It serves
// the multi-device manager and the notification service from the start, under the published
// identities; GUIDs are compared exactly.
class FakeHost final : public localemgr::HostFrameworkBase {
 public:
  FakeDevices devices;
  RecordingNotifier notifier;
  std::vector<std::pair<std::string, int32_t>> requests;  // every GetPluginService call

  FakeHost();
  // Serves `object` for (guid, id); null removes the entry.
  void Serve(const std::string& guid, int32_t id, IBaseInterface* object);
  void StopServing(const std::string& guid, int32_t id) { Serve(guid, id, nullptr); }
  // An inconsistent host: puts `object` in *out for (guid, id) and yet answers false.
  void ServeButAnswerFalse(const std::string& guid, int32_t id, IBaseInterface* object);

  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override;

 private:
  struct Entry {
    IBaseInterface* object;
    bool answer;
  };
  std::map<std::pair<std::string, int32_t>, Entry> services_;
};

// Conversions for assertions, independent of the library's own.
std::string U8(const LMChar* text);  // null gives "<null>"
std::basic_string<LMChar> W(const std::string& utf8);

// The plug-in library's file name on this platform.
std::string PluginFileName();

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_HOST_TEST_HOST_H
