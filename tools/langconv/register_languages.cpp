/*
 * Registers languages in an install tree by editing copies in memory, testing the targets, writing
 * them and then asking a real service for the result. LanguageRegistration only forwards to Impl,
 * whose Edit, CheckReplaceable, Write and Check must run in that order, each one after the step
 * before it succeeded. They share the before and after bytes of the two XML files, the flag that
 * says which list is in use, and the outcome. Problems are collected through Fail rather than
 * thrown, so the outcome has to be fetched after a failed step too.
 */
#include "register_languages.h"

#include <memory>
#include <optional>
#include <set>

#include "LocaleMgr/ILocaleMgrService.h"
#include "config_edit.h"
#include "service/locale_service.h"
#include "support/constants.h"
#include "support/profile.h"
#include "tools/common/tool_files.h"
#include "tools/scan/scan.h"
#include "tools/scan/text_util.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

using scan::Utf8;
using scan::Wide;

// A configuration file the registration changes: its bytes before and after.
struct ConfigFile {
  // Relative to the tree's root, and also the label of the file in messages.
  std::string relative;
  std::optional<std::string> before;  // nothing: there is no such file
  // Starts as a copy of `before` and is replaced by each edit that changes something; a file whose
  // two versions are still equal is neither checked nor written.
  std::string after;
};

}  // namespace

class LanguageRegistration::Impl {
 public:
  Impl(const fs::path& root, const lm::InstallPaths& paths, std::string command)
      : root_(root), paths_(paths), command_(std::move(command)) {}

  // Reads both files and makes every edit in memory; false when one cannot be made.
  bool Edit(const std::vector<LanguageToRegister>& languages) {
    // Refusals are gathered over both files and all languages before returning, so one run reports
    // everything that stands in the way.
    std::vector<std::string> refusals;
    for (ConfigFile* file : {&shortForms_, &config_}) {
      const fs::path path = root_ / file->relative;
      std::error_code error;
      if (!fs::exists(path, error)) continue;  // no such file: the service does without it
      std::string bytes;
      if (const auto problem = toolsupport::ReadInputFile(path, bytes)) {
        refusals.push_back(file->relative + ": " + *problem);
        continue;
      }
      // The copy has to come before the move, or `before` would hold nothing to put back.
      file->before = bytes;
      file->after = std::move(bytes);
    }
    // Starts true when the configuration file was read, and a single kNotEdited below makes it
    // false for the whole run.
    commonList_ = config_.before.has_value();
    for (const LanguageToRegister& language : languages) {
      // Each edit works on the result of the one before it, so the second language is added to
      // bytes that already hold the first. A refused edit leaves `after` alone, and the loop goes
      // on to find further refusals.
      const auto apply = [&](ConfigFile& file, const XmlEdit& edit) {
        if (edit.outcome == XmlEdit::Outcome::kChanged) file.after = edit.bytes;
        if (edit.outcome == XmlEdit::Outcome::kRefused) {
          refusals.push_back(file.relative + " " + edit.message);
        }
        if (edit.outcome == XmlEdit::Outcome::kNotEdited) commonList_ = false;
      };
      if (shortForms_.before) {
        // Drops the leading '_': "_it-it" is entered as "it-it". The code must not be empty, since
        // substr(1) would then throw.
        apply(shortForms_, AddShortForm(shortForms_.after, language.name, language.code.substr(1)));
      }
      if (config_.before) apply(config_, AddToCommonList(config_.after, language.name));
    }
    if (!refusals.empty()) {
      refusals.push_back("nothing registered: no configuration file was changed");
      Fail(command_, refusals);
      return false;
    }
    return true;
  }

