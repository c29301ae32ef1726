#include "test_host.h"

#include "LocaleMgr/LocaleMgrText.hpp"

#include <ostream>

#include "platform/unicode.h"

namespace lmtest {

std::ostream& operator<<(std::ostream& os, const Notification& n) {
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
  requests.emplace_back(guid ? guid : "<null>", id);
  auto found = services_.find({guid ? guid : "", id});
  if (found == services_.end()) return false;
  *out = found->second.object;
  return found->second.answer;
}

PluginLibrary::PluginLibrary(const std::filesystem::path& path) {
  // UTF-8 on both platforms: the narrow form of a Windows path throws for characters the ANSI
  // code page lacks.
  const std::u8string name = path.u8string();
  const std::string shown(name.begin(), name.end());
  if (!library_.Load(lm::Utf8ToUtf16(shown).c_str())) {
    error_ = "cannot load " + shown;
    return;
  }
  create_ = reinterpret_cast<CreatePluginFunc>(library_.FindEntry("CreatePlugin"));
  if (create_ == nullptr) error_ = "no CreatePlugin in " + shown;
}

PluginLibrary::~PluginLibrary() = default;

PluginSession::PluginSession(FakeHost& host, const std::filesystem::path& path) : host_(host) {
  library = std::make_unique<PluginLibrary>(path);
  if (!library->ok()) {
    error = library->error();
    return;
  }
  plugin = library->CreatePlugin();
  if (plugin == nullptr) {
    error = "CreatePlugin returned null";
    return;
  }
  plugin->SetFramework(&host);
  if (!plugin->Initialize()) {
    error = "Initialize failed";
    return;
  }
  IBaseInterface* base = nullptr;
  if (!plugin->QueryService(published::kLocaleMgrServiceId, &base) || base == nullptr) {
    error = "QueryService(16452) failed";
    return;
  }
  service = dynamic_cast<ILocaleMgrService*>(base);
  if (service == nullptr) {
    error = "the service is not an ILocaleMgrService";
    return;
  }
  host.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, service);
}

void PluginSession::Release() {
  host_.StopServing(published::kPluginGuid, published::kLocaleMgrServiceId);
  if (plugin != nullptr) plugin->Release();
  plugin = nullptr;
  service = nullptr;
}

PluginSession::~PluginSession() { Release(); }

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
