// LocaleMgrHost.hpp: a small header-only C++ layer for hosts and modules, on top of the raw
// interfaces of LocaleMgrPlugin.h.
//
//   localemgr::PluginLibrary library;
//   std::string error;
//   if (!library.Load(path, error)) ...
//   localemgr::PluginHandle plugin;
//   if (!plugin.Start(library, &framework, error)) ...
//   localemgr::LocaleService locale = plugin.Service();
//   std::basic_string<LMChar> ok = locale.String(LM_TEXT("IDS_OK"), LM_TEXT("XFramePlugin"));
//
// Every text is copied at once into a string, because the service's own pointers become
// invalid after a language switch. The language list comes back as a vector, its record set
// always released. PluginHandle releases the plug-in (and with it the service) when it goes,
// and PluginLibrary unloads the library after that. Not thread-safe, like the service itself.
#ifndef LOCALEMGR_LOCALEMGRHOST_HPP
#define LOCALEMGR_LOCALEMGRHOST_HPP

#include <string>
#include <utility>
#include <vector>

#include "HostFrameworkBase.hpp"
#include "LocaleMgrPlugin.h"
#include "LocaleMgrText.hpp"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace localemgr {

// The plug-in library, loaded by full path and unloaded when the object goes.
class PluginLibrary {
 public:
  PluginLibrary() = default;
  ~PluginLibrary() { Unload(); }
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

#if defined(_WIN32)
  bool Load(const std::wstring& path, std::string& error) {
    Unload();
    handle_ = ::LoadLibraryW(path.c_str());
    if (handle_ == nullptr) {
      error = "cannot load the plug-in library (error " + std::to_string(::GetLastError()) + ")";
      return false;
    }
    create_ = reinterpret_cast<CreatePluginFunc>(
        reinterpret_cast<void*>(::GetProcAddress(handle_, "CreatePlugin")));
    return CheckEntry(error);
  }
#else
  bool Load(const std::string& path, std::string& error) {
    Unload();
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* why = ::dlerror();
      error = std::string("cannot load the plug-in library: ") + (why ? why : path);
      return false;
    }
    create_ = reinterpret_cast<CreatePluginFunc>(::dlsym(handle_, "CreatePlugin"));
    return CheckEntry(error);
  }
#endif

  bool IsLoaded() const { return create_ != nullptr; }
  IBasePlugin* CreatePlugin() const { return create_ != nullptr ? create_() : nullptr; }

  void Unload() {
    create_ = nullptr;
    if (handle_ == nullptr) return;
#if defined(_WIN32)
    ::FreeLibrary(handle_);
#else
    ::dlclose(handle_);
#endif
    handle_ = nullptr;
  }

 private:
  bool CheckEntry(std::string& error) {
    if (create_ != nullptr) return true;
    error = "the library has no CreatePlugin entry";
    Unload();
    return false;
  }

#if defined(_WIN32)
  HMODULE handle_ = nullptr;
#else
  void* handle_ = nullptr;
#endif
  CreatePluginFunc create_ = nullptr;
};

// A non-owning view of the locale manager service, copying every answer.
class LocaleService {
 public:
  LocaleService() = default;
  explicit LocaleService(ILocaleMgrService* service) : service_(service) {}

  bool IsValid() const { return service_ != nullptr; }
  ILocaleMgrService* Raw() const { return service_; }

  Text CurrentLanguage() const { return Copy(service_ ? service_->GetCurrentLanguage() : nullptr); }
  Text LanguageName() const { return Copy(service_ ? service_->GetLanguageName() : nullptr); }
  bool IsRightToLeft() const { return service_ != nullptr && service_->IsRightToLeft(); }
  bool Switch(const Text& displayName) const {
    return service_ != nullptr && service_->SetCurrentLanguage(displayName.c_str());
  }

  // The string `id` of `module` in the current language; empty when there is none.
  Text String(const Text& id, const Text& module) const {
    return Copy(service_ ? service_->GetString(id.c_str(), module.c_str(), nullptr) : nullptr);
  }
  // The string `id` of an explicitly named language file.
  Text StringFromFile(const Text& id, const Text& file) const {
    return Copy(service_ ? service_->GetString(id.c_str(), nullptr, file.c_str()) : nullptr);
  }

  // The display names of the available languages, in the list's order.
  std::vector<Text> Languages() const {
    std::vector<Text> names;
    if (service_ == nullptr) return names;
    ILanguageName* list = service_->GetLanguageList();
    if (list == nullptr) return names;
    try {
      for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
        names.push_back(Copy(list->GetName()));
      }
    } catch (...) {
      list->Release();
      throw;
    }
    list->Release();
    return names;
  }

 private:
  static Text Copy(const LMChar* text) { return text != nullptr ? Text(text) : Text(); }

  ILocaleMgrService* service_ = nullptr;
};

// The plug-in object, brought up in the host's calling order and released when it goes.
class PluginHandle {
 public:
  PluginHandle() = default;
  ~PluginHandle() { Release(); }
  PluginHandle(const PluginHandle&) = delete;
  PluginHandle& operator=(const PluginHandle&) = delete;

  // CreatePlugin, SetFramework, Initialize and QueryService(16452), narrowed with
  // dynamic_cast. `framework` may be null (no customisation, no notifications).
  bool Start(const PluginLibrary& library, IHostFramework* framework, std::string& error) {
    Release();
    plugin_ = library.CreatePlugin();
    if (plugin_ == nullptr) {
      error = "CreatePlugin returned no plug-in";
      return false;
    }
    plugin_->SetFramework(framework);
    if (!plugin_->Initialize()) {
      error = "the plug-in failed to initialise";
      Release();
      return false;
    }
    IBaseInterface* base = nullptr;
    if (!plugin_->QueryService(kLocaleMgrServiceId, &base) || base == nullptr) {
      error = "the plug-in offers no locale manager service";
      Release();
      return false;
    }
    auto* service = dynamic_cast<ILocaleMgrService*>(base);
    if (service == nullptr) {
      error = "the plug-in's service is not a locale manager service";
      Release();
      return false;
    }
    service_ = LocaleService(service);
    return true;
  }

  IBasePlugin* Raw() const { return plugin_; }
  LocaleService Service() const { return service_; }

  void Release() {
    service_ = LocaleService();
    if (plugin_ != nullptr) plugin_->Release();
    plugin_ = nullptr;
  }

 private:
  IBasePlugin* plugin_ = nullptr;
  LocaleService service_;
};

}  // namespace localemgr

#endif  // LOCALEMGR_LOCALEMGRHOST_HPP
