// tool_support.h: what the project's command-line tools share: their arguments in UTF-8, JSON
// string literals, PO string literals and XML-escaped text.
#ifndef LOCALEMGR_TOOLS_COMMON_TOOL_SUPPORT_H
#define LOCALEMGR_TOOLS_COMMON_TOOL_SUPPORT_H

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "LocaleMgr/LocaleMgrText.hpp"

namespace toolsupport {

// The program's arguments after its name, in UTF-8. On Windows they are taken from the wide
// command line, since main's are in the ANSI code page.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// A JSON string literal of UTF-8 text.
inline std::string JsonQuoted(std::string_view utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    switch (ch) {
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
        if (static_cast<unsigned char>(ch) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(ch));
          out += escaped;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

// Text for XML or HTML content: & < > escaped, and " too when `inAttribute`. With
// `lineBreaksAsReferences`, tab, line feed and carriage return are written as character
// references, so that a reader normalising white space or line ends still gets them as they are.
inline std::string XmlEscaped(std::string_view text, bool inAttribute = false,
                              bool lineBreaksAsReferences = false) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    if (lineBreaksAsReferences && (ch == '\t' || ch == '\n' || ch == '\r')) {
      out += ch == '\t' ? "&#9;" : ch == '\n' ? "&#10;" : "&#13;";
      continue;
    }
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += inAttribute ? "&quot;" : "\"";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// A gettext PO string literal of UTF-8 text, with its quotes, on one line: C escapes for the
// control characters (line feeds as \n), octal for the others.
inline std::string PoQuoted(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\v':
        out += "\\v";
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char octal[8];
          std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c & 0xFF));
          out += octal;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace toolsupport

#endif  // LOCALEMGR_TOOLS_COMMON_TOOL_SUPPORT_H
