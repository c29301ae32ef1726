// language_config.h: the configuration reader, the rules that narrow the languages offered.
//
// The reader is a pure function of what its sources give: the bytes of "LocaleMgrConfig.xml"
// and "LangAreaForShort.xml", the list of "SysConfig.dat", and the host's device and
// customisation names. InstalledConfigSources reads them from an install (the plug-in's own or a
// tool's --root); tests and fuzzers hand bytes over directly. The rules are in
// language_config.cpp. An optional trace is told every step the reader takes, for tools that
// explain a configuration; without one nothing is recorded. With a trace the short forms are
// read first, so that it hears whether they are usable even when no name needs them.
#ifndef LOCALEMGR_CONFIG_LANGUAGE_CONFIG_H
#define LOCALEMGR_CONFIG_LANGUAGE_CONFIG_H

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wstring.h"
#include "support/paths.h"

namespace lm {

// Language codes a configuration lets through, ordered by UTF-16 code units.
using LanguageCodeSet = std::set<WString, std::less<>>;

// Where the reader's inputs come from. Each is asked for at most once per reading, and only
// when the reading needs it (the short forms with the first name, SysConfig.dat when the
// configuration names nothing). A source throws nothing but std::bad_alloc.
class ConfigSources {
 public:
  virtual ~ConfigSources() = default;
  // The bytes of "LocaleMgrConfig.xml"; false when it cannot be read.
  virtual bool ReadConfigFile(std::string& bytes) = 0;
  // The bytes of "LangAreaForShort.xml"; false when it cannot be read.
  virtual bool ReadShortForms(std::string& bytes) = 0;
  // The names "name1", "name2"... of the language section of "SysConfig.dat", up to the first
  // empty one.
  virtual std::vector<WString> ReadSysConfigNames() = 0;
};

// The sources of an install: the configuration in the plug-in directory of "LocaleMgrPlugin",
// the short forms and "SysConfig.dat" in the module directory. `paths` must outlive them.
class InstalledConfigSources final : public ConfigSources {
 public:
  explicit InstalledConfigSources(const InstallPaths& paths) noexcept : paths_(paths) {}
  bool ReadConfigFile(std::string& bytes) override;
  bool ReadShortForms(std::string& bytes) override;
  std::vector<WString> ReadSysConfigNames() override;

 private:
  const InstallPaths& paths_;
};

// One step of a reading, as a trace is told it.
struct ConfigStep {
  enum class Kind {
    kShortFormsUnusable,  // LangAreaForShort.xml missing or unusable: every name gives ""
    kConfigUnreadable,    // LocaleMgrConfig.xml missing or not well-formed
    kConfigWrongRoot,     // its root element is not <zeltdoc>
    kConfigRead,          // the configuration is read
    kNoCommon,            // it has no common entry
    kSection,             // an entry applies: `section`, and `entry` for a device or customize
    kSectionPassedOver,   // a device or customize entry of another name (`section`, `entry`)
    kNoEntries,           // no `section` entry at all after the point reached
    kNoLanguageList,      // an entry that applies has no LanguageList
    kAdded,               // the language `name` gives `code`, added (`changed`: it was not there)
    kRemoved,             // `name` gives `code`, removed (`changed`: it was there)
    kSysConfigSkipped,    // the configuration names languages: SysConfig.dat is not read
    kSysConfigRead,       // it names none: SysConfig.dat's list is read
    kSysConfigName,       // the list's next `name` gives `code`, added
  };
  Kind kind;
  std::string_view section;  // "common", "device" or "customize"; else empty
  std::string entry;         // the name attribute of a device or customize entry, as read
  WString name;              // a language name, as the reader converted it
  WString code;              // the code that name gives
  bool changed = false;      // kAdded, kRemoved, kSysConfigName: the set changed
};

class ConfigTrace {
 public:
  virtual ~ConfigTrace() = default;
  virtual void Step(const ConfigStep& step) = 0;
};

// Fills `allowedCodes` (emptied first) by the rules, with the host's names `deviceName` and
// `customizeName`; throws on exhausted memory. An unreadable or unusable file counts as absent.
void ReadLanguageConfig(ConfigSources& sources, const std::string& deviceName,
                        const std::string& customizeName, LanguageCodeSet& allowedCodes,
                        ConfigTrace* trace = nullptr);

}  // namespace lm

#endif  // LOCALEMGR_CONFIG_LANGUAGE_CONFIG_H
