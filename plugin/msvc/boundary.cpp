// boundary.cpp: the objects the DLL hands to hosts built with the MSVC C++ ABI, and the
// narrowing of their objects by the MSVC rules.
//
// Compiled by clang-cl for i686-pc-windows-msvc, freestanding (/GR /GS- /EHs- /Zl: type
// information on, no C++ library, no exceptions, no default libraries), and linked by mingw-w64
// into one DLL with the core. The compiler emits the MSVC type information of every class here
// (so a host's dynamic_cast reads it), the MSVC virtual table layout (ILocaleMgrService's
// slot 8 is one scalar deleting destructor taking the flag) and __thiscall member calls. Each
// object holds its counterpart in the core as an opaque handle and forwards every operation
// through the core's C table (core_table.h); the core's operations catch their own failures,
// so nothing here can throw.
//
// What the MSVC static run time would give comes from msvcrt.dll (malloc, free,
// __RTDynamicCast, _purecall, _except_handler3, through mingw-w64's import library), except the
// type_info virtual table, defined below. Every static is constant-initialised: nothing here
// relies on start-up code running constructors.
#include "LocaleMgr/IBasePlugin.h"
#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/ILocaleMgrService.h"
#include "plugin/msvc/core_table.h"

using SizeType = decltype(sizeof(0));

extern "C" void* __cdecl malloc(SizeType size);
extern "C" void __cdecl free(void* memory);

// The virtual table of type_info, to which every type descriptor above points. msvcrt.dll
// exports it only as data, which a constant cannot refer to across the DLL boundary; nothing
// calls through it (msvcrt compares types by their decorated names), so an empty table serves.
extern "C" {
extern const void* const msvcTypeInfoVtable[2] __asm__("??_7type_info@@6B@");
const void* const msvcTypeInfoVtable[2] = {nullptr, nullptr};
}

namespace {

const LocaleMgrCoreTable& Core() { return *LocaleMgrCore(); }

// Every boundary object lives in the C heap; an allocation that fails gives a null
// new-expression, never an exception.
class HeapObject {
 public:
  static void* operator new(SizeType size) noexcept { return malloc(size); }
  static void operator delete(void* memory) noexcept { free(memory); }
};

class LanguageList final : public ILanguageName, public HeapObject {
 public:
  explicit LanguageList(LocaleMgrCoreList* core) : core_(core) {}

  void Release() override {
    Core().listRelease(core_);
    delete this;
  }
  int32_t GetErrorCode() override { return Core().listGetErrorCode(core_); }
  bool MoveFirst() override { return Core().listMoveFirst(core_); }
  bool MoveNext() override { return Core().listMoveNext(core_); }
  const LMChar* GetName() override { return Core().listGetName(core_); }

 private:
  ~LanguageList() = default;

  LocaleMgrCoreList* const core_;
};

class LocaleService final : public ILocaleMgrService, public HeapObject {
 public:
  explicit LocaleService(LocaleMgrCoreService* core) : core_(core) {}
  // The core's service goes with the core's plug-in object, which owns it.
  ~LocaleService() override = default;

  LocaleMgrCoreService* CoreService() const { return core_; }

  void Release() override { Core().serviceRelease(core_); }
  int32_t GetErrorCode() override { return Core().serviceGetErrorCode(core_); }
  bool SetCurrentLanguage(const LMChar* displayName) override {
    return Core().serviceSetCurrentLanguage(core_, displayName);
  }
  const LMChar* GetLanguageName() override { return Core().serviceGetLanguageName(core_); }
  const LMChar* GetCurrentLanguage() override { return Core().serviceGetCurrentLanguage(core_); }
  ILanguageName* GetLanguageList() override {
    LocaleMgrCoreList* const list = Core().serviceGetLanguageList(core_);
    if (list == nullptr) return nullptr;
    auto* const wrapped = new LanguageList(list);
    if (wrapped == nullptr) Core().listRelease(list);
    return wrapped;
  }
  const LMChar* GetString(const LMChar* id, const LMChar* module, const LMChar* file) override {
    return Core().serviceGetString(core_, id, module, file);
  }
  bool IsRightToLeft() override { return Core().serviceIsRightToLeft(core_); }

