/*
 * Prints the report for people, from the summary down to a closing line of totals. WriteText takes
 * findings, groups and counts from the Selection, and Table lines up the three tables: kinds,
 * coverage and customised ids. Text quoted from the tree goes through Shown before it is measured
 * or coloured, so that widths match what is printed and the colour codes, added last, stay intact.
 * With explainOnly, the title line and the replay are the whole output.
 */
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "platform/unicode.h"
#include "report.h"
#include "tools/common/tool_support.h"

namespace langcheck {

namespace {

// ANSI escape sequences for a terminal. Painter ends each coloured piece with kReset, so colour
// does not run on into the text that follows.
constexpr char kReset[] = "\x1b[0m";
constexpr char kRed[] = "\x1b[1;31m";
constexpr char kYellow[] = "\x1b[1;33m";
constexpr char kGreen[] = "\x1b[32m";
constexpr char kBold[] = "\x1b[1m";

// Characters, not bytes, so that accented names line up.
std::size_t Width(const std::string& text) {
  // Counts each byte that does not continue a UTF-8 sequence: "é" is two bytes, the second a
  // continuation, and so counts as 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !lm::IsUtf8Continuation(c); }));
}

// Text already wider than `width` comes back unchanged; the test comes before the subtraction
// because an unsigned difference would wrap to a huge number of blanks.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
}

// Everything the report quotes from the tree (names, ids, texts, paths) is shown inert.
std::string Shown(const std::string& text) { return toolsupport::Printable(text); }

// Applies colour only when it was asked for, so callers can pass colours without testing the
// option. A null colour leaves the text plain.
class Painter {
 public:
  explicit Painter(bool on) : on_(on) {}
  std::string operator()(const std::string& text, const char* colour) const {
    return on_ && colour != nullptr ? colour + text + kReset : text;
  }

 private:
  bool on_;
};

// Rows of cells printed in columns two blanks apart; `colours` may colour each cell.
void Table(std::ostream& out, const std::vector<std::vector<std::string>>& rows,
           const std::vector<std::vector<const char*>>& colours, const Painter& paint) {
  // The first pass finds the widest cell of each column. Rows may differ in length: the list of
  // widths grows to the longest one.
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line = "  ";
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      const bool last = i + 1 == rows[r].size();
      // Padding comes before colouring, as the escape codes would otherwise be counted as width.
      // The last cell is not padded, so lines do not end in filler blanks.
      const std::string cell = last ? rows[r][i] : Padded(rows[r][i], widths[i]);
      // `colours` may have fewer rows or cells than `rows`, or be empty; what it does not cover is
      // printed plain.
      const char* colour = r < colours.size() && i < colours[r].size() ? colours[r][i] : nullptr;
      line += paint(cell, colour) + (last ? "" : "  ");
    }
    out << line << '\n';
  }
}

// A missing file is yellow like a partial translation; states not named here are red.
const char* CellColour(const Coverage& cell) {
  switch (cell.state) {
    case Coverage::State::kComplete:
      return kGreen;
    case Coverage::State::kPartial:
    case Coverage::State::kMissingFile:
      return kYellow;
    default:
      return kRed;
  }
}

void WriteExplanation(std::ostream& out, const Explanation& explanation) {
  out << "\nConfiguration for device \"" << Shown(explanation.device) << "\", customisation \""
      << Shown(explanation.customize) << "\":\n";
  for (const std::string& step : explanation.steps) out << "  " << Shown(step) << '\n';
  out << "Language list:\n";
  if (explanation.languages.empty()) out << "  (none)\n";
  for (const auto& language : explanation.languages) {
    // The mark goes by code, not by display name. When the start language is not in the list, no
    // line carries it.
    out << "  " << Shown(language.displayName) << " (" << Shown(language.code) << ")"
        << (language.code == explanation.startLanguage ? "  <- at start-up" : "") << '\n';
  }
  out << "RunInfo.ini names "
      << (explanation.storedLanguage.empty() ? std::string("no language (default _en-us)")
                                             : Shown(explanation.storedLanguage))
      << "; the service starts in " << Shown(explanation.startLanguage) << '\n';
  if (!explanation.unprovided.empty()) {
    out << "Named by the configuration, provided by no file:";
    for (const std::string& code : explanation.unprovided) {
      // An empty code would leave nothing to see between the blanks, so it is spelt out.
      out << ' ' << (code.empty() ? std::string("(the empty code)") : Shown(code));
    }
    out << '\n';
  }
}

