/*
 * Decodes UTF-8 to UTF-16 in one forward pass, writing to the caller's buffer without checking its
 * size. ASCII runs go through WidenAscii eight bytes at a time; longer sequences have their lead
 * and continuation bytes checked before they are combined. The first bad sequence ends the pass,
 * and units written before it stay in the buffer.
 */
#include "support/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace lm {

namespace {

// Eight ASCII bytes, lowest address first, as eight code units.
void WidenAscii(std::uint64_t word, LMChar* out) {
  if constexpr (std::endian::native == std::endian::little) {
    // Moves four packed bytes into four 16-bit lanes in two steps: ABCD is loaded as 0x44434241,
    // becomes 0x0000444300004241, then 0x0044004300420041.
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

std::size_t DecodeWellFormedUtf8(std::string_view text, LMChar* out) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  LMChar* o = out;
  const auto continuation = [](unsigned char byte) { return (byte & 0xC0u) == 0x80u; };
  while (p != end) {
    if (*p < 0x80) {
      // A run of ASCII, eight bytes at a time while it lasts.
      while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        // A set top bit in any byte means non-ASCII; the byte loop below then takes the ASCII
        // bytes ahead of it.
        if ((word & 0x8080808080808080ull) != 0) break;
        WidenAscii(word, o);
        p += 8;
        o += 8;
      }
      while (p != end && *p < 0x80) *o++ = static_cast<LMChar>(*p++);
      continue;
    }
    const unsigned char lead = *p;
    if (lead >= 0xC2 && lead <= 0xDF) {
      if (end - p < 2 || !continuation(p[1])) return kIllFormedUtf8;
      *o++ = static_cast<LMChar>(((lead & 0x1Fu) << 6) | (p[1] & 0x3Fu));
      p += 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      if (end - p < 3 || !continuation(p[1]) || !continuation(p[2])) return kIllFormedUtf8;
      // After E0 a second byte below A0 would encode less than 0x800; after ED one above 9F would
      // give a surrogate.
      if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F)) return kIllFormedUtf8;
      *o++ = static_cast<LMChar>(((lead & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu));
      p += 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])) {
        return kIllFormedUtf8;
      }
      if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F)) return kIllFormedUtf8;
      // F0 9F 98 80 gives 0x1F600; less 0x10000 that is 0xF600, whose upper bits make 0xD83D and
      // lower ten bits 0xDE00.
      const std::uint32_t cp =
          ((lead & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
      *o++ = static_cast<LMChar>(0xD800u + ((cp - 0x10000u) >> 10));
      *o++ = static_cast<LMChar>(0xDC00u + ((cp - 0x10000u) & 0x3FFu));
      p += 4;
    } else {
      return kIllFormedUtf8;
    }
  }
  return static_cast<std::size_t>(o - out);
}

}  // namespace lm
