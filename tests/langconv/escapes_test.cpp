// The file form of a text: exhaustively over short texts, against the library's own escape
// expansion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escapes.h"
#include "resources/escapes.h"
#include "tools/scan/text_util.h"

namespace {

using langconv::EncodeEscapes;
using lm::WString;

WString Expanded(WString text) {
  lm::ExpandEscapes(text);
  return text;
}

bool BackslashBeforeVerticalTab(const WString& text) {
  return text.find(LM_TEXT("\\\v")) != WString::npos;
}

// Calls `visit` with every text of up to `length` characters over `alphabet`.
template <typename Visit>
void EveryText(const WString& alphabet, std::size_t length, Visit visit) {
  std::vector<std::size_t> digits;
  WString text;
  for (;;) {
    visit(text);
    std::size_t i = 0;
    while (i < digits.size() && digits[i] + 1 == alphabet.size()) {
      digits[i] = 0;
      text[i] = alphabet[0];
      ++i;
    }
    if (i == digits.size()) {
      if (digits.size() == length) return;
      digits.push_back(0);
      text += alphabet[0];
    } else {
      text[i] = alphabet[++digits[i]];
    }
  }
}

const WString kAlphabet = LM_TEXT("\\nrtvx\n\r\t\v");

TEST(EncodeEscapes, EveryShortTextReadsBackExactlyOrHasAVerticalTabAfterABackslash) {
  std::size_t refused = 0;
  EveryText(kAlphabet, 6, [&](const WString& text) {
    WString file;
    const auto problem = EncodeEscapes(text, file);
    if (problem) {
      ++refused;
      ASSERT_TRUE(BackslashBeforeVerticalTab(text)) << scan::Utf8(text);
      EXPECT_EQ(text[problem->index], LM_TEXT('\v'));
      return;
    }
    ASSERT_FALSE(BackslashBeforeVerticalTab(text)) << scan::Utf8(text);
    ASSERT_EQ(file.find(LM_TEXT('\v')), WString::npos) << "XML cannot hold a vertical tab";
    ASSERT_EQ(Expanded(file), text) << scan::Utf8(text) << " written as " << scan::Utf8(file);
  });
  EXPECT_GT(refused, 0u);
}

TEST(EncodeEscapes, NoFileTextGivesAVerticalTabAfterABackslash) {
  // Why the refused texts have no file form: over every file text XML can hold (no vertical
  // tab), the expansion never puts a backslash right before a vertical tab.
  EveryText(LM_TEXT("\\nrtvx\n\r\t"), 6, [&](const WString& file) {
    ASSERT_FALSE(BackslashBeforeVerticalTab(Expanded(file))) << scan::Utf8(file);
  });
}

TEST(EncodeEscapes, PrefersEscapesAndRefusesWhatXmlCannotHold) {
  const struct {
    WString text;
    WString file;  // empty: refused
    std::size_t index;
  } cases[] = {
      {LM_TEXT("a\nb\tc\rd\ve"), LM_TEXT("a\\nb\\tc\\rd\\ve"), 0},
      {LM_TEXT("\\n"), LM_TEXT("\\\\n"), 0},
      {LM_TEXT("\\\\n"), LM_TEXT("\\\\\\n"), 0},
      {LM_TEXT("x\\"), LM_TEXT("x\\"), 0},
      {LM_TEXT("\\\n"), LM_TEXT("\\\n"), 0},  // the escape would stay literal after a backslash
      {LM_TEXT("ok\\\v"), LM_TEXT(""), 3},
      {WString(1, 0x01), LM_TEXT(""), 0},
      {WString(LM_TEXT("ab")) + WString(1, 0x0C), LM_TEXT(""), 2},
      {WString(1, 0xFFFE), LM_TEXT(""), 0},
      {WString(1, 0xD800) + LM_TEXT("x"), LM_TEXT(""), 0},
  };
  for (const auto& c : cases) {
    WString file;
    const auto problem = EncodeEscapes(c.text, file);
    if (c.file.empty()) {
      ASSERT_TRUE(problem.has_value()) << scan::Utf8(c.text);
      EXPECT_EQ(problem->index, c.index);
      EXPECT_FALSE(problem->reason.empty());
    } else {
      ASSERT_FALSE(problem.has_value()) << problem->reason;
      EXPECT_EQ(file, c.file);
    }
  }
  // A surrogate pair is one character XML holds.
  WString file;
  EXPECT_FALSE(EncodeEscapes(scan::Wide("\xF0\x9F\x98\x80"), file).has_value());
}

}  // namespace
