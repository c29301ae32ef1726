#include <cstdio>

#include "report.h"

namespace langcheck {

namespace {

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string Strings(const std::vector<std::string>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + Json(values[i]);
  return out + "]";
}

}  // namespace

void WriteJson(std::ostream& out, const Report& report, const WriteOptions& options) {
  out << "{\n  \"root\": " << Json(report.root) << ",\n";
  out << "  \"exitStatus\": " << options.exitStatus << ",\n";
  out << "  \"errors\": " << report.Count(Severity::kError) << ",\n";
  out << "  \"warnings\": " << report.Count(Severity::kWarning) << ",\n";
  out << "  \"languages\": " << Strings(report.languages) << ",\n";
  out << "  \"shipped\": " << Strings(report.shipped) << ",\n";

  out << "  \"findings\": [";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    out << (i ? "," : "") << "\n    {\"severity\": " << Json(SeverityName(f.severity))
        << ", \"kind\": " << Json(f.kind) << ", \"module\": " << Json(f.module)
        << ", \"language\": " << Json(f.language) << ", \"file\": " << Json(f.file)
        << ", \"line\": " << f.line << ", \"column\": " << f.column << ", \"id\": " << Json(f.id)
        << ", \"message\": " << Json(f.message) << "}";
  }
  out << (report.findings.empty() ? "" : "\n  ") << "],\n";

  out << "  \"coverage\": [";
  bool firstModule = true;
  for (const auto& [module, cells] : report.coverage) {
    out << (firstModule ? "" : ",") << "\n    {\"module\": " << Json(module)
        << ", \"languages\": [";
    firstModule = false;
    bool firstCell = true;
    for (const auto& [code, cell] : cells) {
      out << (firstCell ? "" : ", ") << "{\"language\": " << Json(code)
          << ", \"state\": " << Json(StateName(cell.state)) << ", \"ids\": " << cell.englishIds
          << ", \"translated\": " << cell.translated << ", \"percent\": " << cell.percent << "}";
      firstCell = false;
    }
    out << "]}";
  }
  out << (report.coverage.empty() ? "" : "\n  ") << "],\n";

  out << "  \"customisations\": [";
  for (std::size_t i = 0; i < report.customisations.size(); ++i) {
    const Customisation& c = report.customisations[i];
    out << (i ? "," : "") << "\n    {\"name\": " << Json(c.name)
        << ", \"module\": " << Json(c.module) << ", \"language\": " << Json(c.language)
        << ", \"hides\": " << Strings(c.hides) << ", \"withoutPlain\": " << Strings(c.withoutPlain)
        << ", \"empty\": " << Strings(c.empty) << "}";
  }
  out << (report.customisations.empty() ? "" : "\n  ") << "]";

  if (options.explain && report.explanation) {
    const Explanation& e = *report.explanation;
    out << ",\n  \"explain\": {\n    \"device\": " << Json(e.device)
        << ",\n    \"customize\": " << Json(e.customize) << ",\n    \"steps\": " << Strings(e.steps)
        << ",\n    \"allowed\": " << Strings(e.allowed)
        << ",\n    \"unprovided\": " << Strings(e.unprovided) << ",\n    \"languageList\": [";
    for (std::size_t i = 0; i < e.languages.size(); ++i) {
      out << (i ? ", " : "") << "{\"name\": " << Json(e.languages[i].displayName)
          << ", \"code\": " << Json(e.languages[i].code) << "}";
    }
    out << "],\n    \"storedLanguage\": " << Json(e.storedLanguage)
        << ",\n    \"startLanguage\": " << Json(e.startLanguage) << "\n  }";
  }
  out << "\n}\n";
}

}  // namespace langcheck
