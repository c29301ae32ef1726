/*
 * Builds the whole HTML page as one string in memory, with its style and script inline. HtmlPage
 * writes the totals, the table of kinds and the coverage matrix itself, then passes the growing
 * string to Customisations and Findings, which append to it. Findings arrive already filtered,
 * grouped and counted in the Selection; the customisations come straight from the Report and are
 * filtered here. Names, paths and messages go through Escaped before they join the markup. The
 * script stands last in the body because it looks up elements written before it.
 */
#include <algorithm>

#include "report.h"
#include "tools/common/tool_support.h"

namespace langcheck {

namespace {

std::string Escaped(const std::string& text) { return toolsupport::XmlEscaped(text, true); }

// Some selectors are class names taken from SeverityName and StateName, so the rules and those
// names have to change together; a name without a rule merely loses its colour.
constexpr char kStyle[] = R"(
body { font-family: sans-serif; margin: 2em; color: #222; }
table { border-collapse: collapse; margin-bottom: 1.5em; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
#kinds td.n, #coverage td { text-align: right; font-variant-numeric: tabular-nums; }
td.missing { background: #e4e4e4; }
td.unusable, td.no-english { background: #f29b9b; }
details { margin: 0.2em 0 0.2em 1.2em; }
details > summary { cursor: pointer; }
details.module > summary { font-weight: bold; font-size: 1.1em; }
td.severity.error { color: #b00000; font-weight: bold; }
td.severity.warning { color: #8a6d00; }
p.more { margin: 0 0 0.8em 0; font-style: italic; }
#filter { width: 30em; padding: 0.3em; margin-bottom: 1em; }
)";

// Shows the rows of the finding tables holding the filter's text and the groups holding such
// rows, opened; an empty filter shows everything, closed. "#filter=TEXT" at the end of the
// page's address fills the box in, decoded when it is percent-encoded, else as it is.
constexpr char kScript[] = R"(
const box = document.getElementById('filter');
function apply() {
  const q = box.value.trim().toLowerCase();
  for (const tr of document.querySelectorAll('#findings tbody tr')) {
    tr.hidden = q !== '' && !tr.textContent.toLowerCase().includes(q);
  }
  for (const d of document.querySelectorAll('#findings details')) {
    const shown = q === '' || d.querySelector('tbody tr:not([hidden])') !== null;
    d.hidden = !shown;
    d.open = q !== '' && shown;
  }
}
box.addEventListener('input', apply);
if (location.hash.startsWith('#filter=')) {
  const typed = location.hash.slice(8);
  try {
    box.value = decodeURIComponent(typed);
  } catch (e) {  // not percent-encoding ('100%', '%s'): the text as typed
    box.value = typed;
  }
  apply();
}
)";

std::string Where(const Finding& f) {
  std::string where = f.file;
  // Appended in two steps: GCC 12 at -O3 warns falsely (-Wrestrict) on ":" + a temporary.
  if (f.line > 0) (where += ':') += std::to_string(f.line);
  if (f.column > 0) (where += ':') += std::to_string(f.column);
  return where;
}

// A matrix cell's background: from red (nothing translated) through yellow to green (all).
std::string Shade(const Coverage& cell) {
  // Cells in the other states get no inline style, since it would override the colours that kStyle
  // gives their classes.
  if (cell.state != Coverage::State::kComplete && cell.state != Coverage::State::kPartial) {
    return "";
  }
  // The share is stretched to a hue between 0 and 120 degrees: 0 percent gives 0 (red), 50 gives
  // 60 (yellow), 75 gives 90 and 100 gives 120 (green).
  return " style=\"background: hsl(" + std::to_string(cell.percent * 12 / 10) + ", 75%, 78%)\"";
}

// Adds up the groups in [from, to), by severity; the bounds are group indexes, not finding
// indexes.
Counts Sum(const Selection& selection, std::size_t from, std::size_t to) {
  Counts counts{};
  for (std::size_t g = from; g < to; ++g) {
    for (std::size_t s = 0; s < counts.size(); ++s) counts[s] += selection.groups[g].counts[s];
  }
  return counts;
}

// Appends the table of customised ids. Only the filter's modules and languages count here: a
// customisation has no kind or severity to test.
void Customisations(std::string& page, const Report& report, const ReportFilter& filter) {
  std::string rows;
  // Joins the ids with blanks and escapes the result once; an empty list becomes "-" so that the
  // cell is not blank.
  auto list = [](const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : " ") + id;
    return Escaped(text.empty() ? std::string("-") : text);
  };
  for (const Customisation& c : report.customisations) {
    if (!filter.KeepsModule(c.module) || !filter.KeepsLanguage(c.language)) continue;
    rows += "<tr><td>" + Escaped(c.name) + "</td><td>" + Escaped(c.module) + "</td><td>" +
            Escaped(c.language) + "</td><td>" + list(c.hides) + "</td><td>" + list(c.withoutPlain) +
            "</td><td>" + list(c.empty) + "</td></tr>\n";
  }
  // The rows are collected first so that a report without any to show gets neither the heading nor
  // an empty table.
  if (rows.empty()) return;
  page +=
      "<h2>Customised ids</h2>\n<table id=\"customisations\">\n<thead><tr><th>customisation</th>"
      "<th>module</th><th>language</th><th>hides</th><th>without plain id</th><th>empty</th>"
      "</tr></thead>\n<tbody>\n" +
      rows + "</tbody>\n</table>\n";
}

// Appends the findings as nested groups: module, then language, then kind. It relies on the order
// of Selection::groups, where groups of one module, and within it of one language, stand side by
// side; scattered groups would repeat a heading. The filter box searches only rows that are on the
// page, so findings cut off by `cap` cannot be found with it.
void Findings(std::string& page, const Selection& selection, std::size_t cap) {
  page += "<h2>Findings by module, language and kind</h2>\n";
  if (cap != kEveryFinding) {
    page += "<p>At most " + Grouped(cap) +
            " findings of each group are on this page; the JSON report has every one.</p>\n";
  }
  page +=
      "<input id=\"filter\" type=\"search\" placeholder=\"Filter the findings: an id, a file, a "
      "word\" aria-label=\"Filter the findings\">\n<div id=\"findings\">\n";
  const auto& groups = selection.groups;
  for (std::size_t m = 0; m < groups.size();) {
    // Finds the end of the module's run. With groups of modules A, A, B, the first pass has m = 0
    // and mEnd = 2, the second m = 2 and mEnd = 3. Each run holds at least its first group, so the
    // loop moves on.
    std::size_t mEnd = m;
    while (mEnd < groups.size() && groups[mEnd].module == groups[m].module) ++mEnd;
    const std::string module = groups[m].module.empty() ? "(the tree)" : groups[m].module;
    page += "<details class=\"module\"><summary>" + Escaped(module) + ": " +
            Totals(Sum(selection, m, mEnd)) + "</summary>\n";
    for (std::size_t l = m; l < mEnd;) {
      // The same search for one language, bounded by mEnd so that a language shared by two
      // neighbouring modules does not run from one into the other.
      std::size_t lEnd = l;
      while (lEnd < mEnd && groups[lEnd].language == groups[l].language) ++lEnd;
      const std::string language =
          groups[l].language.empty() ? "(every language)" : groups[l].language;
      page += "<details class=\"language\"><summary>" + Escaped(language) + ": " +
              Totals(Sum(selection, l, lEnd)) + "</summary>\n";
      for (std::size_t k = l; k < lEnd; ++k) {
        const Group& group = groups[k];
        page += "<details class=\"kind\"><summary>" + Escaped(group.kind) + ": " +
                Totals(group.counts) +
                "</summary>\n<table class=\"findings\"><thead><tr><th>severity</th><th>where</th>"
                "<th>id</th><th>finding</th></tr></thead>\n<tbody>\n";
        const std::size_t size = group.end - group.begin;
        // Taking the smaller number first keeps the loop bound within the group even when `cap` is
        // kEveryFinding, the largest std::size_t, which would overflow if added to group.begin.
        const std::size_t shown = std::min(size, cap);
        for (std::size_t i = group.begin; i < group.begin + shown; ++i) {
          const Finding& f = *selection.findings[i];
          const char* severity = SeverityName(f.severity);
          page += std::string("<tr><td class=\"severity ") + severity + "\">" + severity +
                  "</td><td>" + Escaped(Where(f)) + "</td><td>" + Escaped(f.id) + "</td><td>" +
                  Escaped(f.message) + "</td></tr>\n";
        }
        page += "</tbody></table>\n";
        // The heading above counts the whole group, so the note accounts for the difference: 30
        // findings with a cap of 25 give "and 5 more".
        if (shown < size) {
          page += "<p class=\"more\">and " + Grouped(size - shown) +
                  " more (langcheck --all writes every one)</p>\n";
        }
        page += "</details>\n";
      }
      page += "</details>\n";
      l = lEnd;
    }
    page += "</details>\n";
    m = mEnd;
  }
  page += "</div>\n";
}

}  // namespace

std::string HtmlPage(const Report& report, const Selection& selection,
                     const WriteOptions& options) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>langcheck: " +
      Escaped(report.root) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  page += "<h1>Language files of " + Escaped(report.root) + "</h1>\n";
  page += "<p id=\"totals\">" + Escaped(Totals(selection.totals)) + " in " +
          Grouped(selection.modules.size()) + " modules and " + Grouped(selection.rows.size()) +
          " languages" + Escaped(SuppressedNote(report)) + "</p>\n";

  if (!selection.byKind.empty()) {
    page +=
        "<table id=\"kinds\">\n<thead><tr><th>kind</th><th>errors</th><th>warnings</th>"
        "<th>notes</th></tr></thead>\n<tbody>\n";
    // The map yields the kinds in sorted order. Each Counts is written by index, so the column
    // headings above must keep the order of the Severity values.
    for (const auto& [kind, counts] : selection.byKind) {
      page += "<tr><td>" + Escaped(kind) + "</td>";
      for (const std::size_t n : counts) page += "<td class=\"n\">" + Grouped(n) + "</td>";
      page += "</tr>\n";
    }
    page += "</tbody>\n</table>\n";
  }

  page +=
      "<h2>Translated share of each module's English ids, the languages most missing first</h2>\n";
  page += "<table id=\"coverage\">\n<thead><tr><th>language</th>";
  for (const std::string& module : selection.modules) page += "<th>" + Escaped(module) + "</th>";
  page += "<th>missing ids</th></tr></thead>\n<tbody>\n";
  for (const LanguageRow& row : selection.rows) {
    page += "<tr><th>" + Escaped(row.code) + "</th>";
    for (const std::string& module : selection.modules) {
      const Coverage* c = CellOf(report, module, row.code);
      // A language the module has no cell for still takes up a column; without the blank cell the
      // rest of the row would shift left.
      if (c == nullptr) {
        page += "<td></td>";
        continue;
      }
      page += std::string("<td class=\"") + StateName(c->state) + "\"" + Shade(*c) + " title=\"" +
              Grouped(c->translated) + " of " + Grouped(c->englishIds) + " ids\">" +
              Escaped(CellText(*c)) + "</td>";
    }
    page += "<td>" + Grouped(row.missing) + "</td></tr>\n";
  }
  page += "</tbody>\n</table>\n";

  Customisations(page, report, options.filter);
  // An unset limit means this form's default, whereas a limit of 0 is a real choice: it keeps the
  // headings and shows no rows.
  Findings(page, selection, options.findingsPerGroup.value_or(kHtmlFindingsPerGroup));
  page += std::string("<script>") + kScript + "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace langcheck
