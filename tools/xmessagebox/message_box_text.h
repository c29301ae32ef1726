// message_box_text.h: small helpers shared by the project's message-box libraries.
#ifndef LOCALEMGR_TOOLS_XMESSAGEBOX_MESSAGE_BOX_TEXT_H
#define LOCALEMGR_TOOLS_XMESSAGEBOX_MESSAGE_BOX_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "LocaleMgr/LocaleTypes.h"
#include "LocaleMgr/MessageBoxParams.h"

#if defined(_WIN32)
#define XMESSAGEBOX_EXPORT extern "C"
#define XMESSAGEBOX_CALL __cdecl
#else
#define XMESSAGEBOX_EXPORT extern "C" __attribute__((visibility("default")))
#define XMESSAGEBOX_CALL
#endif

namespace xmb {

// UTF-8 of at most `limit` UTF-16 code units of `text`, up to its NUL. Unpaired surrogates
// become U+FFFD. `terminated` tells whether a NUL was found within the limit.
inline std::string Utf8Of(const LMChar* text, std::size_t limit, bool* terminated = nullptr) {
  std::string out;
  if (terminated != nullptr) *terminated = false;
  if (text == nullptr) return out;
  auto put = [&out](char32_t c) {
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
  };
  for (std::size_t i = 0; i < limit; ++i) {
    const char32_t c = static_cast<char16_t>(text[i]);
    if (c == 0) {
      if (terminated != nullptr) *terminated = true;
      return out;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < limit) {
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

inline std::string Utf8Of(const LMChar* text) { return Utf8Of(text, SIZE_MAX); }

// UTF-16 of UTF-8 text; a byte that does not start a valid sequence becomes U+FFFD.
inline std::basic_string<LMChar> Utf16Of(const std::string& text) {
  std::basic_string<LMChar> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
    bool valid = (lead < 0x80 || lead >= 0xC2) && lead < 0xF5 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3Fu);
    }
    if (!valid || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      out += static_cast<LMChar>(0xFFFD);
      ++i;
      continue;
    }
    i += length;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<LMChar>(0xD800 + (c >> 10));
      out += static_cast<LMChar>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<LMChar>(c);
    }
  }
  return out;
}

}  // namespace xmb

#endif  // LOCALEMGR_TOOLS_XMESSAGEBOX_MESSAGE_BOX_TEXT_H
