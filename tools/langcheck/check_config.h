// check_config.h: a project's checker configuration (langcheck --config FILE): texts allowed to
// stay in English, and findings suppressed, so that a project keeps a clean baseline.
//
// The file is UTF-8 text, one rule a line; blank lines and lines whose first non-blank character
// is '#' are skipped, and a word that begins with '#' starts a comment. A rule is a directive and
// one or more FIELD=VALUE words, separated by blanks:
//   same-as-english language=_en-gb          texts of _en-gb may be the English ones
//   same-as-english module=Editor id=IDS_PDF  so may Editor's IDS_PDF in every language
//   suppress kind=missing-id language=_ja-jp  no missing-id finding for _ja-jp
//   suppress module=Legacy                    nothing about the module Legacy
// Fields are kind, module, language and id (same-as-english has no kind: it allows the
// same-as-english finding). A rule matches a finding when each field it names matches; a value
// that ends in '*' matches every value beginning with what stands before it.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_CHECK_CONFIG_H
#define LOCALEMGR_TOOLS_LANGCHECK_CHECK_CONFIG_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/scan/model.h"

namespace langcheck {
using namespace scan;  // the tree, findings and text questions of tools/scan

struct CheckConfig {
  struct Rule {
    std::string kind;  // empty fields match everything
    std::string module;
    std::string language;
    std::string id;
  };
  std::vector<Rule> rules;

  bool Suppresses(const Finding& finding) const;
};

// Reads the configuration `text` of the file `name` into `config`. Nothing on success; else
// the first problem as "name:line: what".
std::optional<std::string> ParseCheckConfig(std::string_view text, const std::string& name,
                                            CheckConfig& config);

// Removes the findings the configuration suppresses; answers how many it removed.
std::size_t ApplyCheckConfig(const CheckConfig& config, std::vector<Finding>& findings);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_CHECK_CONFIG_H
