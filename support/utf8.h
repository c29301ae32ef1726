// utf8.h: a fast UTF-8 to UTF-16 decoder for well-formed text.
//
// Language files are UTF-8 and nearly always well-formed, so their texts are decoded here,
// eight ASCII bytes at a time. Anything ill-formed is left to the platform's converter (ToWide),
// whose replacement of bad sequences by U+FFFD this decoder does not try to imitate: for
// well-formed input both give the same code units.
#ifndef LOCALEMGR_SUPPORT_UTF8_H
#define LOCALEMGR_SUPPORT_UTF8_H

#include <cstddef>
#include <string_view>

#include "platform/wstring.h"

namespace lm {

inline constexpr std::size_t kIllFormedUtf8 = static_cast<std::size_t>(-1);

// Decodes `text` into `out`, which has room for text.size() code units (never more are
// needed). Returns the number of code units written, or kIllFormedUtf8 when `text` holds an
// ill-formed sequence (an overlong form, a surrogate, a code point above U+10FFFF, a stray or
// missing continuation byte); `out` is then left in an unspecified state.
std::size_t DecodeWellFormedUtf8(std::string_view text, LMChar* out) noexcept;

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_UTF8_H
