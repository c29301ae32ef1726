// The fast UTF-8 decoder against the platform's converter: the same code units for every text
// it accepts, and every text it turns down is one the platform has to repair.
#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace lm {
namespace {

constexpr LMChar kReplacement = 0xFFFD;

WString Platform(const std::string& text) {
  WString out;
  EXPECT_TRUE(platform::MultiByteToWide(text.c_str(), platform::kUtf8CodePage, out));
  return out;
}

// Checks one text; returns true when the fast decoder accepted it.
bool Agrees(const std::string& text) {
  std::vector<LMChar> out(text.size() + 1);
  const std::size_t length = DecodeWellFormedUtf8(text, out.data());
  const WString expected = Platform(text);
  if (length == kIllFormedUtf8) {
    EXPECT_NE(expected.find(kReplacement), WString::npos)
        << "turned down a well-formed text, first byte " << +static_cast<unsigned char>(text[0]);
    return false;
  }
  EXPECT_EQ(WString(out.data(), length), expected)
      << "first byte " << +static_cast<unsigned char>(text[0]);
  return true;
}

TEST(Utf8, Cases) {
  const struct {
    const char* what;
    std::string text;
    bool wellFormed;
  } cases[] = {
      {"empty", "", true},
      {"ASCII longer than a word", "IDS_A_RATHER_LONG_ASCII_ID_0123456789", true},
      {"two-byte",
       "Fran\xC3\xA7"
       "ais",
       true},
      {"three-byte", "\xE4\xB8\xAD\xE6\x96\x87", true},
      {"four-byte, a surrogate pair", "\xF0\x9F\x98\x80", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", true},
      {"U+FFFD written out", "\xEF\xBF\xBD", true},
      {"ASCII then non-ASCII inside a word", "abcdefg\xC3\xA9hijklmnop", true},
      {"overlong two-byte", "\xC0\xAF", false},
      {"overlong three-byte", "\xE0\x80\xAF", false},
      {"overlong four-byte", "\xF0\x80\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lead F5", "\xF5\x80\x80\x80", false},
      {"stray continuation", "abc\x80", false},
      {"cut short at the end", "abc\xE4\xB8", false},
      {"missing continuation",
       "\xC3"
       "A",
       false},
      {"byte FF", "\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Agrees(c.text), c.wellFormed) << c.what;
}

// Every sequence of one and two bytes, and three- and four-byte sequences whose bytes are drawn
// from the boundaries of the encoding.
TEST(Utf8, AgreesWithThePlatformOnEveryShortSequence) {
  std::size_t accepted = 0;
  for (int a = 1; a < 256; ++a) {
    accepted += Agrees(std::string(1, static_cast<char>(a)));
    for (int b = 1; b < 256; ++b) {
      accepted += Agrees(std::string{static_cast<char>(a), static_cast<char>(b)});
    }
  }
  const unsigned char edges[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  for (int lead = 0xC0; lead < 256; ++lead) {
    for (unsigned char b : edges) {
      for (unsigned char c : edges) {
        const std::string three{static_cast<char>(lead), static_cast<char>(b),
                                static_cast<char>(c)};
        accepted += Agrees(three);
        for (unsigned char d : edges) accepted += Agrees(three + static_cast<char>(d));
      }
    }
  }
  EXPECT_GT(accepted, 0u);
}

}  // namespace
}  // namespace lm
