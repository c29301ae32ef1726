// config_sources.h: what config's readers share, at the bottom of config/: where a reading's
// inputs come from (ConfigSources) and who is told its steps (ConfigTrace).
//
// The configuration reader (language_config.h) and the short-form table (short_codes.h) take
// their bytes from a ConfigSources and tell a ConfigTrace, when one is given, what they make of
// them; tools that explain a configuration implement the trace, tests and fuzzers the sources.
#ifndef LOCALEMGR_CONFIG_CONFIG_SOURCES_H
#define LOCALEMGR_CONFIG_CONFIG_SOURCES_H

#include <string>
#include <string_view>
#include <vector>

#include "platform/wstring.h"

namespace lm {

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

}  // namespace lm

#endif  // LOCALEMGR_CONFIG_CONFIG_SOURCES_H
