#include "tools/scan/variants.h"

#include <algorithm>

#include "tools/scan/text_util.h"

namespace scan {

CustomisationSet CustomisationNames(const Tree& tree, const Explanation& explanation,
                                    const std::string& customize) {
  // Those the configuration and the command line name, and the lower-case suffixes of ids (ids
  // themselves are written in capitals). A plural form's category (IDS_X:one) is no suffix: a
  // customised form puts its suffix after it (IDS_X:one_kiosk).
  CustomisationSet names;
  for (const std::string& name : explanation.customizeNames) {
    if (!name.empty()) names.insert(name);
  }
  if (!customize.empty()) names.insert(customize);
  for (const Module& module : tree.modules) {
    for (const LanguageFile& file : module.files) {
      for (const Item& item : file.items) {
        const std::string id = Utf8(item.id);
        const auto last = id.rfind('_');
        if (last == std::string::npos || last == 0 || last + 1 == id.size()) continue;
        const std::string suffix = id.substr(last + 1);
        if (suffix.find(':') != std::string::npos) continue;
        if (std::any_of(suffix.begin(), suffix.end(), [](char c) {
              return !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9');
            })) {
          names.insert(suffix);
        }
      }
    }
  }
  return names;
}

std::pair<std::string, std::string> VariantOf(const std::string& id,
                                              const CustomisationSet& names) {
  // Each '_' after the first character starts a suffix that may be a name: looked up, not
  // compared with every name. Of several, the first name in order wins.
  const std::string* found = nullptr;
  const std::string_view view = id;
  for (std::size_t at = view.find('_', 1); at != std::string_view::npos && at + 1 < view.size();
       at = view.find('_', at + 1)) {
    const auto name = names.find(view.substr(at + 1));
    if (name != names.end() && (found == nullptr || *name < *found)) found = &*name;
  }
  if (found == nullptr) return {};
  return {*found, id.substr(0, id.size() - found->size() - 1)};
}

}  // namespace scan
