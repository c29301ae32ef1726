// paths.h: where the library's files are.
//
// The module directory is the directory of the host's executable (not of this library), with
// its final separator. It is found once and cached for the life of the library; a failed
// search caches nothing. Paths are built by plain concatenation, without normalisation. The
// cache is filled without synchronisation: callers run on the host's one thread. Exhausted memory
// is thrown (std::bad_alloc) rather than answered with an empty directory.
#ifndef LOCALEMGR_SUPPORT_PATHS_H
#define LOCALEMGR_SUPPORT_PATHS_H

#include "support/wstring.h"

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

// For command-line tools that inspect an install tree other than their own: from now on the
// module directory is `directory` (it must end with the path separator), as if the running
// executable lay there. Empty gives the executable's directory back on the next call. The
// plug-in never calls it, so the library's own behaviour is unchanged.
void SetModuleDirectoryForTools(WString directory);

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_PATHS_H
