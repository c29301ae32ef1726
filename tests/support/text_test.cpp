/*
 * Checks the conversions between narrow and wide text in both directions. Text beyond ASCII is
 * tried in UTF-8 alone, as the ANSI code page depends on the system.
 */
#include "support/text.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace lm {
namespace {

using platform::kAnsiCodePage;
using platform::kUtf8CodePage;

TEST(Text, EmptyAndNullTextsGiveEmptyStrings) {
  EXPECT_EQ(ToWide("", kUtf8CodePage), WString());
  // A null pointer counts as empty text.
  EXPECT_EQ(ToWide(static_cast<const char*>(nullptr), kUtf8CodePage), WString());
  EXPECT_EQ(ToNarrow(LM_TEXT(""), kUtf8CodePage), std::string());
  EXPECT_EQ(ToNarrow(static_cast<const LMChar*>(nullptr), kAnsiCodePage), std::string());
}

TEST(Text, Utf8RoundTrip) {
  // é, the euro sign, a CJK ideograph and a character outside the BMP (a surrogate pair).
  const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\xF0\x9F\x98\x80";
  const WString wide = ToWide(utf8, kUtf8CodePage);
  // Five characters give six units: 0x1F600 - 0x10000 = 0xF600, which splits into 0xD800 + 0x3D
  // and 0xDC00 + 0x200.
  const WString expected = {LM_TEXT('A'),   LMChar(0xE9),   LMChar(0x20AC),
                            LMChar(0x4E2D), LMChar(0xD83D), LMChar(0xDE00)};
  EXPECT_EQ(wide, expected);
  EXPECT_EQ(ToNarrow(wide, kUtf8CodePage), utf8);
}

TEST(Text, AsciiIsTheSameInEveryCodePage) {
  EXPECT_EQ(ToWide("_en-us", kAnsiCodePage), LM_TEXT("_en-us"));
  EXPECT_EQ(ToNarrow(LM_TEXT("_en-us"), kAnsiCodePage), "_en-us");
}

}  // namespace
}  // namespace lm
