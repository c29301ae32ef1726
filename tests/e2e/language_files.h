// language_files.h: writing language files and the chosen language into an install tree.
#ifndef LOCALEMGR_TESTS_E2E_LANGUAGE_FILES_H
#define LOCALEMGR_TESTS_E2E_LANGUAGE_FILES_H

#include <string>

#include "install_tree.h"

namespace lmtest {

// A language file holding `items` (XML text of <item> elements) in one module element.
inline std::string LangFile(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n<module>\n" + items +
         "\n</module>\n</zeltdoc>\n";
}

// An <item> element; `name` and `text` are written as they are (already escaped for XML).
inline std::string Item(const std::string& name, const std::string& text) {
  return "<item name=\"" + name + "\">" + text + "</item>";
}

// The relative path of a module's language file for a language code.
inline std::string LangPath(const std::string& module, const std::string& code) {
  return "Plugins/" + module + "/" + module + code + ".lang";
}

// The full path of a file of the tree, as a wide text.
inline std::basic_string<LMChar> WidePath(const InstallTree& tree, const std::string& relative) {
  const std::u8string path = tree.Path(relative).u8string();
  return W(std::string(path.begin(), path.end()));
}

// Makes `code` an available language, named `displayName` in its framework file.
inline void InstallLanguage(const InstallTree& tree, const std::string& code,
                            const std::string& displayName) {
  tree.Write(LangPath("XFramePlugin", code), LangFile(Item("IDS_LANGUAGE_NAME", displayName)));
}

// Stores `code` as the chosen language.
inline void ChooseLanguage(const InstallTree& tree, const std::string& code) {
  tree.Write("RunInfo.ini", "[language]\r\nactive=" + code + "\r\n");
}

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_E2E_LANGUAGE_FILES_H
