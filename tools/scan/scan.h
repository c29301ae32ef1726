// scan.h: reading an install tree the way the service reads it.
//
// Every folder under Plugins/ that holds language files is a module. Its files are found with
// the service's own search (FindLanguageFiles), judged by the service's own LoadLanguageFile,
// and walked with the same XmlReader calls, conversions and escape expansion, so that the ids
// and texts recorded here are the ones the service would store.
#ifndef LOCALEMGR_TOOLS_SCAN_SCAN_H
#define LOCALEMGR_TOOLS_SCAN_SCAN_H

#include <filesystem>
#include <string>

#include "support/paths.h"
#include "tools/scan/model.h"

namespace langcheck {

// A path as the library's wide text, and as UTF-8.
WString WidePath(const std::filesystem::path& path);
std::string Utf8Path(const std::filesystem::path& path);

// Scans the tree of the install `paths`, whose module directory is `root`.
Tree ScanTree(const lm::InstallPaths& paths, const std::filesystem::path& root);

// Reads one language file (for tests of the tree and for the scan), once: the service's own
// reading of its bytes judges it, and what the checks need of it is kept, not the document.
LanguageFile ReadLanguageFile(const lm::InstallPaths& paths, const std::string& module,
                              const WString& fileName);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_SCAN_SCAN_H
