// The library's only export, in the flavour for hosts built with the library's own C++ ABI
// (the DLL for MSVC-ABI hosts exports plugin/msvc/boundary.cpp's instead).
#include "LocaleMgr/IBasePlugin.h"
#include "plugin/locale_mgr_plugin.h"

// Windows exports through LocaleMgrPlugin.def; elsewhere everything but this is hidden.
#if defined(_WIN32)
#define LOCALEMGR_EXPORT
#else
#define LOCALEMGR_EXPORT __attribute__((visibility("default")))
#endif

extern "C" LOCALEMGR_EXPORT IBasePlugin* LOCALEMGR_CALL CreatePlugin() {
  return lm::ObtainPluginInstance();
}
