#include "report.h"
#include "tools/common/tool_support.h"

namespace langcheck {

namespace {

std::string Escaped(const std::string& text) { return toolsupport::XmlEscaped(text, true); }

constexpr char kStyle[] = R"(
body { font-family: sans-serif; margin: 2em; color: #222; }
table { border-collapse: collapse; margin-bottom: 2em; }
th, td { border: 1px solid #bbb; padding: 0.3em 0.7em; text-align: left; }
#coverage td { text-align: right; font-variant-numeric: tabular-nums; }
td.complete { background: #c8efc8; }
td.partial { background: #ffe9a8; }
td.missing { background: #ffd6a8; }
td.unusable, td.no-english { background: #f7b3b3; }
tr.error td.severity { color: #b00000; font-weight: bold; }
tr.warning td.severity { color: #8a6d00; }
)";

}  // namespace

std::string HtmlPage(const Report& report) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>langcheck: " +
      Escaped(report.root) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  page += "<h1>Language files of " + Escaped(report.root) + "</h1>\n";
  page += "<p id=\"totals\">" + Escaped(Totals(report) + TotalsNote(report)) + "</p>\n";

  page += "<h2>Translated share of each module's English ids</h2>\n";
  page += "<table id=\"coverage\">\n<thead><tr><th>module</th>";
  for (const std::string& code : report.languages) page += "<th>" + Escaped(code) + "</th>";
  page += "</tr></thead>\n<tbody>\n";
  for (const auto& [module, cells] : report.coverage) {
    page += "<tr><th>" + Escaped(module) + "</th>";
    for (const std::string& code : report.languages) {
      const auto cell = cells.find(code);
      if (cell == cells.end()) {
        page += "<td></td>";
        continue;
      }
      const Coverage& c = cell->second;
      page += std::string("<td class=\"") + StateName(c.state) + "\" title=\"" +
              std::to_string(c.translated) + " of " + std::to_string(c.englishIds) + " ids\">" +
              Escaped(CellText(c)) + "</td>";
    }
    page += "</tr>\n";
  }
  page += "</tbody>\n</table>\n";

  page +=
      "<h2>Findings</h2>\n<table id=\"findings\">\n<thead><tr><th>severity</th><th>where</th>"
      "<th>id</th><th>finding</th><th>kind</th></tr></thead>\n<tbody>\n";
  for (const Finding& f : report.findings) {
    std::string where = f.file;
    // Appended in two steps: GCC 12 at -O3 warns falsely (-Wrestrict) on ":" + a temporary.
    if (f.line > 0) (where += ':') += std::to_string(f.line);
    if (f.column > 0) (where += ':') += std::to_string(f.column);
    page += std::string("<tr class=\"") + SeverityName(f.severity) + "\"><td class=\"severity\">" +
            SeverityName(f.severity) + "</td><td>" + Escaped(where) + "</td><td>" + Escaped(f.id) +
            "</td><td>" + Escaped(f.message) + "</td><td>" + Escaped(f.kind) + "</td></tr>\n";
  }
  page += "</tbody>\n</table>\n</body>\n</html>\n";
  return page;
}

}  // namespace langcheck
