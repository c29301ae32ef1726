// digest.h: the digest of a run of bytes, which tells a compiled language file whether the
// source it was made from is still the one beside it, and whether its own bytes are intact.
//
// A 64-bit digest of four interleaved multiply-rotate lanes, 32 bytes a round, so that a file of
// a few hundred kilobytes is digested in a few tens of microseconds. It detects accidental change
// (an edit, a torn or damaged copy) with a chance of missing it of about 2^-64; it is no defence
// against someone who crafts a collision on purpose, and needs none: whoever can write the
// compiled file can write the source. The value is part of the compiled file's format: changing
// it changes the format's version. Pure; never fails.
//
// A Digester takes the bytes piece by piece (a file read through a small buffer) and gives the
// value DigestOf gives for them all at once, however they were cut.
#ifndef LOCALEMGR_SUPPORT_DIGEST_H
#define LOCALEMGR_SUPPORT_DIGEST_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lm {

class Digester {
 public:
  Digester() noexcept;
  // The next bytes.
  void Add(std::string_view bytes) noexcept;
  // The digest of every byte added so far; more may be added after.
  std::uint64_t Finish() const noexcept;

 private:
  static constexpr std::size_t kRound = 32;
  std::uint64_t lanes_[4];
  std::uint64_t total_ = 0;
  char pending_[kRound];  // the start of a round not complete yet
  std::size_t pendingSize_ = 0;
};

std::uint64_t DigestOf(std::string_view bytes) noexcept;

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_DIGEST_H
