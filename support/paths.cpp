#include "support/paths.h"

#include <new>
#include <utility>

#include "platform/platform.h"
#include "support/constants.h"

namespace lm {

namespace {
WString moduleDirectoryCache;  // released when the library unloads
}  // namespace

WString GetModuleDirectory() {
  try {
    if (!moduleDirectoryCache.empty()) return moduleDirectoryCache;
    WString path;
    if (!platform::GetExecutablePath(path)) return WString();
    const auto last = path.rfind(platform::kPathSeparator);
    if (last == WString::npos) return WString();
    path.resize(last + 1);
    moduleDirectoryCache = path;
    return path;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return WString();
  }
}

bool AppendPluginDirectory(WString& out, WStringView moduleName) {
  if (moduleDirectoryCache.empty() && GetModuleDirectory().empty()) return false;
  out.reserve(out.size() + moduleDirectoryCache.size() + kPluginsFolder.size() + moduleName.size() +
              2);
  out += moduleDirectoryCache;
  out += kPluginsFolder;
  out += platform::kPathSeparator;
  if (!moduleName.empty()) {
    out += moduleName;
    out += platform::kPathSeparator;
  }
  return true;
}

WString GetPluginDirectory(const LMChar* moduleName) {
  try {
    WString directory;
    AppendPluginDirectory(directory, ViewOf(moduleName));
    return directory;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return WString();
  }
}

void ResetModuleDirectoryCache() { moduleDirectoryCache.clear(); }

void SetModuleDirectoryForTools(WString directory) { moduleDirectoryCache = std::move(directory); }

}  // namespace lm
