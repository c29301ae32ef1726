// utf16_bytes.h: the bytes of a UTF-16 profile file, as the profile tests write them.
#ifndef LOCALEMGR_TESTS_PLATFORM_UTF16_BYTES_H
#define LOCALEMGR_TESTS_PLATFORM_UTF16_BYTES_H

#include <string>
#include <string_view>

namespace lm::testing_utf16 {

enum class Mark { kWith, kWithout };

// `text` in UTF-16 little-endian, after the byte-order mark FF FE unless told otherwise.
inline std::string Le(std::u16string_view text, Mark mark = Mark::kWith) {
  std::string bytes = mark == Mark::kWith ? "\xFF\xFE" : "";
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// `text` in UTF-16 big-endian, after the byte-order mark FE FF unless told otherwise.
inline std::string Be(std::u16string_view text, Mark mark = Mark::kWith) {
  std::string bytes = mark == Mark::kWith ? "\xFE\xFF" : "";
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit >> 8));
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
  return bytes;
}

}  // namespace lm::testing_utf16

#endif  // LOCALEMGR_TESTS_PLATFORM_UTF16_BYTES_H