  // Whether every file Write would change can be replaced; with `sysConfigList` SysConfig.dat
  // too when its list is the one in use, whose bytes are kept so that a failed write can put
  // them back.
  bool CheckReplaceable(bool sysConfigList) {
    std::vector<std::string> refusals;
    for (const ConfigFile* file : {&shortForms_, &config_}) {
      // A file that Write will skip need not be replaceable, so a read-only one is no obstacle
      // when nothing in it changes.
      if (!file->before || file->after == *file->before) continue;
      if (const auto problem = toolsupport::ReplaceableProblem(root_ / file->relative)) {
        refusals.push_back(file->relative + ": " + *problem);
      }
    }
    // The same conditions as in Write, so the copy exists whenever names may be added there. It
    // relies on commonList_ as Edit left it.
    if (sysConfigList && !commonList_ && !SysConfigNames().empty()) {
      sysConfig_.emplace();
      const fs::path path = root_ / SysConfigName();
      if (auto problem = toolsupport::ReadInputFile(path, *sysConfig_)) {
        refusals.push_back(SysConfigName() + ": " + *problem);
      } else if (auto replace = toolsupport::ReplaceableProblem(path)) {
        refusals.push_back(SysConfigName() + ": " + *replace);
      }
    }
    if (refusals.empty()) return true;
    refusals.push_back("nothing registered: no configuration file was changed");
    Fail(command_, refusals);
    return false;
  }

  // Writes the changed files (and SysConfig.dat's names); false, with every file put back, when
  // a write fails.
  bool Write(const std::vector<LanguageToRegister>& languages, bool sysConfigList) {
    // Only files whose write succeeded, so undo touches no XML file that was never reached. Each
    // has a `before`, because files without one are skipped.
    std::vector<const ConfigFile*> written;
    const auto undo = [&] {
      for (const ConfigFile* done : written) {
        if (!WriteFile(done->relative, *done->before)) {
          Fail(done->relative, {"could not be put back as it was: it holds the new languages"});
        }
      }
      // Runs whenever CheckReplaceable took a copy, even if an XML write failed before any name
      // was added; the file then gets its own bytes again.
      if (sysConfig_ && !WriteFile(SysConfigName(), *sysConfig_)) {
        Fail(SysConfigName(), {"could not be put back as it was"});
      }
      Fail(command_, {"nothing registered"});
      return false;
    };
    for (const ConfigFile* file : {&shortForms_, &config_}) {
      if (!file->before || file->after == *file->before) continue;
      if (!WriteFile(file->relative, file->after)) return undo();
      written.push_back(file);
    }
    if (!sysConfigList || commonList_ || SysConfigNames().empty()) return true;
    // New keys continue after the names already listed: with 2 names, the first language becomes
    // name3 and the next name4. The count is taken once, before the loop adds to the list it
    // counts.
    std::size_t next = SysConfigNames().size();
    for (const LanguageToRegister& language : languages) {
      const lm::WString key = LM_TEXT("name") + Wide(std::to_string(++next));
      // Names go in one at a time. If the second fails, the first is already on disk, and undo
      // removes it by restoring the whole file.
      if (!lm::WriteProfileString(lm::kLanguageSection, key, Wide(language.name),
                                  lm::kSysConfigFile, paths_)) {
        Fail("SysConfig.dat", {"could not be written"});
        return undo();
      }
    }
    sysConfigWritten_ = true;
    return true;
  }

