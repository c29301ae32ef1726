// Escape expansion of language-file texts: the library's one pass against the four expansions
// done one after the other, as the file format defines them (a model kept here, in the test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/escapes.h"

namespace lm {
namespace {

WString W(const std::string& ascii) { return WString(ascii.begin(), ascii.end()); }

// One expansion of `sequence` by `replacement` over the whole text. A backslash right before
// the sequence keeps it literal: that one backslash is dropped instead.
void ExpandOne(WString& text, WStringView sequence, WStringView replacement) {
  std::size_t p = 0;
  for (;;) {
    const std::size_t q = text.find(sequence, p);
    if (q == WString::npos) return;
    if (q > 0 && text[q - 1] == LM_TEXT('\\')) {
      text.erase(q, 1);
      p = q + 1;  // past the letter that now stands at q
    } else {
      text.replace(q, sequence.size(), replacement);
      p = q + replacement.size();
    }
  }
}

// The four expansions one at a time, in their order, each a pass over the whole text.
WString OneByOne(WString text) {
  ExpandOne(text, LM_TEXT("\\n"), LM_TEXT("\n"));
  ExpandOne(text, LM_TEXT("\\r"), LM_TEXT("\r"));
  ExpandOne(text, LM_TEXT("\\t"), LM_TEXT("\t"));
  ExpandOne(text, LM_TEXT("\\v"), LM_TEXT("\v"));
  return text;
}

WString AllAtOnce(WString text) {
  ExpandEscapes(text);
  return text;
}

TEST(Escapes, Cases) {
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a\\nb", "a\nb"},
      {"\\n\\r\\t\\v", "\n\r\t\v"},
      {"\\\\n", "\\n"},
      {"\\\\\\n", "\\\\n"},  // the look-behind is one character
      {"\\\\\\\\n", "\\\\\\n"},
      {"\\x", "\\x"},
      {"end\\", "end\\"},
      {"\\", "\\"},
      {"\\\\", "\\\\"},
      {"\\n\\n", "\n\n"},
      {"\\\\n\\n", "\\n\n"},
      {"\\\\r\\n", "\\r\n"},
      {"\\\\n\\t", "\\n\t"},
      {"n\\", "n\\"},
      {"\\N", "\\N"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AllAtOnce(W(c.text)), W(c.expanded)) << c.text;
    EXPECT_EQ(OneByOne(W(c.text)), W(c.expanded)) << c.text;
  }
}

// Every text of up to eight characters over backslash, the four letters and one other letter.
TEST(Escapes, OnePassEqualsFourPassesOnEveryShortText) {
  const std::string alphabet = "\\nrtvx";
  std::size_t expanded = 0, differing = 0;
  for (std::size_t length = 0; length <= 8; ++length) {
    std::vector<std::size_t> digits(length, 0);
    for (;;) {
      WString text;
      for (std::size_t d : digits) text += static_cast<LMChar>(alphabet[d]);
      const WString once = AllAtOnce(text);
      if (once != OneByOne(text) && ++differing <= 5) {
        ADD_FAILURE() << "differs for \"" << std::string(text.begin(), text.end()) << "\"";
      }
      if (once != text) ++expanded;
      std::size_t k = 0;
      while (k < length && ++digits[k] == alphabet.size()) digits[k++] = 0;
      if (k == length) break;
    }
  }
  EXPECT_EQ(differing, 0u);
  // Two expansions that both did nothing would agree everywhere.
  EXPECT_GT(expanded, 0u);
}

}  // namespace
}  // namespace lm
