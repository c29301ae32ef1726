// report.h: the three forms of a report, each opening with its summary.
//
//   text  for people: the summary (totals by severity and kind, the coverage matrix with the
//         languages as rows, most missing first, the customised ids), then the findings grouped
//         by module, language and kind, at most a few of each group unless asked for more, each
//         like a compiler's diagnostic (file:line:column: severity: message [kind]); colour only
//         when asked for. With `explainOnly`, the configuration replay alone
//   JSON  for scripts: one object, the summary first, then every finding the filter keeps, in
//         group order, and the matrix
//   HTML  one self-contained page: the summary and the matrix shaded by the share translated,
//         the customised ids, then the findings in collapsed groups with a filter box
//
// A filter (module, language, kind, least severity) chooses the findings every form shows and
// counts; the matrix keeps the modules and languages it lets through.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_REPORT_H
#define LOCALEMGR_TOOLS_LANGCHECK_REPORT_H

#include <array>
#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/scan/model.h"

namespace langcheck {
using namespace scan;  // the tree, findings and text questions of tools/scan

// Which findings a report shows. Empty lists let everything through.
struct ReportFilter {
  std::vector<std::string> modules;
  std::vector<std::string> languages;
  std::vector<std::string> kinds;
  Severity least = Severity::kInfo;  // the least severe shown

  bool Keeps(const Finding& finding) const;
  bool KeepsModule(const std::string& module) const;
  bool KeepsLanguage(const std::string& code) const;
};

// Findings shown per group unless --max-findings or --all says otherwise.
constexpr std::size_t kTextFindingsPerGroup = 3;
constexpr std::size_t kHtmlFindingsPerGroup = 25;
constexpr std::size_t kEveryFinding = std::numeric_limits<std::size_t>::max();

struct WriteOptions {
  bool colour = false;
  bool explain = false;      // the configuration replay too
  bool explainOnly = false;  // the text report is the replay alone
  int exitStatus = 0;
  std::optional<std::size_t> findingsPerGroup;  // none: each form's default
  ReportFilter filter;
};

// Counts by severity, indexed by the Severity's value.
using Counts = std::array<std::size_t, 3>;

// One group of findings: one module (empty: the tree as a whole), one language (empty: the
// module as a whole), one kind.
struct Group {
  std::string module;
  std::string language;
  std::string kind;
  std::size_t begin = 0;  // the group's findings: [begin, end) of Selection::findings
  std::size_t end = 0;
  Counts counts{};
};

// A row of the coverage matrix: one language across the modules shown.
struct LanguageRow {
  std::string code;
  std::size_t missing = 0;  // English ids without a text in this language, over the modules
  std::size_t ids = 0;      // English ids over the modules
};

// What a report shows under a filter.
struct Selection {
  std::vector<const Finding*> findings;  // kept, in group order
  std::vector<Group> groups;             // in order
  Counts totals{};
  std::map<std::string, Counts> byKind;
  std::vector<std::string> modules;  // the matrix's columns
  std::vector<LanguageRow> rows;     // the matrix's rows, most missing first
};
Selection Select(const Report& report, const ReportFilter& filter);

void WriteText(std::ostream& out, const Report& report, const Selection& selection,
               const WriteOptions& options);
void WriteJson(std::ostream& out, const Report& report, const Selection& selection,
               const WriteOptions& options);
std::string HtmlPage(const Report& report, const Selection& selection, const WriteOptions& options);

// Shared by the writers.
const char* SeverityName(Severity severity);
const char* StateName(Coverage::State state);
// The text of a matrix cell: "100%", "87%", "missing", "unusable", "no English".
std::string CellText(const Coverage& cell);
// The English ids of a cell without a text in its language.
std::size_t MissingIds(const Coverage& cell);
// "2 errors, 1 warning, 3 notes" or "no findings".
std::string Totals(const Counts& counts);
// " (3 findings suppressed by the configuration)", or nothing when none was.
std::string SuppressedNote(const Report& report);
// 1234567 as "1,234,567".
std::string Grouped(std::size_t n);
// "12 errors", "1 warning", "3 notes" (info findings).
std::string Counted(std::size_t n, Severity severity);
// The cell of `module` and `code`; null when the matrix has none.
const Coverage* CellOf(const Report& report, const std::string& module, const std::string& code);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_REPORT_H
