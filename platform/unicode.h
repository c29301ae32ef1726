// unicode.h: the one UTF-8 and UTF-16 codec of the library and its tools.
//
// A one-step decoder for each encoding (DecodeUtf8, DecodeUtf16), the encoders (AppendUtf8,
// AppendUtf16), validation, the conversions, and one way to walk a text code point by code point
// (CodePoints) that every caller uses, so that no caller does surrogate or continuation-byte
// arithmetic of its own. Only what builds or appends to a string allocates, and throws
// std::bad_alloc when memory runs out; nothing else throws.
//
// Ill-formed input is never rejected by the decoders: it is reported, and each caller decides
// what it becomes (U+FFFD, an escape, a refusal). An ill-formed part of UTF-8 is what the Win32
// converter replaces by one U+FFFD: the longest prefix of a well-formed sequence (at least one
// byte), except that a second byte that is a continuation byte but cannot follow the lead (E0 80,
// ED A0, F0 80, F4 90: an overlong form, a surrogate, a code point above U+10FFFF) is taken
// together with the lead. Callers that want every byte judged on its own step one byte instead
// (Step::kEachByte). An ill-formed part of UTF-16 is one unpaired surrogate. A byte-order mark is
// an ordinary character (U+FEFF) here: the readers of files strip it.
//
// The public header LocaleMgr/LocaleMgrText.hpp keeps its own copy for hosts; one table of cases
// (tests/platform/unicode_test.cpp) holds both to the same answers.
#ifndef LOCALEMGR_PLATFORM_UNICODE_H
#define LOCALEMGR_PLATFORM_UNICODE_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/wstring.h"

