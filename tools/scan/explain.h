// explain.h: the language configuration step by step, and what the service offers.
//
// The steps are those of the library's own ReadLanguageConfig on the install, told by its trace
// (the first common list, then every matching device after it, then every matching customize
// after the last device, an action of exactly "rem" removing, SysConfig.dat when nothing is
// left); the language list and the start-up language are the service's own answers, and the
// files the list is made of are shown by the same rules.
#ifndef LOCALEMGR_TOOLS_SCAN_EXPLAIN_H
#define LOCALEMGR_TOOLS_SCAN_EXPLAIN_H

#include <string>
#include <vector>

#include "LocaleMgr/ILocaleMgrService.h"
#include "support/paths.h"
#include "tools/scan/model.h"

namespace scan {

// Where the configuration files lie in an install tree, relative to its root, with '/'.
std::string ConfigFileInTree();     // Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml
std::string ShortFormFileInTree();  // LangAreaForShort.xml

// `service` must have been created on the install `paths` for `device` and `customize` (the
// tool's host framework answers with them). Findings about the configuration go to `findings`.
Explanation Explain(const lm::InstallPaths& paths, ILocaleMgrService& service, const Tree& tree,
                    const std::string& device, const std::string& customize,
                    std::vector<Finding>& findings);

// The configuration's steps alone (steps, customizeNames, allowed), read without a service and
// so without the language files: for a program that needs only what the configuration names.
Explanation ExplainConfigurationOnly(const lm::InstallPaths& paths, const std::string& device,
                                     const std::string& customize, std::vector<Finding>& findings);

}  // namespace scan

#endif  // LOCALEMGR_TOOLS_SCAN_EXPLAIN_H
