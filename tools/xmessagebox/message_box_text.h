// message_box_text.h: small helpers shared by the project's message-box libraries (the
// terminal box and the tests' doubles): the entry's export and calling convention, and text
// conversions that never fail (ill-formed text becomes U+FFFD) and keep nothing.
#ifndef LOCALEMGR_TOOLS_XMESSAGEBOX_MESSAGE_BOX_TEXT_H
#define LOCALEMGR_TOOLS_XMESSAGEBOX_MESSAGE_BOX_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "LocaleMgr/LocaleMgrText.hpp"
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
  if (terminated != nullptr) *terminated = false;
  if (text == nullptr) return std::string();
  std::size_t length = 0;
  while (length < limit && text[length] != 0) ++length;
  if (terminated != nullptr) *terminated = length < limit;
  return localemgr::ToUtf8(localemgr::TextView(text, length));
}

inline std::string Utf8Of(const LMChar* text) { return Utf8Of(text, SIZE_MAX); }

// UTF-16 of UTF-8 text; a byte that does not start a valid sequence becomes U+FFFD.
inline std::basic_string<LMChar> Utf16Of(const std::string& text) {
  return localemgr::FromUtf8(text);
}

// A text as the scripted message box logs it on one line: backslash, line feed and carriage
// return written as \\, \n and \r.
inline std::string LogEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace xmb

#endif  // LOCALEMGR_TOOLS_XMESSAGEBOX_MESSAGE_BOX_TEXT_H
