// The configuration that narrows the languages offered.
//
// "LocaleMgrConfig.xml", in the plug-in directory of "LocaleMgrPlugin":
//
//   <zeltdoc>
//     <common><LanguageList><item name="English"/>...</LanguageList></common>
//     <device name="D1"><LanguageList><item name="German" action="rem"/></LanguageList></device>
//     <customize name="C1"><LanguageList><item name="German"/></LanguageList></customize>
//   </zeltdoc>
//
// The entries are applied strictly in document order: the first common list, then every device
// after it whose name is the host's device name, then every customize after the last device
// whose name is the host's customisation name. Only an action of exactly "rem" removes. When
// nothing is left, the list "name1", "name2"... of "SysConfig.dat" is used instead, read once
// up to its first empty value.
//
// Language names become codes through "LangAreaForShort.xml" (config/short_codes.h), parsed once
// for all the names of one reading of the configuration. A language name is used whole, however
// long: it is only ever compared with the lang attributes of that file, so a longer name simply has
// to be spelt the same there.
#include "config/language_config.h"

#include <string>
#include <string_view>
#include <utility>

#include "config/short_codes.h"
#include "platform/platform.h"
#include "support/constants.h"
#include "support/profile.h"
#include "support/text.h"
#include "support/xml_reader.h"

namespace lm {

namespace {

constexpr std::string_view kRemoveAction = "rem";

enum class Entries { kCommon, kChanges };

// One reading: the short forms, the codes being built and the trace, if any.
struct Reading {
  ShortCodeTable& shortCodes;
  LanguageCodeSet& codes;
  ConfigTrace* trace;

  void Step(ConfigStep::Kind kind, std::string_view section = {}, std::string entry = {}) const {
    if (trace != nullptr) trace->Step({kind, section, std::move(entry), {}, {}, false});
  }
  void Language(ConfigStep::Kind kind, const WString& name, const WString& code,
                bool changed) const {
    trace->Step({kind, {}, {}, name, code, changed});
  }
};

// Inside a section element (common, device or customize): applies the items of its first
// LanguageList and leaves the reader on the section element again.
void ApplySection(const Reading& reading, XmlReader& xml, Entries entries) {
  xml.IntoElem();
  if (xml.FindElem("LanguageList")) {
    xml.IntoElem();
    while (xml.FindElem("item")) {
      const WString name = ToWide(xml.GetAttrib("name"), platform::kUtf8CodePage);
      WString code = reading.shortCodes.CodeOf(name);
      if (entries == Entries::kChanges && xml.GetAttrib("action") == kRemoveAction) {
        const bool removed = reading.codes.erase(code) > 0;
        if (reading.trace != nullptr) {
          reading.Language(ConfigStep::Kind::kRemoved, name, code, removed);
        }
      } else {
        if (reading.trace != nullptr) {
          reading.Language(ConfigStep::Kind::kAdded, name, code, !reading.codes.contains(code));
        }
        reading.codes.insert(std::move(code));
      }
    }
    xml.OutOfElem();
  } else {
    reading.Step(ConfigStep::Kind::kNoLanguageList);
  }
  xml.OutOfElem();
}

// Applies every following sibling element `tag` whose name attribute is exactly `name`.
void ApplyMatching(const Reading& reading, XmlReader& xml, std::string_view tag,
                   const std::string& name) {
  bool any = false;
  while (xml.FindElem(tag)) {
    any = true;
    const bool matches = xml.GetAttrib("name") == name;
    if (reading.trace != nullptr) {
      reading.Step(matches ? ConfigStep::Kind::kSection : ConfigStep::Kind::kSectionPassedOver, tag,
                   xml.GetAttrib("name"));
    }
    if (matches) ApplySection(reading, xml, Entries::kChanges);
  }
  if (!any) reading.Step(ConfigStep::Kind::kNoEntries, tag);
}

// Applies the entries of the configuration document in `bytes`.
void ApplyDocument(const Reading& reading, std::string bytes, const std::string& deviceName,
                   const std::string& customizeName) {
  XmlReader xml;
  if (!xml.LoadBytes(std::move(bytes))) {
    reading.Step(ConfigStep::Kind::kConfigUnreadable);
    return;
  }
  if (!xml.HasRoot() || !xml.FindElem("zeltdoc")) {
    reading.Step(ConfigStep::Kind::kConfigWrongRoot);
    return;
  }
  reading.Step(ConfigStep::Kind::kConfigRead);
  xml.IntoElem();
  // A device before the common list and a customize before the last device are never seen:
  // every search goes forward from where the one before it stopped.
  if (xml.FindElem("common")) {
    reading.Step(ConfigStep::Kind::kSection, "common");
    ApplySection(reading, xml, Entries::kCommon);
  } else {
    reading.Step(ConfigStep::Kind::kNoCommon);
  }
  ApplyMatching(reading, xml, "device", deviceName);
  ApplyMatching(reading, xml, "customize", customizeName);
}

}  // namespace

bool InstalledConfigSources::ReadConfigFile(std::string& bytes) {
  WString path = paths_.PluginDirectory(WString(kOwnModule).c_str());
  path += kConfigFile;
  return platform::ReadWholeFile(path.c_str(), bytes);
}

bool InstalledConfigSources::ReadShortForms(std::string& bytes) {
  return platform::ReadWholeFile(paths_.ModuleFile(kShortFormFile).c_str(), bytes);
}

std::vector<WString> InstalledConfigSources::ReadSysConfigNames() {
  return ReadProfileList(kLanguageSection, kNameKeyPrefix, kSysConfigFile, paths_);
}

void ReadLanguageConfig(ConfigSources& sources, const std::string& deviceName,
                        const std::string& customizeName, LanguageCodeSet& allowedCodes,
                        ConfigTrace* trace) {
  allowedCodes.clear();
  ShortCodeTable shortCodes(sources, trace);
  const Reading reading{shortCodes, allowedCodes, trace};
  if (trace != nullptr) shortCodes.Load();
  std::string bytes;
  if (sources.ReadConfigFile(bytes)) {
    ApplyDocument(reading, std::move(bytes), deviceName, customizeName);
  } else {
    reading.Step(ConfigStep::Kind::kConfigUnreadable);
  }
  if (!allowedCodes.empty()) {
    reading.Step(ConfigStep::Kind::kSysConfigSkipped);
    return;
  }
  reading.Step(ConfigStep::Kind::kSysConfigRead);
  for (const WString& name : sources.ReadSysConfigNames()) {
    WString code = shortCodes.CodeOf(name);
    if (trace != nullptr) {
      reading.Language(ConfigStep::Kind::kSysConfigName, name, code, !allowedCodes.contains(code));
    }
    allowedCodes.insert(std::move(code));
  }
}

}  // namespace lm
