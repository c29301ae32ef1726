// The library's only export.
#include <new>

#include "LocaleMgr/IBasePlugin.h"
#include "plugin/locale_mgr_plugin.h"

// Windows exports through LocaleMgrPlugin.def; elsewhere everything but this is hidden.
#if defined(_WIN32)
#define LOCALEMGR_EXPORT
#else
#define LOCALEMGR_EXPORT __attribute__((visibility("default")))
#endif

extern "C" LOCALEMGR_EXPORT IBasePlugin* LOCALEMGR_CALL CreatePlugin() {
  if (lm::pluginInstance == nullptr) {
    lm::pluginInstance = new (std::nothrow) lm::CLocaleMgrPluginImpl();
  }
  return lm::pluginInstance;
}
