// The rules of FindFirstFileW's search (search_rules.h).
#include "platform/search_rules.h"

#include <algorithm>

#include "platform/unicode.h"

namespace lm::platform {

namespace {

LMChar UpperAscii(LMChar c) { return c >= u'a' && c <= u'z' ? LMChar(c - 32) : c; }

// Folding to capitals decides where the units between the two cases go: `_` (0x5F) sorts after
// `a`, which counts as 0x41.
bool UpperLess(const WString& a, const WString& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](LMChar x, LMChar y) { return UpperAscii(x) < UpperAscii(y); });
}

}  // namespace

bool IsWindowsFileName(std::string_view utf8Name) {
  for (const char c : utf8Name) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without the cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      return false;
    }
  }
  return IsValidUtf8(utf8Name);
}

bool MatchesSearchPattern(WStringView pattern, WStringView name) {
  if (pattern == WStringView(LM_TEXT("*.*"))) pattern = LM_TEXT("*");
  std::size_t p = 0, n = 0, starP = WStringView::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == u'?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starP != WStringView::npos) {
      // The latest `*` takes one more unit and the rest is retried: `*ab` on `aab` fails at the
      // second `a`, then matches from there.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // The name is used up, so only stars may remain: `a*` matches `a`, `a?` does not.
  return p == pattern.size();
}

void SortAsNtfsLists(std::vector<WString>& names) {
  std::sort(names.begin(), names.end(), [](const WString& a, const WString& b) {
    // std::sort is not stable, so raw units break the tie: `A` (0x41) before `a` (0x61).
    return UpperLess(a, b) || (!UpperLess(b, a) && a < b);  // equal but for case: a fixed order
  });
}

}  // namespace lm::platform
