/*
 * Retells how the library arrives at its language list, as readable steps plus findings about what
 * does not fit. The library's own configuration reader drives a trace object, which turns each
 * step into a line; the codes left at the end become the filter for the XFramePlugin files of the
 * scanned tree. The name-to-code map built from those files is then held against the list the
 * running service returns. One Explanation is passed through all stages and each later one reads
 * what an earlier one stored, so their order matters. Findings are appended to the caller's
 * vector.
 */
#include "tools/scan/explain.h"

#include <algorithm>
#include <set>

#include "config/language_config.h"
#include "platform/platform.h"
#include "support/constants.h"
#include "support/profile.h"
#include "support/text.h"
#include "support/xml_reader.h"
#include "tools/scan/text_util.h"

namespace scan {

std::string ConfigFileInTree() {
  return Utf8(lm::kPluginsFolder) + "/" + Utf8(lm::kOwnModule) + "/" + Utf8(lm::kConfigFile);
}

std::string ShortFormFileInTree() { return Utf8(lm::kShortFormFile); }

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string CodeText(const WString& code) {
  return code.empty() ? std::string("the empty code") : Utf8(code);
}

// Tells the steps of the library's own reading of the configuration, one line each, and
// reports the language names that have no short form.
class ConfigExplainer final : public lm::ConfigTrace {
 public:
  // Keeps references only, so both objects must outlive the reading. The device and customisation
  // names must already be set in the explanation, because the lines about passed-over sections
  // quote them.
  ConfigExplainer(Explanation& out, std::vector<Finding>& findings)
      : out_(out), findings_(findings) {}

  void Step(const lm::ConfigStep& step) override {
    using Kind = lm::ConfigStep::Kind;
    const std::string section(step.section);
    switch (step.kind) {
      case Kind::kShortFormsUnusable:
        return Line(ShortFormFileInTree() +
                    ": missing or unusable, every language name gives the empty code");
      case Kind::kConfigUnreadable:
        return Line(ConfigFileInTree() + ": missing or not well-formed");
      case Kind::kConfigWrongRoot:
        return Line(ConfigFileInTree() + ": its root element is not <zeltdoc>");
      case Kind::kConfigRead:
        return Line(ConfigFileInTree() + ":");
      case Kind::kNoCommon:
        return Line("no common entry");
      case Kind::kSection:
        // Customisation names are collected here when applied and below when passed over, so the
        // explanation ends up with those that were met in either way, in reading order and with
        // repeats kept.
        if (section == "customize") out_.customizeNames.push_back(step.entry);
        return Line(section == "common" ? "common:"
                                        : section + " " + Quoted(step.entry) + ": applied");
      case Kind::kSectionPassedOver: {
        // Any section other than "device" is treated as a customisation here.
        const bool device = section == "device";
        if (!device) out_.customizeNames.push_back(step.entry);
        return Line(section + " " + Quoted(step.entry) + ": passed over (the " +
                    (device ? "device" : "customisation") + " is " +
                    Quoted(device ? out_.device : out_.customize) + ")");
      }
      case Kind::kNoEntries:
        return Line("no " + section + " entry after this point");
      case Kind::kNoLanguageList:
        return Line("  no LanguageList: nothing to apply");
      case Kind::kAdded:
      case Kind::kRemoved: {
        // Runs for removals as well as additions: a name without a short form yields the empty
        // code in both cases.
        Unlisted(step, ConfigFileInTree());
        const std::string what = "  " + Quoted(Utf8(step.name)) + " -> " + CodeText(step.code);
        if (step.kind == Kind::kRemoved) {
          // The step's changed flag separates a removal that took a code out from one that found
          // nothing to remove; additions use it the same way below.
          return Line(what + (step.changed ? ": removed" : ": remove (was not there)"));
        }
        return Line(what + (step.changed ? ": added" : ": add (already there)"));
      }
      case Kind::kSysConfigSkipped:
        return Line("the configuration names languages: SysConfig.dat is not read");
      case Kind::kSysConfigRead:
        sysConfigRead_ = true;
        return Line("the configuration names no language: SysConfig.dat's list is read");
      case Kind::kSysConfigName:
        Unlisted(step, Utf8(lm::kSysConfigFile));
        // The counter is raised before the key is built, so the first name is shown with number 1.
        // After three names it stands at 3, and Finish then names key 4 as the empty one that
        // ended the list.
        return Line("  " + Key(++sysConfigNames_) + "=" + Utf8(step.name) + " -> " +
                    CodeText(step.code) + ": added");
    }
  }

