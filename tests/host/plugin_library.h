// plugin_library.h: the loading of the plug-in library from an install tree through the real
// platform layer's loader, and a plug-in session brought up on it the way a host does. Part of
// localemgr_test_host, which links the real platform layer (localemgr_core); tests on the fake
// platform use test_host.h alone. A failure to load, to find the entry or to start the plug-in
// is reported through ok() and error(); the objects unload and release what they own.
#ifndef LOCALEMGR_TESTS_HOST_PLUGIN_LIBRARY_H
#define LOCALEMGR_TESTS_HOST_PLUGIN_LIBRARY_H

#include <filesystem>
#include <memory>
#include <string>

#include "LocaleMgr/IBasePlugin.h"
#include "LocaleMgr/ILocaleMgrService.h"
#include "platform/platform.h"
#include "test_host.h"

namespace lmtest {

// The plug-in library loaded from the install tree (by the platform layer's loader), unloaded
// when the object goes.
class PluginLibrary {
 public:
  // Loads the library at `path`; check ok() and error().
  explicit PluginLibrary(const std::filesystem::path& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  bool ok() const { return create_ != nullptr; }
  const std::string& error() const { return error_; }
  IBasePlugin* CreatePlugin() const { return create_ ? create_() : nullptr; }

 private:
  lm::platform::DynamicLibrary library_;
  CreatePluginFunc create_ = nullptr;
  std::string error_;
};

// A plug-in brought up the way a host does it: CreatePlugin, SetFramework, Initialize,
// QueryService(16452), narrowed with dynamic_cast. The host serves the plug-in's own service
// back to it, as a real framework would. Released in the destructor.
class PluginSession {
 public:
  explicit PluginSession(FakeHost& host, const std::filesystem::path& library);
  ~PluginSession();
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  bool ok() const { return service != nullptr; }
  // Releases the plug-in now (destroying the service).
  void Release();

  std::unique_ptr<PluginLibrary> library;
  IBasePlugin* plugin = nullptr;
  ILocaleMgrService* service = nullptr;
  std::string error;

 private:
  FakeHost& host_;
};

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_HOST_PLUGIN_LIBRARY_H
