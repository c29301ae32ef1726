/*
 * Turns a full report and a filter into one Selection, which the text, JSON and HTML writers then
 * read instead of filtering the findings themselves. Select keeps and sorts the findings, cuts
 * them into groups while adding up the counts, and then builds the columns and rows of the
 * coverage matrix. The remaining functions turn counts, severities and matrix cells into words and
 * hold no state. A Selection points into the report's findings, so the report must outlive it and
 * its findings must stay where they are.
 */
#include <algorithm>
#include <tuple>

#include "report.h"

namespace langcheck {

namespace {

// An empty list lets every value through. With a list given, an empty value passes only if the
// list names it, so with only _de-de listed a finding for a whole module is dropped.
bool Listed(const std::vector<std::string>& list, const std::string& value) {
  return list.empty() || std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool ReportFilter::KeepsModule(const std::string& module) const { return Listed(modules, module); }

bool ReportFilter::KeepsLanguage(const std::string& code) const { return Listed(languages, code); }

bool ReportFilter::Keeps(const Finding& finding) const {
  // Severities run from kError, the smallest value, to kInfo, so with least at kWarning errors and
  // warnings pass and info findings do not.
  return finding.severity <= least && Listed(kinds, finding.kind) && KeepsModule(finding.module) &&
         KeepsLanguage(finding.language);
}

Selection Select(const Report& report, const ReportFilter& filter) {
  Selection selection;
  // Languages in the matrix's order (English first), then any other code a finding names.
  std::map<std::string, std::size_t> languageOrder;
  for (const std::string& code : report.languages)
    languageOrder.emplace(code, languageOrder.size());
  auto languageRank = [&](const std::string& code) {
    // The empty code ranks 0, the matrix's codes from 1 and codes outside the matrix after them:
    // with two languages these are 1 and 2, and an unknown code gets 3.
    if (code.empty()) return std::size_t{0};
    const auto found = languageOrder.find(code);
    return found == languageOrder.end() ? languageOrder.size() + 1 : found->second + 1;
  };
  std::vector<std::pair<std::size_t, const Finding*>> ranked;  // language rank, finding
  for (const Finding& finding : report.findings) {
    if (filter.Keeps(finding)) ranked.emplace_back(languageRank(finding.language), &finding);
  }
  // The findings keep their order (file, line) within a group.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    // Codes outside the matrix share one rank, so the language itself is compared after it;
    // without that, their findings would be ordered by kind and one group could fall into several
    // pieces.
    return std::tie(a.second->module, a.first, a.second->language, a.second->kind) <
           std::tie(b.second->module, b.first, b.second->language, b.second->kind);
  });
  selection.findings.reserve(ranked.size());
  for (const auto& [rank, finding] : ranked) selection.findings.push_back(finding);
  for (std::size_t i = 0; i < selection.findings.size(); ++i) {
    const Finding& f = *selection.findings[i];
    if (selection.groups.empty() || selection.groups.back().module != f.module ||
        selection.groups.back().language != f.language || selection.groups.back().kind != f.kind) {
      // A group opens empty at i and grows by one finding at a time, so findings 4, 5 and 6 of one
      // kind give begin 4 and end 7. The sort above has put equal keys side by side, which is why
      // comparing with the last group is enough.
      selection.groups.push_back(Group{f.module, f.language, f.kind, i, i, {}});
    }
    Group& group = selection.groups.back();
    group.end = i + 1;
    const auto severity = static_cast<std::size_t>(f.severity);
    ++group.counts[severity];
    ++selection.totals[severity];
    ++selection.byKind[f.kind][severity];
  }

  for (const auto& [module, cells] : report.coverage) {
    if (filter.KeepsModule(module)) selection.modules.push_back(module);
  }
  for (const std::string& code : report.languages) {
    if (!filter.KeepsLanguage(code)) continue;
    LanguageRow row{code, 0, 0};
    for (const std::string& module : selection.modules) {
      if (const Coverage* cell = CellOf(report, module, code)) {
        row.missing += MissingIds(*cell);
        row.ids += cell->englishIds;
      }
    }
    selection.rows.push_back(std::move(row));
  }
  // Languages with equal missing counts keep the report's order.
  std::stable_sort(
      selection.rows.begin(), selection.rows.end(),
      [](const LanguageRow& a, const LanguageRow& b) { return a.missing > b.missing; });
  return selection;
}

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kInfo:
      return "info";
  }
  return "";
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

std::size_t MissingIds(const Coverage& cell) {
  switch (cell.state) {
    case Coverage::State::kComplete:
    case Coverage::State::kPartial:
      // The counts are unsigned: 10 ids with 7 translated leave 3, and a translated count above
      // the ids gives 0 instead of wrapping round.
      return cell.englishIds > cell.translated ? cell.englishIds - cell.translated : 0;
    case Coverage::State::kMissingFile:
    case Coverage::State::kUnusable:
      return cell.englishIds;
    case Coverage::State::kNoEnglish:
      return 0;
  }
  return 0;
}

std::string Grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  // Works from the right, so the positions still to come stay valid as commas go in: 1234567
  // becomes 1234,567 with at 7, then 1,234,567 with at 4.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string Counted(std::size_t n, Severity severity) {
  std::string word = severity == Severity::kInfo ? "note" : SeverityName(severity);
  return Grouped(n) + " " + word + (n == 1 ? "" : "s");
}

std::string SuppressedNote(const Report& report) {
  if (report.suppressed == 0) return "";
  return " (" + Grouped(report.suppressed) + (report.suppressed == 1 ? " finding" : " findings") +
         " suppressed by the configuration)";
}

std::string Totals(const Counts& counts) {
  std::string text;
  for (const Severity severity : {Severity::kError, Severity::kWarning, Severity::kInfo}) {
    const std::size_t n = counts[static_cast<std::size_t>(severity)];
    if (n > 0) text += (text.empty() ? "" : ", ") + Counted(n, severity);
  }
  return text.empty() ? std::string("no findings") : text;
}

const Coverage* CellOf(const Report& report, const std::string& module, const std::string& code) {
  const auto cells = report.coverage.find(module);
  if (cells == report.coverage.end()) return nullptr;
  const auto cell = cells->second.find(code);
  return cell == cells->second.end() ? nullptr : &cell->second;
}

}  // namespace langcheck
