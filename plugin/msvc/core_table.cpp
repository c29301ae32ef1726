// The core's side of the C table of core_table.h: each entry forwards to the interface
// operation of the core's own object (which catches its failures itself).
#include "plugin/msvc/core_table.h"

#include "LocaleMgr/ILocaleMgrService.h"
#include "plugin/locale_mgr_plugin.h"

namespace {

// The handle is the address of the CLocaleMgrPluginImpl itself, as CreatePluginEntry cast it.
// reinterpret_cast adjusts nothing, so both directions must name the same type, not one of its two
// bases.
lm::CLocaleMgrPluginImpl* Plugin(LocaleMgrCorePlugin* handle) {
  return reinterpret_cast<lm::CLocaleMgrPluginImpl*>(handle);
}
// Valid only for handles made from an ILocaleMgrService pointer, as PluginQueryService makes them.
ILocaleMgrService* Service(LocaleMgrCoreService* handle) {
  return reinterpret_cast<ILocaleMgrService*>(handle);
}
ILanguageName* List(LocaleMgrCoreList* handle) { return reinterpret_cast<ILanguageName*>(handle); }

// A null from a failed allocation stays null as a handle, which the boundary checks for.
LocaleMgrCorePlugin* CreatePluginEntry() {
  return reinterpret_cast<LocaleMgrCorePlugin*>(lm::ObtainPluginInstance());
}

// Ends the plug-in object and its service, so plug-in and service handles are both dead
// afterwards.
void PluginRelease(LocaleMgrCorePlugin* p) { Plugin(p)->Release(); }
int32_t PluginGetErrorCode(LocaleMgrCorePlugin* p) { return Plugin(p)->GetErrorCode(); }
void PluginSetFramework(LocaleMgrCorePlugin* p, IHostFramework* framework) {
  Plugin(p)->SetFramework(framework);
}
bool PluginInitialize(LocaleMgrCorePlugin* p) { return Plugin(p)->Initialize(); }

LocaleMgrQueryResult PluginQueryService(LocaleMgrCorePlugin* p, int32_t id,
                                        LocaleMgrCoreService** service) {
  // The null is passed on instead of being refused here, so the plug-in still sets its own error
  // code: -1 for a wrong id, or for the right id once the service exists.
  if (service == nullptr) {
    return Plugin(p)->QueryService(id, nullptr) ? kLocaleMgrQuerySucceeded
                                                : kLocaleMgrQueryFailedOutLeft;
  }
  // A value the plug-in never stores tells "left alone" from "null stored".
  IBaseInterface* const untouched = reinterpret_cast<IBaseInterface*>(&service);
  IBaseInterface* out = untouched;
  // On success `out` is an IBaseInterface pointer, whose address may differ from that of the
  // ILocaleMgrService. The dynamic_cast makes the adjustment before the type is lost in the
  // handle.
  if (Plugin(p)->QueryService(id, &out)) {
    *service = reinterpret_cast<LocaleMgrCoreService*>(dynamic_cast<ILocaleMgrService*>(out));
    return kLocaleMgrQuerySucceeded;
  }
  // For example, kLocaleMgrServiceId before Initialize leaves `out` untouched and gives OutLeft;
  // any other id stores null and gives OutCleared. The boundary then nulls the host's pointer only
  // in the second case.
  return out == untouched ? kLocaleMgrQueryFailedOutLeft : kLocaleMgrQueryFailedOutCleared;
}

int32_t PluginGetType(LocaleMgrCorePlugin* p) { return Plugin(p)->GetPluginType(); }
const char* PluginGetGuid(LocaleMgrCorePlugin* p) { return Plugin(p)->GetPluginGuid(); }
int32_t PluginGetVersion(LocaleMgrCorePlugin* p) { return Plugin(p)->GetPluginVersion(); }
const char* PluginGetName(LocaleMgrCorePlugin* p) { return Plugin(p)->GetPluginName(); }
bool PluginIsAvailable(LocaleMgrCorePlugin* p) { return Plugin(p)->IsAvailable(); }
void PluginOnDestroy(LocaleMgrCorePlugin* p) { Plugin(p)->OnDestroy(); }

void ServiceRelease(LocaleMgrCoreService* s) { Service(s)->Release(); }
int32_t ServiceGetErrorCode(LocaleMgrCoreService* s) { return Service(s)->GetErrorCode(); }
bool ServiceSetCurrentLanguage(LocaleMgrCoreService* s, const LMChar* name) {
  return Service(s)->SetCurrentLanguage(name);
}
const LMChar* ServiceGetLanguageName(LocaleMgrCoreService* s) {
  return Service(s)->GetLanguageName();
}
const LMChar* ServiceGetCurrentLanguage(LocaleMgrCoreService* s) {
  return Service(s)->GetCurrentLanguage();
}
// A null list becomes a null handle. Any other handle must be ended with ListRelease, which the
// boundary also calls when it cannot allocate its wrapper.
LocaleMgrCoreList* ServiceGetLanguageList(LocaleMgrCoreService* s) {
  return reinterpret_cast<LocaleMgrCoreList*>(Service(s)->GetLanguageList());
}
const LMChar* ServiceGetString(LocaleMgrCoreService* s, const LMChar* id, const LMChar* module,
                               const LMChar* file) {
  return Service(s)->GetString(id, module, file);
}
bool ServiceIsRightToLeft(LocaleMgrCoreService* s) { return Service(s)->IsRightToLeft(); }

void ListRelease(LocaleMgrCoreList* l) { List(l)->Release(); }
int32_t ListGetErrorCode(LocaleMgrCoreList* l) { return List(l)->GetErrorCode(); }
bool ListMoveFirst(LocaleMgrCoreList* l) { return List(l)->MoveFirst(); }
bool ListMoveNext(LocaleMgrCoreList* l) { return List(l)->MoveNext(); }
const LMChar* ListGetName(LocaleMgrCoreList* l) { return List(l)->GetName(); }

// Filled by position, so the order must match the fields of LocaleMgrCoreTable. Swapping entries
// of one signature, such as PluginGetType and PluginGetVersion, would still compile and silently
// call the wrong operation.
constexpr LocaleMgrCoreTable kTable = {
    CreatePluginEntry,
    PluginRelease,
    PluginGetErrorCode,
    PluginSetFramework,
    PluginInitialize,
    PluginQueryService,
    PluginGetType,
    PluginGetGuid,
    PluginGetVersion,
    PluginGetName,
    PluginIsAvailable,
    PluginOnDestroy,
    ServiceRelease,
    ServiceGetErrorCode,
    ServiceSetCurrentLanguage,
    ServiceGetLanguageName,
    ServiceGetCurrentLanguage,
    ServiceGetLanguageList,
    ServiceGetString,
    ServiceIsRightToLeft,
    ListRelease,
    ListGetErrorCode,
    ListMoveFirst,
    ListMoveNext,
    ListGetName,
};

}  // namespace

// The table is a constant with static storage, so the pointer is never null and needs no release.
const LocaleMgrCoreTable* LOCALEMGR_TABLE_CALL LocaleMgrCore() { return &kTable; }
