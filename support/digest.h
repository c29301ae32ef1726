// digest.h: the digest of a run of bytes, which tells a compiled language file whether the
// source it was made from is still the one beside it, and whether its own bytes are intact.
//
// A 64-bit digest of four interleaved multiply-rotate lanes, 32 bytes a round, so that a file of
// a few hundred kilobytes is digested in a few tens of microseconds. It detects accidental change
// (an edit, a torn or damaged copy) with a chance of missing it of about 2^-64; it is no defence
// against someone who crafts a collision on purpose, and needs none: whoever can write the
// compiled file can write the source. The value is part of the compiled file's format: changing
// it changes the format's version. Pure; never fails.
#ifndef LOCALEMGR_SUPPORT_DIGEST_H
#define LOCALEMGR_SUPPORT_DIGEST_H

#include <cstdint>
#include <string_view>

namespace lm {

std::uint64_t DigestOf(std::string_view bytes) noexcept;

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_DIGEST_H
