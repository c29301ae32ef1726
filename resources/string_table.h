// string_table.h: the cache of loaded language files.
//
// StringTables maps a language file's path, exactly as built or given, to its StringTable
// (string id to text). Neither order is ever observable, so a table is a hash table: an
// open-addressing index over entries whose ids and texts live in the table's arena. A text
// handed out stays where it is until its entry is stored again or the cache is emptied: growing
// the index or the entry vector moves only the bookkeeping, never the characters.
//
// A text read from a file is kept as its UTF-8 bytes and converted (item_text.h) into the arena
// on its first lookup; from then on it is found as it is, like a text stored converted.
//
// A table may also be read for a few ids alone (Defer): it answers those, found or not, and
// keeps the document's bytes to read the rest from, the first time anything else is asked of
// it. The texts it handed out stay where they are when it does.
//
// Threads. A table has one writer at a time (its owner, or whoever holds the string cache's
// lock) and, once the cache publishes it, any number of readers on other threads, who call
// TryFindCustomised only. While readers may be in a table, the writer calls Find,
// FindCustomised and StoreAllShared alone: they change nothing a reader looks at except through
// an atomic published last (a text converted, the links made once, a successor). A table that
// has to change otherwise (the rest of a deferred one, a file read again with other texts)
// gets a successor, a complete table that answers for it from then on, holding the texts
// handed out before where they are; the old table stays, so nothing handed out moves or goes.
#ifndef LOCALEMGR_RESOURCES_STRING_TABLE_H
#define LOCALEMGR_RESOURCES_STRING_TABLE_H

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wstring.h"

namespace lm {

// Whether two views hold the same code units. memcmp: comparing char16_t views goes unit by
// unit; an empty view may have no data at all, which memcmp must not be given.
inline bool SameUnits(WStringView a, WStringView b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(LMChar)) == 0);
}

// An atomic that moves as its value does: only a table that no reader sees yet is moved.
// Load acquires and Publish releases, so that what was written before a Publish is seen by the
// thread whose Load finds the value.
template <class T>
class MovableAtomic {
 public:
  MovableAtomic(T value = T()) noexcept : value_(value) {}  // NOLINT: converts like a T
  MovableAtomic(MovableAtomic&& other) noexcept : value_(other.Load()) {}
  MovableAtomic& operator=(MovableAtomic&& other) noexcept {
    value_.store(other.Load(), std::memory_order_relaxed);
    return *this;
  }
  T Load() const noexcept { return value_.load(std::memory_order_acquire); }
  void Publish(T value) noexcept { value_.store(value, std::memory_order_release); }

 private:
  std::atomic<T> value_;
};

class StringTable {
 public:
  StringTable() = default;
  StringTable(const StringTable&) = delete;
  StringTable& operator=(const StringTable&) = delete;
  StringTable(StringTable&&) noexcept = default;
  StringTable& operator=(StringTable&&) noexcept = default;

  // The entries stored so far (of a deferred table: those of the ids it was read for).
  std::size_t size() const { return Latest().entries_.size(); }
  // No entry, and none still to be read.
  bool empty() const {
    const StringTable& latest = Latest();
    return latest.entries_.empty() && latest.deferred_ == nullptr;
  }

  // Makes this table, which holds the entries of the ids `wanted` as `document` gives them, a
  // deferred one: `wanted` are answered from it as they stand (absent when not stored), any
  // other lookup first reads the rest of `document`, which must be a language document that
  // ReadLanguageDocument accepts. Throws std::bad_alloc, leaving the table as it was.
  void Defer(std::string document, std::vector<WString> wanted);

