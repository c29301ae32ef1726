/*
 * Turns the bytes of a profile file into looked-up values, or into new bytes with one value
 * changed, without touching a disk. The first bytes choose the encoding: a UTF-16 mark has the
 * file decoded to code units, otherwise the bytes are worked on as they stand, and the same
 * templates then serve both. Reading and writing share SplitLines and FindSection, so both agree
 * on what a line, a section and a key are. Reading copies one section into a table and answers
 * keys from it; writing splices text between offsets into the original, which is how untouched
 * parts survive exactly.
 */
#include "platform/posix_profile.h"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/unicode.h"

namespace lm::platform {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// The rules below work on code units of either kind: the bytes of a UTF-8 file (char) or the
// UTF-16 code units of a UTF-16 one (char16_t). Every character they look at is ASCII.
template <typename C>
using Text = std::basic_string_view<C>;

// Line breaks count as blanks here, so trimming a name passed in also drops a break at either end;
// HoldsLineBreak then meets only those inside it.
template <typename C>
constexpr bool IsBlank(C c) {
  return c == C('\t') || c == C('\n') || c == C('\v') || c == C('\f') || c == C('\r') ||
         c == C(' ') || c == C('\x1A');
}

template <typename C>
constexpr bool IsLineBreak(C c) {
  return c == C('\r') || c == C('\n');
}

// Units outside A to Z come back unchanged, bytes of multi-byte UTF-8 characters included, so
// folding cannot damage them.
template <typename C>
constexpr C LowerAscii(C c) {
  return c >= C('A') && c <= C('Z') ? static_cast<C>(c + 32) : c;
}

template <typename C>
Text<C> Trim(Text<C> text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Compares without trimming: both sides must be trimmed beforehand, as SplitLines does for the
// file's names and the callers for those asked for.
template <typename C>
bool SameName(Text<C> a, Text<C> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// One line of the file. Offsets index the whole text.
template <typename C>
struct Line {
  enum class Kind { kBlank, kSection, kKey };
  Kind kind = Kind::kBlank;
  std::size_t textEnd = 0;  // end of the trimmed text
  std::size_t next = 0;     // start of the next line (past the line's break)
  bool hasBreak = false;
  // A view into the split text, which must outlive the line.
  Text<C> name;                // section or key name, trimmed
  bool hasValue = false;       // a key line holding `=`
  // Equals textEnd when nothing but blanks follows the `=`, so the value's length, textEnd -
  // valueBegin, is then 0.
  std::size_t valueBegin = 0;  // first unit of the trimmed value
};

// The lines of `text` from `pos` on.
template <typename C>
std::vector<Line<C>> SplitLines(Text<C> text, std::size_t pos) {
  std::vector<Line<C>> lines;
  // Each round moves past at least one unit, so the loop ends. A break at the very end of the text
  // adds no empty line after it, and an empty text gives no lines.
  while (pos < text.size()) {
    Line<C> line;
    std::size_t end = pos;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    if (end == text.size()) {
      line.next = end;
    } else {
      line.hasBreak = true;
      line.next = end + 1;
      // CR LF is taken as one break; otherwise its LF would count as a further, blank line.
      if (text[end] == C('\r') && line.next < text.size() && text[line.next] == C('\n')) {
        ++line.next;
      }
    }
    std::size_t begin = pos;
    while (begin < end && IsBlank(text[begin])) ++begin;
    std::size_t textEnd = end;
    while (textEnd > begin && IsBlank(text[textEnd - 1])) --textEnd;
    line.textEnd = textEnd;
    const Text<C> trimmed = text.substr(begin, textEnd - begin);
    // The last `]` closes the header, so `[a]b] x` names the section `a]b`. When the line starts
    // with `[`, a bracket found is at index 1 or later, so the bracket - 1 below cannot wrap.
    const std::size_t bracket = trimmed.rfind(C(']'));
    if (trimmed.empty()) {
      line.kind = Line<C>::Kind::kBlank;
    } else if (trimmed.front() == C('[') && bracket != Text<C>::npos) {
      line.kind = Line<C>::Kind::kSection;
      line.name = Trim(trimmed.substr(1, bracket - 1));
    } else {
      line.kind = Line<C>::Kind::kKey;
      const std::size_t equals = trimmed.find(C('='));
      // Without an `=`, equals is npos and substr takes the whole line as the name.
      line.name = Trim(trimmed.substr(0, equals));
      if (equals != Text<C>::npos) {
        line.hasValue = true;
        // equals counts from the trimmed text, so begin brings it back to an offset in the whole
        // text. For `  k = v ` at position 0, begin is 2 and equals is 2, giving 5; skipping the
        // blank leaves valueBegin at 6, with textEnd at 7.
        line.valueBegin = begin + equals + 1;
        while (line.valueBegin < textEnd && IsBlank(text[line.valueBegin])) ++line.valueBegin;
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

template <typename C>
std::optional<SectionRange> FindSection(const std::vector<Line<C>>& lines, Text<C> section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != Line<C>::Kind::kSection || !SameName(lines[i].name, section)) continue;
    // The next header ends the section whatever its name, even the same name again; the last
    // section runs to the end of the lines.
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end].kind != Line<C>::Kind::kSection) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

template <typename C>
std::optional<std::size_t> FindKey(const std::vector<Line<C>>& lines, SectionRange range,
                                   Text<C> key) {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    if (lines[i].kind == Line<C>::Kind::kKey && SameName(lines[i].name, key)) return i;
  }
  return std::nullopt;
}

// The size check keeps a lone quote as it is, since it would otherwise match itself as both ends.
// Only the outer pair goes: `""x""` becomes `"x"`.
template <typename C>
Text<C> Unquote(Text<C> value) {
  if (value.size() >= 2 && (value.front() == C('"') || value.front() == C('\'')) &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

template <typename C>
bool HoldsLineBreak(Text<C> text) {
  for (const C c : text) {
    if (IsLineBreak(c)) return true;
  }
  return false;
}

// The first key line of each name in the first section named `section`, by the name in small
// ASCII letters: its value, unquoted (empty for a key line without `=`).
template <typename C>
void IndexSection(Text<C> text, std::size_t start, Text<C> section,
                  std::unordered_map<std::basic_string<C>, std::basic_string<C>>& values) {
  section = Trim(section);
  // A header such as `[]` has an empty name, which a blank section name would otherwise match.
  if (section.empty()) return;
  const std::vector<Line<C>> lines = SplitLines(text, start);
  const auto range = FindSection(lines, section);
  if (!range) return;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    const Line<C>& line = lines[i];
    if (line.kind != Line<C>::Kind::kKey) continue;
    std::basic_string<C> name(line.name);
    for (C& c : name) c = LowerAscii(c);
    // Inserts an empty value only for a name not seen yet, so later duplicates change nothing. A
    // first line without `=` claims the name too: `k` followed by `k=1` reads as empty.
    const auto [entry, added] = values.try_emplace(std::move(name));
    if (added && line.hasValue) {
      entry->second = Unquote(text.substr(line.valueBegin, line.textEnd - line.valueBegin));
    }
  }
}

// Trims and folds the key just as IndexSection folded the names it stored; the two must stay alike
// or keys would be missed.
template <typename C>
std::basic_string<C> LookUp(
    const std::unordered_map<std::basic_string<C>, std::basic_string<C>>& values, Text<C> key) {
  key = Trim(key);
  if (key.empty()) return {};
  std::basic_string<C> name(key);
  for (C& c : name) c = LowerAscii(c);
  const auto found = values.find(name);
  return found != values.end() ? found->second : std::basic_string<C>();
}

template <typename C>
void AppendAscii(std::basic_string<C>& out, std::string_view ascii) {
  for (const char c : ascii) out.push_back(static_cast<C>(c));
}

// `text` with the value written, its units before `start` kept; see WriteProfileText.
template <typename C>
std::optional<std::basic_string<C>> WriteValue(Text<C> text, std::size_t start, Text<C> section,
                                               Text<C> key, Text<C> value) {
  // Trimmed before the checks below, so a section of `a` plus LF passes as `a`, while an LF
  // between two letters is refused. The value loses only its leading blanks: a trailing LF still
  // makes the write fail.
  section = Trim(section);
  key = Trim(key);
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  if (section.empty() || key.empty() || HoldsLineBreak(section) || HoldsLineBreak(key) ||
      HoldsLineBreak(value)) {
    return std::nullopt;
  }
  // A key holding `=` would be read back as the shorter key before it, and one starting with
  // `[` as a section header once the line holds a `]`: either would change another value.
  if (key.find(C('=')) != Text<C>::npos || key.front() == C('[')) return std::nullopt;

  const std::vector<Line<C>> lines = SplitLines(text, start);
  std::basic_string<C> out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  const auto range = FindSection(lines, section);

  if (!range) {
    out.append(text);
    if (!out.empty() && !IsLineBreak(out.back())) AppendAscii(out, "\r\n");
    AppendAscii(out, "[");
    out.append(section);
    AppendAscii(out, "]\r\n");
    out.append(key);
    AppendAscii(out, "=");
    out.append(value);
    AppendAscii(out, "\r\n");
    return out;
  }

  if (const auto found = FindKey(lines, *range, key)) {
    const Line<C>& line = lines[*found];
    // The splice starts at the old value, or right after the name when there is no `=`, and
    // resumes at textEnd, so blanks and the break after it stay. `k = old` set to `new` gives `k =
    // new`, and a bare `k` gives `k=new`. Quotes around an old value lie inside the replaced range
    // and go with it.
    const std::size_t from = line.hasValue ? line.valueBegin : line.textEnd;
    out.append(text.substr(0, from));
    if (!line.hasValue) AppendAscii(out, "=");
    out.append(value);
    out.append(text.substr(line.textEnd));
    return out;
  }

  // Starting from the header covers a section with no keys. Blank lines before the next header
  // stay below the new key: adding b=2 to `[s]`, `a=1`, a blank line and `[t]` puts it straight
  // after `a=1`.
  std::size_t last = range->header;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (lines[i].kind != Line<C>::Kind::kBlank) last = i;
  }
  const std::size_t at = lines[last].next;
  out.append(text.substr(0, at));
  // Only the last line of the text can lack a break; without one added here the new key would join
  // that line.
  if (!lines[last].hasBreak) AppendAscii(out, "\r\n");
  out.append(key);
  AppendAscii(out, "=");
  out.append(value);
  AppendAscii(out, "\r\n");
  out.append(text.substr(at));
  return out;
}

// A UTF-16 file: its byte order, its code units after the byte-order mark, and the last byte
// of a file with an odd number of bytes, which is no code unit.
struct Utf16File {
  bool bigEndian = false;
  WString units;
  // A view into the file's bytes, so those must live until EncodeUtf16 has run.
  std::string_view oddByte;
};

bool IsUtf16(std::string_view file) {
  // substr stops at the end of a shorter file, so an empty or one-byte file simply does not match.
  const std::string_view mark = file.substr(0, 2);
  return mark == kUtf16LittleEndianMark || mark == kUtf16BigEndianMark;
}

std::optional<Utf16File> DecodeUtf16(std::string_view file) {
  if (!IsUtf16(file)) return std::nullopt;
  Utf16File decoded;
  decoded.bigEndian = file.substr(0, 2) == kUtf16BigEndianMark;
  file.remove_prefix(2);
  if (file.size() % 2 != 0) {
    decoded.oddByte = file.substr(file.size() - 1);
    file.remove_suffix(1);
  }
  decoded.units.reserve(file.size() / 2);
  for (std::size_t i = 0; i < file.size(); i += 2) {
    const auto first = static_cast<unsigned char>(file[i]);
    const auto second = static_cast<unsigned char>(file[i + 1]);
    // The bytes 41 00 give 0x0041 in a little-endian file and 0x4100 in a big-endian one. Going
    // through unsigned char keeps bytes of 0x80 and above from being sign-extended into the other
    // half.
    decoded.units.push_back(
        static_cast<LMChar>(decoded.bigEndian ? (first << 8) | second : (second << 8) | first));
  }
  return decoded;
}

// The inverse of DecodeUtf16: an unchanged Utf16File gives back the same bytes, mark and odd byte
// included.
std::string EncodeUtf16(const Utf16File& file) {
  std::string bytes(file.bigEndian ? kUtf16BigEndianMark : kUtf16LittleEndianMark);
  bytes.reserve(2 + 2 * file.units.size() + file.oddByte.size());
  for (const LMChar unit : file.units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes.push_back(file.bigEndian ? high : low);
    bytes.push_back(file.bigEndian ? low : high);
  }
  bytes.append(file.oddByte);
  return bytes;
}

// Offsets still count from the file's first byte, mark included; that is why WriteValue's copies
// of the text before a change carry the mark along.
std::size_t Utf8Start(std::string_view file) {
  return file.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark ? kUtf8ByteOrderMark.size()
                                                                         : 0;
}

}  // namespace

ProfileSectionText::ProfileSectionText(std::string_view file, std::string_view section) {
  if (const auto utf16 = DecodeUtf16(file)) {
    utf16_ = true;
    // The character type is spelled out because it cannot be deduced from a WString passed where a
    // view is expected. The decoded units end with this block, which is fine since IndexSection
    // copies what it stores.
    IndexSection<LMChar>(utf16->units, 0, Utf8ToUtf16(section), units_);
  } else {
    IndexSection(file, Utf8Start(file), section, bytes_);
  }
}

std::string ProfileSectionText::Value(std::string_view key) const {
  return utf16_ ? Utf16ToUtf8(LookUp<LMChar>(units_, Utf8ToUtf16(key))) : LookUp(bytes_, key);
}

WString ProfileSectionText::Units(std::string_view key) const {
  return utf16_ ? LookUp<LMChar>(units_, Utf8ToUtf16(key)) : Utf8ToUtf16(LookUp(bytes_, key));
}

// Indexes the whole section for a single key; for several keys, one ProfileSectionText avoids
// splitting the file again each time.
WString ReadProfileUnits(std::string_view file, std::string_view section, std::string_view key) {
  return ProfileSectionText(file, section).Units(key);
}

std::string ReadProfileText(std::string_view file, std::string_view section, std::string_view key) {
  return ProfileSectionText(file, section).Value(key);
}

std::optional<std::string> WriteProfileText(std::string_view file, std::string_view section,
                                            std::string_view key, std::string_view value) {
  if (auto utf16 = DecodeUtf16(file)) {
    auto units = WriteValue<LMChar>(utf16->units, 0, Utf8ToUtf16(section), Utf8ToUtf16(key),
                                    Utf8ToUtf16(value));
    // A refusal is passed on before the decoded units are replaced, and the caller gets no bytes
    // to write.
    if (!units) return std::nullopt;
    utf16->units = std::move(*units);
    return EncodeUtf16(*utf16);
  }
  return WriteValue(file, Utf8Start(file), section, key, value);
}

}  // namespace lm::platform
