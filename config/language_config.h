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
#include <vector>

#include "config/config_sources.h"
#include "platform/wstring.h"
#include "support/paths.h"

namespace lm {

// Language codes a configuration lets through, ordered by UTF-16 code units.
using LanguageCodeSet = std::set<WString, std::less<>>;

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

// Fills `allowedCodes` (emptied first) by the rules, with the host's names `deviceName` and
// `customizeName`; throws on exhausted memory. An unreadable or unusable file counts as absent.
void ReadLanguageConfig(ConfigSources& sources, const std::string& deviceName,
                        const std::string& customizeName, LanguageCodeSet& allowedCodes,
                        ConfigTrace* trace = nullptr);

}  // namespace lm

#endif  // LOCALEMGR_CONFIG_LANGUAGE_CONFIG_H
