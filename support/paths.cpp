#include "support/paths.h"

#include <new>
#include <utility>

#include "platform/platform.h"
#include "support/constants.h"
#include "support/mutex.h"
#include "support/thread_annotations.h"

namespace lm {

namespace {
// Lookups on several threads may each be the first to need it (when start-up could not find
// it): the cache is read and filled under its lock.
Mutex moduleDirectoryLock;
// Released when the library unloads.
WString moduleDirectoryCache LM_GUARDED_BY(moduleDirectoryLock);

// The cache, filled when it is empty and the directory can be found. The reference is good for
// as long as the lock is held.
const WString& CachedModuleDirectory() LM_REQUIRES(moduleDirectoryLock) {
  if (!moduleDirectoryCache.empty()) return moduleDirectoryCache;
  WString path;
  if (!platform::GetExecutablePath(path)) return moduleDirectoryCache;
  const auto last = path.rfind(platform::kPathSeparator);
  if (last == WString::npos) return moduleDirectoryCache;
  path.resize(last + 1);
  moduleDirectoryCache.swap(path);
  return moduleDirectoryCache;
}
}  // namespace

WString GetModuleDirectory() {
  try {
    const MutexLock lock(moduleDirectoryLock);
    return CachedModuleDirectory();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return WString();
  }
}

namespace {
void AppendPluginDirectoryOf(WString& out, const WString& moduleDirectory, WStringView moduleName) {
  out.reserve(out.size() + moduleDirectory.size() + kPluginsFolder.size() + moduleName.size() + 2);
  out += moduleDirectory;
  out += kPluginsFolder;
  out += platform::kPathSeparator;
  if (!moduleName.empty()) {
    out += moduleName;
    out += platform::kPathSeparator;
  }
}
}  // namespace

bool AppendPluginDirectory(WString& out, WStringView moduleName) {
  const MutexLock lock(moduleDirectoryLock);
  const WString& directory = CachedModuleDirectory();
  if (directory.empty()) return false;
  AppendPluginDirectoryOf(out, directory, moduleName);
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

void ResetModuleDirectoryCache() {
  const MutexLock lock(moduleDirectoryLock);
  moduleDirectoryCache.clear();
}

WString InstallPaths::ModuleDirectory() const {
  return root_.empty() ? GetModuleDirectory() : root_;
}

bool InstallPaths::AppendPluginDirectory(WString& out, WStringView moduleName) const {
  if (root_.empty()) return lm::AppendPluginDirectory(out, moduleName);
  AppendPluginDirectoryOf(out, root_, moduleName);
  return true;
}

WString InstallPaths::PluginDirectory(const LMChar* moduleName) const {
  if (root_.empty()) return GetPluginDirectory(moduleName);
  WString directory;
  AppendPluginDirectoryOf(directory, root_, ViewOf(moduleName));
  return directory;
}

WString InstallPaths::ModuleFile(WStringView fileName) const {
  WString path = ModuleDirectory();
  path += fileName;
  return path;
}

}  // namespace lm
