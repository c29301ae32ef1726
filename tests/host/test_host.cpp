#include "test_host.h"

#include <ostream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace lmtest {

std::ostream& operator<<(std::ostream& os, const Notification& n) {
  return os << n.slot << "(" << n.topic << (n.topic.empty() ? "" : ", ") << n.a << ", " << n.b
            << ", " << n.c << (n.slot == "NotifyAll" ? ", " + std::to_string(n.d) : "") << ")";
}

bool RecordingNotifier::NotifyTopic(const char* topic, int32_t code, int32_t p1, int32_t p2) {
  calls.push_back({"NotifyTopic", topic ? topic : "<null>", code, p1, p2, 0});
  return true;
}

bool RecordingNotifier::NotifyTopicEx(const char* topic, int32_t code, int32_t p1, int32_t p2) {
  calls.push_back({"NotifyTopicEx", topic ? topic : "<null>", code, p1, p2, 0});
  return true;
}

bool RecordingNotifier::NotifyAll(int32_t kind, int32_t p1, int32_t p2, int32_t p3) {
  calls.push_back({"NotifyAll", "", kind, p1, p2, p3});
  return true;
}

FakeHost::FakeHost() {
  Serve(localemgr::kMultiDeviceMgrGuid, localemgr::kMultiDeviceMgrServiceId, &devices);
  Serve(localemgr::kNotifyServiceGuid, localemgr::kNotifyServiceId, &notifier);
}

void FakeHost::Serve(const std::string& guid, int32_t id, IBaseInterface* object) {
  if (object == nullptr) {
    services_.erase({guid, id});
  } else {
    services_[{guid, id}] = object;
  }
}

bool FakeHost::GetPluginService(const char* guid, int32_t id, IBaseInterface** out) {
  requests.emplace_back(guid ? guid : "<null>", id);
  auto found = services_.find({guid ? guid : "", id});
  if (found == services_.end()) return false;
  *out = found->second;
  return true;
}

PluginLibrary::PluginLibrary(const std::filesystem::path& path) {
#if defined(_WIN32)
  HMODULE module = ::LoadLibraryW(path.wstring().c_str());
  handle_ = module;
  if (module == nullptr) {
    error_ = "LoadLibraryW failed: " + std::to_string(::GetLastError());
    return;
  }
  create_ = reinterpret_cast<CreatePluginFunc>(
      reinterpret_cast<void*>(::GetProcAddress(module, "CreatePlugin")));
#else
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    error_ = std::string("dlopen failed: ") + ::dlerror();
    return;
  }
  create_ = reinterpret_cast<CreatePluginFunc>(::dlsym(handle_, "CreatePlugin"));
#endif
  if (create_ == nullptr) {
    // UTF-8 on both platforms: the narrow form of a Windows path throws for characters the
    // ANSI code page lacks.
    const std::u8string name = path.u8string();
    error_ = "no CreatePlugin in " + std::string(name.begin(), name.end());
  }
}

PluginLibrary::~PluginLibrary() {
  if (handle_ == nullptr) return;
#if defined(_WIN32)
  ::FreeLibrary(static_cast<HMODULE>(handle_));
#else
  ::dlclose(handle_);
#endif
}

PluginSession::PluginSession(FakeHost& host, const std::filesystem::path& path) : host_(host) {
  library = std::make_unique<PluginLibrary>(path);
  if (!library->ok()) {
    error = library->error();
    return;
  }
  plugin = library->CreatePlugin();
  if (plugin == nullptr) {
    error = "CreatePlugin returned null";
    return;
  }
  plugin->SetFramework(&host);
  if (!plugin->Initialize()) {
    error = "Initialize failed";
    return;
  }
  IBaseInterface* base = nullptr;
  if (!plugin->QueryService(localemgr::kLocaleMgrServiceId, &base) || base == nullptr) {
    error = "QueryService(16452) failed";
    return;
  }
  service = dynamic_cast<ILocaleMgrService*>(base);
  if (service == nullptr) {
    error = "the service is not an ILocaleMgrService";
    return;
  }
  host.Serve(localemgr::kPluginGuid, localemgr::kLocaleMgrServiceId, service);
}

void PluginSession::Release() {
  host_.StopServing(localemgr::kPluginGuid, localemgr::kLocaleMgrServiceId);
  if (plugin != nullptr) plugin->Release();
  plugin = nullptr;
  service = nullptr;
}

PluginSession::~PluginSession() { Release(); }

std::string U8(const LMChar* text) {
  if (text == nullptr) return "<null>";
  std::string out;
  for (const LMChar* p = text; *p; ++p) {
    char32_t c = static_cast<char16_t>(*p);
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(*++p) - 0xDC00u);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::basic_string<LMChar> W(const std::string& utf8) {
  std::basic_string<LMChar> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (int k = 1; k < n && i + static_cast<std::size_t>(k) < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
    }
    i += static_cast<std::size_t>(n);
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<LMChar>(0xD800 + (c >> 10));
      out += static_cast<LMChar>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<LMChar>(c);
    }
  }
  return out;
}

std::string PluginFileName() {
#if defined(_WIN32)
  return "LocaleMgrPlugin.dll";
#else
  return "LocaleMgrPlugin.so";
#endif
}

}  // namespace lmtest
