// The loaded files by key, their successions of tables and the readers' index of them.
#include "resources/published_tables.h"

#include <algorithm>
#include <utility>

namespace lm {

// Keeps a succession of string tables for each loaded file and a hash index through which readers
// find it without a lock. A change in StoreAll builds a new table and publishes it; earlier ones
// stay in tables_, so pointers into them outlive the switch. Insert only adds a file to files_;
// Publish makes it findable by Search under a name and language. Readers may run beside one
// writer, but nothing here keeps two writers apart.
Succession::Succession(StringTable&& first) {
  tables_.push_back(std::make_unique<StringTable>(std::move(first)));
  current_.Publish(tables_.back().get());
}

void Succession::Succeed(std::unique_ptr<StringTable> next) {
  tables_.reserve(tables_.size() + 1);  // the only step that can throw
  tables_.push_back(std::move(next));
  current_.Publish(tables_.back().get());  // last: a reader who finds it finds it whole
}

const LMChar* Succession::ConvertPending(const StringTable::Pending& pending) {
  StringTable& current = Current();
  // An entry met in a table since succeeded gets null: it must not be converted in a different
  // table.
  if (pending.table != &current) return nullptr;
  return current.ConvertPending(pending);
}

void Succession::StoreAll(const StringTable& items) {
  const StringTable& current = Current();
  // Skipping a change that adds nothing matters, as each new table is kept beside all the earlier
  // ones.
  if (current.Holds(items)) return;
  auto next = std::make_unique<StringTable>();
  next->CopyEntries(current);
  next->StoreAll(items);
  Succeed(std::move(next));
}

// A key already present keeps its succession, and `table` is then not moved from.
void StringTables::Insert(const WString& key, StringTable&& table) {
  files_.try_emplace(key, std::move(table));
}

// The loop ends because Publish keeps at least half the slots empty.
StringTables::Slot& StringTables::EmptySlot(const Index& index, std::uint32_t hash) {
  std::size_t i = hash & index.mask;
  while (index.slots[i].succession.load(std::memory_order_relaxed) != nullptr)
    i = (i + 1) & index.mask;
  return index.slots[i];
}

void StringTables::Fill(Slot& slot, std::uint32_t hash, bool byPath, WStringView name,
                        WStringView language) noexcept {
  slot.hash = hash;
  slot.byPath = byPath;
  // Short names are copied into the slot itself, so a copy made while growing never views the old
  // index. Longer ones stay views of the key in files_.
  if (name.size() + language.size() <= kHeldUnits) {
    std::copy(name.begin(), name.end(), slot.held);
    std::copy(language.begin(), language.end(), slot.held + name.size());
    slot.name = WStringView(slot.held, name.size());
    slot.language = WStringView(slot.held + name.size(), language.size());
  } else {
    slot.name = name;
    slot.language = language;
  }
}

Succession* StringTables::Search(bool file, WStringView name, WStringView language) const noexcept {
  const Index* index = index_.load(std::memory_order_acquire);
  if (index == nullptr) return nullptr;
  const std::uint32_t hash = HashUnits(name);
  for (std::size_t i = hash & index->mask;; i = (i + 1) & index->mask) {
    const Slot& slot = index->slots[i];
    Succession* found = slot.succession.load(std::memory_order_acquire);
    // Slots are never emptied one by one, so the first empty one proves the name absent.
    if (found == nullptr) return nullptr;
    if (slot.hash == hash && slot.byPath == file && SameUnits(slot.name, name) &&
        SameUnits(slot.language, language)) {
      // Release, so that a thread acquiring this pointer also sees the slot's fields.
      if (!file) lastModule_.store(&slot, std::memory_order_release);
      return found;
    }
  }
}

// `name`, and `language` unless empty, must be views into `key`: their offsets in it locate the
// same parts in the stored key, which outlives the call.
void StringTables::Publish(WStringView key, bool file, WStringView name,
                           WStringView language) noexcept {
  const auto node = files_.find(key);
  if (node == files_.end() || FindPublished(file, name, language) != nullptr) return;
  // The same parts of the node's key.
  const LMChar* const held = node->first.data();
  const WStringView heldName(held + (name.data() - key.data()), name.size());
  const WStringView heldLanguage(language.empty() ? held : held + (language.data() - key.data()),
                                 language.size());
  try {
    const Index* current = index_.load(std::memory_order_relaxed);
    // Grows before passing half full: with 64 slots the 32nd entry still fits (64 > 64 fails), the
    // 33rd (66 > 64) doubles them to 128.
    if (current == nullptr || (current->used + 1) * 2 > current->mask + 1) {
      // A fuller index, published whole; the old one stays for the readers in it.
      auto grown = std::make_unique<Index>();
      const std::size_t count = current == nullptr ? 64 : (current->mask + 1) * 2;
      grown->slots = std::make_unique<Slot[]>(count);
      grown->mask = count - 1;
      if (current != nullptr) {
        for (std::size_t i = 0; i <= current->mask; ++i) {
          const Slot& slot = current->slots[i];
          Succession* published = slot.succession.load(std::memory_order_relaxed);
          if (published == nullptr) continue;
          Slot& copy = EmptySlot(*grown, slot.hash);
          Fill(copy, slot.hash, slot.byPath, slot.name, slot.language);
          // Relaxed is enough: no reader reaches this index before the release store to index_.
          copy.succession.store(published, std::memory_order_relaxed);
        }
        grown->used = current->used;
      }
      indexes_.reserve(indexes_.size() + 1);
      indexes_.push_back(std::move(grown));
      current = indexes_.back().get();
      index_.store(current, std::memory_order_release);
    }
    const std::uint32_t hash = HashUnits(name);
    Slot& slot = EmptySlot(*current, hash);
    Fill(slot, hash, file, heldName, heldLanguage);
    slot.succession.store(&node->second, std::memory_order_release);  // last: readers find it whole
    ++indexes_.back()->used;
  } catch (...) {
    // Not published: readers ask the writer, who tries again.
  }
}

// No reader may be searching or using a result, since this frees the tables at once without
// waiting.
void StringTables::Clear() {
  lastModule_.store(nullptr, std::memory_order_relaxed);
  index_.store(nullptr, std::memory_order_relaxed);
  indexes_.clear();
  files_.clear();
}

StringTables::IndexShape StringTables::Shape() const noexcept {
  IndexShape shape;
  const Index* index = index_.load(std::memory_order_acquire);
  if (index == nullptr) return shape;
  shape.slots = index->mask + 1;
  for (std::size_t i = 0; i <= index->mask; ++i) {
    if (index->slots[i].succession.load(std::memory_order_relaxed) == nullptr) continue;
    ++shape.used;
    std::size_t probes = 1;
    // Retraces the entry's probe path: with 64 slots, one homed at 62 but stored at 1 took 4
    // probes (62, 63, 0, 1).
    for (std::size_t at = index->slots[i].hash & index->mask; at != i;
         at = (at + 1) & index->mask) {
      ++probes;
    }
    if (probes > shape.longestProbe) shape.longestProbe = probes;
  }
  return shape;
}

}  // namespace lm
