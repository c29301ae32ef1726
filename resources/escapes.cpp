// The escapes of the language files: their expansion.
#include "resources/escapes.h"

#include <algorithm>

namespace lm {

// One pass gives the result of the four passes one after the other: a pass never
// makes or breaks a backslash-letter pair of another letter, and the look-behind of a pair is
// always the character before it in the original text (a pass leaves before the next pair either a
// letter or a control character, never a backslash, where the original had a letter or a
// backslash that is kept).
std::size_t ExpandEscapesInPlace(LMChar* text, std::size_t length) noexcept {
  LMChar* const end = text + length;
  LMChar* read = std::find(text, end, LM_TEXT('\\'));
  LMChar* write = read;
  LMChar before = read != text ? read[-1] : LMChar();  // as in the original text
  for (; read != end; ++read) {
    const LMChar c = *read;
    if (c == LM_TEXT('\\') && read + 1 != end) {
      const LMChar control = static_cast<LMChar>(EscapedControl(read[1]));
      if (control != 0) {
        if (before != LM_TEXT('\\')) {
          *write++ = control;
          before = read[1];
          ++read;
        } else {
          before = c;  // escaped: this backslash goes, the letter stays as written
        }
        continue;
      }
    }
    *write++ = c;
    before = c;
  }
  return static_cast<std::size_t>(write - text);
}

WString& ExpandEscapes(WString& text) {
  text.resize(ExpandEscapesInPlace(text.data(), text.size()));  // only shrinks: cannot throw
  return text;
}

}  // namespace lm
