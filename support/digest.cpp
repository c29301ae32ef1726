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

// The whole rounds of `size` bytes at `p` into the lanes: how many bytes they took.
std::size_t Rounds(std::uint64_t (&lanes)[4], const char* p, std::size_t size) {
  std::uint64_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
  std::size_t done = 0;
  for (; size - done >= 32; done += 32) {
    a = Round(a, Word64(p + done));
    b = Round(b, Word64(p + done + 8));
    c = Round(c, Word64(p + done + 16));
    d = Round(d, Word64(p + done + 24));
  }
  lanes[0] = a;
  lanes[1] = b;
  lanes[2] = c;
  lanes[3] = d;
  return done;
}

}  // namespace

Digester::Digester() noexcept : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {}

void Digester::Add(std::string_view bytes) noexcept {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  total_ += left;
  if (pendingSize_ > 0) {
    const std::size_t take = left < kRound - pendingSize_ ? left : kRound - pendingSize_;
    std::memcpy(pending_ + pendingSize_, p, take);
    pendingSize_ += take;
    p += take;
    left -= take;
    if (pendingSize_ < kRound) return;
    Rounds(lanes_, pending_, kRound);
    pendingSize_ = 0;
  }
  const std::size_t done = Rounds(lanes_, p, left);
  if (left > done) std::memcpy(pending_, p + done, left - done);
  pendingSize_ = left - done;
}

std::uint64_t Digester::Finish() const noexcept {
  const char* p = pending_;
  std::size_t left = pendingSize_;
  std::uint64_t digest;
  if (total_ >= kRound) {
    digest = RotateLeft(lanes_[0], 1) + RotateLeft(lanes_[1], 7) + RotateLeft(lanes_[2], 12) +
             RotateLeft(lanes_[3], 18);
    for (const std::uint64_t lane : lanes_) digest = Merge(digest, lane);
  } else {
    digest = kPrime5;
  }
  digest += total_;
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

std::uint64_t DigestOf(std::string_view bytes) noexcept {
  Digester digester;
  digester.Add(bytes);
  return digester.Finish();
}

}  // namespace lm
