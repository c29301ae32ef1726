// wstring.h: the library's string types. Wide strings are UTF-16 on every platform, so lengths,
// ordering by code units and stored files behave the same everywhere. Types only: nothing here
// holds state or fails.
#ifndef LOCALEMGR_PLATFORM_WSTRING_H
#define LOCALEMGR_PLATFORM_WSTRING_H

#include <string>
#include <string_view>

#include "LocaleMgr/LocaleTypes.h"

namespace lm {

using WString = std::basic_string<LMChar>;
using WStringView = std::basic_string_view<LMChar>;

// The NUL-terminated text of a view's data, or the empty text for null.
inline WStringView ViewOf(const LMChar* text) { return text ? WStringView(text) : WStringView(); }

}  // namespace lm

#endif  // LOCALEMGR_PLATFORM_WSTRING_H
