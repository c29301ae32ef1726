// plural_table_locales.h: every locale the plural-rule table names, for the tests that go
// through all of them.
#ifndef LOCALEMGR_TESTS_PUBLIC_PLURAL_TABLE_LOCALES_H
#define LOCALEMGR_TESTS_PUBLIC_PLURAL_TABLE_LOCALES_H

#include <string>
#include <string_view>
#include <vector>

#include "LocaleMgr/LocaleMgrPlural.hpp"

namespace lmtest {

// The locales of every rule set of the table, in its order (each set lists its own, blank
// between them).
inline std::vector<std::string> TableLocales() {
  std::vector<std::string> locales;
  for (const auto& set : localemgr::plural_data::kCardinalRules) {
    std::string_view rest = set.locales;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      locales.emplace_back(rest.substr(0, blank));
      if (blank == std::string_view::npos) break;
      rest.remove_prefix(blank + 1);
    }
  }
  return locales;
}

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_PUBLIC_PLURAL_TABLE_LOCALES_H
