// LocaleMgrLibrary.hpp: where a host finds the plug-in library, and the library loaded by its
// full path. Header-only; part of the host layer of LocaleMgrHost.hpp.
//
// The plug-in lies where the library looks for every file of its own: beside the host's
// executable, in Plugins/LocaleMgrPlugin/ (LocaleMgrPlugin.dll on Windows, LocaleMgrPlugin.so
// elsewhere). Failures are values: an empty path, or false with a message.
#ifndef LOCALEMGR_LOCALEMGRLIBRARY_HPP
#define LOCALEMGR_LOCALEMGRLIBRARY_HPP

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "IBasePlugin.h"
#include "LocaleMgrIds.h"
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

// The directory of the running executable, as the library finds it: the directory of
// GetModuleFileNameW(nullptr) on Windows, of /proc/self/exe (links resolved) on Linux. Empty
// when the system does not tell.
inline std::filesystem::path ExecutableDirectory() {
#if defined(_WIN32)
  std::wstring buffer(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return std::filesystem::path();
  buffer.resize(length);
  return std::filesystem::path(buffer).parent_path();
#else
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
#endif
}

// The plug-in library of the install tree whose application directory is `directory`.
inline std::filesystem::path PluginPathIn(const std::filesystem::path& directory) {
#if defined(_WIN32)
  const char* extension = ".dll";
#else
  const char* extension = ".so";
#endif
  return directory / "Plugins" / kPluginName / (std::string(kPluginName) + extension);
}

// A path as UTF-8 (for messages), from UTF-8, and as the library's UTF-16 text (for
// GetString's file).
// Linux file names are taken to be UTF-8, as the library takes them.
inline std::string PathUtf8(const std::filesystem::path& path) {
#if defined(_WIN32)
  return ToUtf8(path.wstring());
#else
  return path.string();
#endif
}
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
#if defined(_WIN32)
  return std::filesystem::path(FromUtf8(utf8));
#else
  return std::filesystem::path(std::string(utf8));
#endif
}
inline Text PathText(const std::filesystem::path& path) {
#if defined(_WIN32)
  return path.wstring();
#else
  return FromUtf8(path.string());
#endif
}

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
      const DWORD code = ::GetLastError();
      error = "cannot load the plug-in library " + ToUtf8(path) + ": " + SystemMessage(code) +
              " (error " + std::to_string(code) + ")";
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
#if defined(_WIN32)
  // The system's words for an error code (FormatMessageW, the user's language), on one line.
  static std::string SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length != 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
    if (buffer != nullptr) ::LocalFree(buffer);
    for (wchar_t& c : text) {
      if (c == L'\r' || c == L'\n') c = L' ';
    }
    while (!text.empty() && (text.back() == L' ' || text.back() == L'.')) text.pop_back();
    return text.empty() ? std::string("no description") : ToUtf8(text);
  }
#endif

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

}  // namespace localemgr

#endif  // LOCALEMGR_LOCALEMGRLIBRARY_HPP
