/*
 * Answers small questions about raw file bytes and decoded texts: which escapes stay literal, what
 * encoding a file declares, where an offset lies, whether a code page can hold a text.
 * DeclaredEncoding and IsBlank look at undecoded bytes and step over a UTF-8 byte-order mark
 * first. LineIndex makes one pass in its constructor; after that, At finds the line by binary
 * search and the column as the difference of two CharactersBefore counts. FirstOutsideCodePage
 * relies on InCp1252 and its table.
 */
#include "tools/scan/text_util.h"

#include <algorithm>

#include "platform/platform.h"
#include "resources/escapes.h"
#include "support/text.h"

namespace scan {

namespace {

// The 27 characters code page 1252 puts at 0x80..0x9F, and the five it leaves as they are.
constexpr char16_t kCp1252High[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
                                    0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C,
                                    0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
                                    0x0153, 0x017E, 0x0178, 0x0081, 0x008D, 0x008F, 0x0090, 0x009D};

// Outside 0x80..0x9F the page agrees with Unicode up to 0xFF, so only the rest needs the table:
// U+20AC is found there, U+0080 is not.
bool InCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
  return std::find(std::begin(kCp1252High), std::end(kCp1252High), c) != std::end(kCp1252High);
}

}  // namespace

std::string Utf8(lm::WStringView text) {
  return lm::ToNarrow(WString(text), lm::platform::kUtf8CodePage);
}

WString Wide(const std::string& utf8) { return lm::ToWide(utf8, lm::platform::kUtf8CodePage); }

std::vector<std::string> LiteralEscapes(std::string_view raw) {
  std::vector<std::string> found;
  // Written as i + 1 < size so that an empty text does not wrap around and a backslash at the very
  // end, with no letter after it, is passed over.
  for (std::size_t i = 0; i + 1 < raw.size(); ++i) {
    if (raw[i] != '\\') continue;
    const char next = raw[i + 1];
    const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
    if (!letter || lm::EscapedControl(static_cast<unsigned char>(next)) != 0) continue;
    const std::string sequence{'\\', next};
    if (std::find(found.begin(), found.end(), sequence) == found.end()) found.push_back(sequence);
  }
  return found;
}

std::string DeclaredEncoding(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const auto start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || bytes.substr(start, 5) != "<?xml") return std::string();
  // Without a "?>" the length is huge and substr cuts it to the rest of the bytes, so an
  // unfinished declaration is still searched.
  const std::string_view declaration = bytes.substr(start, bytes.find("?>", start) - start);
  auto at = declaration.find("encoding");
  if (at == std::string_view::npos) return std::string();
  at = declaration.find_first_not_of(" \t\r\n", at + 8);
  if (at == std::string_view::npos || declaration[at] != '=') return std::string();
  at = declaration.find_first_not_of(" \t\r\n", at + 1);
  if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\'')) {
    return std::string();
  }
  // The value ends at the same quotation mark that opened it, and is returned as written, with its
  // case kept.
  const auto end = declaration.find(declaration[at], at + 1);
  if (end == std::string_view::npos) return std::string();
  return std::string(declaration.substr(at + 1, end - at - 1));
}

bool StartsAsUtf16(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

bool IsBlank(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

LineIndex::LineIndex(std::string_view bytes) : bytes_(bytes) {
  // The first line starts after a byte-order mark, so that the mark takes up no column.
  lineStarts_.push_back(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
  charactersBefore_.reserve(bytes.size() / kStride + 1);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % kStride == 0) charactersBefore_.push_back(characters);
    if (bytes[i] == '\n') lineStarts_.push_back(i + 1);
    if (!lm::IsUtf8Continuation(bytes[i])) ++characters;
  }
  // The loop stops before the offset equal to the size, which At may ask for. With 128 bytes it
  // stores entries for 0 and 64, and this adds the one for 128.
  if (bytes.size() % kStride == 0) charactersBefore_.push_back(characters);
}

// The offset must not exceed the size of the bytes. Offset 130 takes entry 2, the count before
// byte 128, and then looks at bytes 128 and 129.
std::size_t LineIndex::CharactersBefore(std::size_t offset) const {
  std::size_t characters = charactersBefore_[offset / kStride];
  for (std::size_t i = offset - offset % kStride; i < offset; ++i) {
    if (!lm::IsUtf8Continuation(bytes_[i])) ++characters;
  }
  return characters;
}

// A negative offset gives a default Position; one past the end is taken as the end.
Position LineIndex::At(std::ptrdiff_t offset) const {
  if (offset < 0) return Position{};
  const auto at = std::min(static_cast<std::size_t>(offset), bytes_.size());
  const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at);
  const std::size_t line = static_cast<std::size_t>(next - lineStarts_.begin());
  const std::size_t start = line == 0 ? 0 : lineStarts_[line - 1];
  const std::size_t column = CharactersBefore(at) - CharactersBefore(start) + 1;
  return Position{static_cast<int>(std::max<std::size_t>(line, 1)), static_cast<int>(column)};
}

bool IsKnownCodePage(unsigned codePage) { return codePage == 1252 || codePage == 65001; }

// A page other than 65001 is tested as 1252, so the answer has meaning only for pages that
// IsKnownCodePage accepts.
std::optional<char32_t> FirstOutsideCodePage(lm::WStringView text, unsigned codePage) {
  if (codePage == 65001) return std::nullopt;
  for (const lm::CodePoint c : lm::CodePoints(text)) {
    if (!InCp1252(c.value)) return c.value;
  }
  return std::nullopt;
}

WString FoldCase(lm::WStringView text) {
  WString folded(text);
  for (auto& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<lm::WString::value_type>(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace scan
