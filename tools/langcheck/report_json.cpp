/*
 * Streams the report as one JSON object, written by hand in a fixed order: summary, plain totals,
 * coverage, customisations, findings and, if asked for, the configuration replay. The findings and
 * their counts come from the Selection as they are, while coverage cells and customisations are
 * read from the Report and filtered here. Each list writes its comma before an element, guided by
 * a flag that is true until the first one is out.
 */
#include <cstdio>

#include "report.h"
#include "tools/common/tool_support.h"

namespace langcheck {

namespace {

// An array on one line; no values give "[]". JsonQuoted supplies the quotation marks.
std::string Strings(const std::vector<std::string>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i)
    out += (i ? ", " : "") + toolsupport::JsonQuoted(values[i]);
  return out + "]";
}

// Gives members without braces, so that the caller can set them inside an object beside others.
// The indexes are the Severity values: error 0, warning 1, info 2.
std::string Counts3(const Counts& counts) {
  return "\"errors\": " + std::to_string(counts[0]) +
         ", \"warnings\": " + std::to_string(counts[1]) +
         ", \"infos\": " + std::to_string(counts[2]);
}

}  // namespace

// The limit on findings per group is not consulted: the JSON form writes each finding of the
// selection.
void WriteJson(std::ostream& out, const Report& report, const Selection& selection,
               const WriteOptions& options) {
  using toolsupport::JsonQuoted;
  out << "{\n  \"root\": " << JsonQuoted(report.root) << ",\n";
  out << "  \"exitStatus\": " << options.exitStatus << ",\n";

  out << "  \"summary\": {" << Counts3(selection.totals) << ",\n    \"byKind\": [";
  bool first = true;
  for (const auto& [kind, counts] : selection.byKind) {
    out << (first ? "" : ",") << "\n      {\"kind\": " << JsonQuoted(kind) << ", "
        << Counts3(counts) << "}";
    first = false;
  }
  // The flag is still true when nothing was written, which closes an empty list as "[]"; otherwise
  // the bracket goes on its own line. The lists below follow the same pattern and must reset the
  // flag first, or their first element would get a leading comma.
  out << (first ? "" : "\n    ") << "],\n    \"missingByLanguage\": [";
  first = true;
  for (const LanguageRow& row : selection.rows) {
    out << (first ? "" : ",") << "\n      {\"language\": " << JsonQuoted(row.code)
        << ", \"missing\": " << row.missing << ", \"ids\": " << row.ids << "}";
    first = false;
  }
  out << (first ? "" : "\n    ") << "],\n    \"groups\": [";
  first = true;
  for (const Group& group : selection.groups) {
    out << (first ? "" : ",") << "\n      {\"module\": " << JsonQuoted(group.module)
        << ", \"language\": " << JsonQuoted(group.language)
        << ", \"kind\": " << JsonQuoted(group.kind) << ", " << Counts3(group.counts) << "}";
    first = false;
  }
  out << (first ? "" : "\n    ") << "]\n  },\n";

  // The same totals as in "summary", repeated at the top level of the object.
  out << "  \"errors\": " << selection.totals[0] << ",\n";
  out << "  \"warnings\": " << selection.totals[1] << ",\n";
  out << "  \"infos\": " << selection.totals[2] << ",\n";
  out << "  \"suppressed\": " << report.suppressed << ",\n";
  out << "  \"languages\": " << Strings(report.languages) << ",\n";
  out << "  \"shipped\": " << Strings(report.shipped) << ",\n";

  out << "  \"coverage\": [";
  bool firstModule = true;
  for (const std::string& module : selection.modules) {
    out << (firstModule ? "" : ",") << "\n    {\"module\": " << JsonQuoted(module)
        << ", \"languages\": [";
    firstModule = false;
    bool firstCell = true;
    // at() throws std::out_of_range for an unknown module, so the selection must have been made
    // from this same report. By then part of the object is already in the stream.
    for (const auto& [code, cell] : report.coverage.at(module)) {
      // The cells come in the coverage container's own order, not in that of selection.rows, so
      // the languages have to be tested against the filter again.
      if (!options.filter.KeepsLanguage(code)) continue;
      out << (firstCell ? "" : ", ") << "{\"language\": " << JsonQuoted(code)
          << ", \"state\": " << JsonQuoted(StateName(cell.state))
          << ", \"ids\": " << cell.englishIds << ", \"translated\": " << cell.translated
          << ", \"fuzzy\": " << cell.fuzzy << ", \"untranslated\": " << cell.untranslated
          << ", \"percent\": " << cell.percent << "}";
      firstCell = false;
    }
    out << "]}";
  }
  out << (firstModule ? "" : "\n  ") << "],\n";

  out << "  \"customisations\": [";
  first = true;
  for (const Customisation& c : report.customisations) {
    if (!options.filter.KeepsModule(c.module) || !options.filter.KeepsLanguage(c.language)) {
      continue;
    }
    out << (first ? "" : ",") << "\n    {\"name\": " << JsonQuoted(c.name)
        << ", \"module\": " << JsonQuoted(c.module) << ", \"language\": " << JsonQuoted(c.language)
        << ", \"hides\": " << Strings(c.hides) << ", \"withoutPlain\": " << Strings(c.withoutPlain)
        << ", \"empty\": " << Strings(c.empty) << "}";
    first = false;
  }
  out << (first ? "" : "\n  ") << "],\n";

  out << "  \"findings\": [";
  first = true;
  // The selection holds pointers into the report, which must therefore outlive it.
  for (const Finding* finding : selection.findings) {
    const Finding& f = *finding;
    out << (first ? "" : ",") << "\n    {\"severity\": " << JsonQuoted(SeverityName(f.severity))
        << ", \"kind\": " << JsonQuoted(f.kind) << ", \"module\": " << JsonQuoted(f.module)
        << ", \"language\": " << JsonQuoted(f.language) << ", \"file\": " << JsonQuoted(f.file)
        << ", \"line\": " << f.line << ", \"column\": " << f.column
        << ", \"id\": " << JsonQuoted(f.id) << ", \"message\": " << JsonQuoted(f.message) << "}";
    first = false;
  }
  out << (first ? "" : "\n  ") << "]";

  // The key is absent, not null, when no replay was asked for or none exists. It is the last
  // member and brings its own leading comma, which is why the findings array ends without one.
  if (options.explain && report.explanation) {
    const Explanation& e = *report.explanation;
    out << ",\n  \"explain\": {\n    \"device\": " << toolsupport::JsonQuoted(e.device)
        << ",\n    \"customize\": " << toolsupport::JsonQuoted(e.customize)
        << ",\n    \"steps\": " << Strings(e.steps) << ",\n    \"allowed\": " << Strings(e.allowed)
        << ",\n    \"unprovided\": " << Strings(e.unprovided) << ",\n    \"languageList\": [";
    for (std::size_t i = 0; i < e.languages.size(); ++i) {
      out << (i ? ", " : "") << "{\"name\": " << toolsupport::JsonQuoted(e.languages[i].displayName)
          << ", \"code\": " << toolsupport::JsonQuoted(e.languages[i].code) << "}";
    }
    out << "],\n    \"storedLanguage\": " << toolsupport::JsonQuoted(e.storedLanguage)
        << ",\n    \"startLanguage\": " << toolsupport::JsonQuoted(e.startLanguage) << "\n  }";
  }
  out << "\n}\n";
}

}  // namespace langcheck
