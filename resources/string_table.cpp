#include "resources/string_table.h"

#include <cstring>
#include <limits>
#include <new>

namespace lm {

namespace {

// A multiply-mix hash over four code units at a time: ids are short, and a lookup hashes one
// id, so the hash costs about as much as reading it.
std::uint32_t HashUnits(WStringView text) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  const LMChar* p = text.data();
  std::size_t n = text.size();
  std::uint64_t h = kMul ^ static_cast<std::uint64_t>(n);
  for (; n >= 4; n -= 4, p += 4) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    h = (h ^ word) * kMul;
    h ^= h >> 29;
  }
  std::uint64_t tail = 0;
  for (std::size_t k = 0; k < n; ++k) {
    tail |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[k])) << (16 * k);
  }
  h = (h ^ tail) * kMul;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

bool SameUnits(const LMChar* a, std::size_t length, WStringView b) {
  // An empty view may have no data at all, which memcmp must not be given.
  return length == b.size() &&
         (length == 0 || std::memcmp(a, b.data(), length * sizeof(LMChar)) == 0);
}

}  // namespace

const StringTable::Entry* StringTable::FindEntry(WStringView id, std::uint32_t hash) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot slot = slots_[i];
    if (slot.entry == 0) return nullptr;
    if (slot.hash == hash) {
      const Entry& entry = entries_[slot.entry - 1];
      if (SameUnits(entry.id, entry.idLength, id)) return &entry;
    }
  }
}

const LMChar* StringTable::Find(WStringView id) const {
  const Entry* entry = FindEntry(id, HashUnits(id));
  return entry != nullptr ? entry->text : nullptr;
}

const LMChar* StringTable::FindCustomised(WStringView id, WStringView suffix, WString& scratch) {
  if (suffix.empty()) return Find(id);
  if (!linked_ || linkedSuffix_ != suffix) Link(suffix);
  if (const Entry* entry = FindEntry(id, HashUnits(id))) {
    return entry->customised != 0 ? entries_[entry->customised - 1].text : entry->text;
  }
  // An absent id may still have a customised variant; only a table without any needs no
  // second search.
  if (!anyCustomised_) return nullptr;
  scratch.assign(id);
  scratch += suffix;
  return Find(scratch);
}

void StringTable::Link(WStringView suffix) {
  linkedSuffix_.assign(suffix);  // the only step that can throw
  anyCustomised_ = false;
  for (Entry& entry : entries_) entry.customised = 0;
  for (std::size_t e = 0; e < entries_.size(); ++e) {
    const WStringView id(entries_[e].id, entries_[e].idLength);
    if (!id.ends_with(suffix)) continue;
    anyCustomised_ = true;
    const WStringView plain = id.substr(0, id.size() - suffix.size());
    if (const Entry* base = FindEntry(plain, HashUnits(plain))) {
      entries_[static_cast<std::size_t>(base - entries_.data())].customised =
          static_cast<std::uint32_t>(e + 1);
    }
  }
  linked_ = true;
}

const LMChar* StringTable::Keep(WStringView text) {
  const std::size_t units = text.size() + 1;
  if (left_ < units) {
    const std::size_t size = units > nextBlockUnits_ ? units : nextBlockUnits_;
    // Not value-initialised: pages of the block nobody writes cost no memory.
    blocks_.push_back(std::make_unique_for_overwrite<LMChar[]>(size));
    top_ = blocks_.back().get();
    left_ = size;
    nextBlockUnits_ = kBlockUnits;
  }
  LMChar* kept = top_;
  if (!text.empty()) std::memcpy(kept, text.data(), text.size() * sizeof(LMChar));
  kept[text.size()] = LMChar();
  top_ += units;
  left_ -= units;
  return kept;
}

void StringTable::Grow() {
  std::vector<Slot> slots(slots_.empty() ? 16 : slots_.size() * 2, Slot{0, 0});
  const std::size_t mask = slots.size() - 1;
  for (std::size_t e = 0; e < entries_.size(); ++e) {
    std::size_t i = entries_[e].hash & mask;
    while (slots[i].entry != 0) i = (i + 1) & mask;
    slots[i] = Slot{entries_[e].hash, static_cast<std::uint32_t>(e + 1)};
  }
  slots_ = std::move(slots);
}

void StringTable::Store(WStringView id, WStringView text) {
  if (id.size() > std::numeric_limits<std::uint32_t>::max() ||
      text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::bad_alloc();
  }
  const std::uint32_t hash = HashUnits(id);
  if (const Entry* found = FindEntry(id, hash)) {
    Entry& entry = entries_[static_cast<std::size_t>(found - entries_.data())];
    // The same text again (an English fallback read once more) keeps its place.
    if (SameUnits(entry.text, entry.textLength, text)) return;
    auto owned = std::make_unique_for_overwrite<LMChar[]>(text.size() + 1);
    if (!text.empty()) std::memcpy(owned.get(), text.data(), text.size() * sizeof(LMChar));
    owned[text.size()] = LMChar();
    entry.text = owned.get();
    entry.textLength = static_cast<std::uint32_t>(text.size());
    entry.owned = std::move(owned);  // frees the text stored before, if it was owned
    return;
  }
  // Everything that can throw comes before the table changes.
  if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.size() * 2 + 16);
  const LMChar* keptId = Keep(id);
  const LMChar* keptText = Keep(text);
  entries_.push_back(Entry{keptId, keptText, nullptr, static_cast<std::uint32_t>(id.size()),
                           static_cast<std::uint32_t>(text.size()), hash, 0});
  linked_ = false;  // the new id may be the plain or the customised form of another
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].entry != 0) i = (i + 1) & mask;
  slots_[i] = Slot{hash, static_cast<std::uint32_t>(entries_.size())};
}

}  // namespace lm
