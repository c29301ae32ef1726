// The plug-in library and a plug-in session (plugin_library.h).
#include "plugin_library.h"

#include "platform/unicode.h"

namespace lmtest {

// Failures are kept in error_ instead of thrown, and loading stops at the first one; the session
// reads the text after checking ok().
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

// Brings the plug-in up in a fixed order: load, create, set the framework, initialize, query the
// service. The first step to fail sets `error` and ends the constructor, so the host serves the
// service only after all have succeeded. The plug-in is given the host's address, so the host
// should outlive the session.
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

// The host stops serving before the plug-in is released, so it cannot hand out a service whose
// plug-in is gone. Clearing `plugin` lets a test call this early: the destructor calls it again
// and skips the second release.
void PluginSession::Release() {
  host_.StopServing(published::kPluginGuid, published::kLocaleMgrServiceId);
  if (plugin != nullptr) plugin->Release();
  plugin = nullptr;
  service = nullptr;
}

PluginSession::~PluginSession() { Release(); }

}  // namespace lmtest
