// language_choice.h: which language a name or code typed for `localehost switch` selects.
//
// A code (_de-de, or de-de) or a display name, compared first exactly, then folded: letter
// case and full-width forms do not count (see AppendFolded in language_choice.cpp). A name
// that fits several languages selects none and names them; one that fits none names the close
// ones, closest first.
#ifndef LOCALEMGR_TOOLS_LOCALEHOST_LANGUAGE_CHOICE_H
#define LOCALEMGR_TOOLS_LOCALEHOST_LANGUAGE_CHOICE_H

#include <cstddef>
#include <string>
#include <vector>

#include "LocaleMgr/LocaleMgrHost.hpp"

namespace localehost {

// What a typed language name or code selects among the languages (indexes into them).
struct Choice {
  std::vector<std::size_t> matches;  // one: the language; more: the name is ambiguous
  std::vector<std::size_t> close;    // when nothing matches: the close ones, closest first
};

Choice Choose(const std::vector<localemgr::Language>& languages, const std::string& typed);

}  // namespace localehost

#endif  // LOCALEMGR_TOOLS_LOCALEHOST_LANGUAGE_CHOICE_H