  // After the reading: where SysConfig.dat's list ended.
  void Finish() {
    // Needs the whole reading to be over, since it relies on the final count. It adds nothing when
    // SysConfig.dat was not read.
    if (sysConfigRead_) Line("  " + Key(sysConfigNames_ + 1) + " is empty: the list ends");
  }

 private:
  static std::string Key(std::size_t n) { return Utf8(lm::kNameKeyPrefix) + std::to_string(n); }

  void Line(std::string text) { out_.steps.push_back(std::move(text)); }

  void Unlisted(const lm::ConfigStep& step, const std::string& where) {
    // A finding is added per step, not per distinct name, so a name that is both added and removed
    // without a short form is reported twice.
    if (!step.code.empty()) return;
    Finding finding;
    finding.kind = "no-short-form";
    finding.file = where;
    finding.message = "the language name " + Quoted(Utf8(step.name)) + " is not listed in " +
                      ShortFormFileInTree() + ": it gives the empty code, which no file has";
    findings_.push_back(std::move(finding));
  }

  Explanation& out_;
  std::vector<Finding>& findings_;
  bool sysConfigRead_ = false;
  std::size_t sysConfigNames_ = 0;
};

// The configuration as the library reads it, step by step.
void ExplainConfiguration(const lm::InstallPaths& paths, Explanation& out,
                          std::vector<Finding>& findings) {
  ConfigExplainer explainer(out, findings);
  lm::InstalledConfigSources sources(paths);
  lm::LanguageCodeSet codes;
  lm::ReadLanguageConfig(sources, out.device, out.customize, codes, &explainer);
  explainer.Finish();
  // No code at all means no filter, which differs from a set holding just the empty code: that one
  // is not empty, so every file with a real code is passed over.
  if (codes.empty()) out.steps.push_back("no code at all: every XFramePlugin language file passes");
  for (const WString& code : codes) out.allowed.push_back(Utf8(code));
}

// The files of the language list, in the service's order and by its rules: display name to
// code, the last found winning.
std::map<std::string, std::string> ExplainListFiles(const Tree& tree, Explanation& out) {
  const std::set<std::string> allowed(out.allowed.begin(), out.allowed.end());
  std::map<std::string, std::string> codes;
  std::set<std::string> provided;
  const Module* frame = tree.Find(Utf8(lm::kFrameModule));
  out.steps.push_back("XFramePlugin language files, in the order the search returns them:");
  if (frame == nullptr) out.steps.push_back("  none");
  // Stands in for the file list when the module is absent, so the loop below simply does not run.
  const std::vector<LanguageFile> none;
  for (const LanguageFile& file : frame != nullptr ? frame->files : none) {
    const std::string head = "  " + file.fileName + ": ";
    // The comparison is exact in letter case. A file left out here is not counted as provided, so
    // its code can still be reported as configured without a file.
    if (!WStringView(Wide(file.fileName)).starts_with(lm::kFrameModule)) {
      out.steps.push_back(head + "left out (\"XFramePlugin\" in other letter case)");
      continue;
    }
    // Recorded before the filter and name checks: a file without a display name still exists, and
    // its code must not be reported as having no file.
    provided.insert(file.code);
    const Item* item = file.Find(WString(lm::kLanguageNameId));
    const std::string name = item != nullptr ? Utf8(item->text) : std::string();
    // An empty filter lets every code through. This test comes first, so a file that is both
    // filtered out and nameless is explained by the filter.
    if (!allowed.empty() && !allowed.contains(file.code)) {
      out.steps.push_back(head + "passed over (the configuration does not let " +
                          CodeText(Wide(file.code)) + " through)");
    } else if (name.empty() || file.code.empty()) {
      out.steps.push_back(head + "left out (" +
                          (file.code.empty() ? "no code" : "no display name") + ")");
    } else {
      // Looked up before the assignment below, which would overwrite the old code. If two files
      // share a display name, with codes _de-de and then _de-at, the second line says "replacing
      // _de-de" and the map keeps _de-at.
      const auto previous = codes.find(name);
      out.steps.push_back(head + "listed as " + Quoted(name) + " (" + file.code + ")" +
                          (previous != codes.end() ? ", replacing " + previous->second : ""));
      codes[name] = file.code;
    }
  }
  for (const std::string& code : out.allowed) {
    if (!provided.contains(code)) out.unprovided.push_back(code);
  }
  return codes;
}

void ReportUnprovided(const Explanation& out, std::vector<Finding>& findings) {
  for (const std::string& code : out.unprovided) {
    if (code.empty()) continue;  // reported as a name without a short form
    Finding finding;
    finding.kind = "configured-without-file";
    finding.language = code;
    finding.file = ConfigFileInTree();
    finding.message = "the configuration offers " + code + " but Plugins/XFramePlugin/ has no " +
                      "XFramePlugin" + code + ".lang";
    findings.push_back(std::move(finding));
  }
}

// The service's own answers: its language list (each name with the code the files give it)
// and its start-up language.
void AskService(const lm::InstallPaths& paths, ILocaleMgrService& service,
                const std::map<std::string, std::string>& codes, Explanation& out,
                std::vector<Finding>& findings) {
  if (ILanguageName* list = service.GetLanguageList()) {
    // Each name is converted to a string of its own during the walk, so nothing refers to the list
    // once it is released.
    for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
      const std::string name = Utf8(lm::ViewOf(list->GetName()));
      const auto code = codes.find(name);
      out.languages.push_back({name, code != codes.end() ? code->second : std::string()});
      if (code == codes.end()) out.traceMatchesService = false;
    }
    list->Release();
  }
  // Catches what the lookups above cannot: if the files give two names and the service returns
  // just one of them, every lookup succeeds but the counts, 1 and 2, differ.
  if (out.languages.size() != codes.size()) out.traceMatchesService = false;
  if (out.languages.empty()) {
    Finding finding;
    finding.severity = Severity::kError;
    finding.kind = "no-language";
    finding.message = "the service offers no language at all";
    findings.push_back(std::move(finding));
  }
  // The stored choice is read from the profile file of this install, while the start language is
  // the service's answer, so the two can differ.
  out.storedLanguage =
      Utf8(lm::ReadProfileString(lm::kLanguageSection, lm::kActiveKey, lm::kRunInfoFile, paths));
  out.startLanguage = Utf8(lm::ViewOf(service.GetCurrentLanguage()));
}

}  // namespace

// Works without a service or a scanned tree, so the parts of the explanation about files, offered
// languages and the start language keep their initial values.
Explanation ExplainConfigurationOnly(const lm::InstallPaths& paths, const std::string& device,
                                     const std::string& customize, std::vector<Finding>& findings) {
  Explanation out;
  out.device = device;
  out.customize = customize;
  ExplainConfiguration(paths, out, findings);
  return out;
}

Explanation Explain(const lm::InstallPaths& paths, ILocaleMgrService& service, const Tree& tree,
                    const std::string& device, const std::string& customize,
                    std::vector<Finding>& findings) {
  Explanation out;
  out.device = device;
  out.customize = customize;
  ExplainConfiguration(paths, out, findings);
  const std::map<std::string, std::string> codes = ExplainListFiles(tree, out);
  ReportUnprovided(out, findings);
  AskService(paths, service, codes, out, findings);
  return out;
}

}  // namespace scan
