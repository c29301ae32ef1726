/*
 * Implements the recording side of a fake host: service requests are answered from a table keyed
 * by GUID and id, and both requests and notifications are kept in arrival order for a test to
 * compare. The constructor fills the table with the host's own two members. Entries are plain
 * pointers that the host does not release, so a served object must outlive its use.
 */
#include "test_host.h"

#include "LocaleMgr/LocaleMgrText.hpp"

#include <ostream>

namespace lmtest {

std::ostream& operator<<(std::ostream& os, const Notification& n) {
  // NotifyAll has no topic but a fourth number: it prints as "NotifyAll(1, 2, 3, 4)", the others
  // as "NotifyTopic(T, 34, 0, 0)".
  return os << n.slot << "(" << n.topic << (n.topic.empty() ? "" : ", ") << n.a << ", " << n.b
            << ", " << n.c << (n.slot == "NotifyAll" ? ", " + std::to_string(n.d) : "") << ")";
}

bool RecordingNotifier::NotifyTopic(const char* topic, int32_t code, int32_t p1, int32_t p2) {
  calls.push_back({"NotifyTopic", topic ? topic : "<null>", code, p1, p2, 0});
  return true;
}

bool RecordingNotifier::NotifyTopicEx(const char* topic, int32_t code, int32_t p1, int32_t p2) {
  calls.push_back({"NotifyTopicEx", topic ? topic : "<null>", code, p1, p2, 0});
  return true;
}

bool RecordingNotifier::NotifyAll(int32_t kind, int32_t p1, int32_t p2, int32_t p3) {
  calls.push_back({"NotifyAll", "", kind, p1, p2, p3});
  return true;
}

FakeHost::FakeHost() {
  Serve(published::kMultiDeviceMgrGuid, published::kMultiDeviceMgrServiceId, &devices);
  Serve(published::kNotifyServiceGuid, published::kNotifyServiceId, &notifier);
}

void FakeHost::Serve(const std::string& guid, int32_t id, IBaseInterface* object) {
  if (object == nullptr) {
    services_.erase({guid, id});
  } else {
    services_[{guid, id}] = {object, true};
  }
}

void FakeHost::ServeButAnswerFalse(const std::string& guid, int32_t id, IBaseInterface* object) {
  services_[{guid, id}] = {object, false};
}

bool FakeHost::GetPluginService(const char* guid, int32_t id, IBaseInterface** out) {
  // Recorded before the lookup, so a request that finds nothing is listed too.
  requests.emplace_back(guid ? guid : "<null>", id);
  auto found = services_.find({guid ? guid : "", id});
  // A miss leaves *out as the caller set it.
  if (found == services_.end()) return false;
  *out = found->second.object;
  return found->second.answer;
}

std::string U8(const LMChar* text) {
  return text != nullptr ? localemgr::ToUtf8(text) : std::string("<null>");
}

std::basic_string<LMChar> W(const std::string& utf8) { return localemgr::FromUtf8(utf8); }

std::string PluginFileName() {
#if defined(_WIN32)
  return "LocaleMgrPlugin.dll";
#else
  return "LocaleMgrPlugin.so";
#endif
}

}  // namespace lmtest
