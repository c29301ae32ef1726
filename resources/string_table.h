// string_table.h: the table of one language file, string id to text.
//
// A StringTable is a hash table (neither order is ever observable): an open-addressing index
// over entries whose ids and texts live in the table's arena. A text handed out stays where it
// is until its entry is stored again or the table goes: growing the index or the entry vector
// moves only the bookkeeping, never the characters.
//
// A text read from a file is kept as its UTF-8 bytes and converted (item_text.h) into the arena
// on its first lookup; from then on it is found as it is, like a text stored converted.
//
// A table may also hold a few ids of a file alone (Defer): it answers those, found or not, and
// keeps the document's bytes, so that its owner can read the whole file into another table
// when anything else is asked (NeedsRest says when); KeepConvertedIn carries the texts handed
// out over to that table.
//
// A table may instead answer from the compiled form of its file (AdoptCompiled,
// compiled_form.h): its ids and texts stay in the mapped file, every text already converted, and
// nothing is added to it in place. Stored over, it first takes every entry into its own index,
// the texts where they are in the mapping, which it keeps.
//
// Threads. A table has one writer at a time (its owner, or whoever holds the string cache's
// lock) and, once published (published_tables.h), any number of readers on other threads, who
// call TryFindCustomised only. While readers may be in a table, the writer calls Find,
// FindCustomised and ConvertPending alone: they change nothing a reader looks at except through
// an atomic published last (a text converted, the links made once). Any other change goes into
// another table that succeeds this one, which stays as it is for the readers still in it.
#ifndef LOCALEMGR_RESOURCES_STRING_TABLE_H
#define LOCALEMGR_RESOURCES_STRING_TABLE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wstring.h"
#include "resources/compiled_form.h"

namespace lm {

// Whether two views hold the same code units. memcmp: comparing char16_t views goes unit by
// unit; an empty view may have no data at all, which memcmp must not be given.
inline bool SameUnits(WStringView a, WStringView b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(LMChar)) == 0);
}

// The hash of an id or a name, as the tables' indexes use it: a multiply-mix over four code
// units at a time (ids are short, and a lookup hashes one id, so the hash costs about as much as
// reading it).
std::uint32_t HashUnits(WStringView text) noexcept;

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

  // The entries stored (of a deferred table: those of the ids it was read for).
  std::size_t size() const { return answersCompiled_ ? compiled_->view.size() : entries_.size(); }
  // No entry, and none still to be read.
  bool empty() const { return size() == 0 && deferred_ == nullptr; }

  // Makes this empty table answer from `form`, which matches the file the table is for.
  // Never throws.
  void AdoptCompiled(std::unique_ptr<CompiledForm> form) noexcept {
    compiled_ = std::move(form);
    answersCompiled_ = true;
  }
  // Whether the table answers from a compiled form.
  bool AnswersCompiled() const { return answersCompiled_; }
  // The compiled form the table answers from, or null.
  const CompiledForm* Compiled() const { return answersCompiled_ ? compiled_.get() : nullptr; }

  // Makes this table, which holds the entries of the ids `wanted` as `document` gives them, a
  // deferred one: `wanted` are answered from it as they stand (absent when not stored), and
  // `document` is kept for the rest. Throws std::bad_alloc, leaving the table as it was.
  void Defer(std::string document, std::vector<WString> wanted);
  // Whether this is a deferred table.
  bool IsDeferred() const { return deferred_ != nullptr; }
  // Whether a lookup of `id` (with `suffix` first, when not empty) needs more than this table
  // holds: the whole file, read from DeferredDocument; or, of a table whose compiled form was
  // found damaged, whatever it is asked: the file read as XML.
  bool NeedsRest(WStringView id, WStringView suffix) const;
  // The bytes a deferred table was read from.
  const std::string& DeferredDocument() const { return deferred_->document; }
  // Gives the entries of `whole` (the whole file of this deferred table, or of this compiled
  // one as it was compiled; no reader in it yet) the texts converted here, where they are:
  // they may have been handed out. Never throws.
  void KeepConvertedIn(StringTable& whole) const noexcept;

  // The text stored under `id`, or null. A text kept as UTF-8 is converted here the first time;
  // exhausted memory then throws std::bad_alloc and leaves it as it was, for the next lookup.
  // Of a deferred table, only when NeedsRest(id, {}) is false.
  const LMChar* Find(WStringView id);
  // The text of `id` + `suffix` when present, else that of `id`, else null. An empty suffix
  // looks up `id` alone. `scratch` holds the joined id when it has to be built. Converts and
  // throws as Find does; of a deferred table, only when NeedsRest(id, suffix) is false.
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
                         Pending& pending) const noexcept;
  // The writer: the text of `pending` (found in this table), converted now unless that happened
  // meanwhile. Only while this table answers for its file: converted in a table that another
  // one succeeded, the text would not be the one that table hands out. Throws as Find does.
  const LMChar* ConvertPending(const Pending& pending);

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
  // Whether StoreAll(other) would leave every entry as it is.
  bool Holds(const StringTable& other) const;
  // Copies the entries of `other` (a complete table) into this empty one, their ids and texts
  // where they are: this table must not outlive `other`. Throws std::bad_alloc.
  void CopyEntries(const StringTable& other);

  // Calls f(id, text) for every entry, in the order the ids were first stored; converts texts
  // still kept as UTF-8 on the way (and throws as Find does).
  template <class F>
  void ForEach(F&& f) {
    if (answersCompiled_) {
      compiled_->view.ForEach(f);
      return;
    }
    for (Entry& entry : entries_) {
      const LMChar* text = TextOf(entry);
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

  // The index's shape, for its tests: the slots and the longest run of probes a present id
  // takes to be found. The entries fill at most half of the slots.
  struct IndexShape {
    std::size_t slots = 0;
    std::size_t longestProbe = 0;
  };
  IndexShape Shape() const;

 private:
  struct Entry {
    const LMChar* id;
    MovableAtomic<const LMChar*> text;  // NUL-terminated, in the arena, in `owned` or in the
                                        // table this one's file had before; null until `utf8`
                                        // is converted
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

  // What a deferred table keeps for the rest of its file.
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
  // Whether a deferred table was read for `id`.
  bool Answers(WStringView id) const;
  // A reader's answer from `entry` (null: none): false when its text is not converted yet,
  // which `pending` then names.
  bool Answered(const Entry* entry, const LMChar*& text, Pending& pending) const noexcept;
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
  // The text of `id` in the compiled form, or null.
  const LMChar* FindCompiled(WStringView id) const noexcept {
    return compiled_->view.Find(id, HashUnits(id));
  }
  // Adds every entry of the compiled form of `other`, the texts where they are.
  void CopyCompiled(const StringTable& other);
  // Before the first change of a table that answers from a compiled form: its entries taken
  // into the index.
  void LeaveCompiled() {
    if (!answersCompiled_) return;
    CopyCompiled(*this);
    answersCompiled_ = false;
  }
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
  std::unique_ptr<Deferred> deferred_;  // null for a complete table
  // The compiled form the table was read from, kept while any entry views it.
  std::unique_ptr<CompiledForm> compiled_;
  bool answersCompiled_ = false;  // lookups go to compiled_, and entries_ is empty
};

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_STRING_TABLE_H
