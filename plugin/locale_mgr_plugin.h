// locale_mgr_plugin.h: the plug-in object, the one object the library exports.
//
// CreatePlugin hands out the single CLocaleMgrPluginImpl. It owns the locale manager service
// from a successful Initialize to its own Release, and hands the service out (not as a new
// reference) through QueryService. No operation throws.
#ifndef LOCALEMGR_PLUGIN_LOCALE_MGR_PLUGIN_H
#define LOCALEMGR_PLUGIN_LOCALE_MGR_PLUGIN_H

#include <cstdint>
#include <memory>

#include "LocaleMgr/IBasePlugin.h"
#include "LocaleMgr/ILocaleMgrService.h"

namespace lm {

class CLocaleMgrImpl;

class CLocaleMgrPluginImpl final : public IBasePlugin, public IDestroyEvent {
 public:
  CLocaleMgrPluginImpl() = default;
  CLocaleMgrPluginImpl(const CLocaleMgrPluginImpl&) = delete;
  CLocaleMgrPluginImpl& operator=(const CLocaleMgrPluginImpl&) = delete;

  // IBaseInterface
  void Release() override;  // destroys the service, then the plug-in object
  int32_t GetErrorCode() override;

  // IBasePlugin
  void SetFramework(IHostFramework* framework) override;
  bool Initialize() override;
  bool QueryService(int32_t id, IBaseInterface** out) override;
  int32_t GetPluginType() override;
  const char* GetPluginGuid() override;
  int32_t GetPluginVersion() override;
  const char* GetPluginName() override;
  bool IsAvailable() override;

  // IDestroyEvent
  void OnDestroy() override;

 private:
  ~CLocaleMgrPluginImpl();

  // Destroyed through ILocaleMgrService's virtual (deleting) destructor.
  std::unique_ptr<ILocaleMgrService> service;
  int32_t errorCode = 0;
};

// The one plug-in object, null until CreatePlugin succeeds and again after its Release.
extern CLocaleMgrPluginImpl* pluginInstance;

// CreatePlugin's work: the one plug-in object, made on the first call after load or after its
// Release; null when it could not be allocated.
CLocaleMgrPluginImpl* ObtainPluginInstance() noexcept;

// The host framework, set by SetFramework and never owned. The service's host link reads it at
// every call; nothing else does.
extern IHostFramework* hostFramework;

}  // namespace lm

#endif  // LOCALEMGR_PLUGIN_LOCALE_MGR_PLUGIN_H
