// IBasePlugin.h: the plug-in object and its export. Implemented by the library.
//
// CreatePlugin returns the library's single plug-in object. The host then calls, in this order:
// SetFramework (with its IHostFramework), Initialize, QueryService(16452, &out) as often as it
// likes, and finally Release, after which no pointer obtained from the plug-in may be used.
// The identity getters may be called at any time. Calls to the plug-in object must not
// overlap each other or any call of the service (the service's lookups may run on any number
// of threads at once: ILocaleMgrService.h).
#ifndef LOCALEMGR_IBASEPLUGIN_H
#define LOCALEMGR_IBASEPLUGIN_H

#include <cstdint>

#include "IBaseInterface.h"

class IHostFramework;

class IBasePlugin : public IBaseInterface {
 public:
  // Stores the host framework; the service reaches the host's other services through it.
  // Must come before Initialize.
  virtual void SetFramework(IHostFramework* framework) = 0;  // slot 2
  // Creates the locale manager service once. False when that failed (nothing was created).
  virtual bool Initialize() = 0;  // slot 3
  // id 16452 gives the ILocaleMgrService (owned by the plug-in, not a new reference). Any
  // other id stores null in *out, sets the error code to -1 and returns false. Before a
  // successful Initialize, id 16452 returns false and leaves *out alone.
  virtual bool QueryService(int32_t id, IBaseInterface** out) = 0;  // slot 4
  virtual int32_t GetPluginType() = 0;                              // slot 5: 1
  virtual const char* GetPluginGuid() = 0;                          // slot 6: static text
  virtual int32_t GetPluginVersion() = 0;                           // slot 7: 257
  virtual const char* GetPluginName() = 0;                          // slot 8: "LocaleMgrPlugin"
  virtual bool IsAvailable() = 0;                                   // slot 9: true
};

// The plug-in object's second interface. OnDestroy does nothing.
class IDestroyEvent {
 public:
  virtual void OnDestroy() = 0;  // slot 0
};

#if defined(_WIN32)
#define LOCALEMGR_CALL __cdecl
#else
#define LOCALEMGR_CALL
#endif

// The library's only export. Returns the single plug-in object (the same one on every call
// until it is released), or null when it could not be allocated.
extern "C" IBasePlugin* LOCALEMGR_CALL CreatePlugin();
typedef IBasePlugin*(LOCALEMGR_CALL* CreatePluginFunc)();

#endif  // LOCALEMGR_IBASEPLUGIN_H
