// localehost's host framework.
#include "host_framework.h"

#include <sstream>

#include "tools/common/tool_support.h"

namespace localehost {

// Stands in for a host: it records the notifications the plug-in sends, hands out services on
// request and renders the record for the report. The Notify methods append to `calls` in order of
// arrival, and Notifications reads that list without clearing it. GetPluginService lends pointers
// to the Framework's own members, so the object must stay in place while the plug-in may use them.
bool Notifier::NotifyTopic(const char* topic, int32_t code, int32_t p1, int32_t p2) {
  // A null topic is kept as an empty string, because std::string cannot be built from a null
  // pointer. The last 0 only fills the array; Notifications prints the fourth value for NotifyAll
  // alone.
  calls.push_back({"NotifyTopic", topic ? topic : "", {code, p1, p2, 0}});
  return true;
}

bool Notifier::NotifyTopicEx(const char* topic, int32_t code, int32_t p1, int32_t p2) {
  calls.push_back({"NotifyTopicEx", topic ? topic : "", {code, p1, p2, 0}});
  return true;
}

bool Notifier::NotifyAll(int32_t kind, int32_t p1, int32_t p2, int32_t p3) {
  calls.push_back({"NotifyAll", "", {kind, p1, p2, p3}});
  return true;
}

bool Framework::GetPluginService(const char* guid, int32_t id, IBaseInterface** out) {
  // A std::string makes the comparisons below go by content, not by address; a null guid becomes
  // an empty one.
  const std::string wanted = guid != nullptr ? guid : "";
  IBaseInterface* found = nullptr;
  if (wanted == localemgr::kMultiDeviceMgrGuid && id == localemgr::kMultiDeviceMgrServiceId) {
    found = &devices;
  } else if (wanted == localemgr::kNotifyServiceGuid && id == localemgr::kNotifyServiceId) {
    found = &notifier;
  } else if (wanted == localemgr::kPluginGuid && id == localemgr::kLocaleMgrServiceId) {
    found = locale;
  }
  // Also taken for the plug-in's own service until Run has set `locale`, which happens after Load
  // succeeds. `*out` is left untouched.
  if (found == nullptr) return false;
  *out = found;
  return true;
}

std::string Notifications(const Notifier& notifier, bool json) {
  std::ostringstream out;
  if (json) {
    out << "[";
    for (std::size_t i = 0; i < notifier.calls.size(); ++i) {
      const auto& c = notifier.calls[i];
      out << (i ? ", " : "") << "{\"call\": " << toolsupport::JsonQuoted(c.slot);
      // An empty topic is left out, so a null topic and an empty one read alike.
      if (!c.topic.empty()) out << ", \"topic\": " << toolsupport::JsonQuoted(c.topic);
      out << ", \"values\": [" << c.values[0] << ", " << c.values[1] << ", " << c.values[2];
      if (c.slot == "NotifyAll") out << ", " << c.values[3];
      out << "]}";
    }
    out << "]";
  } else {
    for (const auto& c : notifier.calls) {
      out << "  notification: " << c.slot << "(";
      if (!c.topic.empty()) out << c.topic << ", ";
      out << c.values[0] << ", " << c.values[1] << ", " << c.values[2];
      if (c.slot == "NotifyAll") out << ", " << c.values[3];
      out << ")\n";
    }
  }
  return out.str();
}

}  // namespace localehost
