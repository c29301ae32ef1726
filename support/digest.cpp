// The bytes' digest: four lanes over 32-byte rounds, the tail folded in eight, four and one byte
// at a time, then mixed down.
#include "support/digest.h"

#include <cstring>

namespace lm {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ull;

constexpr std::uint64_t RotateLeft(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

std::uint64_t Word64(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);  // both targets are little-endian
  return word;
}

std::uint32_t Word32(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t word) {
  return RotateLeft(lane + word * kPrime2, 31) * kPrime1;
}

std::uint64_t Merge(std::uint64_t digest, std::uint64_t lane) {
  return (digest ^ Round(0, lane)) * kPrime1 + kPrime4;
}

}  // namespace

std::uint64_t DigestOf(std::string_view bytes) noexcept {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  std::uint64_t digest;
  if (left >= 32) {
    std::uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    for (; left >= 32; left -= 32, p += 32) {
      lanes[0] = Round(lanes[0], Word64(p));
      lanes[1] = Round(lanes[1], Word64(p + 8));
      lanes[2] = Round(lanes[2], Word64(p + 16));
      lanes[3] = Round(lanes[3], Word64(p + 24));
    }
    digest = RotateLeft(lanes[0], 1) + RotateLeft(lanes[1], 7) + RotateLeft(lanes[2], 12) +
             RotateLeft(lanes[3], 18);
    for (const std::uint64_t lane : lanes) digest = Merge(digest, lane);
  } else {
    digest = kPrime5;
  }
  digest += static_cast<std::uint64_t>(bytes.size());
  for (; left >= 8; left -= 8, p += 8) {
    digest = RotateLeft(digest ^ Round(0, Word64(p)), 27) * kPrime1 + kPrime4;
  }
  if (left >= 4) {
    digest = RotateLeft(digest ^ (Word32(p) * kPrime1), 23) * kPrime2 + kPrime3;
    left -= 4;
    p += 4;
  }
  for (; left > 0; --left, ++p) {
    digest = RotateLeft(digest ^ (static_cast<unsigned char>(*p) * kPrime5), 11) * kPrime1;
  }
  digest ^= digest >> 33;
  digest *= kPrime2;
  digest ^= digest >> 29;
  digest *= kPrime3;
  digest ^= digest >> 32;
  return digest;
}

}  // namespace lm
