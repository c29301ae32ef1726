// variants.h: which ids of a tree are customisation variants (IDS_X_kiosk of IDS_X).
//
// An id is a variant when it ends in '_' and the name of a customisation: one the configuration
// names, the one asked about, or a suffix written in lower case (plain ids are capitals). A
// plural form (IDS_X:one) is a plain id; its customised form is IDS_X:one_kiosk.
#ifndef LOCALEMGR_TOOLS_SCAN_VARIANTS_H
#define LOCALEMGR_TOOLS_SCAN_VARIANTS_H

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "tools/scan/model.h"

namespace scan {

// The names of the customisations whose variants the tree's ids may be: those the configuration
// names, `customize`, and the lower-case suffixes of ids.
// Names looked up by a view of an id's end.
using CustomisationSet = std::set<std::string, std::less<>>;

CustomisationSet CustomisationNames(const Tree& tree, const Explanation& explanation,
                                    const std::string& customize);
// The customisation whose variant `id` is, with its plain id; both empty when it is plain.
std::pair<std::string, std::string> VariantOf(const std::string& id, const CustomisationSet& names);

}  // namespace scan

#endif  // LOCALEMGR_TOOLS_SCAN_VARIANTS_H
