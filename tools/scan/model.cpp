/*
 * Holds the process-wide text pool behind Interned and the lookups of LanguageFile. Interned keeps
 * only an index, which Intern hands out and Text turns back into the string. The lookups by item
 * rely on its address inside the file's `items`, so they need a reference into that vector.
 */
#include "tools/scan/model.h"

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>

namespace scan {

namespace {

// Each text with its index, and the texts by index. The map's keys never move.
struct Pool {
  std::unordered_map<std::string, std::uint32_t> indexes;
  std::vector<const std::string*> texts;
};

Pool& ThePool() {
  static Pool pool = [] {
    Pool made;
    // The empty text takes index 0 before any other, which a default Interned and empty() rely on.
    made.texts.push_back(&made.indexes.emplace(std::string(), 0).first->first);
    return made;
  }();
  return pool;
}

}  // namespace

std::uint32_t Interned::Intern(const std::string& text) {
  Pool& pool = ThePool();
  if (const auto found = pool.indexes.find(text); found != pool.indexes.end()) {
    return found->second;
  }
  // Refuses a new text before the index could wrap and name another one.
  if (pool.texts.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  const auto index = static_cast<std::uint32_t>(pool.texts.size());
  pool.texts.push_back(&pool.indexes.emplace(text, index).first->first);
  return index;
}

const std::string& Interned::Text(std::uint32_t index) { return *ThePool().texts[index]; }

const Item* LanguageFile::Find(WStringView id) const {
  if (next_ < table.size()) {
    const int order = table[next_].first.compare(id);
    // Steps past the hit, so that the next id in order is compared first.
    if (order == 0) return &items[table[next_++].second];
    // Between the last one found and the next: not in the table.
    if (order > 0 && (next_ == 0 || table[next_ - 1].first < id)) return nullptr;
  }
  const auto found =
      std::lower_bound(table.begin(), table.end(), id,
                       [](const auto& entry, WStringView key) { return entry.first < key; });
  if (found == table.end() || found->first != id) return nullptr;
  next_ = static_cast<std::size_t>(found - table.begin()) + 1;
  return &items[found->second];
}

const std::vector<std::string>& LanguageFile::LiteralEscapesOf(const Item& item) const {
  // Shared by all items without escapes, so that a reference can be returned.
  static const std::vector<std::string> none;
  const auto found = literalEscapes.find(static_cast<std::size_t>(&item - items.data()));
  return found == literalEscapes.end() ? none : found->second;
}

const ItemRecord& LanguageFile::RecordOf(const Item& item) const {
  static const ItemRecord none;
  const auto index = static_cast<std::size_t>(&item - items.data());
  // `records` is empty when no item has one, so the index is checked first.
  return index < records.size() ? records[index] : none;
}

}  // namespace scan
