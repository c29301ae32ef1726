// A host that knows the plug-in only from the binary contract: every interface is declared here
// again, independently of the library's headers, exactly as a host written by others would do
// it. If the library's classes, slot order, names or calling conventions drift from the
// contract, dynamic_cast or the slot calls below fail. Loads LocaleMgrPlugin from its own
// directory; exit status 0 when every check holds.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
// Text crosses the interface in 16-bit units. Windows has them in wchar_t; elsewhere wchar_t is
// usually wider, so the other branch uses char16_t.
typedef wchar_t W;
#else
#include <dlfcn.h>
#include <unistd.h>
typedef char16_t W;
#endif

class IHostFramework;

// Declaration order fixes the slots: Release is slot 0 and GetErrorCode slot 1 in every interface
// derived from this one. There is no virtual destructor here, so objects are given back through
// Release and not deleted.
class IBaseInterface {
 public:
  virtual void Release() = 0;
  virtual int32_t GetErrorCode() = 0;
};

// These methods follow the two inherited ones, from SetFramework in slot 2 to IsAvailable in slot
// 9. Reordering or inserting one would make the calls in main reach other functions.
class IBasePlugin : public IBaseInterface {
 public:
  virtual void SetFramework(IHostFramework*) = 0;
  virtual bool Initialize() = 0;
  virtual bool QueryService(int32_t id, IBaseInterface** out) = 0;
  virtual int32_t GetPluginType() = 0;
  virtual const char* GetPluginGuid() = 0;
  virtual int32_t GetPluginVersion() = 0;
  virtual const char* GetPluginName() = 0;
  virtual bool IsAvailable() = 0;
};

// Does not derive from IBaseInterface, so main reaches it from the plug-in by a dynamic_cast
// across to another base, which also tests the type information.
class IDestroyEvent {
 public:
  virtual void OnDestroy() = 0;
};

class IRecordSet : public IBaseInterface {
 public:
  virtual bool MoveFirst() = 0;
  virtual bool MoveNext() = 0;
};

class ILanguageName : public IRecordSet {
 public:
  virtual const W* GetName() = 0;
};

class ILocaleMgrService : public IBaseInterface {
 public:
  virtual bool SetCurrentLanguage(const W*) = 0;
  virtual const W* GetLanguageName() = 0;
  virtual const W* GetCurrentLanguage() = 0;
  virtual ILanguageName* GetLanguageList() = 0;
  virtual const W* GetString(const W* id, const W* module, const W* file) = 0;
  virtual bool IsRightToLeft() = 0;
  // Declared last so that the methods above keep slots 2 to 7; placed earlier, it would shift
  // those after it.
  virtual ~ILocaleMgrService() {}
};

// The S methods only hold places: S2 to S13 fill slots 2 to 13, which puts GetPluginService in
// slot 14.
class IHostFramework : public IBaseInterface {
 public:
  virtual void S2() = 0;
  virtual void S3() = 0;
  virtual void S4() = 0;
  virtual void S5() = 0;
  virtual void S6() = 0;
  virtual void S7() = 0;
  virtual void S8() = 0;
  virtual void S9() = 0;
  virtual void S10() = 0;
  virtual void S11() = 0;
  virtual void S12() = 0;
  virtual void S13() = 0;
  virtual bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) = 0;
};

// Two placeholders again, so GetDeviceName is slot 4 and GetCustomizeName slot 5.
class IMultiDeviceMgr : public IBaseInterface {
 public:
  virtual void S2() = 0;
  virtual void S3() = 0;
  virtual const char* GetDeviceName() = 0;
  virtual const char* GetCustomizeName() = 0;
};

namespace {

int failures = 0;

// Records a failure but does not stop the run; main itself returns or skips ahead where a later
// step needs the pointer just checked.
void Check(bool ok, const char* what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  if (!ok) ++failures;
}

class Devices final : public IMultiDeviceMgr {
 public:
  // Release only counts, since the object is a member of Host and is not freed by it.
  int releases = 0;
  void Release() override { ++releases; }
  int32_t GetErrorCode() override { return 0; }
  void S2() override {}
  void S3() override {}
  const char* GetDeviceName() override { return "dev"; }
  const char* GetCustomizeName() override { return ""; }
};

class Host final : public IHostFramework {
 public:
  Devices devices;
  int requests = 0;
  void Release() override {}
  int32_t GetErrorCode() override { return 0; }
  void S2() override {}
  void S3() override {}
  void S4() override {}
  void S5() override {}
  void S6() override {}
  void S7() override {}
  void S8() override {}
  void S9() override {}
  void S10() override {}
  void S11() override {}
  void S12() override {}
  void S13() override {}
  // Counts refused requests as well as granted ones, and leaves the out pointer untouched when it
  // refuses.
  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override {
    ++requests;
    if (std::strcmp(guid, "5D31EE0B-DA93-4641-BD21-7DCE3DB15D15") == 0 && id == 2) {
      *out = &devices;
      return true;
    }
    return false;
  }
};

typedef IBasePlugin*(
#if defined(_WIN32)
    __cdecl
#endif
        * Create)();

}  // namespace

