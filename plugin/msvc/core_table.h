// core_table.h: the plain C table through which the DLL's MSVC-compiled boundary calls the
// library's core.
//
// The DLL for hosts built with the MSVC C++ ABI is made of two parts: the core (everything the
// GNU-ABI DLL holds, compiled by mingw-w64 with GCC's C++ ABI inside) and a thin boundary
// compiled by clang-cl for i686-pc-windows-msvc (boundary.cpp), whose classes carry MSVC
// run-time type information and the MSVC virtual destructor. The two parts share no C++ object
// and no C++ type's layout: the boundary holds the core's objects as the opaque handles below
// and calls them only through this table, and the core reaches the boundary only through
// LocaleMgrMsvcNarrow. The header is read by both compilers, so it holds nothing but C types,
// pointers to the public interfaces (passed through, never dereferenced on the other side of
// the table) and __cdecl functions.
//
// Ownership and failure values are those of the interface operation each entry forwards to;
// no entry throws.
#ifndef LOCALEMGR_PLUGIN_MSVC_CORE_TABLE_H
#define LOCALEMGR_PLUGIN_MSVC_CORE_TABLE_H

#include <cstdint>

#include "LocaleMgr/IBaseInterface.h"
#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/LocaleTypes.h"

#define LOCALEMGR_TABLE_CALL __cdecl

extern "C" {

// The core's plug-in object, service and language list, as the boundary holds them.
struct LocaleMgrCorePlugin;
struct LocaleMgrCoreService;
struct LocaleMgrCoreList;

// What pluginQueryService did, so that the boundary can answer exactly as the core did.
enum LocaleMgrQueryResult : int32_t {
  kLocaleMgrQueryFailedOutLeft = 0,     // false; *out left as the caller had it
  kLocaleMgrQueryFailedOutCleared = 1,  // false; null stored in *out
  kLocaleMgrQuerySucceeded = 2,         // true; the service is in *service
};

struct LocaleMgrCoreTable {
  // CreatePlugin: the one plug-in object (the same until its release), or null.
  LocaleMgrCorePlugin*(LOCALEMGR_TABLE_CALL* createPlugin)();

  void(LOCALEMGR_TABLE_CALL* pluginRelease)(LocaleMgrCorePlugin*);
  int32_t(LOCALEMGR_TABLE_CALL* pluginGetErrorCode)(LocaleMgrCorePlugin*);
  void(LOCALEMGR_TABLE_CALL* pluginSetFramework)(LocaleMgrCorePlugin*, IHostFramework*);
  bool(LOCALEMGR_TABLE_CALL* pluginInitialize)(LocaleMgrCorePlugin*);
  // QueryService; `service` null stands for a null out pointer.
  LocaleMgrQueryResult(LOCALEMGR_TABLE_CALL* pluginQueryService)(LocaleMgrCorePlugin*, int32_t id,
                                                                 LocaleMgrCoreService** service);
  int32_t(LOCALEMGR_TABLE_CALL* pluginGetType)(LocaleMgrCorePlugin*);
  const char*(LOCALEMGR_TABLE_CALL* pluginGetGuid)(LocaleMgrCorePlugin*);
  int32_t(LOCALEMGR_TABLE_CALL* pluginGetVersion)(LocaleMgrCorePlugin*);
  const char*(LOCALEMGR_TABLE_CALL* pluginGetName)(LocaleMgrCorePlugin*);
  bool(LOCALEMGR_TABLE_CALL* pluginIsAvailable)(LocaleMgrCorePlugin*);
  void(LOCALEMGR_TABLE_CALL* pluginOnDestroy)(LocaleMgrCorePlugin*);

  // The service's operations; it is destroyed with the plug-in object, never through here.
  void(LOCALEMGR_TABLE_CALL* serviceRelease)(LocaleMgrCoreService*);
  int32_t(LOCALEMGR_TABLE_CALL* serviceGetErrorCode)(LocaleMgrCoreService*);
  bool(LOCALEMGR_TABLE_CALL* serviceSetCurrentLanguage)(LocaleMgrCoreService*, const LMChar*);
  const LMChar*(LOCALEMGR_TABLE_CALL* serviceGetLanguageName)(LocaleMgrCoreService*);
  const LMChar*(LOCALEMGR_TABLE_CALL* serviceGetCurrentLanguage)(LocaleMgrCoreService*);
  LocaleMgrCoreList*(LOCALEMGR_TABLE_CALL* serviceGetLanguageList)(LocaleMgrCoreService*);
  const LMChar*(LOCALEMGR_TABLE_CALL* serviceGetString)(LocaleMgrCoreService*, const LMChar* id,
                                                        const LMChar* module, const LMChar* file);
  bool(LOCALEMGR_TABLE_CALL* serviceIsRightToLeft)(LocaleMgrCoreService*);

  // A language list, owned by the boundary's record set until listRelease.
  void(LOCALEMGR_TABLE_CALL* listRelease)(LocaleMgrCoreList*);
  int32_t(LOCALEMGR_TABLE_CALL* listGetErrorCode)(LocaleMgrCoreList*);
  bool(LOCALEMGR_TABLE_CALL* listMoveFirst)(LocaleMgrCoreList*);
  bool(LOCALEMGR_TABLE_CALL* listMoveNext)(LocaleMgrCoreList*);
  const LMChar*(LOCALEMGR_TABLE_CALL* listGetName)(LocaleMgrCoreList*);
};

// Defined by the core (core_table.cpp).
const LocaleMgrCoreTable* LOCALEMGR_TABLE_CALL LocaleMgrCore();

// The interfaces the core narrows host objects to.
enum LocaleMgrHostInterface : int32_t {
  kLocaleMgrHostDeviceManager = 1,  // IMultiDeviceMgr
  kLocaleMgrHostNotifier = 2,       // INotifyService
  kLocaleMgrHostLocaleService = 3,  // ILocaleMgrService
};

// Defined by the boundary (boundary.cpp): `object` narrowed by the MSVC rules to `wanted`, or
// null when it is null, of another type or carries no MSVC type information.
void* LOCALEMGR_TABLE_CALL LocaleMgrMsvcNarrow(IBaseInterface* object,
                                               LocaleMgrHostInterface wanted);

}  // extern "C"

#endif  // LOCALEMGR_PLUGIN_MSVC_CORE_TABLE_H