  // The text stored under `id`, or null. A text kept as UTF-8 is converted here the first time;
  // exhausted memory then throws std::bad_alloc and leaves it as it was, for the next lookup.
  const LMChar* Find(WStringView id);
  // The text of `id` + `suffix` when present, else that of `id`, else null. An empty suffix
  // looks up `id` alone. `scratch` holds the joined id when it has to be built. Converts and
  // throws as Find does.
  const LMChar* FindCustomised(WStringView id, WStringView suffix, WString& scratch);
  // What a reader leaves to the writer when the text it found is not converted yet: where it
  // is (ConvertPending converts it there).
  struct Pending {
    const StringTable* table = nullptr;
    const void* entry = nullptr;
  };
  // For readers on other threads: what FindCustomised would answer, found without changing
  // anything, allocating or locking. False when the table cannot tell as it stands (a text not
  // converted yet: `pending` says where it is; no links for `suffix` yet, a deferred table
  // asked for more than it holds): the writer's ConvertPending or FindCustomised answers then.
  bool TryFindCustomised(WStringView id, WStringView suffix, const LMChar*& text,
                         Pending& pending) const noexcept {
    return Latest().TryFindHere(id, suffix, text, pending);
  }
  // The writer: the text of `pending`, converted now unless that happened meanwhile; null when
  // its table has had a successor since (FindCustomised answers then). Throws as Find does.
  static const LMChar* ConvertPending(const Pending& pending);

  // Stores `text` under `id`, replacing the text of an id already there. Both are copied.
  // Throws std::bad_alloc, leaving the table as it was.
  void Store(WStringView id, WStringView text);
  // The same for a text as a language file holds it, in UTF-8 (NUL-terminated at
  // utf8.size()): a short text is converted at once, a longer one copied as it is and converted
  // when first looked up.
  void StoreUtf8(WStringView id, std::string_view utf8);

  // Stores every entry of `other` (not a deferred table) here, as Store and StoreUtf8 do one
  // by one.
  void StoreAll(const StringTable& other);
  // The same for a table that readers may be using: when that would change any entry, the
  // entries go into a successor (a copy of this table's, the texts where they are) instead.
  // Throws std::bad_alloc, leaving the table as it was.
  void StoreAllShared(const StringTable& other);

  // Calls f(id, text) for every entry, in the order the ids were first stored; converts texts
  // still kept as UTF-8 on the way (and throws as Find does).
  template <class F>
  void ForEach(F&& f) {
    StringTable& table = Complete();
    for (Entry& entry : table.entries_) {
      const LMChar* text = table.TextOf(entry);
      f(WStringView(entry.id, entry.idLength), WStringView(text, entry.textLength));
    }
  }

  // Keeps the bytes of a document for the life of the table and returns where they are, to be
  // parsed in place: a text that StoreUtf8 is then given from within them is not copied.
  // Throws std::bad_alloc, leaving the table as it was.
  char* KeepDocument(std::string bytes);

  // Makes the arena's next block hold at least `units` code units, so that a file whose size
  // bounds its strings is stored in one block.
  void ExpectUnits(std::size_t units) {
    nextBlockUnits_ = units > kBlockUnits ? units : kBlockUnits;
  }
  // Sizes the index for `count` entries and the entry vector for `most` (at least `count`) at
  // once, so that reading a file does not grow them step by step (each step moves every
  // entry); of the entry vector only the part used costs memory. More entries still fit.
  // Throws std::bad_alloc, leaving the table as it was.
  void ExpectEntries(std::size_t count, std::size_t most);

 private:
  struct Entry {
    const LMChar* id;
    MovableAtomic<const LMChar*> text;  // NUL-terminated, in the arena, in `owned` or in the
                                        // table this one succeeds; null until `utf8` is
                                        // converted
    const char* utf8;                   // the text as read, NUL-terminated, in the arena; null
                                        // for a text stored converted
    std::unique_ptr<LMChar[]> owned;    // a text stored again over a converted one
    std::uint32_t idLength;
    std::uint32_t textLength;  // of `text`, once there
    std::uint32_t utf8Length;
    std::uint32_t hash;
    std::uint32_t customised;  // 1 + index of the entry of id + linked suffix; 0: none
  };
  struct Slot {
    std::uint32_t hash;
    std::uint32_t entry;  // 1 + index into entries_; 0: empty
  };
  static constexpr std::size_t kBlockUnits = 4096;
  // Texts of at most this many UTF-8 bytes are converted as they are stored, longer ones on
  // their first lookup.
  static constexpr std::size_t kEagerUtf8Bytes = 48;

