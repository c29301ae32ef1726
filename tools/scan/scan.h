// scan.h: reading an install tree the way the service reads it.
//
// Every folder under Plugins/ that holds language files is a module. Its files are found with
// the service's own search (FindLanguageFiles), their codes read by its file-name rule
// (LanguageCodeOf), judged by its LoadLanguageFile, and walked by its own walk of a language
// document (EnterLanguageRoot, ForEachLanguageItem) and conversion (ItemValue), so that the ids
// and texts recorded here are the ones the service would store.
#ifndef LOCALEMGR_TOOLS_SCAN_SCAN_H
#define LOCALEMGR_TOOLS_SCAN_SCAN_H

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/paths.h"
#include "tools/scan/model.h"

namespace scan {

// A path as the library's wide text, and as UTF-8; and the path a UTF-8 text (an argument, a
// name from a file) names, converted from UTF-8 on every platform.
WString WidePath(const std::filesystem::path& path);
std::string Utf8Path(const std::filesystem::path& path);
std::filesystem::path PathFromUtf8(std::string_view utf8);

// What a scan reads: the modules named (every one when empty) and, of each, the files of the
// codes named (every one when empty). A program that works on a few modules and languages
// reads only those, so that its memory follows the files it works on.
struct ScanScope {
  std::set<std::string> modules;
  std::set<std::string> codes;
};

// Scans the tree of the install `paths`, whose module directory is `root`.
Tree ScanTree(const lm::InstallPaths& paths, const std::filesystem::path& root,
              const ScanScope& scope = {});

// The module folders under root's Plugins/, by name (those a scan walks).
std::vector<std::string> ModuleNames(const std::filesystem::path& root);

// A module's language files as the service's search finds them, unread: module, code, names
// and path filled in, `usable` false and no items (ReadLanguageFile reads one).
std::vector<LanguageFile> ListLanguageFiles(const lm::InstallPaths& paths,
                                            const std::string& module);
// A listed file's bare name as the platform gave it (for ReadLanguageFile).
WString FileName(const lm::InstallPaths& paths, const LanguageFile& file);

// Reads one language file (for tests of the tree and for the scan), once: the service's own
// reading of its bytes judges it, and what the checks need of it is kept, not the document.
// With `document`, the bytes read are left there as well, for a caller that edits the file.
LanguageFile ReadLanguageFile(const lm::InstallPaths& paths, const std::string& module,
                              const WString& fileName, std::string* document = nullptr);

}  // namespace scan

#endif  // LOCALEMGR_TOOLS_SCAN_SCAN_H
