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
#ifndef LOCALEMGR_RESOURCES_STRING_TABLE_H
#define LOCALEMGR_RESOURCES_STRING_TABLE_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wstring.h"

namespace lm {

// Whether two views hold the same code units. memcmp: comparing char16_t views goes unit by
// unit; an empty view may have no data at all, which memcmp must not be given.
inline bool SameUnits(WStringView a, WStringView b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(LMChar)) == 0);
}

class StringTable {
 public:
  StringTable() = default;
  StringTable(const StringTable&) = delete;
  StringTable& operator=(const StringTable&) = delete;
  StringTable(StringTable&&) noexcept = default;
  StringTable& operator=(StringTable&&) noexcept = default;

  // The entries stored so far (of a deferred table: those of the ids it was read for).
  std::size_t size() const { return entries_.size(); }
  // No entry, and none still to be read.
  bool empty() const { return entries_.empty() && deferred_ == nullptr; }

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

  // Calls f(id, text) for every entry, in the order the ids were first stored; converts texts
  // still kept as UTF-8 on the way (and throws as Find does).
  template <class F>
  void ForEach(F&& f) {
    Complete();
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

 private:
  struct Entry {
    const LMChar* id;
    const LMChar* text;               // NUL-terminated, in the arena or in `owned`; null until
                                      // `utf8` is converted
    const char* utf8;                 // the text as read, NUL-terminated, in the arena; null
                                      // for a text stored converted
    std::unique_ptr<LMChar[]> owned;  // a text stored again over a converted one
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

  Entry* FindEntry(WStringView id, std::uint32_t hash);
  // Whether a deferred table can answer `id` as it stands.
  bool Answers(WStringView id) const;
  // Reads the rest of a deferred table's document; nothing for a complete table. The texts
  // already converted stay where they are. Throws std::bad_alloc, leaving the table as it was.
  void Complete() {
    if (deferred_ != nullptr) ReadDeferred();
  }
  void ReadDeferred();
  const LMChar* TextOf(Entry& entry) { return entry.text != nullptr ? entry.text : Convert(entry); }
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
  // The links hold for `linkedSuffix_` until an id is added.
  bool linked_ = false;
  bool anyCustomised_ = false;  // some id ends with linkedSuffix_
  WString linkedSuffix_;
  std::unique_ptr<Deferred> deferred_;  // null for a complete table
};

// File key to table. Node-based, so a table found stays where it is until Clear. The table found
// last is remembered, since lookups come in runs for one file: a hit costs one comparison of the
// key instead of a search among long paths that share their beginning. So is the table found
// last for a module, by the module's name and the language its key was built with: a hit needs
// the key neither built nor compared. Both are forgotten whenever the map changes.
class StringTables {
 public:
  StringTable* Find(WStringView key) {
    if (last_ != nullptr && SameUnits(lastKey_, key)) return last_;
    const auto found = tables_.find(key);
    if (found == tables_.end()) return nullptr;
    lastKey_ = found->first;
    last_ = &found->second;
    return last_;
  }
  // The table remembered for `module` under `language`, or null.
  StringTable* FindModule(WStringView module, WStringView language) const {
    return moduleTable_ != nullptr &&
                   SameUnits(WStringView(moduleNames_.data(), moduleLength_), module) &&
                   SameUnits(WStringView(moduleNames_.data() + moduleLength_, languageLength_),
                             language)
               ? moduleTable_
               : nullptr;
  }
  // Remembers that the key of `module` under `language` finds `table` (a table of this map).
  // Names too long to be held without allocating are not remembered.
  void RememberModule(WStringView module, WStringView language, StringTable* table) noexcept {
    moduleTable_ = nullptr;
    if (module.size() + language.size() > moduleNames_.size()) return;
    std::copy(module.begin(), module.end(), moduleNames_.begin());
    std::copy(language.begin(), language.end(), moduleNames_.begin() + module.size());
    moduleLength_ = module.size();
    languageLength_ = language.size();
    moduleTable_ = table;
  }
  bool Contains(WStringView key) const { return tables_.find(key) != tables_.end(); }
  // Adds the table of a key that has none yet.
  void Insert(const WString& key, StringTable&& table) {
    Forget();
    tables_.insert_or_assign(key, std::move(table));
  }
  void Clear() {
    Forget();
    tables_.clear();
  }
  std::size_t size() const { return tables_.size(); }

 private:
  void Forget() {
    last_ = nullptr;
    lastKey_ = WStringView();
    moduleTable_ = nullptr;
  }

  std::map<WString, StringTable, std::less<>> tables_;
  WStringView lastKey_;  // views the key in `last_`'s node
  StringTable* last_ = nullptr;
  std::array<LMChar, 96> moduleNames_{};  // the module's name, then the language's code
  std::size_t moduleLength_ = 0;
  std::size_t languageLength_ = 0;
  StringTable* moduleTable_ = nullptr;
};

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_STRING_TABLE_H
