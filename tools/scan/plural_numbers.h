// plural_numbers.h: the integers gettext's plural forms are judged on.
//
// gettext counts in integers only: a PO file's forms are the CLDR categories some integer has.
// Which integers are asked is one list (every integer to 10,000, then multiples of the powers of
// ten to 10^10 with a few offsets, so that categories such as French `many`, 1,000,000, are
// found), shared by the forms langconv writes and matches and by the messages langcheck counts.
#ifndef LOCALEMGR_TOOLS_SCAN_PLURAL_NUMBERS_H
#define LOCALEMGR_TOOLS_SCAN_PLURAL_NUMBERS_H

#include <cstdint>
#include <vector>

#include "LocaleMgr/LocaleMgrPlural.hpp"

namespace scan {

// The integers both rule sets are asked about, in order.
const std::vector<std::uint64_t>& PluralSampleNumbers();

// The categories that integers have in `rules`, in CLDR's order: gettext's forms.
std::vector<localemgr::PluralCategory> IntegerCategories(const localemgr::PluralRules& rules);

// The categories `rules` use that no integer has (`integers`, IntegerCategories(rules)), in
// CLDR's order: those only fractions take (Polish and Russian `other`: 1.5).
std::vector<localemgr::PluralCategory> FractionCategories(
    const localemgr::PluralRules& rules, const std::vector<localemgr::PluralCategory>& integers);

}  // namespace scan

#endif  // LOCALEMGR_TOOLS_SCAN_PLURAL_NUMBERS_H