  // What a deferred table still has to read.
  struct Deferred {
    std::string document;
    std::vector<WString> wanted;
  };
  // The longest id + suffix a reader joins without the writer.
  static constexpr std::size_t kJoinedUnits = 128;

  const Entry* FindEntry(WStringView id, std::uint32_t hash) const;
  Entry* FindEntry(WStringView id, std::uint32_t hash) {
    return const_cast<Entry*>(std::as_const(*this).FindEntry(id, hash));
  }
  // Whether a deferred table can answer `id` as it stands.
  bool Answers(WStringView id) const;
  // The table that answers for this one: the last successor, or this table.
  const StringTable& Latest() const {
    const StringTable* table = this;
    while (const StringTable* next = table->next_.Load()) table = next;
    return *table;
  }
  StringTable& Latest() { return const_cast<StringTable&>(std::as_const(*this).Latest()); }
  // TryFindCustomised in this table itself.
  bool TryFindHere(WStringView id, WStringView suffix, const LMChar*& text,
                   Pending& pending) const noexcept;
  // A reader's answer from `entry` (null: none): false when its text is not converted yet,
  // which `pending` then names.
  bool Answered(const Entry* entry, const LMChar*& text, Pending& pending) const noexcept;
  // The latest table, with the rest of its document read when it is a deferred one (the texts
  // already converted staying where they are). Throws std::bad_alloc, leaving the table as it
  // was.
  StringTable& Complete() {
    StringTable& latest = Latest();
    if (latest.deferred_ == nullptr) return latest;
    latest.ReadDeferred();
    return latest.Latest();
  }
  // Gives a deferred table its successor: the whole document.
  void ReadDeferred();
  // Makes `next` (a complete table) the successor of this one, which has none.
  void Succeed(std::unique_ptr<StringTable> next) noexcept {
    successor_ = std::move(next);
    next_.Publish(successor_.get());
  }
  // Copies the entries of `other` (a complete table) here, their ids and texts where they are.
  void CopyEntries(const StringTable& other);
  // Whether StoreAll(other) would leave every entry as it is.
  bool Holds(const StringTable& other) const;
  const LMChar* TextOf(Entry& entry) {
    const LMChar* text = entry.text.Load();
    return text != nullptr ? text : Convert(entry);
  }
  // Converts the UTF-8 text of `entry` into the arena and keeps it there.
  const LMChar* Convert(Entry& entry);
  // Room for `units` code units at the top of the arena (not taken yet: Take does that).
  LMChar* Room(std::size_t units);
  void Take(std::size_t units) {
    top_ += units;
    left_ -= units;
  }
  // Copies `text` with a NUL into the arena.
  const LMChar* Keep(WStringView text);
  // UTF-8 bytes with a NUL, in the arena or where they stand in the last document kept.
  const char* KeepUtf8(std::string_view utf8);
  // Stores `text` over the text of `entry`, unless it is the same.
  void Replace(Entry& entry, WStringView text);
  // Makes room in the index and the entry vector for one more entry (may throw), then adds it
  // (cannot throw).
  void Prepare();
  void Insert(const Entry& entry);
  // Rebuilds the index with `count` slots (a power of two, more than twice the entries).
  void Rehash(std::size_t count);
  // Links every entry to the entry of its id + `suffix`, so that a customised lookup of a
  // present id is one search.
  void Link(WStringView suffix);

  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // size a power of two, at most half full
  std::vector<std::unique_ptr<LMChar[]>> blocks_;
  // Documents kept whole; the last one's texts are used where they stand.
  std::vector<std::unique_ptr<std::string>> documents_;
  LMChar* top_ = nullptr;  // free space of the last block
  std::size_t left_ = 0;
  std::size_t nextBlockUnits_ = kBlockUnits;
  // The links hold for `linkedSuffix_` until an id is added (which only a table that no
  // reader sees yet has); they are made once, for the first suffix asked for, and set before
  // `linked_` is published.
  MovableAtomic<bool> linked_;
  bool anyCustomised_ = false;  // some id ends with linkedSuffix_
  WString linkedSuffix_;
  std::unique_ptr<Deferred> deferred_;      // null for a complete table; kept once it has a
                                            // successor, for the readers still in it
  std::unique_ptr<StringTable> successor_;  // the table `next_` publishes
  MovableAtomic<StringTable*> next_;        // the successor, or null
};

