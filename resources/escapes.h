// escapes.h: the backslash escapes of the language files, the one statement of their rules.
//
// In an id or a text, \n, \r, \t and \v stand for line feed, carriage return, tab and vertical
// tab. The reader expands them as four passes over the value, one for each escape in the order
// of kEscapes; in each pass a backslash right before the sequence keeps it literal and is
// dropped itself. Any other backslash stays as it is. The reader expands them (item_text.h), the
// tools write a text so that it reads back (tools/langconv/escapes.h) and point out backslash
// sequences that stay as written, all from this table.
#ifndef LOCALEMGR_RESOURCES_ESCAPES_H
#define LOCALEMGR_RESOURCES_ESCAPES_H

#include <cstddef>

#include "platform/wstring.h"

namespace lm {

// An escape: the letter after the backslash and the control character it stands for.
struct Escape {
  char letter;
  char control;
};

// In the order of the reader's passes.
inline constexpr Escape kEscapes[] = {{'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};

// The control character that a backslash and `letter` stand for; 0 when they stand for none.
constexpr char EscapedControl(char32_t letter) {
  for (const Escape& escape : kEscapes) {
    if (letter == static_cast<unsigned char>(escape.letter)) return escape.control;
  }
  return 0;
}

// Expands the escapes of `text` (`length` code units) in place, in one pass that gives what
// the four passes one after the other give; returns the new length (never more than `length`).
std::size_t ExpandEscapesInPlace(LMChar* text, std::size_t length) noexcept;

// The same on a string, which it returns. Never throws.
WString& ExpandEscapes(WString& text);

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_ESCAPES_H
