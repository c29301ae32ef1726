// source_check.h: the ids a host's C and C++ code looks up, against the English files
// (langcheck --sources DIR...).
//
// The sources are read once (ScanSources), their lookup calls found by source_calls.h; the
// check (CheckSources, one of the check families) then reports ids the code looks up that the
// English file of the module lacks (error, at the call), English ids no call looks up (warning,
// "unused", at the item; the ids the library reads itself, such as the display name and the
// message box's captions, are used), and calls it could not read (info: an id, module or file
// that is no literal, Get on a receiver not known as a module handle). An id looked up with a
// module it cannot read counts as used in every module. A plural family (IDS_X:one,
// IDS_X:other, ...) is used when its id (IDS_X) or one of its forms is looked up.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_SOURCE_CHECK_H
#define LOCALEMGR_TOOLS_LANGCHECK_SOURCE_CHECK_H

#include <optional>
#include <string>
#include <vector>

#include "source_calls.h"

namespace langcheck {

struct SourceScan {
  struct Call {
    std::string path;  // the source file, as given on the command line and below it
    LookupCall call;
  };
  std::vector<Call> calls;
  std::size_t files = 0;
  // What could not be read below a root: a folder, a file, a name that is not UTF-8; each is
  // a warning ("unreadable-source") at its path, since the ids its calls look up may then be
  // reported unused.
  struct Problem {
    std::string path;
    std::string message;
  };
  std::vector<Problem> problems;
};

// Reads the C and C++ sources (.c .cc .cpp .cxx .h .hh .hpp .hxx .inl, in any letter case) of
// each root, a file or a folder searched below, in name order. Nothing on success; else why a
// root could not be read (what cannot be read below it goes into `out.problems`).
std::optional<std::string> ScanSources(const std::vector<std::string>& roots,
                                       const std::vector<LookupKeyword>& keywords, SourceScan& out);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_SOURCE_CHECK_H
