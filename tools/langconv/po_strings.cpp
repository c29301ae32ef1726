// po_strings.cpp: the strings of PO files read, checked and shown (po_parts.h).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "po_parts.h"
#include "tools/scan/text_util.h"

namespace langconv::po_parts {

// The text of a PO comment line after its mark ("#", "#.", ...): one blank after the mark is
// the writer's, the rest is the comment's.
std::string CommentText(std::string_view afterMark) {
  if (afterMark.starts_with(' ')) afterMark.remove_prefix(1);
  return std::string(afterMark);
}

// Undoes PoQuoted for the text between the quotes of one string; nullopt when malformed. As
// msgfmt reads them, an octal escape has up to three digits and a hexadecimal one every digit
// that follows; either stands for one byte, and one beyond a byte is refused (msgfmt keeps its
// last byte, which is not what the translator wrote).
std::optional<std::string> Unescape(std::string_view text, std::string& problem) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) {
      problem = "a backslash at the end of a string";
      return std::nullopt;
    }
    const char e = text[i];
    static const std::map<char, char> kSimple = {
        {'n', '\n'}, {'t', '\t'},  {'r', '\r'}, {'a', '\a'},  {'b', '\b'}, {'f', '\f'},
        {'v', '\v'}, {'\\', '\\'}, {'"', '"'},  {'\'', '\''}, {'?', '?'}};
    if (const auto simple = kSimple.find(e); simple != kSimple.end()) {
      out += simple->second;
      continue;
    }
    const bool octal = e >= '0' && e <= '7';
    if (!octal && e != 'x') {
      problem = e > ' ' && e < 0x7F ? std::string("unknown escape \\") + e
                                    : "a backslash before a character no escape begins with";
      return std::nullopt;
    }
    const std::size_t begin = octal ? i : i + 1;
    std::size_t end = begin;
    unsigned value = 0;
    bool beyondByte = false;
    while (end < text.size() && (octal ? end - begin < 3 && text[end] >= '0' && text[end] <= '7'
                                       : std::isxdigit(static_cast<unsigned char>(text[end])))) {
      const char d = text[end++];
      value = value * (octal ? 8u : 16u) +
              static_cast<unsigned>(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
      if (value > 0xFF) {
        beyondByte = true;
        value = 0;  // the digits still count, the value no longer matters
      }
    }
    const std::string escape = "\\" + std::string(text.substr(i, end - i));
    if (end == begin) {
      problem = "\\x without hexadecimal digits";
      return std::nullopt;
    }
    if (beyondByte) {
      problem = "the escape " + (escape.size() > 24 ? escape.substr(0, 20) + "..." : escape) +
                " stands for more than one byte (at most " + (octal ? "\\377" : "\\xff") + ")";
      return std::nullopt;
    }
    out += static_cast<char>(value);
    i = end - 1;
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) {
    --end;
  }
  return std::string(text.substr(begin, end - begin));
}

// A text from a PO file as messages show it: in PO notation, bytes that are not UTF-8 as
// octal escapes, so that the message itself stays UTF-8.
std::string Shown(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (i + length <= bytes.size() && scan::IsValidUtf8(bytes.substr(i, length))) {
      const std::string quoted = PoQuoted(bytes.substr(i, length));
      out.append(quoted, 1, quoted.size() - 2);
      i += length;
    } else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(lead));
      out += octal;
      ++i;
    }
  }
  return out + '"';
}

bool IsKeyword(const std::string& keyword) {
  if (keyword == "msgctxt" || keyword == "msgid" || keyword == "msgid_plural" ||
      keyword == "msgstr") {
    return true;
  }
  // msgstr[N]
  if (!keyword.starts_with("msgstr[") || !keyword.ends_with(']') || keyword.size() < 9) {
    return false;
  }
  for (std::size_t i = 7; i + 1 < keyword.size(); ++i) {
    if (keyword[i] < '0' || keyword[i] > '9') return false;
  }
  return true;
}

// One line of strings with perhaps a keyword before them: `keyword "a" "b"` or `"a"`. The
// strings go to `text`, one after the other; false, with `problem`, when the line is malformed.
bool ReadFieldLine(std::string_view line, std::string& keyword, std::string& text,
                   std::string& problem) {
  std::size_t at = 0;
  while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) ||
                              line[at] == '_' || line[at] == '[' || line[at] == ']')) {
    ++at;
  }
  keyword = std::string(line.substr(0, at));
  if (!keyword.empty() && !IsKeyword(keyword)) {
    problem = "unknown keyword " + keyword;
    return false;
  }
  std::size_t strings = 0;
  for (;;) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) break;
    if (line[at] != '"') {
      problem = strings == 0 && keyword.empty()
                    ? "neither a keyword, a string nor a comment: " + Shown(line.substr(0, 40))
                    : "expected a string in quotation marks";
      return false;
    }
    std::size_t close = at + 1;
    while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2u : 1u;
    if (close >= line.size()) {
      problem = "expected a string in quotation marks (it has no closing one)";
      return false;
    }
    const auto piece = Unescape(line.substr(at + 1, close - at - 1), problem);
    if (!piece) return false;
    text += *piece;
    ++strings;
    at = close + 1;
  }
  return true;
}

// Why a string of an entry cannot become a language file's text, if it cannot.
std::optional<std::string> TextProblem(const std::string& text) {
  if (text.find('\0') != std::string::npos) {
    return "holds a NUL character (\\000 or a NUL byte), which would end the text there";
  }
  if (!scan::IsValidUtf8(text)) {
    return "is not valid UTF-8 (bytes such as \\377, raw or as escapes, are no characters)";
  }
  return std::nullopt;
}

bool IsIdPlace(std::string_view place) {
  const std::size_t colon = place.rfind(':');
  const bool numbered = colon != std::string_view::npos && colon + 1 < place.size() &&
                        place.find_first_not_of("0123456789", colon + 1) == std::string_view::npos;
  return !place.empty() && !numbered && place.find_first_of(" \t\r\n/.") == std::string_view::npos;
}

std::optional<std::string> TakeIdPlace(std::vector<std::string>& references) {
  const auto found = std::find_if(references.begin(), references.end(), IsIdPlace);
  if (found == references.end() ||
      std::find_if(found + 1, references.end(), IsIdPlace) != references.end()) {
    return std::nullopt;
  }
  std::string id = *found;
  references.erase(found);
  return id;
}

}  // namespace langconv::po_parts
