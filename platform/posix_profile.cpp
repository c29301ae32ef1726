#include "platform/posix_profile.h"

#include <cstddef>
#include <vector>

namespace lm::platform {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kAddedLineEnd = "\r\n";

constexpr bool IsBlank(char c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ' || c == '\x1A';
}

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string LowerAscii(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// One line of the file. Offsets index the whole file.
struct Line {
  enum class Kind { kBlank, kSection, kKey };
  Kind kind = Kind::kBlank;
  std::size_t textEnd = 0;  // end of the trimmed text
  std::size_t next = 0;     // start of the next line (past the line's break)
  bool hasBreak = false;
  std::string_view name;       // section or key name, trimmed
  bool hasValue = false;       // a key line holding `=`
  std::size_t valueBegin = 0;  // first byte of the trimmed value
};

std::vector<Line> SplitLines(std::string_view file) {
  std::vector<Line> lines;
  std::size_t pos =
      file.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  while (pos < file.size()) {
    Line line;
    std::size_t end = file.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      end = file.size();
      line.next = end;
    } else {
      line.hasBreak = true;
      line.next = end + 1;
      if (file[end] == '\r' && line.next < file.size() && file[line.next] == '\n') ++line.next;
    }
    std::size_t begin = pos;
    while (begin < end && IsBlank(file[begin])) ++begin;
    std::size_t textEnd = end;
    while (textEnd > begin && IsBlank(file[textEnd - 1])) --textEnd;
    line.textEnd = textEnd;
    const std::string_view text = file.substr(begin, textEnd - begin);
    const std::size_t bracket = text.rfind(']');
    if (text.empty()) {
      line.kind = Line::Kind::kBlank;
    } else if (text.front() == '[' && bracket != std::string_view::npos) {
      line.kind = Line::Kind::kSection;
      line.name = Trim(text.substr(1, bracket - 1));
    } else {
      line.kind = Line::Kind::kKey;
      const std::size_t equals = text.find('=');
      line.name = Trim(text.substr(0, equals));
      if (equals != std::string_view::npos) {
        line.hasValue = true;
        line.valueBegin = begin + equals + 1;
        while (line.valueBegin < textEnd && IsBlank(file[line.valueBegin])) ++line.valueBegin;
      }
    }
    lines.push_back(line);
    pos = line.next;
  }
  return lines;
}

// The lines of the first section named `section`: [header, end).
struct SectionRange {
  std::size_t header;
  std::size_t end;
};

std::optional<SectionRange> FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != Line::Kind::kSection || !SameName(lines[i].name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end].kind != Line::Kind::kSection) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, SectionRange range,
                                   std::string_view key) {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    if (lines[i].kind == Line::Kind::kKey && SameName(lines[i].name, key)) return i;
  }
  return std::nullopt;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool HoldsLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::string ReadProfileText(std::string_view file, std::string_view section, std::string_view key) {
  return ProfileSectionText(file, section).Value(key);
}

ProfileSectionText::ProfileSectionText(std::string_view file, std::string_view section) {
  section = Trim(section);
  if (section.empty()) return;
  const std::vector<Line> lines = SplitLines(file);
  const auto range = FindSection(lines, section);
  if (!range) return;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    const Line& line = lines[i];
    if (line.kind != Line::Kind::kKey) continue;
    const auto [entry, added] = values_.try_emplace(LowerAscii(line.name));
    if (added && line.hasValue) {
      entry->second = Unquote(file.substr(line.valueBegin, line.textEnd - line.valueBegin));
    }
  }
}

std::string ProfileSectionText::Value(std::string_view key) const {
  key = Trim(key);
  if (key.empty()) return std::string();
  const auto found = values_.find(LowerAscii(key));
  return found != values_.end() ? found->second : std::string();
}

std::optional<std::string> WriteProfileText(std::string_view file, std::string_view section,
                                            std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  if (section.empty() || key.empty() || HoldsLineBreak(section) || HoldsLineBreak(key) ||
      HoldsLineBreak(value)) {
    return std::nullopt;
  }
  // A key holding `=` would be read back as the shorter key before it, and one starting with
  // `[` as a section header once the line holds a `]`: either would change another value.
  if (key.find('=') != std::string_view::npos || key.front() == '[') return std::nullopt;

  const std::vector<Line> lines = SplitLines(file);
  std::string out;
  out.reserve(file.size() + section.size() + key.size() + value.size() + 8);
  const auto range = FindSection(lines, section);

  if (!range) {
    out.append(file);
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out.append(kAddedLineEnd);
    out.append("[").append(section).append("]").append(kAddedLineEnd);
    out.append(key).append("=").append(value).append(kAddedLineEnd);
    return out;
  }

  if (const auto found = FindKey(lines, *range, key)) {
    const Line& line = lines[*found];
    const std::size_t from = line.hasValue ? line.valueBegin : line.textEnd;
    out.append(file.substr(0, from));
    if (!line.hasValue) out.push_back('=');
    out.append(value);
    out.append(file.substr(line.textEnd));
    return out;
  }

  std::size_t last = range->header;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (lines[i].kind != Line::Kind::kBlank) last = i;
  }
  const std::size_t at = lines[last].next;
  out.append(file.substr(0, at));
  if (!lines[last].hasBreak) out.append(kAddedLineEnd);
  out.append(key).append("=").append(value).append(kAddedLineEnd);
  out.append(file.substr(at));
  return out;
}

}  // namespace lm::platform
