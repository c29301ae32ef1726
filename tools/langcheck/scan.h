// scan.h: reading an install tree the way the service reads it.
//
// Every folder under Plugins/ that holds language files is a module. Its files are found with
// the service's own search (FindLanguageFiles), judged by the service's own LoadLanguageFile,
// and walked with the same XmlReader calls, conversions and escape expansion, so that the ids
// and texts recorded here are the ones the service would store.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_SCAN_H
#define LOCALEMGR_TOOLS_LANGCHECK_SCAN_H

#include <filesystem>
#include <string>

#include "model.h"
#include "service/locale_mgr_impl.h"

namespace langcheck {

// A path as the library's wide text, and as UTF-8.
WString WidePath(const std::filesystem::path& path);
std::string Utf8Path(const std::filesystem::path& path);

// Scans the tree whose root the service's module directory already names.
Tree ScanTree(lm::CLocaleMgrImpl& service, const std::filesystem::path& root);

// Reads one language file (for tests of the tree and for the scan).
LanguageFile ReadLanguageFile(lm::CLocaleMgrImpl& service, const std::string& module,
                              const WString& fileName);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_SCAN_H
