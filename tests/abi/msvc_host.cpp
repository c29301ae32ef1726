// A host built with the MSVC C++ ABI, as the plug-in's hosts are: compiled by clang-cl for
// i686-pc-windows-msvc without a C++ library, linked against msvcrt.dll and the system DLLs
// only, run under wine. It includes the public interface headers, as a host does, and spells
// the published identities out itself. Its framework's services are its own MSVC objects.
//
// Run in a fresh install tree (the sample installation, the plug-in under test in
// Plugins\LocaleMgrPlugin\, the scripted XMessageBox.dll beside it answering 1). Two sessions:
//   1. the framework offers an object of an unrelated class where the library expects the
//      multi-device manager, and one without MSVC type information where it expects the
//      notifier: each refused without a crash and given back; no customisation;
//   2. the framework offers its multi-device manager (device "kiosk-small", customisation
//      "kiosk"), its notification service and the plug-in's own service back: the narrowings,
//      a customised lookup, the language list, a switch and its notifications, and the question
//      of a switch to Arabic (OK: deferred).
// Prints one line per check; exit status 0 when every check holds. The message box's record
// is checked by the test that runs this program, from the box's log.
#include "LocaleMgr/HostFrameworkBase.hpp"
#include "LocaleMgr/IBaseInterface.h"
#include "LocaleMgr/IBasePlugin.h"
#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/ILocaleMgrService.h"

extern "C" {
__declspec(dllimport) void* __stdcall LoadLibraryW(const wchar_t* path);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) unsigned long __stdcall GetModuleFileNameW(void* module, wchar_t* buffer,
                                                                 unsigned long size);
__declspec(dllimport) unsigned long __stdcall GetLastError();
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);
int __cdecl printf(const char* format, ...);
int __cdecl fflush(void* stream);

// What the MSVC static run time would give: the virtual table every type descriptor points to
// (nothing calls through it).
extern const void* const hostTypeInfoVtable[2] __asm__("??_7type_info@@6B@");
const void* const hostTypeInfoVtable[2] = {nullptr, nullptr};
}

