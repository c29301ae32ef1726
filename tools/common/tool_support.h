// tool_support.h: what the project's command-line tools and the terminal message box share:
// their arguments in UTF-8, text made inert for a terminal, JSON string literals, PO string
// literals, XML-escaped text, and the end of a tool: output checked, failures reported.
#ifndef LOCALEMGR_TOOLS_COMMON_TOOL_SUPPORT_H
#define LOCALEMGR_TOOLS_COMMON_TOOL_SUPPORT_H

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toolsupport {

// The program's arguments after its name, in UTF-8. On Windows they are taken from the wide
// command line, since main's are in the ANSI code page.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// How Printable shows a line feed.
enum class LineFeeds {
  kEscaped,  // as \n: the text stays on the line it is printed on
  kKept,     // as a line break, for a text shown as lines of its own
};

// Text that does nothing on a terminal but show itself: every control character (C0, DEL and
// the C1 controls U+0080-U+009F) becomes a visible escape: \n, \r, \t and \v as in a language
// file, \xHH for the other C0 controls and DEL, \u00HH for C1; every byte that is not part of
// well-formed UTF-8 becomes \xHH (always 80-FF, so it cannot be taken for a control). A
// backslash of the text stays as it is: the result is for reading, not for decoding. Whatever
// a tool writes to a terminal or a plain-text report from outside (file contents, file names,
// arguments) goes through here.
std::string Printable(std::string_view bytes, LineFeeds lineFeeds = LineFeeds::kEscaped);

// A JSON string literal (RFC 8259) of text that should be UTF-8, itself always valid UTF-8: the
// quote and backslash escaped, every control character (C0, DEL, C1) written as \uXXXX (or \n,
// \r, \t, \b, \f). A byte that is not part of well-formed UTF-8 (a Latin-1 folder name, an
// argument in another encoding) becomes U+FFFD: JSON text is Unicode, an escape such as \u00e9
// would name another character than the byte meant, and a lone surrogate (\udce9) is no
// character at all and is refused or altered by many readers.
std::string JsonQuoted(std::string_view text);

// Writes what is left of standard output and checks that all of it was written. On a failure
// (a full disk, /dev/full) it says so on standard error, as "TOOL: cannot write to standard
// output" and the reason when this last write gave it, and returns false.
bool StandardOutputWritten(const char* tool);

// What the tool is doing, for the message when memory runs out ("reading FILE"); shown as
// "TOOL: out of memory while reading FILE". Kept until the next call; empty: nothing named.
void SetActivity(std::string_view what);

// The exit status of a tool whose memory ran out or that failed in a way it does not handle.
inline constexpr int kToolFailureStatus = 2;

// Runs a tool's main part. Exhausted memory (std::bad_alloc) ends it with "TOOL: out of memory"
// and the activity, any other exception with its message, each on standard error and with
// kToolFailureStatus; nothing escapes as a crash.
int RunGuarded(const char* tool, const std::function<int()>& body);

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
