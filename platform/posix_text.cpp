#include "platform/posix_text.h"

#include <cstdint>

namespace lm::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at text[i]. Returns the code point, or kReplacement for an ill-formed
// subpart, and advances i past what it consumed, the way the Win32 converter does: the longest
// prefix of a well-formed sequence (at least one byte), except that a second byte that is a
// continuation byte but cannot follow the lead (an overlong form, a surrogate, a code point
// above U+10FFFF) is consumed together with the lead.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int length;
  char32_t cp;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    if (i >= text.size()) return kReplacement;
    const unsigned char next = byte(i);
    if (next < 0x80 || next > 0xBF) return kReplacement;
    if (k == 1 && (next < low || next > high)) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (next & 0x3Fu);
    ++i;
  }
  return cp;
}

void AppendUtf16(WString& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<LMChar>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<LMChar>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<LMChar>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  const auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (cp < 0x80) {
    put(static_cast<unsigned>(cp));
  } else if (cp < 0x800) {
    put(0xC0u | static_cast<unsigned>(cp >> 6));
    put(0x80u | static_cast<unsigned>(cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0u | static_cast<unsigned>(cp >> 12));
    put(0x80u | static_cast<unsigned>((cp >> 6) & 0x3F));
    put(0x80u | static_cast<unsigned>(cp & 0x3F));
  } else {
    put(0xF0u | static_cast<unsigned>(cp >> 18));
    put(0x80u | static_cast<unsigned>((cp >> 12) & 0x3F));
    put(0x80u | static_cast<unsigned>((cp >> 6) & 0x3F));
    put(0x80u | static_cast<unsigned>(cp & 0x3F));
  }
}

}  // namespace

WString Utf8ToUtf16(std::string_view text) {
  WString out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) AppendUtf16(out, DecodeOne(text, i));
  return out;
}

std::string Utf16ToUtf8(WStringView text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(text[i]);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
      const char32_t next = static_cast<char16_t>(text[i + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    if (DecodeOne(text, i) == kReplacement &&
        text.substr(start, i - start) != std::string_view("\xEF\xBF\xBD", 3)) {
      return false;
    }
  }
  return true;
}

}  // namespace lm::platform
