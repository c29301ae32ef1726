// report.h: the three forms of a report.
//
//   text  for people: findings like a compiler's diagnostics (file:line:column: severity:
//         message [kind]), the customised ids, the configuration replay (with --explain) and
//         the coverage matrix as an aligned table; colour only when asked for
//   JSON  for scripts: one object with every finding and the matrix
//   HTML  one self-contained page: the matrix as a coloured table and the findings
#ifndef LOCALEMGR_TOOLS_LANGCHECK_REPORT_H
#define LOCALEMGR_TOOLS_LANGCHECK_REPORT_H

#include <ostream>
#include <string>

#include "tools/scan/model.h"

namespace langcheck {

struct WriteOptions {
  bool colour = false;
  bool explain = false;
  int exitStatus = 0;
};

void WriteText(std::ostream& out, const Report& report, const WriteOptions& options);
void WriteJson(std::ostream& out, const Report& report, const WriteOptions& options);
std::string HtmlPage(const Report& report);

// Shared by the writers.
const char* SeverityName(Severity severity);
const char* StateName(Coverage::State state);
// The text of a matrix cell: "100%", "87%", "missing", "unusable", "no English".
std::string CellText(const Coverage& cell);
// "2 errors, 1 warning" or "no findings".
std::string Totals(const Report& report);
// What follows the totals: ", 2 notes (3 findings suppressed by the configuration)", or
// nothing when there are no notes (info findings) and nothing was suppressed.
std::string TotalsNote(const Report& report);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_REPORT_H