int main() {
#if defined(_WIN32)
  wchar_t exe[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path(exe, n);
  // The +1 keeps the separator. Without one, rfind gives npos, the sum wraps to 0 and the bare
  // file name is left.
  path = path.substr(0, path.rfind(L'\\') + 1) + L"LocaleMgrPlugin.dll";
  HMODULE library = LoadLibraryW(path.c_str());
  Check(library != nullptr, "LoadLibraryW(LocaleMgrPlugin.dll)");
  if (library == nullptr) return 1;
  auto create =
      reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(library, "CreatePlugin")));
#else
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  // readlink writes no terminating NUL, so the length comes from its result; a failure (-1) gives
  // an empty path.
  std::string path(exe, n > 0 ? static_cast<std::size_t>(n) : 0);
  path = path.substr(0, path.rfind('/') + 1) + "LocaleMgrPlugin.so";
  // RTLD_NOW resolves the library's undefined symbols here, so an unresolved one fails the load
  // and not a later call.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  Check(library != nullptr, "dlopen(LocaleMgrPlugin.so)");
  if (library == nullptr) return 1;
  auto create = reinterpret_cast<Create>(dlsym(library, "CreatePlugin"));
#endif
  Check(create != nullptr, "CreatePlugin is exported");
  if (create == nullptr) return 1;

  IBasePlugin* plugin = create();
  Check(plugin != nullptr, "CreatePlugin returns the plug-in");
  if (plugin == nullptr) return 1;
  Check(create() == plugin, "a second CreatePlugin returns the same object");
  Check(dynamic_cast<IDestroyEvent*>(plugin) != nullptr, "the plug-in is an IDestroyEvent");

  Host host;
  // The framework goes in before Initialize, because the check after Initialize expects the host
  // to have been asked by then. The host lives until main returns, past the plug-in's Release.
  plugin->SetFramework(&host);
  Check(plugin->GetPluginType() == 1, "GetPluginType is 1");
  Check(std::strcmp(plugin->GetPluginGuid(), "140B81C0-F62B-4ee0-9897-BDC3F8F03B18") == 0,
        "GetPluginGuid");
  Check(plugin->GetPluginVersion() == 257, "GetPluginVersion is 257");
  Check(std::strcmp(plugin->GetPluginName(), "LocaleMgrPlugin") == 0, "GetPluginName");
  Check(plugin->IsAvailable(), "IsAvailable");
  Check(plugin->Initialize(), "Initialize");
  // The two counts agree only if each request was granted and released once: a refused request
  // raises requests alone, and a manager that is kept leaves releases behind. The second condition
  // rules out 0 == 0.
  Check(host.devices.releases == host.requests && host.requests > 0,
        "the multi-device manager was asked for and given back");

  IBaseInterface* base = nullptr;
  Check(plugin->QueryService(16452, &base) && base != nullptr, "QueryService(16452)");
  auto* service = dynamic_cast<ILocaleMgrService*>(base);
  Check(service != nullptr, "dynamic_cast to ILocaleMgrService");
  Check(dynamic_cast<IBasePlugin*>(base) == nullptr, "the service is not the plug-in");
  if (service != nullptr) {
    Check(service->GetErrorCode() == 0, "service GetErrorCode is 0");
    service->Release();  // does nothing
    const W* code = service->GetCurrentLanguage();
    Check(code != nullptr, "GetCurrentLanguage answers after the service's own Release");
    const W* text = service->GetString(nullptr, nullptr, nullptr);
    Check(text != nullptr && text[0] == 0, "GetString(null) is the empty text");
  }
  // Preset to a non-null pointer, so that finding null afterwards proves the failed query cleared
  // it. The value is only compared, not called through.
  base = reinterpret_cast<IBaseInterface*>(&host);
  // The && order matters: the query has to run before base and the error code it leaves are read.
  Check(!plugin->QueryService(7, &base) && base == nullptr && plugin->GetErrorCode() == -1,
        "QueryService(7) fails with -1");
  plugin->Release();
  IBasePlugin* fresh = create();
  Check(fresh != nullptr, "CreatePlugin after Release builds a new plug-in");
  if (fresh != nullptr) {
    // The previous plug-in last reported -1, so 0 here shows that its error did not carry over.
    Check(fresh->GetErrorCode() == 0, "the new plug-in starts with error code 0");
    fresh->Release();
  }
#if defined(_WIN32)
  // Unloading comes after the last Release, because the plug-in's code and its virtual tables live
  // in the library. None of its pointers are used from here on.
  FreeLibrary(library);
#else
  dlclose(library);
#endif
  std::printf("%d failed\n", failures);
  return failures == 0 ? 0 : 1;
}
