// text_util.h: the text questions the checks ask of ids, texts, files and paths. Functions of
// the text they are given, keeping nothing (LineIndex only views its bytes); none fails but by
// exhausted memory, which is thrown.
#ifndef LOCALEMGR_TOOLS_SCAN_TEXT_UTIL_H
#define LOCALEMGR_TOOLS_SCAN_TEXT_UTIL_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode.h"
#include "platform/wstring.h"
#include "tools/scan/model.h"

namespace scan {

// UTF-16 to UTF-8 and back, through the library's own converters.
std::string Utf8(lm::WStringView text);
WString Wide(const std::string& utf8);

// True when the bytes are well-formed UTF-8 (the library's test, named here for the checks).
using lm::IsValidUtf8;

// The backslash sequences of a raw item text that the reader keeps as written: a backslash
// before a letter other than n, r, t and v. Each sequence once, in order of appearance.
std::vector<std::string> LiteralEscapes(std::string_view raw);

// The encoding named by the XML declaration at the start of the bytes; empty when none.
std::string DeclaredEncoding(std::string_view bytes);
// True when the bytes begin with a UTF-16 byte-order mark.
bool StartsAsUtf16(std::string_view bytes);
// True when the bytes hold nothing but blanks and perhaps a UTF-8 byte-order mark.
bool IsBlank(std::string_view bytes);

// Line and column (both from 1, the column counted in characters) of byte offsets. The bytes
// are indexed once (where each line starts, and how many characters stand before every 64th
// byte), so that each answer takes a binary search and a count of at most 63 bytes, however
// long the line. The bytes must outlive the index.
class LineIndex {
 public:
  explicit LineIndex(std::string_view bytes);
  Position At(std::ptrdiff_t offset) const;

 private:
  static constexpr std::size_t kStride = 64;
  // The characters (UTF-8 sequences, counted by their first bytes) in bytes [0, offset).
  std::size_t CharactersBefore(std::size_t offset) const;

  std::string_view bytes_;
  std::vector<std::size_t> lineStarts_;
  std::vector<std::size_t> charactersBefore_;  // [k]: the characters in [0, k * kStride)
};

// The first character of `text` that the ANSI code page cannot hold, if any. Code pages known:
// 1252 (Western European) and 65001 (UTF-8, which holds every character).
std::optional<char32_t> FirstOutsideCodePage(lm::WStringView text, unsigned codePage);
bool IsKnownCodePage(unsigned codePage);

// ASCII letters folded to small ones, as a case-insensitive file system compares names.
WString FoldCase(lm::WStringView text);

}  // namespace scan

#endif  // LOCALEMGR_TOOLS_SCAN_TEXT_UTIL_H