  // Whether a service of the tree now offers each language.
  void Check(const std::vector<LanguageToRegister>& languages) {
    IHostFramework* const noHost = nullptr;
    // Created only now, after the files were written, and over the same paths, so the answer comes
    // from the service itself and not from what the edits should have achieved.
    const std::unique_ptr<ILocaleMgrService> service = lm::CreateLocaleService(paths_, noHost);
    std::set<std::string> offered;
    // Without a list the set stays empty, and each language is reported as not offered.
    if (ILanguageName* list = service->GetLanguageList()) {
      for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
        offered.insert(Utf8(list->GetName()));
      }
      list->Release();
    }
    for (const LanguageToRegister& language : languages) {
      // The service lists display names, so "Italiano" is looked up here, while the hint below has
      // to use the configuration name "Italian". The hint is given only if SysConfig.dat's list is
      // in use and this run did not add to it; otherwise the message points to langcheck.
      if (offered.contains(language.displayName)) {
        outcome_.offered.push_back("offered: " + language.displayName + " (" + language.code + ")");
      } else if (!commonList_ && !sysConfigWritten_ && !SysConfigNames().empty()) {
        Fail(language.displayName,
             {"is not offered: the language configuration names no language, so SysConfig.dat's "
              "list is the one in use, and langconv does not change it; add " +
              language.name + " there ([language] nameN=" + language.name + ")"});
      } else {
        Fail(language.displayName,
             {"is not offered: the language configuration leaves it out (langcheck --explain "
              "tells why)"});
      }
    }
  }

  // Moves the outcome out, so it is meant to be called once, after the last step.
  RegisterOutcome Outcome() { return std::move(outcome_); }

 private:
  static std::string SysConfigName() { return Utf8(lm::WString(lm::kSysConfigFile)); }

  // Reads the file afresh on each call, so the result changes once Write has added names.
  std::vector<lm::WString> SysConfigNames() const {
    return lm::ReadProfileList(lm::kLanguageSection, LM_TEXT("name"), lm::kSysConfigFile, paths_);
  }

  // Records its own failure under the full path; callers only add what follows from it.
  bool WriteFile(const std::string& relative, const std::string& bytes) {
    const fs::path path = root_ / relative;
    if (const auto problem = toolsupport::WriteOutputFile(path, bytes)) {
      Fail(scan::Utf8Path(path), {"not written: " + *problem});
      return false;
    }
    return true;
  }

  void Fail(const std::string& what, std::vector<std::string> problems) {
    outcome_.failures.emplace_back(what, std::move(problems));
  }

  // Both are references: the caller's root and paths must outlive the registration.
  const fs::path& root_;
  const lm::InstallPaths& paths_;
  std::string command_;
  ConfigFile shortForms_{"LangAreaForShort.xml", std::nullopt, ""};
  ConfigFile config_{"Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml", std::nullopt, ""};
  std::optional<std::string> sysConfig_;  // SysConfig.dat before, when Write may change it
  bool commonList_ = false;               // every language went into the common list
  // Set only after the last name was written, so it stays false after a rollback.
  bool sysConfigWritten_ = false;
  RegisterOutcome outcome_;
};

LanguageRegistration::LanguageRegistration(const fs::path& root, const lm::InstallPaths& paths,
                                           std::vector<LanguageToRegister> languages,
                                           std::string command, bool sysConfigList)
    : impl_(std::make_unique<Impl>(root, paths, std::move(command))),
      languages_(std::move(languages)),
      sysConfigList_(sysConfigList) {}

LanguageRegistration::~LanguageRegistration() = default;

// The order matters: CheckReplaceable compares the bytes Edit produced and reads its flag, and it
// is skipped when Edit fails.
bool LanguageRegistration::Prepare() {
  return impl_->Edit(languages_) && impl_->CheckReplaceable(sysConfigList_);
}

bool LanguageRegistration::Write() { return impl_->Write(languages_, sysConfigList_); }

void LanguageRegistration::Check() { impl_->Check(languages_); }

RegisterOutcome LanguageRegistration::Outcome() { return impl_->Outcome(); }

RegisterOutcome RegisterLanguages(const fs::path& root, const lm::InstallPaths& paths,
                                  const std::vector<LanguageToRegister>& languages,
                                  const std::string& command, bool sysConfigList) {
  LanguageRegistration registration(root, paths, languages, command, sysConfigList);
  // Check is reached only when everything was written, yet the outcome is returned in any case, so
  // a refusal in Prepare still gets to the caller.
  if (registration.Prepare() && registration.Write()) registration.Check();
  return registration.Outcome();
}

}  // namespace langconv
