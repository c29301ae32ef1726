// explain.h: the language configuration replayed step by step, and what the service offers.
//
// The replay walks LocaleMgrConfig.xml with the same XmlReader calls and the same rules as the
// service's ReadLanguageConfig (the first common list, then every matching device after it,
// then every matching customize after the last device, an action of exactly "rem" removing,
// SysConfig.dat when nothing is left, read with the service's ReadProfileList), turning names
// into codes with the service's own ShortCodeTable. Its result is compared with
// ReadLanguageConfig's; the language list and the start-up language are the service's own answers.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_EXPLAIN_H
#define LOCALEMGR_TOOLS_LANGCHECK_EXPLAIN_H

#include <string>
#include <vector>

#include "LocaleMgr/ILocaleMgrService.h"
#include "model.h"
#include "support/paths.h"

namespace langcheck {

// `service` must have been created on the install `paths` for `device` and `customize` (the
// tool's host framework answers with them). Findings about the configuration go to `findings`.
Explanation Explain(const lm::InstallPaths& paths, ILocaleMgrService& service, const Tree& tree,
                    const std::string& device, const std::string& customize,
                    std::vector<Finding>& findings);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_EXPLAIN_H
