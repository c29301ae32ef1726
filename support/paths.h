// paths.h: where the library's files are, the install paths component.
//
// The module directory is the directory of the host's executable (not of this library), with
// its final separator. It is found once and cached for the life of the library; a failed
// search caches nothing. Only this component reads the cache: everything above it asks an
// InstallPaths, which is either the running executable's install (the cache) or an install tree
// a tool names (its --root). Paths are built by plain concatenation, without normalisation. The
// cache is read and filled under a lock (any thread may be the first to need it). Exhausted memory
// is thrown (std::bad_alloc) rather than answered with an empty directory.
#ifndef LOCALEMGR_SUPPORT_PATHS_H
#define LOCALEMGR_SUPPORT_PATHS_H

#include <utility>

#include "platform/wstring.h"

namespace lm {

// The module directory, or empty when it cannot be found.
WString GetModuleDirectory();

// Module directory + "Plugins" + separator + (name + separator when the name is neither null
// nor empty); empty when the module directory is empty.
WString GetPluginDirectory(const LMChar* moduleName);

// Appends GetPluginDirectory(moduleName) to `out` without building a temporary. Returns false,
// leaving `out` as it was, when the module directory is empty.
bool AppendPluginDirectory(WString& out, WStringView moduleName);

// Forgets the cached module directory (tests only).
void ResetModuleDirectoryCache();

// The directories of one install. Default-constructed, it is the running executable's install
// and answers as the functions above; built from a directory, that directory is the module
// directory (a command-line tool inspecting another tree), and nothing is cached or searched.
// Copyable; the owner of the components keeps one and they refer to it.
class InstallPaths {
 public:
  InstallPaths() = default;
  // `moduleDirectory` must end with the path separator; empty means the executable's install.
  explicit InstallPaths(WString moduleDirectory) : root_(std::move(moduleDirectory)) {}

  WString ModuleDirectory() const;
  WString PluginDirectory(const LMChar* moduleName) const;
  bool AppendPluginDirectory(WString& out, WStringView moduleName) const;
  // Module directory + `fileName` (the files that lie there: profiles, short forms).
  WString ModuleFile(WStringView fileName) const;

 private:
  WString root_;  // empty: the executable's install
};

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_PATHS_H