// File key to table. Node-based, so a table found stays where it is until Clear.
//
// The map has one writer at a time (the string cache's lock). Readers on any thread find the
// tables the writer has published, by a module's name and a language or by a file's path, in an
// open-addressing index of their own that never takes a lock: a slot is filled once and
// published by its table pointer, and a fuller index replaces the old one, which stays (for
// the readers still in it) until Clear. The slot of the module found last is remembered (lookups
// come in runs for one module): a hit hashes nothing and compares names held in the slot
// itself. It is rewritten only when another module is found, so that threads that all look
// up one module only read it.
class StringTables {
 public:
  StringTables() = default;
  StringTables(const StringTables&) = delete;
  StringTables& operator=(const StringTables&) = delete;

  // The writer's side.
  StringTable* Find(WStringView key) {
    const auto found = tables_.find(key);
    return found != tables_.end() ? &found->second : nullptr;
  }
  bool Contains(WStringView key) const { return tables_.find(key) != tables_.end(); }
  // Adds the table of a key that has none yet.
  void Insert(const WString& key, StringTable&& table) {
    tables_.insert_or_assign(key, std::move(table));
  }
  // Lets readers find the table of `key` (one of this map) by `name`, a module's name under
  // `language`, or (`file`) a file's path. `name` and `language` view parts of `key`: the
  // index holds the same parts of the map's own copy of the key, so that publishing copies no
  // name. Exhausted memory leaves the table unpublished: readers then ask the writer, who
  // publishes it at the next lookup.
  void Publish(WStringView key, bool file, WStringView name, WStringView language) noexcept;
  // Forgets every table. No reader may be in the map.
  void Clear();
  std::size_t size() const { return tables_.size(); }

  // The readers' side: the table published for `name` (and `language`), or null.
  StringTable* FindPublished(bool file, WStringView name, WStringView language) const noexcept {
    if (!file) {
      const Slot* last = lastModule_.load(std::memory_order_acquire);
      if (last != nullptr && SameUnits(last->name, name) && SameUnits(last->language, language)) {
        return last->table.load(std::memory_order_acquire);
      }
    }
    return Search(file, name, language);
  }

 private:
  static constexpr std::size_t kHeldUnits = 32;
  struct Slot {
    std::atomic<StringTable*> table{nullptr};  // published last; null: empty
    std::uint32_t hash = 0;
    bool file = false;
    WStringView name;      // in `held` when both fit there, else in the map's key
    WStringView language;  // the same
    LMChar held[kHeldUnits];
  };
  // Fills `slot` (not published yet) with `name` and `language`, which last as long as the map.
  static void Fill(Slot& slot, std::uint32_t hash, bool file, WStringView name,
                   WStringView language) noexcept;
  struct Index {
    std::unique_ptr<Slot[]> slots;
    std::size_t mask = 0;  // slot count - 1, a power of two less one
    std::size_t used = 0;  // the writer's count; at most half the slots
  };
  // FindPublished in the index.
  StringTable* Search(bool file, WStringView name, WStringView language) const noexcept;
  // Where `hash` goes in `index`: the first empty slot from its place on.
  static Slot& EmptySlot(const Index& index, std::uint32_t hash);

  std::map<WString, StringTable, std::less<>> tables_;
  std::atomic<const Index*> index_{nullptr};
  std::vector<std::unique_ptr<Index>> indexes_;           // the published one last
  mutable std::atomic<const Slot*> lastModule_{nullptr};  // a slot of one of them, or null
};

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_STRING_TABLE_H