void WriteCustomisations(std::ostream& out, const Report& report, const ReportFilter& filter,
                         const Painter& paint) {
  // The heading is row 0, so the first customisation lands at index 1.
  std::vector<std::vector<std::string>> rows{
      {"customisation", "module", "language", "hides", "without plain id", "empty"}};
  auto list = [](const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : " ") + Shown(id);
    return text.empty() ? std::string("-") : text;
  };
  // Languages whose variants do the same share one row, found by the row's other columns.
  std::map<std::array<std::string, 5>, std::size_t> rowOf;
  for (const Customisation& entry : report.customisations) {
    if (!filter.KeepsModule(entry.module) || !filter.KeepsLanguage(entry.language)) continue;
    std::vector<std::string> row{Shown(entry.name), Shown(entry.module),      Shown(entry.language),
                                 list(entry.hides), list(entry.withoutPlain), list(entry.empty)};
    // The key is the row without its language column. rows.size() is the index the row will have
    // if it is new, because it is read before the push_back below.
    const auto [same, added] =
        rowOf.try_emplace({row[0], row[1], row[3], row[4], row[5]}, rows.size());
    if (!added) {
      // A variant that differs only in language joins the existing row: "de" followed by "fr"
      // makes the cell "de fr".
      rows[same->second][2] += " " + Shown(entry.language);
    } else {
      rows.push_back(std::move(row));
    }
  }
  // Only the heading is there: nothing passed the filter, so the section is left out.
  if (rows.size() == 1) return;
  out << "\nCustomised ids:\n";
  Table(out, rows, {}, paint);
}

// A finding without a file is placed at "langcheck", so the line still opens like a compiler's
// diagnostic.
std::string Where(const Finding& finding) {
  std::string where = finding.file.empty() ? std::string("langcheck") : Shown(finding.file);
  // Appended in two steps: GCC 12 at -O3 warns falsely (-Wrestrict) on ":" + a temporary.
  if (finding.line > 0) (where += ':') += std::to_string(finding.line);
  if (finding.column > 0) (where += ':') += std::to_string(finding.column);
  return where;
}

const char* SeverityColour(Severity severity) {
  return severity == Severity::kError ? kRed : severity == Severity::kWarning ? kYellow : nullptr;
}

}  // namespace

