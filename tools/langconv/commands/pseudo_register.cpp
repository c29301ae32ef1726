#include "pseudo_register.h"

#include <iostream>
#include <memory>
#include <optional>
#include <set>

#include "LocaleMgr/ILocaleMgrService.h"
#include "config_edit.h"
#include "pseudo.h"
#include "service/locale_service.h"
#include "support/constants.h"
#include "support/profile.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_support.h"
#include "tools/scan/explain.h"
#include "tools/scan/text_util.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

// A configuration file `pseudo --register` changes: its bytes before and after.
struct ConfigFile {
  std::string relative;
  std::optional<std::string> before;  // nothing: there is no such file
  std::string after;
};

// Reads the file, when there is one; a refusal when it is there and cannot be read.
void ReadConfigFile(const fs::path& root, ConfigFile& file, std::vector<std::string>& refusals) {
  const fs::path path = root / FromUtf8(file.relative);
  std::error_code error;
  if (!fs::exists(path, error)) return;  // no such file: the service does without it
  std::string bytes;
  if (const auto problem = toolsupport::ReadInputFile(path, bytes)) {
    refusals.push_back(file.relative + ": " + *problem);
    return;
  }
  file.before = bytes;
  file.after = std::move(bytes);
}

// Makes both edits in memory; false when the configuration has no common list to add to.
bool EditConfigFiles(ConfigFile& shortForms, ConfigFile& config,
                     std::vector<std::string>& refusals) {
  bool commonList = config.before.has_value();
  for (const PseudoLanguage* language : {&AccentedPseudo(), &MirroredPseudo()}) {
    const auto apply = [&](ConfigFile& file, const XmlEdit& edit) {
      if (edit.outcome == XmlEdit::Outcome::kChanged) file.after = edit.bytes;
      if (edit.outcome == XmlEdit::Outcome::kRefused) {
        refusals.push_back(file.relative + " " + edit.message);
      }
      if (edit.outcome == XmlEdit::Outcome::kNotEdited) commonList = false;
    };
    if (shortForms.before) {
      apply(shortForms, AddShortForm(shortForms.after, language->name, language->code.substr(1)));
    }
    if (config.before) apply(config, AddToCommonList(config.after, language->name));
  }
  return commonList;
}

// Writes the changed files; when one cannot be written, puts back those written before it and
// answers false.
bool WriteConfigFiles(Session& session, const std::vector<const ConfigFile*>& files) {
  std::vector<const ConfigFile*> written;
  for (const ConfigFile* file : files) {
    if (!file->before || file->after == *file->before) continue;
    if (!session.Write(session.root() / FromUtf8(file->relative), file->after)) {
      for (const ConfigFile* done : written) {
        if (!session.Write(session.root() / FromUtf8(done->relative), *done->before)) {
          session.Fail(done->relative,
                       {"could not be put back as it was: it holds the pseudo languages"});
        }
      }
      session.Fail("langconv pseudo --register", {"nothing registered"});
      return false;
    }
    written.push_back(file);
  }
  return true;
}

// The display names of the languages a service of the tree now offers.
std::set<std::string> OfferedLanguages(const Session& session) {
  const std::unique_ptr<ILocaleMgrService> service =
      lm::CreateLocaleService(session.paths(), session.host());
  std::set<std::string> offered;
  if (ILanguageName* list = service->GetLanguageList()) {
    for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
      offered.insert(langcheck::Utf8(list->GetName()));
    }
    list->Release();
  }
  return offered;
}

// Says, for each pseudo language, whether the service offers it, and why not.
void CheckOffered(Session& session, bool commonList) {
  const std::set<std::string> offered = OfferedLanguages(session);
  for (const PseudoLanguage* language : {&AccentedPseudo(), &MirroredPseudo()}) {
    if (offered.contains(language->displayName)) {
      std::cout << "offered: " << language->displayName << " (" << language->code << ")\n";
    } else if (!commonList && !lm::ReadProfileString(lm::kLanguageSection, LM_TEXT("name1"),
                                                     lm::kSysConfigFile, session.paths())
                                   .empty()) {
      session.Fail(
          language->displayName,
          {"is not offered: the language configuration names no language, so SysConfig.dat's "
           "list is the one in use, and langconv does not change it; add " +
           language->name + " there ([language] nameN=" + language->name + ")"});
    } else {
      session.Fail(language->displayName,
                   {"is not offered: the language configuration leaves it out (langcheck "
                    "--explain tells why)"});
    }
  }
}

}  // namespace

void RegisterPseudoLanguages(Session& session) {
  ConfigFile shortForms{langcheck::ShortFormFileInTree(), std::nullopt, ""};
  ConfigFile config{langcheck::ConfigFileInTree(), std::nullopt, ""};
  std::vector<std::string> refusals;
  for (ConfigFile* file : {&shortForms, &config}) ReadConfigFile(session.root(), *file, refusals);
  const bool commonList = EditConfigFiles(shortForms, config, refusals);
  if (!refusals.empty()) {
    refusals.push_back("nothing registered: no configuration file was changed");
    session.Fail("langconv pseudo --register", refusals);
    return;
  }
  if (!WriteConfigFiles(session, {&shortForms, &config})) return;
  CheckOffered(session, commonList);
}

}  // namespace langconv