namespace {

// The published identities, written out as a host's author copies them.
const char kPluginGuid[] = "140B81C0-F62B-4ee0-9897-BDC3F8F03B18";
const int32_t kLocaleServiceId = 16452;
const char kDeviceGuid[] = "5D31EE0B-DA93-4641-BD21-7DCE3DB15D15";
const int32_t kDeviceServiceId = 2;
const char kNotifyGuid[] = "C986A689-A5F6-4215-84BD-39BA626F1F57";
const int32_t kNotifyServiceId = 0x6FFF0001;
const char kLanguageTopic[] = "D754AE84-535F-4c18-85F8-F154CFE34DDF";

int failures = 0;

void Check(bool holds, const char* what) {
  printf("%s: %s\n", holds ? "ok" : "FAIL", what);
  fflush(nullptr);
  if (!holds) ++failures;
}

// A check the rest of the run depends on.
void Require(bool holds, const char* what) {
  Check(holds, what);
  if (!holds) {
    printf("stopping: %d failed\n", failures);
    fflush(nullptr);
    ExitProcess(1);
  }
}

bool Same(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

bool Same(const LMChar* a, const LMChar* b) {
  if (a == nullptr || b == nullptr) return a == b;
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

// dynamic_cast as a host writes it; an object without MSVC type information makes msvcrt's
// __RTDynamicCast raise an exception, which is reported as such instead of ending the host.
template <class T, class From>
T* Narrow(From* object, const char* what) {
  T* narrowed = nullptr;
  __try {
    narrowed = dynamic_cast<T*>(object);
  } __except (1) {
    printf("FAIL: dynamic_cast for %s raised an exception (no MSVC type information)\n", what);
    fflush(nullptr);
    ExitProcess(1);
  }
  return narrowed;
}

class DeviceManager final : public localemgr::MultiDeviceMgrBase {
 public:
  void Release() override { ++releases; }
  const char* GetDeviceName() override { return "kiosk-small"; }
  const char* GetCustomizeName() override { return "kiosk"; }
  int releases = 0;
};

// An object of a class that has nothing to do with the multi-device manager, with as many
// slots, so that a library calling it as one would call these instead of failing.
class Unrelated final : public IBaseInterface {
 public:
  void Release() override { ++releases; }
  int32_t GetErrorCode() override { return 0; }
  virtual void Other2() { ++misuses; }
  virtual void Other3() { ++misuses; }
  virtual const char* Other4() {
    ++misuses;
    return "not-a-device";
  }
  virtual const char* Other5() {
    ++misuses;
    return "not-a-customisation";
  }
  int releases = 0;
  int misuses = 0;
};

// Turns `object` into one without MSVC type information, as a GCC-built object is to msvcrt: its
// virtual table is a copy of its own whose type-information entry (the slot before the table)
// points at zeros instead of an object locator. Its slots still work.
void StripTypeInformation(Unrelated& object) {
  static const void* zeros[8] = {};
  static const void* table[1 + 6] = {};
  const void* const* own = *reinterpret_cast<const void* const* const*>(&object);
  table[0] = zeros;
  for (int slot = 0; slot < 6; ++slot) table[1 + slot] = own[slot];
  const void* const* stripped = table + 1;
  char* to = reinterpret_cast<char*>(&object);
  const char* from = reinterpret_cast<const char*>(&stripped);
  for (unsigned i = 0; i < sizeof(stripped); ++i) to[i] = from[i];
}

class Notifier final : public localemgr::NotifyServiceBase {
 public:
  void Release() override { ++releases; }
  bool NotifyTopic(const char* topic, int32_t code, int32_t p1, int32_t p2) override {
    if (Same(topic, kLanguageTopic) && code == 34 && p2 == 0) {
      ++switched;
      layout = p1;
    }
    return true;
  }
  bool NotifyTopicEx(const char* topic, int32_t code, int32_t p1, int32_t p2) override {
    if (Same(topic, kLanguageTopic) && code == 32 && p1 == 0 && p2 == 0) ++deferred;
    return true;
  }
  bool NotifyAll(int32_t kind, int32_t p1, int32_t p2, int32_t p3) override {
    if (kind == 1 && p2 == 0 && p3 == 0) {
      ++all;
      allLayout = p1;
    }
    return true;
  }
  int releases = 0;
  int switched = 0;
  int deferred = 0;
  int all = 0;
  int32_t layout = -1;
  int32_t allLayout = -1;
};

class Framework final : public localemgr::HostFrameworkBase {
 public:
  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override {
    IBaseInterface* answer = nullptr;
    if (Same(guid, kDeviceGuid) && id == kDeviceServiceId) {
      answer = device;
      ++deviceRequests;
    } else if (Same(guid, kNotifyGuid) && id == kNotifyServiceId) {
      answer = notifier;
    } else if (Same(guid, kPluginGuid) && id == kLocaleServiceId) {
      answer = service;
      ++serviceRequests;
    }
    *out = answer;
    return answer != nullptr;
  }
  IBaseInterface* device = nullptr;
  IBaseInterface* notifier = nullptr;
  IBaseInterface* service = nullptr;
  int deviceRequests = 0;
  int serviceRequests = 0;
};

using CreatePluginEntry = IBasePlugin*(__cdecl*)();

CreatePluginEntry LoadPlugin() {
  wchar_t path[300] = {};
  const unsigned long length = GetModuleFileNameW(nullptr, path, 260);
  Require(length > 0 && length < 260, "the executable's path");
  unsigned long end = length;
  while (end > 0 && path[end - 1] != L'\\') --end;
  const wchar_t relative[] = L"Plugins\\LocaleMgrPlugin\\LocaleMgrPlugin.dll";
  for (unsigned long i = 0; i < sizeof(relative) / sizeof(relative[0]); ++i) {
    path[end + i] = relative[i];
  }
  void* module = LoadLibraryW(path);
  if (module == nullptr) printf("LoadLibraryW failed: error %lu\n", GetLastError());
  Require(module != nullptr, "LoadLibraryW of Plugins\\LocaleMgrPlugin\\LocaleMgrPlugin.dll");
  auto entry = reinterpret_cast<CreatePluginEntry>(GetProcAddress(module, "CreatePlugin"));
  Require(entry != nullptr, "GetProcAddress of CreatePlugin");
  return entry;
}

// Brings a plug-in up with `framework` and returns its service, narrowed.
ILocaleMgrService* Start(IBasePlugin* plugin, Framework& framework) {
  plugin->SetFramework(&framework);
  Require(plugin->Initialize(), "Initialize");
  IBaseInterface* base = nullptr;
  Require(plugin->QueryService(kLocaleServiceId, &base) && base != nullptr, "QueryService(16452)");
  auto* service = Narrow<ILocaleMgrService>(base, "the service");
  Require(service != nullptr, "dynamic_cast of the service to ILocaleMgrService");
  Check(Narrow<IBasePlugin>(base, "the service") == nullptr,
        "the service narrows to nothing else (IBasePlugin: null)");
  framework.service = service;
  return service;
}

// The language list's names, counted; `found` tells whether `wanted` is among them.
int CountLanguages(ILocaleMgrService* service, const LMChar* wanted, bool& found) {
  found = false;
  ILanguageName* list = service->GetLanguageList();
  Require(list != nullptr, "GetLanguageList");
  IBaseInterface* base = list;
  Check(Narrow<ILanguageName>(base, "the language list") == list,
        "dynamic_cast of the language list to ILanguageName");
  Check(Narrow<IRecordSet>(base, "the language list") != nullptr,
        "dynamic_cast of the language list to IRecordSet");
  Check(Narrow<ILocaleMgrService>(base, "the language list") == nullptr,
        "the language list narrows to nothing else (ILocaleMgrService: null)");
  int count = 0;
  for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
    ++count;
    if (Same(list->GetName(), wanted)) found = true;
  }
  list->Release();
  return count;
}

// Session 1: an unrelated object where the multi-device manager is expected, and one without
// MSVC type information where the notifier is.
void RefusesAnUnrelatedDeviceManager(CreatePluginEntry createPlugin) {
  IBasePlugin* plugin = createPlugin();
  Require(plugin != nullptr, "CreatePlugin (session 1)");
  Unrelated unrelated;
  Unrelated untyped;
  StripTypeInformation(untyped);
  Framework framework;
  framework.device = &unrelated;
  framework.notifier = &untyped;
  ILocaleMgrService* service = Start(plugin, framework);
  Check(framework.deviceRequests > 0, "the library asked for the multi-device manager");
  Check(unrelated.misuses == 0, "the unrelated object was never called as a device manager");
  Check(unrelated.releases == framework.deviceRequests,
        "the refused object was given back at each request");
  Check(Same(service->GetString(LM_TEXT("IDS_TITLE"), LM_TEXT("Editor"), nullptr),
             LM_TEXT("Text Editor")),
        "no customisation from a refused device manager: IDS_TITLE is Text Editor");
  bool japanese = false;
  Check(CountLanguages(service, LM_TEXT("\u65e5\u672c\u8a9e"), japanese) == 7 && japanese,
        "no device: all seven languages, Japanese among them");
  Check(service->SetCurrentLanguage(LM_TEXT("English")), "switch to English (session 1)");
  Check(untyped.misuses == 0 && untyped.releases == 1,
        "an object without MSVC type information as the notifier: refused without a crash, "
        "given back");
  plugin->Release();
}

// Session 2: the host's own multi-device manager, notifier and the service handed back.
void ServesAHost(CreatePluginEntry createPlugin) {
  IBasePlugin* plugin = createPlugin();
  Require(plugin != nullptr, "CreatePlugin (session 2)");
  Check(createPlugin() == plugin, "a second CreatePlugin gives the same object");
  IBaseInterface* base = plugin;
  Check(Narrow<IBasePlugin>(base, "the plug-in") == plugin,
        "dynamic_cast of the plug-in to IBasePlugin");
  IDestroyEvent* destroyEvent = Narrow<IDestroyEvent>(base, "the plug-in");
  Check(destroyEvent != nullptr, "cross cast of the plug-in to IDestroyEvent");
  Check(static_cast<void*>(destroyEvent) != static_cast<void*>(plugin),
        "IDestroyEvent is the second base (another address)");
  Check(Narrow<IBasePlugin>(destroyEvent, "IDestroyEvent") == plugin,
        "cross cast back from IDestroyEvent to IBasePlugin");
  Check(Narrow<ILocaleMgrService>(base, "the plug-in") == nullptr,
        "the plug-in narrows to nothing else (ILocaleMgrService: null)");
  if (destroyEvent != nullptr) destroyEvent->OnDestroy();
  Check(plugin->GetPluginVersion() == 257 && Same(plugin->GetPluginName(), "LocaleMgrPlugin") &&
            Same(plugin->GetPluginGuid(), kPluginGuid) && plugin->GetPluginType() == 1 &&
            plugin->IsAvailable(),
        "the identity getters");
  IBaseInterface* untouched = base;
  Check(!plugin->QueryService(kLocaleServiceId, &untouched) && untouched == base &&
            plugin->GetErrorCode() == 0,
        "QueryService before Initialize: false, out pointer left alone");

  DeviceManager device;
  Notifier notifier;
  Framework framework;
  framework.device = &device;
  framework.notifier = &notifier;
  ILocaleMgrService* service = Start(plugin, framework);
  IBaseInterface* other = base;
  Check(!plugin->QueryService(7, &other) && other == nullptr && plugin->GetErrorCode() == -1,
        "QueryService of another id: false, null, error code -1");

  Check(Same(service->GetCurrentLanguage(), LM_TEXT("_en-us")), "current language _en-us");
  Check(Same(service->GetString(LM_TEXT("IDS_TITLE"), LM_TEXT("Editor"), nullptr),
             LM_TEXT("Text Viewer")),
        "customised lookup: IDS_TITLE_kiosk answers IDS_TITLE (Text Viewer)");
  bool german = false;
  Check(CountLanguages(service, LM_TEXT("Deutsch"), german) == 5 && german,
        "device kiosk-small: five languages (no Japanese, no Hebrew), Deutsch among them");

  Check(service->SetCurrentLanguage(LM_TEXT("Deutsch")), "switch to Deutsch");
  Check(notifier.switched == 1 && notifier.layout == 0 && notifier.all == 1 &&
            notifier.allLayout == 0,
        "the switch reached the host's notifier: NotifyTopic 34 and NotifyAll 1, layout 0");
  Check(Same(service->GetCurrentLanguage(), LM_TEXT("_de-de")), "current language _de-de");
  Check(Same(service->GetString(LM_TEXT("IDS_TITLE"), LM_TEXT("Editor"), nullptr),
             LM_TEXT("Textanzeige")),
        "customised lookup in German: Textanzeige");

  const int serviceRequests = framework.serviceRequests;
  Check(service->SetCurrentLanguage(LM_TEXT("\u0627\u0644\u0639\u0631\u0628\u064a\u0629")),
        "switch to Arabic, answered OK");
  Check(framework.serviceRequests >= serviceRequests + 3,
        "the question's texts and the box's captions came through the framework's service");
  Check(notifier.deferred == 1 && notifier.switched == 1,
        "OK defers the switch: NotifyTopicEx 32 alone");
  Check(Same(service->GetCurrentLanguage(), LM_TEXT("_de-de")), "still _de-de after OK");

  Check(device.releases == framework.deviceRequests && device.releases > 0,
        "every multi-device manager obtained was given back");
  Check(notifier.releases == 2, "the notifier was given back after each switch");
  plugin->Release();
}

}  // namespace

int main() {
  const CreatePluginEntry createPlugin = LoadPlugin();
  RefusesAnUnrelatedDeviceManager(createPlugin);
  ServesAHost(createPlugin);
  printf("%s: %d failed\n", failures == 0 ? "PASSED" : "FAILED", failures);
  fflush(nullptr);
  ExitProcess(failures == 0 ? 0 : 1);
  return 0;
}