void WriteText(std::ostream& out, const Report& report, const Selection& selection,
               const WriteOptions& options) {
  const Painter paint(options.colour);
  out << "langcheck: " << Shown(report.root) << '\n';
  // The replay alone needs only explainOnly, not `explain`. Without a replay in the report, just
  // the title line is printed.
  if (options.explainOnly) {
    if (report.explanation) WriteExplanation(out, *report.explanation);
    return;
  }

  // The summary: totals, by kind, then the matrix.
  out << "\nSummary: " << Totals(selection.totals) << SuppressedNote(report) << " in "
      << Grouped(selection.modules.size())
      << (selection.modules.size() == 1 ? " module" : " modules") << " and "
      << Grouped(selection.rows.size()) << (selection.rows.size() == 1 ? " language" : " languages")
      << '\n';
  const ReportFilter& filter = options.filter;
  if (!filter.modules.empty() || !filter.languages.empty() || !filter.kinds.empty() ||
      filter.least != Severity::kInfo) {
    out << "  (filtered: only what --module, --language, --kind and --severity let through)\n";
  }
  if (!selection.byKind.empty()) {
    // Severities with a total of 0 get no column. The heading and each row below loop over this
    // same list, which keeps them aligned.
    std::vector<Severity> shown;
    for (const Severity severity : {Severity::kError, Severity::kWarning, Severity::kInfo}) {
      if (selection.totals[static_cast<std::size_t>(severity)] > 0) shown.push_back(severity);
    }
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>{"kind"});
    // Borrows the plural from Counted: "2 errors" without its first two characters is "errors".
    // The number must be a single digit above 1, or the cut or the plural would be wrong.
    for (const Severity severity : shown) rows[0].push_back(Counted(2, severity).substr(2));
    for (const auto& [kind, counts] : selection.byKind) {
      rows.push_back({Shown(kind)});
      for (const Severity severity : shown) {
        rows.back().push_back(Grouped(counts[static_cast<std::size_t>(severity)]));
      }
    }
    Table(out, rows, {}, paint);
  }

  if (!selection.modules.empty() && !selection.rows.empty()) {
    out << "\nTranslated share of each module's English ids, the languages most missing first:\n";
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>{"language"});
    // Runs parallel to `rows`: an empty entry for the heading, then for each language a null for
    // its name and one colour per module. The "missing ids" column has no entry and stays plain.
    std::vector<std::vector<const char*>> colours(1);
    for (const std::string& module : selection.modules) rows[0].push_back(Shown(module));
    rows[0].push_back("missing ids");
    for (const LanguageRow& row : selection.rows) {
      rows.push_back({Shown(row.code)});
      colours.push_back({nullptr});
      for (const std::string& module : selection.modules) {
        const Coverage* cell = CellOf(report, module, row.code);
        // A blank cell stands in where the module has no cell for the language, keeping later
        // columns in place.
        rows.back().push_back(cell == nullptr ? "" : CellText(*cell));
        colours.back().push_back(cell == nullptr ? nullptr : CellColour(*cell));
      }
      rows.back().push_back(Grouped(row.missing));
    }
    Table(out, rows, colours, paint);
  }

  WriteCustomisations(out, report, filter, paint);
  if (options.explain && report.explanation) WriteExplanation(out, *report.explanation);

  if (!selection.groups.empty()) {
    const std::size_t cap = options.findingsPerGroup.value_or(kTextFindingsPerGroup);
    out << "\nFindings by module, language and kind";
    if (cap != kEveryFinding) {
      out << " (at most " << Grouped(cap) << " of each group; --max-findings N or --all for more)";
    }
    out << ":\n";
    for (std::size_t g = 0; g < selection.groups.size(); ++g) {
      const Group& group = selection.groups[g];
      const std::string module = group.module.empty() ? "(the tree)" : Shown(group.module);
      // A module heading is due when the module differs from the previous group's. The raw names
      // are compared, not the printed ones, which could coincide.
      if (g == 0 || selection.groups[g - 1].module != group.module) {
        Counts counts{};
        // Adds up the module's groups ahead of printing them, stopping at the first group of
        // another module; this relies on a module's groups standing together.
        for (std::size_t h = g; h < selection.groups.size(); ++h) {
          if (selection.groups[h].module != group.module) break;
          for (std::size_t s = 0; s < counts.size(); ++s)
            counts[s] += selection.groups[h].counts[s];
        }
        out << '\n' << paint(module + ": " + Totals(counts), kBold) << '\n';
      }
      std::string title = module;
      if (!group.language.empty()) title += " " + Shown(group.language);
      const std::size_t size = group.end - group.begin;
      const std::size_t shown = std::min(size, cap);
      out << "  " << title << ", " << Shown(group.kind) << ": " << Totals(group.counts);
      if (shown < size) {
        // Five findings with a cap of 3 give " (the first 3 below; 2 more not shown)"; with a cap
        // of 0 they give " (5 not shown)".
        out << (shown == 0 ? std::string(" (") : " (the first " + Grouped(shown) + " below; ")
            << Grouped(size - shown) << (shown == 0 ? "" : " more") << " not shown)";
      }
      out << '\n';
      // `shown` never exceeds the group's size, so the bound stays inside the group even for
      // kEveryFinding.
      for (std::size_t i = group.begin; i < group.begin + shown; ++i) {
        const Finding& finding = *selection.findings[i];
        out << paint(Where(finding) + ":", kBold) << ' '
            << paint(std::string(SeverityName(finding.severity)) + ":",
                     SeverityColour(finding.severity))
            << ' ' << (finding.id.empty() ? "" : Shown(finding.id) + ": ") << Shown(finding.message)
            << " [" << Shown(finding.kind) << "]\n";
      }
    }
  }

  // Counts all findings the filter kept, including those the cap held back above.
  out << '\n' << Totals(selection.totals) << SuppressedNote(report) << '\n';
}

}  // namespace langcheck
