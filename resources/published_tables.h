// published_tables.h: the loaded language files by key, and their publication to readers.
//
// StringTables maps a language file's path, exactly as built or given, to the Succession of
// its tables (string_table.h): the table that answers for the file now and those it succeeded,
// kept so that nothing handed out from them moves or goes until Clear. A file whose table has to
// change while readers may be in it (the rest of a deferred file read, a file read again with
// other texts) gets a successor, a complete table published in its place that holds the texts
// handed out before where they are.
//
// Threads. The map has one writer at a time (the string cache's lock). Readers on any thread
// find the files the writer has published, by a module's name and a language or by a file's
// path, in an open-addressing index of their own that never takes a lock: a slot is filled once
// and published by its succession pointer, and a fuller index replaces the old one, which stays
// (for the readers still in it) until Clear. A succession publishes its current table the same
// way. The slot of the module found last is remembered (lookups come in runs for one module): a
// hit hashes nothing and compares names held in the slot itself. It is rewritten only when
// another module is found, so that threads that all look up one module only read it.
#ifndef LOCALEMGR_RESOURCES_PUBLISHED_TABLES_H
#define LOCALEMGR_RESOURCES_PUBLISHED_TABLES_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/wstring.h"
#include "resources/string_table.h"

namespace lm {

// The tables of one file: the current one last. Stays where it is until the map is cleared.
class Succession {
 public:
  explicit Succession(StringTable&& first);
  Succession(const Succession&) = delete;
  Succession& operator=(const Succession&) = delete;

  // The table that answers for the file (readers: the one published last).
  const StringTable& Current() const noexcept { return *current_.Load(); }
  // The writer's.
  StringTable& Current() noexcept { return *current_.Load(); }
  // The writer: the text a reader left `pending` in one of these tables, converted where it
  // is while that table answers for the file; null when another one does by now (its lookup
  // answers then: converted in the old table, the text would not be the one the file hands
  // out from then on). Throws as StringTable::Find does.
  const LMChar* ConvertPending(const StringTable::Pending& pending);

  // Makes `next` (a complete table) the current one; the tables before stay as they are.
  // Throws std::bad_alloc, leaving the succession as it was.
  void Succeed(std::unique_ptr<StringTable> next);
  // Stores every entry of `items` (not a deferred table) over the current table (not a deferred
  // one either), as StringTable::StoreAll does, readers or not: when that would change any
  // entry, the entries go into a successor (a copy of the current one's, the texts where they
  // are) instead. Throws std::bad_alloc, leaving the succession as it was.
  void StoreAll(const StringTable& items);

 private:
  std::vector<std::unique_ptr<StringTable>> tables_;  // the current one last
  MovableAtomic<StringTable*> current_;
};

class StringTables {
 public:
  StringTables() = default;
  StringTables(const StringTables&) = delete;
  StringTables& operator=(const StringTables&) = delete;

  // The writer's side: the file of `key`, or null.
  Succession* Find(WStringView key) {
    const auto found = files_.find(key);
    return found != files_.end() ? &found->second : nullptr;
  }
  // Adds the table of a key that has none yet.
  void Insert(const WString& key, StringTable&& table);
  // Lets readers find the file of `key` (one of this map) by `name`, a module's name under
  // `language`, or (`file`) a file's path. `name` and `language` view parts of `key`: the
  // index holds the same parts of the map's own copy of the key, so that publishing copies no
  // name. Exhausted memory leaves the file unpublished: readers then ask the writer, who
  // publishes it at the next lookup.
  void Publish(WStringView key, bool file, WStringView name, WStringView language) noexcept;
  // Forgets every file. No reader may be in the map.
  void Clear();
  std::size_t size() const { return files_.size(); }

  // The readers' side: the file published for `name` (and `language`), or null.
  Succession* FindPublished(bool file, WStringView name, WStringView language) const noexcept {
    if (!file) {
      const Slot* last = lastModule_.load(std::memory_order_acquire);
      if (last != nullptr && SameUnits(last->name, name) && SameUnits(last->language, language)) {
        return last->succession.load(std::memory_order_acquire);
      }
    }
    return Search(file, name, language);
  }

  // The index's shape, for its tests: the slots, those used and the longest run of probes a
  // published file takes to be found. The files fill at most half of the slots.
  struct IndexShape {
    std::size_t slots = 0;
    std::size_t used = 0;
    std::size_t longestProbe = 0;
  };
  IndexShape Shape() const noexcept;

 private:
  static constexpr std::size_t kHeldUnits = 32;
  struct Slot {
    std::atomic<Succession*> succession{nullptr};  // published last; null: empty
    std::uint32_t hash = 0;
    bool byPath = false;
    WStringView name;      // in `held` when both fit there, else in the map's key
    WStringView language;  // the same
    LMChar held[kHeldUnits];
  };
  // Fills `slot` (not published yet) with `name` and `language`, which last as long as the map.
  static void Fill(Slot& slot, std::uint32_t hash, bool byPath, WStringView name,
                   WStringView language) noexcept;
  struct Index {
    std::unique_ptr<Slot[]> slots;
    std::size_t mask = 0;  // slot count - 1, a power of two less one
    std::size_t used = 0;  // the writer's count; at most half the slots
  };
  // FindPublished in the index.
  Succession* Search(bool file, WStringView name, WStringView language) const noexcept;
  // Where `hash` goes in `index`: the first empty slot from its place on.
  static Slot& EmptySlot(const Index& index, std::uint32_t hash);

  std::map<WString, Succession, std::less<>> files_;
  std::atomic<const Index*> index_{nullptr};
  std::vector<std::unique_ptr<Index>> indexes_;           // the published one last
  mutable std::atomic<const Slot*> lastModule_{nullptr};  // a slot of one of them, or null
};

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_PUBLISHED_TABLES_H
