#include "escapes.h"

#include "tools/common/tool_support.h"

#include <cstdio>
#include <iterator>

#include "platform/unicode.h"
#include "resources/escapes.h"
#include "tools/scan/text_util.h"

namespace langconv {

namespace {

constexpr LMChar kBackslash = LM_TEXT('\\');

// Undoes one expansion pass of `letter` into `control`: the result R has Pass(R) == text.
WString UndoPass(const WString& text, LMChar letter, LMChar control) {
  WString out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const LMChar c = text[i];
    if (c == kBackslash) {
      std::size_t run = 1;
      while (i + run < text.size() && text[i + run] == kBackslash) ++run;
      out.append(run, kBackslash);
      // The pass drops one backslash of a run before the letter: give it one more.
      if (i + run < text.size() && text[i + run] == letter) out += kBackslash;
      i += run - 1;
    } else if (c == control && (i == 0 || text[i - 1] != kBackslash)) {
      out += kBackslash;
      out += letter;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::optional<EncodeProblem> EncodeEscapes(WStringView text, WString& out) {
  // Characters no file can hold, whatever the escapes.
  for (const lm::CodePoint cp : lm::CodePoints(text)) {
    const char32_t c = cp.value;
    const std::size_t i = cp.offset;
    if (!cp.valid) return EncodeProblem{i, "a lone surrogate"};
    if (c == '\v') {
      if (i > 0 && text[i - 1] == kBackslash) {
        return EncodeProblem{i,
                             "a vertical tab right after a backslash: its escape \\v would stay "
                             "literal there, and XML cannot hold the character itself"};
      }
      continue;
    }
    if (!IsXmlChar(c)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      return EncodeProblem{
          i, std::string("the character ") + code +
                 ", which XML cannot hold and no escape of the language files stands for"};
    }
  }
  // The reader's passes undone in the opposite order.
  WString work(text);
  for (auto escape = std::rbegin(lm::kEscapes); escape != std::rend(lm::kEscapes); ++escape) {
    work =
        UndoPass(work, static_cast<LMChar>(escape->letter), static_cast<LMChar>(escape->control));
  }
  out = std::move(work);
  return std::nullopt;
}

std::string XmlEscape(WStringView fileText, bool attribute) {
  return toolsupport::XmlEscaped(scan::Utf8(fileText), attribute, true);
}

}  // namespace langconv
