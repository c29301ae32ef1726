// The file form of a text: exhaustively over short texts, against the library's own escape
// expansion; and the PO notation read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escapes.h"
#include "po.h"
#include "service/locale_mgr_impl.h"
#include "text_util.h"

namespace {

using langconv::EncodeEscapes;
using lm::WString;

WString Expanded(WString text) {
  lm::CLocaleMgrImpl::ExpandEscapes(text);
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
      ASSERT_TRUE(BackslashBeforeVerticalTab(text)) << langcheck::Utf8(text);
      EXPECT_EQ(text[problem->index], LM_TEXT('\v'));
      return;
    }
    ASSERT_FALSE(BackslashBeforeVerticalTab(text)) << langcheck::Utf8(text);
    ASSERT_EQ(file.find(LM_TEXT('\v')), WString::npos) << "XML cannot hold a vertical tab";
    ASSERT_EQ(Expanded(file), text)
        << langcheck::Utf8(text) << " written as " << langcheck::Utf8(file);
  });
  EXPECT_GT(refused, 0u);
}

TEST(EncodeEscapes, NoFileTextGivesAVerticalTabAfterABackslash) {
  // Why the refused texts have no file form: over every file text XML can hold (no vertical
  // tab), the expansion never puts a backslash right before a vertical tab.
  EveryText(LM_TEXT("\\nrtvx\n\r\t"), 6, [&](const WString& file) {
    ASSERT_FALSE(BackslashBeforeVerticalTab(Expanded(file))) << langcheck::Utf8(file);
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
      ASSERT_TRUE(problem.has_value()) << langcheck::Utf8(c.text);
      EXPECT_EQ(problem->index, c.index);
      EXPECT_FALSE(problem->reason.empty());
    } else {
      ASSERT_FALSE(problem.has_value()) << problem->reason;
      EXPECT_EQ(file, c.file);
    }
  }
  // A surrogate pair is one character XML holds.
  WString file;
  EXPECT_FALSE(EncodeEscapes(langcheck::Wide("\xF0\x9F\x98\x80"), file).has_value());
}

TEST(Po, TextsReadBackAsWritten) {
  langconv::Catalog catalog;
  catalog.module = "Demo";
  catalog.code = "_de-de";
  const std::vector<std::string> texts = {
      "plain",      "two\nlines\n", "\nleading",    "quote \" and \\ backslash",
      "\t\r\n\v\a", "\\n literal",  "日本語 עברית", "",
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    langconv::Entry entry;
    entry.id = langcheck::Wide("ID_" + std::to_string(i));
    entry.source = langcheck::Wide(texts[i]);
    entry.target = langcheck::Wide(texts[texts.size() - 1 - i]);
    entry.translated = !entry.target.empty();
    entry.obsolete = i == 2;
    catalog.entries.push_back(entry);
  }
  langconv::Catalog read;
  langconv::PoHeader header;
  std::vector<std::string> errors;
  ASSERT_TRUE(langconv::ReadPo(langconv::WritePo(catalog), read, header, errors)) << errors.front();
  EXPECT_EQ(read.module, "Demo");
  EXPECT_EQ(read.code, "_de-de");
  ASSERT_EQ(read.entries.size(), catalog.entries.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(read.entries[i].id, catalog.entries[i].id);
    EXPECT_EQ(read.entries[i].source, catalog.entries[i].source) << i;
    EXPECT_EQ(read.entries[i].target, catalog.entries[i].target) << i;
    EXPECT_EQ(read.entries[i].translated, catalog.entries[i].translated) << i;
    EXPECT_EQ(read.entries[i].obsolete, catalog.entries[i].obsolete) << i;
  }
}

TEST(Po, ReadsWhatTranslationToolsWriteAndRejectsTheRest) {
  const std::string header =
      "msgid \"\"\nmsgstr \"X-Module: Demo\\nX-Language-Code: _de-de\\n\"\n\n";
  const struct {
    std::string body;
    std::string error;  // empty: read, with this target for the id A
    std::string target;
  } cases[] = {
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"\"\n\"one \"\n\"two\\101\\x42\"\n", "", "one twoAB"},
      {"#, fuzzy\nmsgctxt \"A\"\nmsgid \"x\"\nmsgstr \"y\"\n", "", "y"},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"a\\qb\"\n", "unknown escape \\q", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"open\n", "expected a string", ""},
      {"msgid \"x\"\nmsgstr \"y\"\n", "without msgctxt", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[0] \"y\"\n", "plural", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"y\"\n\nmsgctxt \"A\"\nmsgid \"z\"\nmsgstr \"w\"\n",
       "given twice", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"\xC3\x28\"\n", "not valid UTF-8", ""},
  };
  for (const auto& c : cases) {
    langconv::Catalog catalog;
    langconv::PoHeader read;
    std::vector<std::string> errors;
    const bool ok = langconv::ReadPo(header + c.body, catalog, read, errors);
    if (c.error.empty()) {
      ASSERT_TRUE(ok) << c.body << errors.front();
      ASSERT_EQ(catalog.entries.size(), 1u);
      EXPECT_EQ(langcheck::Utf8(catalog.entries[0].target), c.target);
    } else {
      ASSERT_FALSE(ok) << c.body;
      EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    }
  }
}

}  // namespace
