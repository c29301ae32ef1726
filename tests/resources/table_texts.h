// table_texts.h: the ASCII ids and texts of the table tests, in and out of their UTF-16 forms.
#ifndef LOCALEMGR_TESTS_RESOURCES_TABLE_TEXTS_H
#define LOCALEMGR_TESTS_RESOURCES_TABLE_TEXTS_H

#include <string>

#include "platform/wstring.h"

namespace lmtest {

inline lm::WString W(const std::string& ascii) { return lm::WString(ascii.begin(), ascii.end()); }

// The text as ASCII, or "<absent>" for null.
inline std::string Text(const LMChar* text) {
  if (text == nullptr) return "<absent>";
  std::string out;
  for (; *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

// A text long enough to be kept as UTF-8 until its first lookup (short ones are converted as
// they are stored).
inline std::string Long(const std::string& text) { return text + std::string(64, '.'); }

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_RESOURCES_TABLE_TEXTS_H
