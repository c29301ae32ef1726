// posix_text.h: UTF-8 and UTF-16 conversion for the POSIX layer, where code pages 0 and 65001
// are both UTF-8. Invalid input is converted the way Windows converts it with flags 0: each
// ill-formed part of UTF-8 becomes one U+FFFD, and so does every unpaired surrogate of UTF-16.
// Nothing is rejected. The parts are Unicode's maximal subparts, but for one difference of the
// Win32 converter: a lead byte followed by a continuation byte that cannot follow it (E0 80,
// ED A0, F0 80, F4 90: overlong forms, surrogates, code points above U+10FFFF) is one part.
#ifndef LOCALEMGR_PLATFORM_POSIX_TEXT_H
#define LOCALEMGR_PLATFORM_POSIX_TEXT_H

#include <string>
#include <string_view>

#include "platform/wstring.h"

namespace lm::platform {

WString Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(WStringView text);
// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace lm::platform

#endif  // LOCALEMGR_PLATFORM_POSIX_TEXT_H