 private:
  LocaleMgrCoreService* const core_;
};

class Plugin;
Plugin* pluginInstance = nullptr;  // the one plug-in object, as CreatePlugin hands it out

class Plugin final : public IBasePlugin, public IDestroyEvent, public HeapObject {
 public:
  explicit Plugin(LocaleMgrCorePlugin* core) : core_(core) {}

  // The service first, through its virtual destructor (slot 8, flag 1), then the core's
  // plug-in object with the core's service, then this object.
  void Release() override {
    delete static_cast<ILocaleMgrService*>(service_);
    service_ = nullptr;
    Core().pluginRelease(core_);
    if (pluginInstance == this) pluginInstance = nullptr;
    delete this;
  }
  int32_t GetErrorCode() override { return Core().pluginGetErrorCode(core_); }

  void SetFramework(IHostFramework* framework) override {
    Core().pluginSetFramework(core_, framework);
  }
  bool Initialize() override { return Core().pluginInitialize(core_); }
  bool QueryService(int32_t id, IBaseInterface** out) override {
    LocaleMgrCoreService* service = nullptr;
    switch (Core().pluginQueryService(core_, id, out != nullptr ? &service : nullptr)) {
      case kLocaleMgrQuerySucceeded:
        break;
      case kLocaleMgrQueryFailedOutCleared:
        *out = nullptr;
        return false;
      default:
        return false;
    }
    if (out == nullptr) return false;
    // One boundary service for the core's one service; it lives as long as this object.
    if (service_ == nullptr || service_->CoreService() != service) {
      auto* const wrapped = new LocaleService(service);
      if (wrapped == nullptr) return false;
      delete service_;
      service_ = wrapped;
    }
    *out = service_;
    return true;
  }
  int32_t GetPluginType() override { return Core().pluginGetType(core_); }
  const char* GetPluginGuid() override { return Core().pluginGetGuid(core_); }
  int32_t GetPluginVersion() override { return Core().pluginGetVersion(core_); }
  const char* GetPluginName() override { return Core().pluginGetName(core_); }
  bool IsAvailable() override { return Core().pluginIsAvailable(core_); }

  void OnDestroy() override { Core().pluginOnDestroy(core_); }

 private:
  ~Plugin() = default;

  LocaleMgrCorePlugin* const core_;
  LocaleService* service_ = nullptr;
};

template <class T>
void* Narrow(IBaseInterface* object) {
  return dynamic_cast<T*>(object);
}

}  // namespace

extern "C" IBasePlugin* LOCALEMGR_CALL CreatePlugin() {
  if (pluginInstance != nullptr) return pluginInstance;
  LocaleMgrCorePlugin* const core = Core().createPlugin();
  if (core == nullptr) return nullptr;
  // Should this fail, the core's object stays and the next call tries again with it.
  pluginInstance = new Plugin(core);
  return pluginInstance;
}

extern "C" void* LOCALEMGR_TABLE_CALL LocaleMgrMsvcNarrow(IBaseInterface* object,
                                                          LocaleMgrHostInterface wanted) {
  if (object == nullptr) return nullptr;
  void* narrowed = nullptr;
  // msvcrt's __RTDynamicCast raises an exception for an object without MSVC type information
  // (and a bad pointer faults): either is an object of another kind, refused.
  __try {
    switch (wanted) {
      case kLocaleMgrHostDeviceManager:
        narrowed = Narrow<IMultiDeviceMgr>(object);
        break;
      case kLocaleMgrHostNotifier:
        narrowed = Narrow<INotifyService>(object);
        break;
      case kLocaleMgrHostLocaleService:
        narrowed = Narrow<ILocaleMgrService>(object);
        break;
    }
  } __except (1) {
    narrowed = nullptr;
  }
  return narrowed;
}
