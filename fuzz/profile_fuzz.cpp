// Profile files on POSIX, on bytes. The input is a flag byte, then a file, a section, a key and
// a value separated by "\n--\n" (the names and the value may be missing). The flag's two low
// bits say what the file is: 0 the file part as it stands; 1 and 2 the file part in UTF-16
// with its byte-order mark, little- and big-endian; 3 little-endian without a mark (which is
// read as bytes). For UTF-16 the file part is read as UTF-8 in which surrogate code points
// stand for unpaired surrogates and any other byte for itself; flag bit 2 adds an odd byte at
// the end.
//
// Reading never fails, and both reads of a value agree; a write reads back as the value
// written; every other value of the file reads the same after it; and a write changes at most
// one line of the file and removes none, every other line kept unit for unit (a UTF-16 file
// keeps its mark and its odd last byte).
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/posix_profile.h"
#include "platform/unicode.h"

namespace {

constexpr bool IsBlank(char c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ' || c == '\x1A';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// What a read gives for a value written: blanks trimmed, one pair of quotes removed.
std::string ReadBack(std::string_view value) {
  value = Trim(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The (section, key) pairs the text seems to hold, found by a plain reading of its lines.
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view file) {
  std::vector<std::pair<std::string, std::string>> names;
  std::string section;
  while (!file.empty() && names.size() < 32) {
    const auto end = file.find_first_of("\r\n");
    const std::string_view line = Trim(file.substr(0, end));
    file = end == std::string_view::npos ? std::string_view() : file.substr(end + 1);
    if (!line.empty() && line.front() == '[' && line.find(']') != std::string_view::npos) {
      section = std::string(line.substr(1, line.rfind(']') - 1));
    } else if (!line.empty()) {
      names.emplace_back(section, std::string(line.substr(0, line.find('='))));
    }
  }
  return names;
}

// UTF-16 code units of `text` read as UTF-8 that may encode surrogates; a byte that starts no
// such sequence stands for itself.
std::u16string UnitsOf(std::string_view text) {
  std::u16string units;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    bool whole = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!whole || cp > 0x10FFFF) {
      units.push_back(lead);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return units;
}

std::string BytesOf(std::u16string_view units, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

// A UTF-16 file as its mark says: the code units after the mark, an odd last byte left out.
struct Utf16 {
  bool is = false;
  bool bigEndian = false;
  std::u16string units;
};

Utf16 Utf16Of(std::string_view file) {
  Utf16 text;
  text.is = file.substr(0, 2) == "\xFF\xFE" || file.substr(0, 2) == "\xFE\xFF";
  if (!text.is) return text;
  text.bigEndian = file[0] == '\xFE';
  for (std::size_t i = 2; i + 1 < file.size(); i += 2) {
    const auto a = static_cast<unsigned char>(file[i]);
    const auto b = static_cast<unsigned char>(file[i + 1]);
    text.units.push_back(static_cast<char16_t>(text.bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  return text;
}

// The lines of a text, each with its line break (CR LF, CR or LF).
template <typename C>
std::vector<std::basic_string_view<C>> LinesOf(std::basic_string_view<C> text) {
  std::vector<std::basic_string_view<C>> lines;
  while (!text.empty()) {
    std::size_t end = 0;
    while (end < text.size() && text[end] != C('\r') && text[end] != C('\n')) ++end;
    if (end < text.size()) {
      ++end;
      if (text[end - 1] == C('\r') && end < text.size() && text[end] == C('\n')) ++end;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return lines;
}

template <typename C>
void CheckOneLineChanged(std::basic_string_view<C> before, std::basic_string_view<C> after) {
  const auto a = LinesOf(before);
  const auto b = LinesOf(after);
  lmfuzz::Check(b.size() >= a.size(), "a write removes no line");
  std::size_t same = 0;
  while (same < a.size() && a[same] == b[same]) ++same;
  std::size_t sameAtEnd = 0;
  while (sameAtEnd < a.size() - same &&
         a[a.size() - 1 - sameAtEnd] == b[b.size() - 1 - sameAtEnd]) {
    ++sameAtEnd;
  }
  lmfuzz::Check(a.size() - same - sameAtEnd <= 1, "a write changes at most one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flag = data[0];
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string_view filePart = lmfuzz::TakePart(input, "\n--\n");
  const std::string_view section = lmfuzz::TakePart(input, "\n--\n");
  const std::string_view key = lmfuzz::TakePart(input, "\n--\n");
  const std::string_view value = input;

  std::string file(filePart);
  if ((flag & 3) != 0) {
    const std::u16string units = UnitsOf(filePart);
    file = (flag & 3) == 1   ? "\xFF\xFE" + BytesOf(units, false)
           : (flag & 3) == 2 ? "\xFE\xFF" + BytesOf(units, true)
                             : BytesOf(units, false);
    if ((flag & 4) != 0) file.push_back(static_cast<char>(flag));
  }
  const Utf16 utf16 = Utf16Of(file);
  // Names and values reach a UTF-16 file converted, what is not UTF-8 as U+FFFD.
  const auto asWritten = [&](std::string_view text) {
    return utf16.is ? lm::Utf16ToUtf8(lm::Utf8ToUtf16(text)) : std::string(text);
  };

  const auto names = NamesIn(utf16.is ? lm::Utf16ToUtf8(utf16.units) : file);
  for (const auto& [s, k] : names) {
    const std::string text = lm::platform::ReadProfileText(file, s, k);
    const lm::WString units = lm::platform::ReadProfileUnits(file, s, k);
    lmfuzz::Check(utf16.is ? lm::Utf16ToUtf8(units) == text : units == lm::Utf8ToUtf16(text),
                  "both reads of a value agree");
  }

  const auto written = lm::platform::WriteProfileText(file, section, key, value);
  // A key holding "=" or starting like a section header could not be read back by its name.
  const std::string_view trimmedKey = Trim(key);
  if (!trimmedKey.empty() &&
      (trimmedKey.find('=') != std::string_view::npos || trimmedKey.front() == '[')) {
    lmfuzz::Check(!written, "a key that cannot be read back is refused");
  }
  if (!written) return 0;
  lmfuzz::Check(lm::platform::ReadProfileText(*written, section, key) == ReadBack(asWritten(value)),
                "a value written reads back");
  for (const auto& [s, k] : names) {
    if (SameName(s, asWritten(section)) && SameName(k, asWritten(key))) continue;
    lmfuzz::Check(
        lm::platform::ReadProfileText(*written, s, k) == lm::platform::ReadProfileText(file, s, k),
        "every other value reads the same after a write");
  }

  if (!utf16.is) {
    CheckOneLineChanged<char>(file, *written);
    return 0;
  }
  lmfuzz::Check(written->substr(0, 2) == file.substr(0, 2), "a UTF-16 file keeps its mark");
  lmfuzz::Check(written->size() % 2 == file.size() % 2 &&
                    (file.size() % 2 == 0 || written->back() == file.back()),
                "a UTF-16 file keeps its odd last byte");
  CheckOneLineChanged<char16_t>(utf16.units, Utf16Of(*written).units);
  return 0;
}