namespace lm {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;

constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// A byte that continues a UTF-8 sequence (10xxxxxx); every other byte starts a character.
constexpr bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// One step of a decoder: the code point at a position and the code units it takes.
struct Decoded {
  // The code point; for an ill-formed part U+FFFD (UTF-8) or the unpaired surrogate (UTF-16).
  char32_t value = 0;
  // Code units taken: 1-4 bytes or 1-2 UTF-16 units; for an ill-formed part, its length.
  std::size_t length = 0;
  bool valid = false;
};

// The lowest and highest second byte a lead byte of three or four bytes allows: no overlong
// forms, no surrogates, nothing above U+10FFFF.
constexpr unsigned LowestSecondByte(unsigned lead) {
  return lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
}
constexpr unsigned HighestSecondByte(unsigned lead) {
  return lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
}

// The length of the ill-formed part at `p` (`left` bytes, at least one), as the Win32 converter
// takes it: the longest prefix of a well-formed sequence, or the lead and a second byte that is
// a continuation byte it does not allow. Out of line: DecodeUtf8 stays small enough to inline.
std::size_t IllFormedUtf8Length(const unsigned char* p, std::size_t left) noexcept;

// The character of the `left` bytes at `p` (at least one).
[[gnu::always_inline]] inline Decoded DecodeUtf8(const unsigned char* p, std::size_t left) {
  const auto continues = [p](std::size_t k) { return (p[k] & 0xC0u) == 0x80u; };
  const unsigned lead = p[0];
  if (lead < 0x80) return {lead, 1, true};
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (left >= 2 && continues(1)) return {((lead & 0x1Fu) << 6) | (p[1] & 0x3Fu), 2, true};
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    if (left >= 3 && continues(2) && p[1] >= LowestSecondByte(lead) &&
        p[1] <= HighestSecondByte(lead)) {
      return {((lead & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu), 3, true};
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    if (left >= 4 && continues(2) && continues(3) && p[1] >= LowestSecondByte(lead) &&
        p[1] <= HighestSecondByte(lead)) {
      return {
          ((lead & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu),
          4, true};
    }
  }
  return {kReplacementCharacter, IllFormedUtf8Length(p, left), false};
}

// The character of `text` at byte `at` (which must be before the end).
inline Decoded DecodeUtf8(std::string_view text, std::size_t at) {
  return DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at);
}

// The character of `text` at unit `at` (which must be before the end): a code point of the
// BMP, a surrogate pair, or an unpaired surrogate (not valid, its value the surrogate).
constexpr Decoded DecodeUtf16(WStringView text, std::size_t at) {
  const char32_t unit = static_cast<char16_t>(text[at]);
  if (!IsSurrogate(unit)) return {unit, 1, true};
  if (IsHighSurrogate(unit) && at + 1 < text.size()) {
    const char32_t next = static_cast<char16_t>(text[at + 1]);
    if (IsLowSurrogate(next)) return {0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), 2, true};
  }
  return {unit, 1, false};
}

// Writes the UTF-8 bytes of `cp` (at most U+10FFFF, not a surrogate) at `out`; returns the
// number written (1-4).
constexpr std::size_t EncodeUtf8(char32_t cp, char* out) {
  const auto put = [](char32_t value) { return static_cast<char>(static_cast<unsigned>(value)); };
  if (cp < 0x80) {
    out[0] = put(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = put(0xC0 | (cp >> 6));
    out[1] = put(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = put(0xE0 | (cp >> 12));
    out[1] = put(0x80 | ((cp >> 6) & 0x3F));
    out[2] = put(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = put(0xF0 | (cp >> 18));
  out[1] = put(0x80 | ((cp >> 12) & 0x3F));
  out[2] = put(0x80 | ((cp >> 6) & 0x3F));
  out[3] = put(0x80 | (cp & 0x3F));
  return 4;
}

// Writes the UTF-16 units of `cp` (at most U+10FFFF) at `out`; returns the number written (1-2).
constexpr std::size_t EncodeUtf16(char32_t cp, LMChar* out) {
  if (cp < 0x10000) {
    out[0] = static_cast<LMChar>(cp);
    return 1;
  }
  out[0] = static_cast<LMChar>(0xD800 + ((cp - 0x10000) >> 10));
  out[1] = static_cast<LMChar>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  return 2;
}

inline void AppendUtf8(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(cp, bytes));
}

inline void AppendUtf16(WString& out, char32_t cp) {
  LMChar units[2];
  out.append(units, EncodeUtf16(cp, units));
}

// How far a walk steps past an ill-formed part of UTF-8.
enum class Step {
  kEachPart,  // the part as the Win32 converter takes it (see above)
  kEachByte,  // one byte: every byte that starts no well-formed sequence is reported on its own
};

// One character of a walk: its decoding, and the offset (in code units) where it starts.
struct CodePoint : Decoded {
  std::size_t offset = 0;
};

// The characters of a UTF-8 (Char = char) or UTF-16 (Char = LMChar) text, in order:
//   for (const CodePoint c : CodePoints(text)) ...
// The text must outlive the walk.
template <class Char>
class CodePoints {
 public:
  using View = std::basic_string_view<Char>;

  class Iterator {
   public:
    using value_type = CodePoint;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(View text, Step step) : text_(text), step_(step) { Decode(); }

    const CodePoint& operator*() const { return current_; }
    const CodePoint* operator->() const { return &current_; }
    Iterator& operator++() {
      current_.offset += current_.length;
      Decode();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(std::default_sentinel_t) const { return current_.offset >= text_.size(); }

   private:
    void Decode() {
      if (current_.offset >= text_.size()) return;
      const std::size_t offset = current_.offset;
      if constexpr (sizeof(Char) == 1) {
        static_cast<Decoded&>(current_) = DecodeUtf8(text_, offset);
        if (!current_.valid && step_ == Step::kEachByte) current_.length = 1;
      } else {
        static_cast<Decoded&>(current_) = DecodeUtf16(text_, offset);
      }
      current_.offset = offset;
    }

    View text_;
    Step step_ = Step::kEachPart;
    CodePoint current_;
  };

  explicit CodePoints(View text, Step step = Step::kEachPart) : text_(text), step_(step) {}

  Iterator begin() const { return Iterator(text_, step_); }
  std::default_sentinel_t end() const { return std::default_sentinel; }

 private:
  View text_;
  Step step_;
};

CodePoints(std::string_view)->CodePoints<char>;
CodePoints(std::string_view, Step)->CodePoints<char>;
CodePoints(WStringView)->CodePoints<LMChar>;

// True when `text` is well-formed.
bool IsValidUtf8(std::string_view text);
bool IsValidUtf16(WStringView text);

// UTF-8 to UTF-16, each ill-formed part (Step::kEachPart) becoming one U+FFFD: what the Win32
// converter gives with flags 0.
WString Utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8, each unpaired surrogate becoming U+FFFD.
std::string Utf16ToUtf8(WStringView text);

// A fast UTF-8 to UTF-16 decoder for well-formed text, eight ASCII bytes at a time: language
// files are UTF-8 and nearly always well-formed. Decodes `text` into `out`, which has room for
// text.size() code units (never more are needed). Returns the number of code units written, or
// kIllFormedUtf8 when `text` holds an ill-formed part; `out` is then left in an unspecified
// state. For well-formed text the result is Utf8ToUtf16's.
inline constexpr std::size_t kIllFormedUtf8 = static_cast<std::size_t>(-1);
std::size_t DecodeWellFormedUtf8(std::string_view text, LMChar* out) noexcept;

}  // namespace lm

#endif  // LOCALEMGR_PLATFORM_UNICODE_H
