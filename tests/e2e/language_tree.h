// language_tree.h: install-tree helpers shared by the language list and configuration tests.
#ifndef LOCALEMGR_TESTS_E2E_LANGUAGE_TREE_H
#define LOCALEMGR_TESTS_E2E_LANGUAGE_TREE_H

#include <string>
#include <vector>

#include "install_tree.h"
#include "language_files.h"

namespace lmtest {

inline constexpr char kFrameDir[] = "Plugins/XFramePlugin/";

// A language file whose display name is `displayName` (UTF-8).
inline std::string NamedLanguageFile(const std::string& displayName) {
  return LangFile(Item("IDS_LANGUAGE_NAME", displayName));
}

// Writes the "XFramePlugin" language file of `code` (such as "_de-de") with that display name.
inline void WriteFrameLanguage(const InstallTree& tree, const std::string& code,
                               const std::string& displayName) {
  tree.Write(std::string(kFrameDir) + "XFramePlugin" + code + ".lang",
             NamedLanguageFile(displayName));
}

// The display names of a new language list, walked from MoveFirst and released; empty when the
// service hands out no list (an empty record set is never handed out).
inline std::vector<std::string> ListedNames(ILocaleMgrService* service) {
  std::vector<std::string> names;
  ILanguageName* list = service->GetLanguageList();
  if (list == nullptr) return names;
  for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
    names.push_back(U8(list->GetName()));
  }
  list->Release();
  return names;
}

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_E2E_LANGUAGE_TREE_H
