// search_rules.h: the rules of FindFirstFileW's search, for the platform files that answer it
// without Windows (the POSIX layer, the tests' fake platform). Pure functions over the names
// they are given: they hold no state, own nothing, and never fail (nor allocate).
#ifndef LOCALEMGR_PLATFORM_SEARCH_RULES_H
#define LOCALEMGR_PLATFORM_SEARCH_RULES_H

#include <string_view>
#include <vector>

#include "platform/wstring.h"

namespace lm::platform {

// Whether `name` matches the last component of a search pattern: `*` any run of units, `?` any
// one unit, ASCII letter case ignored, and "*.*" taken for "*" (names without a dot match it).
bool MatchesSearchPattern(WStringView pattern, WStringView name);

// Whether a file name found on another system is one Windows could hold: UTF-8, without a
// control character or any of \ / : * ? " < > |. The search never returns any other name.
bool IsWindowsFileName(std::string_view utf8Name);

// Puts names in the order NTFS returns them: by code unit after upper-casing ASCII letters;
// names equal but for case in a fixed order.
void SortAsNtfsLists(std::vector<WString>& names);

}  // namespace lm::platform

#endif  // LOCALEMGR_PLATFORM_SEARCH_RULES_H
