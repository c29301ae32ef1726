/*
 * Replays how the language configuration becomes a set of allowed codes, writing each decision
 * down as a step, then sets that trace beside the service's own answers. Explain first runs
 * ReplayConfiguration, whose Replay object gathers codes, steps and findings while it walks the
 * XML; the resulting allowed list then filters the XFramePlugin files found by the scan. Steps are
 * appended as the walk goes, so their order is the order in which the rules apply. A disagreement
 * with the service only turns traceMatchesService to false; it does not stop the run.
 */
#include "explain.h"

#include <algorithm>
#include <set>

#include "config/language_config.h"
#include "config/short_codes.h"
#include "platform/platform.h"
#include "support/constants.h"
#include "support/profile.h"
#include "support/text.h"
#include "support/xml_reader.h"
#include "text_util.h"

namespace langcheck {

namespace {

constexpr char kConfigRelative[] = "Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml";
constexpr char kShortFormFile[] = "LangAreaForShort.xml";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string CodeText(const WString& code) {
  return code.empty() ? std::string("the empty code") : Utf8(code);
}

// Keeps the code set and the table of short forms while the configuration is walked. It borrows
// the explanation and the findings, so both must outlive it.
class Replay {
 public:
  Replay(const lm::InstallPaths& paths, Explanation& out, std::vector<Finding>& findings)
      : sources_(paths), out_(out), findings_(findings) {}

  lm::LanguageCodeSet codes;

  void Step(std::string text) { out_.steps.push_back(std::move(text)); }

  // The code of a language name, through the service's table, with what it tells.
  WString Code(const WString& name, const std::string& where) {
    // An unlisted name is reported at each lookup, so one that stands in two lists gives two
    // findings. The empty code is still returned and goes into the set like any other.
    WString code = shortCodes_.CodeOf(name);
    if (code.empty()) {
      Finding finding;
      finding.kind = "no-short-form";
      finding.file = where;
      finding.message = "the language name " + Quoted(Utf8(name)) + " is not listed in " +
                        kShortFormFile + ": it gives the empty code, which no file has";
      findings_.push_back(std::move(finding));
    }
    return code;
  }

  // Applies the first LanguageList of the section element the reader stands on.
  void Section(lm::XmlReader& xml, bool changes, const std::string& indent) {
    // Each IntoElem is paired with an OutOfElem, so the reader is back at the section's level at
    // the end and Matching can go on to the next entry.
    xml.IntoElem();
    if (!xml.FindElem("LanguageList")) {
      Step(indent + "no LanguageList: nothing to apply");
    } else {
      xml.IntoElem();
      while (xml.FindElem("item")) {
        const WString name = lm::ToWide(xml.GetAttrib("name"), lm::platform::kUtf8CodePage);
        WString code = Code(name, kConfigRelative);
        // The common list is passed with changes false, so an action there is ignored and its
        // items are added.
        const bool remove = changes && xml.GetAttrib("action") == "rem";
        // Built before the insert below, which moves the code away.
        const std::string what = indent + Quoted(Utf8(name)) + " -> " + CodeText(code);
        if (remove) {
          Step(what + (codes.erase(code) > 0 ? ": removed" : ": remove (was not there)"));
        } else {
          const bool added = codes.insert(std::move(code)).second;
          Step(what + (added ? ": added" : ": add (already there)"));
        }
      }
      xml.OutOfElem();
    }
    xml.OutOfElem();
  }

  void Matching(lm::XmlReader& xml, const char* tag, const std::string& name, const char* whose) {
    bool any = false;
    while (xml.FindElem(tag)) {
      any = true;
      const std::string entry = xml.GetAttrib("name");
      if (std::string_view(tag) == "customize") out_.customizeNames.push_back(entry);
      if (entry == name) {
        Step(std::string(tag) + " " + Quoted(entry) + ": applied");
        Section(xml, true, "  ");
      } else {
        Step(std::string(tag) + " " + Quoted(entry) + ": passed over (the " + whose + " is " +
             Quoted(name) + ")");
      }
    }
    if (!any) Step(std::string("no ") + tag + " entry after this point");
  }

