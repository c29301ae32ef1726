/*
 * Validates and converts UTF-8 and UTF-16 text on top of the one-step decoders. The validators and
 * string conversions walk the text through CodePoints, while DecodeWellFormedUtf8 steps over the
 * bytes itself and gives up at the first ill-formed part. DecodeUtf8 calls IllFormedUtf8Length
 * only after a sequence has failed, so well-formed text never pays for that scan.
 */
#include "platform/unicode.h"

#include <bit>
#include <cstring>

namespace lm {

namespace {

// Eight ASCII bytes, lowest address first, as eight code units.
void WidenAscii(std::uint64_t word, LMChar* out) {
  if constexpr (std::endian::native == std::endian::little) {
    // Moves four bytes apart into 16-bit lanes: 0x44434241 becomes 0x0000444300004241, then
    // 0x0044004300420041.
    const auto spread = [](std::uint64_t x) {
      x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
      return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    };
    const std::uint64_t low = spread(word & 0xFFFFFFFFull), high = spread(word >> 32);
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + 4, &high, sizeof high);
  } else {
    unsigned char bytes[8];
    std::memcpy(bytes, &word, sizeof word);
    for (int k = 0; k < 8; ++k) out[k] = static_cast<LMChar>(bytes[k]);
  }
}

}  // namespace

std::size_t IllFormedUtf8Length(const unsigned char* p, std::size_t left) noexcept {
  const unsigned lead = p[0];
  // A byte that begins no sequence, such as 80, gets 1 and is a part alone. E2 82 41 returns 2:
  // the scan stops at 41, which is left to be decoded next.
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 1;
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= left || (p[k] & 0xC0u) != 0x80u) return k;
    if (k == 1 && (p[1] < LowestSecondByte(lead) || p[1] > HighestSecondByte(lead))) return 2;
  }
  return length;  // not reached for an ill-formed part
}

bool IsValidUtf8(std::string_view text) {
  for (const CodePoint c : CodePoints(text)) {
    if (!c.valid) return false;
  }
  return true;
}

bool IsValidUtf16(WStringView text) {
  for (const CodePoint c : CodePoints(text)) {
    if (!c.valid) return false;
  }
  return true;
}

WString Utf8ToUtf16(std::string_view text) {
  WString out;
  out.reserve(text.size());
  for (const CodePoint c : CodePoints(text)) AppendUtf16(out, c.value);
  return out;
}

std::string Utf16ToUtf8(WStringView text) {
  std::string out;
  out.reserve(text.size());
  for (const CodePoint c : CodePoints(text)) {
    // An unpaired surrogate comes back as its own value, which has no well-formed UTF-8 form.
    AppendUtf8(out, c.valid ? c.value : kReplacementCharacter);
  }
  return out;
}

std::size_t DecodeWellFormedUtf8(std::string_view text, LMChar* out) noexcept {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t at = 0;
  LMChar* o = out;
  while (at < size) {
    if (bytes[at] < 0x80) {
      // A run of ASCII, eight bytes at a time while it lasts.
      while (size - at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        // A byte of 0x80 or more has its top bit set; the loop below still takes the ASCII before
        // it.
        if ((word & 0x8080808080808080ull) != 0) break;
        WidenAscii(word, o);
        at += 8;
        o += 8;
      }
      while (at < size && bytes[at] < 0x80) *o++ = static_cast<LMChar>(bytes[at++]);
      continue;
    }
    const Decoded c = DecodeUtf8(bytes + at, size - at);
    if (!c.valid) return kIllFormedUtf8;
    at += c.length;
    if (c.length < 4) {
      *o++ = static_cast<LMChar>(c.value);
    } else {
      // Four bytes give two units, so the output never outgrows text.size() units.
      o += EncodeUtf16(c.value, o);
    }
  }
  return static_cast<std::size_t>(o - out);
}

}  // namespace lm
