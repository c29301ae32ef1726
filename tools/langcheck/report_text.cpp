#include <algorithm>
#include <vector>

#include "platform/unicode.h"
#include "report.h"
#include "tools/common/tool_support.h"

namespace langcheck {

namespace {

constexpr char kReset[] = "\x1b[0m";
constexpr char kRed[] = "\x1b[1;31m";
constexpr char kYellow[] = "\x1b[1;33m";
constexpr char kGreen[] = "\x1b[32m";
constexpr char kBold[] = "\x1b[1m";

// Characters, not bytes, so that accented names line up.
std::size_t Width(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !lm::IsUtf8Continuation(c); }));
}

std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
}

// Everything the report quotes from the tree (names, ids, texts, paths) is shown inert.
std::string Shown(const std::string& text) { return toolsupport::Printable(text); }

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
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line = "  ";
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      const bool last = i + 1 == rows[r].size();
      const std::string cell = last ? rows[r][i] : Padded(rows[r][i], widths[i]);
      const char* colour = r < colours.size() && i < colours[r].size() ? colours[r][i] : nullptr;
      line += paint(cell, colour) + (last ? "" : "  ");
    }
    out << line << '\n';
  }
}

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

}  // namespace

void WriteText(std::ostream& out, const Report& report, const WriteOptions& options) {
  const Painter paint(options.colour);
  out << "langcheck: " << Shown(report.root) << '\n';

  if (!report.findings.empty()) out << '\n';
  for (const Finding& finding : report.findings) {
    std::string where = finding.file.empty() ? std::string("langcheck") : Shown(finding.file);
    // Appended in two steps: GCC 12 at -O3 warns falsely (-Wrestrict) on ":" + a temporary.
    if (finding.line > 0) (where += ':') += std::to_string(finding.line);
    if (finding.column > 0) (where += ':') += std::to_string(finding.column);
    const bool error = finding.severity == Severity::kError;
    out << paint(where + ":", kBold) << ' '
        << paint(std::string(SeverityName(finding.severity)) + ":", error ? kRed : kYellow) << ' '
        << (finding.id.empty() ? "" : Shown(finding.id) + ": ") << Shown(finding.message) << " ["
        << Shown(finding.kind) << "]\n";
  }

  if (!report.customisations.empty()) {
    out << "\nCustomised ids:\n";
    std::vector<std::vector<std::string>> rows{
        {"customisation", "module", "language", "hides", "without plain id", "empty"}};
    auto list = [](const std::vector<std::string>& ids) {
      std::string text;
      for (const std::string& id : ids) text += (text.empty() ? "" : " ") + Shown(id);
      return text.empty() ? std::string("-") : text;
    };
    // Languages whose variants do the same share one row.
    for (const Customisation& entry : report.customisations) {
      std::vector<std::string> row{Shown(entry.name),        Shown(entry.module),
                                   Shown(entry.language),    list(entry.hides),
                                   list(entry.withoutPlain), list(entry.empty)};
      auto same = std::find_if(rows.begin() + 1, rows.end(), [&](const auto& other) {
        return other[0] == row[0] && other[1] == row[1] && other[3] == row[3] &&
               other[4] == row[4] && other[5] == row[5];
      });
      if (same != rows.end()) {
        (*same)[2] += " " + Shown(entry.language);
      } else {
        rows.push_back(std::move(row));
      }
    }
    Table(out, rows, {}, paint);
  }

  if (options.explain && report.explanation) {
    const Explanation& explanation = *report.explanation;
    out << "\nConfiguration for device \"" << Shown(explanation.device) << "\", customisation \""
        << Shown(explanation.customize) << "\":\n";
    for (const std::string& step : explanation.steps) out << "  " << Shown(step) << '\n';
    out << "Language list:\n";
    if (explanation.languages.empty()) out << "  (none)\n";
    for (const auto& language : explanation.languages) {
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
        out << ' ' << (code.empty() ? std::string("(the empty code)") : Shown(code));
      }
      out << '\n';
    }
  }

  if (!report.coverage.empty()) {
    out << "\nTranslated share of each module's English ids:\n";
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>{"module"});
    std::vector<std::vector<const char*>> colours(1);
    for (const std::string& code : report.languages) rows[0].push_back(Shown(code));
    for (const auto& [module, cells] : report.coverage) {
      rows.push_back({Shown(module)});
      colours.push_back({nullptr});
      for (const std::string& code : report.languages) {
        const auto cell = cells.find(code);
        rows.back().push_back(cell == cells.end() ? "" : CellText(cell->second));
        colours.back().push_back(cell == cells.end() ? nullptr : CellColour(cell->second));
      }
    }
    Table(out, rows, colours, paint);
  }

  out << '\n' << Totals(report) << '\n';
}

}  // namespace langcheck
