#include <cstdio>

#include "report.h"
#include "tools/common/tool_support.h"

namespace langcheck {

namespace {

std::string Strings(const std::vector<std::string>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i)
    out += (i ? ", " : "") + toolsupport::JsonQuoted(values[i]);
  return out + "]";
}

}  // namespace

void WriteJson(std::ostream& out, const Report& report, const WriteOptions& options) {
  out << "{\n  \"root\": " << toolsupport::JsonQuoted(report.root) << ",\n";
  out << "  \"exitStatus\": " << options.exitStatus << ",\n";
  out << "  \"errors\": " << report.Count(Severity::kError) << ",\n";
  out << "  \"warnings\": " << report.Count(Severity::kWarning) << ",\n";
  out << "  \"infos\": " << report.Count(Severity::kInfo) << ",\n";
  out << "  \"suppressed\": " << report.suppressed << ",\n";
  out << "  \"languages\": " << Strings(report.languages) << ",\n";
  out << "  \"shipped\": " << Strings(report.shipped) << ",\n";

  out << "  \"findings\": [";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    out << (i ? "," : "")
        << "\n    {\"severity\": " << toolsupport::JsonQuoted(SeverityName(f.severity))
        << ", \"kind\": " << toolsupport::JsonQuoted(f.kind)
        << ", \"module\": " << toolsupport::JsonQuoted(f.module)
        << ", \"language\": " << toolsupport::JsonQuoted(f.language)
        << ", \"file\": " << toolsupport::JsonQuoted(f.file) << ", \"line\": " << f.line
        << ", \"column\": " << f.column << ", \"id\": " << toolsupport::JsonQuoted(f.id)
        << ", \"message\": " << toolsupport::JsonQuoted(f.message) << "}";
  }
  out << (report.findings.empty() ? "" : "\n  ") << "],\n";

  out << "  \"coverage\": [";
  bool firstModule = true;
  for (const auto& [module, cells] : report.coverage) {
    out << (firstModule ? "" : ",") << "\n    {\"module\": " << toolsupport::JsonQuoted(module)
        << ", \"languages\": [";
    firstModule = false;
    bool firstCell = true;
    for (const auto& [code, cell] : cells) {
      out << (firstCell ? "" : ", ") << "{\"language\": " << toolsupport::JsonQuoted(code)
          << ", \"state\": " << toolsupport::JsonQuoted(StateName(cell.state))
          << ", \"ids\": " << cell.englishIds << ", \"translated\": " << cell.translated
          << ", \"percent\": " << cell.percent << "}";
      firstCell = false;
    }
    out << "]}";
  }
  out << (report.coverage.empty() ? "" : "\n  ") << "],\n";

  out << "  \"customisations\": [";
  for (std::size_t i = 0; i < report.customisations.size(); ++i) {
    const Customisation& c = report.customisations[i];
    out << (i ? "," : "") << "\n    {\"name\": " << toolsupport::JsonQuoted(c.name)
        << ", \"module\": " << toolsupport::JsonQuoted(c.module)
        << ", \"language\": " << toolsupport::JsonQuoted(c.language)
        << ", \"hides\": " << Strings(c.hides) << ", \"withoutPlain\": " << Strings(c.withoutPlain)
        << ", \"empty\": " << Strings(c.empty) << "}";
  }
  out << (report.customisations.empty() ? "" : "\n  ") << "]";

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
