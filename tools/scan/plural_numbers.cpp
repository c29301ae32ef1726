/*
 * Sorts a rule set's plural categories by probing it with one ascending list of integers, built on
 * first use and then shared; the categories found that way are passed back in to pick out those
 * the rules use but no sample reached.
 */
#include "tools/scan/plural_numbers.h"

#include <algorithm>
#include <set>

namespace scan {

const std::vector<std::uint64_t>& PluralSampleNumbers() {
  static const std::vector<std::uint64_t> numbers = [] {
    std::vector<std::uint64_t> out;
    for (std::uint64_t n = 0; n <= 10000; ++n) out.push_back(n);
    for (std::uint64_t power = 100000; power <= 10000000000ULL; power *= 10) {
      for (std::uint64_t k = 1; k <= 20; ++k) {
        out.push_back(power * k);
        out.push_back(power * k + 1);
        out.push_back(power * k + 2);
        out.push_back(power * k + 11);
        out.push_back(power * k + 101);
      }
    }
    // The steps overlap: 100000 * 10 and 1000000 * 1 are both 1,000,000. Sorting comes first
    // because unique drops only adjacent duplicates.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }();
  return numbers;
}

std::vector<localemgr::PluralCategory> IntegerCategories(const localemgr::PluralRules& rules) {
  std::set<localemgr::PluralCategory> seen;
  for (std::uint64_t n : PluralSampleNumbers()) {
    // The largest sample, 200,000,000,101, fits the signed type.
    seen.insert(rules.Select(static_cast<std::int64_t>(n)));
  }
  // The set iterates by enumerator value, so the result's order rests on how the enum is declared.
  return {seen.begin(), seen.end()};
}

std::vector<localemgr::PluralCategory> FractionCategories(
    const localemgr::PluralRules& rules, const std::vector<localemgr::PluralCategory>& integers) {
  std::vector<localemgr::PluralCategory> out;
  for (const localemgr::PluralCategory category : localemgr::kPluralCategories) {
    if (rules.Uses(category) &&
        std::find(integers.begin(), integers.end(), category) == integers.end()) {
      out.push_back(category);
    }
  }
  return out;
}

}  // namespace scan