 private:
  // Declared before shortCodes_, whose initialiser uses it: members are built in the order they
  // are declared.
  lm::InstalledConfigSources sources_;
  lm::ShortCodeTable shortCodes_{sources_};  // LangAreaForShort.xml, read once for every name
  Explanation& out_;
  std::vector<Finding>& findings_;
};

void ReplayConfiguration(const lm::InstallPaths& paths, Explanation& out,
                         std::vector<Finding>& findings) {
  Replay replay(paths, out, findings);

  // This load only serves the trace: it tells why names have no code. The codes themselves come
  // from the table inside Replay.
  lm::XmlReader shortForms;
  const WString shortFormPath = paths.ModuleFile(Wide(kShortFormFile));
  if (!shortForms.Load(shortFormPath) || !shortForms.HasRoot() || !shortForms.FindElem("zeltdoc")) {
    replay.Step(std::string(kShortFormFile) +
                ": missing or unusable, every language name gives the empty code");
  }

  WString path = paths.PluginDirectory(WString(lm::kOwnModule).c_str());
  path += LM_TEXT("LocaleMgrConfig.xml");
  lm::XmlReader xml;
  if (!xml.Load(path)) {
    replay.Step(std::string(kConfigRelative) + ": missing or not well-formed");
  } else if (!xml.HasRoot() || !xml.FindElem("zeltdoc")) {
    replay.Step(std::string(kConfigRelative) + ": its root element is not <zeltdoc>");
  } else {
    replay.Step(std::string(kConfigRelative) + ":");
    // One reader serves all three searches without being sent back to the start, so the order of
    // the calls below is part of the rules.
    xml.IntoElem();
    if (xml.FindElem("common")) {
      replay.Step("common:");
      replay.Section(xml, false, "  ");
    } else {
      replay.Step("no common entry");
    }
    replay.Matching(xml, "device", out.device, "device");
    replay.Matching(xml, "customize", out.customize, "customisation");
  }

  // A set that holds just the empty code is not empty. If the one configured name has no short
  // form, codes is {""}, SysConfig.dat is skipped, and Explain then passes over each file that has
  // a code.
  if (!replay.codes.empty()) {
    replay.Step("the configuration names languages: SysConfig.dat is not read");
  } else {
    replay.Step("the configuration names no language: SysConfig.dat's list is read");
    const std::vector<WString> names =
        lm::ReadProfileList(lm::kLanguageSection, lm::kNameKeyPrefix, lm::kSysConfigFile, paths);
    // Names are numbered from 1: with two names the loop writes entries 1 and 2, and the step
    // after it reports key 3 as the empty one that ends the list.
    const auto key = [](std::size_t n) { return Utf8(lm::kNameKeyPrefix) + std::to_string(n); };
    for (std::size_t n = 1; n <= names.size(); ++n) {
      const WString& name = names[n - 1];
      WString code = replay.Code(name, "SysConfig.dat");
      replay.Step("  " + key(n) + "=" + Utf8(name) + " -> " + CodeText(code) + ": added");
      replay.codes.insert(std::move(code));
    }
    replay.Step("  " + key(names.size() + 1) + " is empty: the list ends");
  }
  if (replay.codes.empty()) replay.Step("no code at all: every XFramePlugin language file passes");
  for (const WString& code : replay.codes) out.allowed.push_back(Utf8(code));

  lm::InstalledConfigSources sources(paths);
  lm::LanguageCodeSet own;
  lm::ReadLanguageConfig(sources, out.device, out.customize, own);
  // This assigns the flag, so it must come before the checks in Explain, which can only turn it to
  // false.
  out.traceMatchesService = own == replay.codes;
}

}  // namespace

Explanation Explain(const lm::InstallPaths& paths, ILocaleMgrService& service, const Tree& tree,
                    const std::string& device, const std::string& customize,
                    std::vector<Finding>& findings) {
  Explanation out;
  out.device = device;
  out.customize = customize;
  ReplayConfiguration(paths, out, findings);

  // The files of the language list, in the service's order and by its rules.
  const std::set<std::string> allowed(out.allowed.begin(), out.allowed.end());
  std::map<std::string, std::string> codes;  // display name to code, last found wins
  std::set<std::string> provided;
  const Module* frame = tree.Find(Utf8(lm::kFrameModule));
  out.steps.push_back("XFramePlugin language files, in the order the search returns them:");
  if (frame == nullptr) out.steps.push_back("  none");
  for (const LanguageFile& file : frame != nullptr ? frame->files : std::vector<LanguageFile>()) {
    const std::string head = "  " + file.fileName + ": ";
    if (!WStringView(Wide(file.fileName)).starts_with(lm::kFrameModule)) {
      out.steps.push_back(head + "left out (\"XFramePlugin\" in other letter case)");
      continue;
    }
    // Counted before the filters below, so a file that is passed over or has no display name still
    // keeps its code out of the unprovided list. One left out for its letter case does not.
    provided.insert(file.code);
    const Item* item = file.Find(LM_TEXT("IDS_LANGUAGE_NAME"));
    const std::string name = item != nullptr ? Utf8(item->text) : std::string();
    // An empty allowed set lets files of any code through; it does not mean that nothing is
    // allowed.
    if (!allowed.empty() && !allowed.contains(file.code)) {
      out.steps.push_back(head + "passed over (the configuration does not let " +
                          CodeText(Wide(file.code)) + " through)");
    } else if (name.empty() || file.code.empty()) {
      out.steps.push_back(head + "left out (" +
                          (file.code.empty() ? "no code" : "no display name") + ")");
    } else {
      const auto previous = codes.find(name);
      out.steps.push_back(head + "listed as " + Quoted(name) + " (" + file.code + ")" +
                          (previous != codes.end() ? ", replacing " + previous->second : ""));
      // Display names are the keys: if _de-de and _de-at are both called Deutsch, the later file
      // replaces the earlier and the list has one entry.
      codes[name] = file.code;
    }
  }
  for (const std::string& code : out.allowed) {
    if (!provided.contains(code)) out.unprovided.push_back(code);
  }
  for (const std::string& code : out.unprovided) {
    if (code.empty()) continue;  // reported as a name without a short form
    Finding finding;
    finding.kind = "configured-without-file";
    finding.language = code;
    finding.file = kConfigRelative;
    finding.message = "the configuration offers " + code + " but Plugins/XFramePlugin/ has no " +
                      "XFramePlugin" + code + ".lang";
    findings.push_back(std::move(finding));
  }

  // The service's own answers.
  if (ILanguageName* list = service.GetLanguageList()) {
    for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
      const std::string name = Utf8(lm::ViewOf(list->GetName()));
      const auto code = codes.find(name);
      // A name the replay did not find is kept with an empty code, so the service's answer is not
      // lost.
      out.languages.push_back({name, code != codes.end() ? code->second : std::string()});
      if (code == codes.end()) out.traceMatchesService = false;
    }
    list->Release();
  }
  // The loop above catches names that only the service has; the count catches names that only the
  // replay has.
  if (out.languages.size() != codes.size()) out.traceMatchesService = false;
  if (out.languages.empty()) {
    Finding finding;
    finding.severity = Severity::kError;
    finding.kind = "no-language";
    finding.message = "the service offers no language at all";
    findings.push_back(std::move(finding));
  }
  out.storedLanguage =
      Utf8(lm::ReadProfileString(lm::kLanguageSection, lm::kActiveKey, lm::kRunInfoFile, paths));
  out.startLanguage = Utf8(lm::ViewOf(service.GetCurrentLanguage()));
  return out;
}

}  // namespace langcheck
