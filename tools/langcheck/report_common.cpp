#include "report.h"

namespace langcheck {

const char* SeverityName(Severity severity) {
  return severity == Severity::kError ? "error" : severity == Severity::kInfo ? "info" : "warning";
}

const char* StateName(Coverage::State state) {
  switch (state) {
    case Coverage::State::kComplete:
      return "complete";
    case Coverage::State::kPartial:
      return "partial";
    case Coverage::State::kMissingFile:
      return "missing";
    case Coverage::State::kUnusable:
      return "unusable";
    case Coverage::State::kNoEnglish:
      return "no-english";
  }
  return "";
}

std::string CellText(const Coverage& cell) {
  switch (cell.state) {
    case Coverage::State::kComplete:
    case Coverage::State::kPartial:
      return std::to_string(cell.percent) + "%";
    case Coverage::State::kMissingFile:
      return "missing";
    case Coverage::State::kUnusable:
      return "unusable";
    case Coverage::State::kNoEnglish:
      return "no English";
  }
  return "";
}

std::string Totals(const Report& report) {
  const std::size_t errors = report.Count(Severity::kError);
  const std::size_t warnings = report.Count(Severity::kWarning);
  if (errors == 0 && warnings == 0) return "no findings";
  auto counted = [](std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
  };
  if (errors == 0) return counted(warnings, "warning");
  if (warnings == 0) return counted(errors, "error");
  return counted(errors, "error") + ", " + counted(warnings, "warning");
}

std::string TotalsNote(const Report& report) {
  std::string note;
  if (const std::size_t infos = report.Count(Severity::kInfo); infos > 0) {
    note = ", " + std::to_string(infos) + (infos == 1 ? " note" : " notes");
  }
  if (report.suppressed > 0) {
    note += " (" + std::to_string(report.suppressed) +
            (report.suppressed == 1 ? " finding" : " findings") +
            " suppressed by the configuration)";
  }
  return note;
}

}  // namespace langcheck
