// LocaleMgrText.hpp: UTF-8 forms of the library's UTF-16 texts, for hosts that print, log or
// take arguments in UTF-8. Header-only; independent of the library.
#ifndef LOCALEMGR_LOCALEMGRTEXT_HPP
#define LOCALEMGR_LOCALEMGRTEXT_HPP

#include <cstddef>
#include <string>
#include <string_view>

#include "LocaleTypes.h"

namespace localemgr {

using Text = std::basic_string<LMChar>;
using TextView = std::basic_string_view<LMChar>;

// Appends the UTF-8 bytes of the code point `c` (at most U+10FFFF) to `out`.
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-8 of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
inline std::string ToUtf8(TextView text) {
  std::string out;
  out.reserve(text.size());
  const auto put = [&out](char32_t c) { AppendUtf8(out, c); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = static_cast<char16_t>(text[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      const char32_t low = static_cast<char16_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        put(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    put(c >= 0xD800 && c <= 0xDFFF ? char32_t(0xFFFD) : c);
  }
  return out;
}

// UTF-8 of a NUL-terminated UTF-16 text; null gives the empty string.
inline std::string ToUtf8(const LMChar* text) {
  return text != nullptr ? ToUtf8(TextView(text)) : std::string();
}

// What DecodeUtf8 gives for a byte that does not start a well-formed sequence.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The code point of the UTF-8 sequence that starts at `at` (before the end of `text`), and `at`
// moved past it. A byte that does not start a well-formed sequence (a stray continuation byte,
// an overlong form, a surrogate, a code point above U+10FFFF, a sequence cut short) gives
// kNotUtf8, and `at` moves past that one byte only.
inline char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
  bool valid = (lead < 0x80 || lead >= 0xC2) && lead < 0xF5 && at + length <= text.size();
  for (std::size_t k = 1; valid && k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    valid = (next & 0xC0) == 0x80;
    c = (c << 6) | (next & 0x3Fu);
  }
  const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
  if (!valid || overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    ++at;
    return kNotUtf8;
  }
  at += length;
  return c;
}

// UTF-16 of a UTF-8 text; a byte that does not start a well-formed sequence becomes U+FFFD.
inline Text FromUtf8(std::string_view text) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = DecodeUtf8(text, i);
    if (c == kNotUtf8) {
      out += static_cast<LMChar>(0xFFFD);
    } else if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<LMChar>(0xD800 + (c >> 10));
      out += static_cast<LMChar>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<LMChar>(c);
    }
  }
  return out;
}

}  // namespace localemgr

#endif  // LOCALEMGR_LOCALEMGRTEXT_HPP
