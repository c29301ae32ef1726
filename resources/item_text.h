// item_text.h: the stored form of an id or a text read from a language file.
//
// A value comes from the XML reader as UTF-8; it is stored converted to UTF-16 (the platform's
// converter decides what ill-formed text becomes) with its escapes \n \r \t \v expanded. Ids are
// converted as a file is read; texts when first looked up (StringTable), with the same result.
#ifndef LOCALEMGR_RESOURCES_ITEM_TEXT_H
#define LOCALEMGR_RESOURCES_ITEM_TEXT_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/unicode.h"
#include "platform/wstring.h"
#include "resources/escapes.h"
#include "support/text.h"

namespace lm {

// Converts `utf8` (NUL-terminated at utf8.size()) into memory that `room(units)` provides: a
// block of at least `units` code units, the first call asking for utf8.size(), a second one
// (ill-formed text only) for the platform converter's result. Returns the stored form, which
// views that memory. Exhausted memory is thrown (std::bad_alloc) by `room` or the converter.
template <class Room>
WStringView ConvertItemValue(std::string_view utf8, Room&& room) {
  if (utf8.empty()) return WStringView();
  // UTF-16 never needs more code units than well-formed UTF-8 has bytes.
  LMChar* out = room(utf8.size());
  std::size_t length = DecodeWellFormedUtf8(utf8, out);
  if (length == kIllFormedUtf8) {
    const WString wide = ToWide(utf8.data(), platform::kUtf8CodePage);
    out = room(wide.size());
    length = wide.copy(out, wide.size());
  }
  // A backslash byte is never part of a multi-byte sequence: without one there is no escape.
  if (std::memchr(utf8.data(), '\\', utf8.size()) == nullptr) return WStringView(out, length);
  return WStringView(out, ExpandEscapesInPlace(out, length));
}

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_ITEM_TEXT_H
