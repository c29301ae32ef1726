// checks.h: what the service will make of a scanned tree, as findings and coverage.
//
// The checks come in families, one file each: the files themselves (check_files.cpp), the ids
// each language has of English's and the coverage (check_coverage.cpp), each translated text
// against its English one (check_translations.cpp), plural messages (check_plurals.cpp),
// customisation variants
// (check_customisations.cpp), the language list's own files (check_language_list.cpp) and the
// install paths (check_paths.cpp). check_context.h is what they share.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_CHECKS_H
#define LOCALEMGR_TOOLS_LANGCHECK_CHECKS_H

#include <string>
#include <vector>

#include "tools/scan/model.h"

namespace langcheck {
using namespace scan;  // the tree, findings and text questions of tools/scan

struct CheckConfig;
struct SourceScan;

struct CheckOptions {
  std::string customize;                // the customisation asked about, if any
  unsigned codePage = 1252;             // the Windows ANSI code page the install paths must fit
  const CheckConfig* config = nullptr;  // the project's allowances and suppressions, if any
  const SourceScan* sources = nullptr;  // the host's lookups (--sources), if read
};

// Runs every check on the tree. `explanation` is the configuration's reading (it decides which
// languages ship); its findings are already in `findings` and are kept.
Report Check(const Tree& tree, Explanation explanation, std::vector<Finding> findings,
             const CheckOptions& options);

// The kinds of finding the checks, the configuration's reading and the scan of the files give,
// in name order (the kinds --kind takes, and a suppression rule's kind).
const std::vector<std::string>& FindingKinds();

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_CHECKS_H
