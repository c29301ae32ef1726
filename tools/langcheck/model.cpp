/*
 * Looks things up for the scanned files: shared texts, items by id, and the literal escapes of an
 * item.
 */
#include "model.h"

#include <algorithm>
#include <unordered_set>

namespace langcheck {

// Equal texts give the same pointer, and nothing is taken out of the pool.
const std::string* Interned::Intern(const std::string& text) {
  // A node-based set: the texts never move.
  static std::unordered_set<std::string> pool;
  return &*pool.insert(text).first;
}

const Item* LanguageFile::Find(WStringView id) const {
  // table has to be sorted by id for this binary search; its second part is an index into items.
  const auto found =
      std::lower_bound(table.begin(), table.end(), id,
                       [](const auto& entry, WStringView key) { return entry.first < key; });
  return found == table.end() || found->first != id ? nullptr : &items[found->second];
}

// The item must be an element of this file's own items, since its position there is the key; a
// copy would not do.
const std::vector<std::string>& LanguageFile::LiteralEscapesOf(const Item& item) const {
  static const std::vector<std::string> none;
  const auto found = literalEscapes.find(static_cast<std::size_t>(&item - items.data()));
  return found == literalEscapes.end() ? none : found->second;
}

}  // namespace langcheck
