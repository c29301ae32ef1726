// checks.h: what the service will make of a scanned tree, as findings and coverage.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_CHECKS_H
#define LOCALEMGR_TOOLS_LANGCHECK_CHECKS_H

#include <set>
#include <string>
#include <utility>

#include "model.h"

namespace langcheck {

struct CheckOptions {
  std::string customize;     // the customisation asked about, if any
  unsigned codePage = 1252;  // the Windows ANSI code page the install paths must fit
};

// Runs every check on the tree. `explanation` is the configuration replay (it decides which
// languages ship); its findings are already in `findings` and are kept.
Report Check(const Tree& tree, Explanation explanation, std::vector<Finding> findings,
             const CheckOptions& options);

// The names of the customisations whose variants the tree's ids may be: those the configuration
// names, `customize`, and the lower-case suffixes of ids.
std::set<std::string> CustomisationNames(const Tree& tree, const Explanation& explanation,
                                         const std::string& customize);
// The customisation whose variant `id` is, with its plain id; both empty when it is plain.
std::pair<std::string, std::string> VariantOf(const std::string& id,
                                              const std::set<std::string>& names);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_CHECKS_H
