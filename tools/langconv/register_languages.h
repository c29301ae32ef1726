// register_languages.h: languages made ones the service offers, as `langconv pseudo --register`
// and `langconv add-language` do it.
//
// Each language is added to LangAreaForShort.xml (its name and short form) and to the common
// list of LocaleMgrConfig.xml, through the XML library (config_edit.h); a file that is not there
// is left out, as the service does without it. When the configuration has no common list naming
// languages, SysConfig.dat's list is the one in use: langconv adds the names to it only when
// asked to (add-language), and otherwise says so. Every edit is made and checked in memory
// first; when one cannot be made no file is written, and a failed later write puts the files
// written before back. Then a service of the tree says whether it offers each language by its
// display name. Nothing here prints: the outcome carries the lines and messages, in UTF-8.
#ifndef LOCALEMGR_TOOLS_LANGCONV_REGISTER_LANGUAGES_H
#define LOCALEMGR_TOOLS_LANGCONV_REGISTER_LANGUAGES_H

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/paths.h"

namespace langconv {

struct LanguageToRegister {
  std::string code;         // "_it-it"
  std::string name;         // the configuration files' name ("Italian")
  std::string displayName;  // IDS_LANGUAGE_NAME ("Italiano")
};

struct RegisterOutcome {
  std::vector<std::string> offered;  // "offered: Italiano (_it-it)", one per language offered
  // What went wrong, each with what it is about; empty when every language is offered.
  std::vector<std::pair<std::string, std::vector<std::string>>> failures;
};

// `command` names the command in messages ("langconv pseudo --register"); with `sysConfigList`
// the names are added to SysConfig.dat's list when it is the one in use.
RegisterOutcome RegisterLanguages(const std::filesystem::path& root, const lm::InstallPaths& paths,
                                  const std::vector<LanguageToRegister>& languages,
                                  const std::string& command, bool sysConfigList);

// The same in steps, for a command that writes files of its own beside the registration and
// must change all of them or none (add-language): Prepare makes every edit in memory and checks
// that each file the registration would write can be replaced; Write writes them (a failed write
// puts back the ones written before, SysConfig.dat too); Check asks a service of the tree. Each
// step's problems go into Outcome().failures; a step that returns false wrote nothing that is
// still there.
class LanguageRegistration {
 public:
  LanguageRegistration(const std::filesystem::path& root, const lm::InstallPaths& paths,
                       std::vector<LanguageToRegister> languages, std::string command,
                       bool sysConfigList);
  ~LanguageRegistration();
  LanguageRegistration(const LanguageRegistration&) = delete;
  LanguageRegistration& operator=(const LanguageRegistration&) = delete;

  bool Prepare();
  bool Write();
  void Check();
  RegisterOutcome Outcome();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<LanguageToRegister> languages_;
  bool sysConfigList_;
};

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_REGISTER_LANGUAGES_H
