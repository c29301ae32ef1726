// The table of one language file: its arena, its index and its texts' first conversion.
#include "resources/string_table.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

#include "resources/item_text.h"

namespace lm {

std::uint32_t HashUnits(WStringView text) noexcept {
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

namespace {

// `id` and `suffix` joined in `buffer`, as the customised id a reader looks up without the
// writer; false when they are too long for it.
template <std::size_t N>
bool Join(WStringView id, WStringView suffix, LMChar (&buffer)[N], WStringView& joined) noexcept {
  if (id.size() + suffix.size() > N) return false;
  std::copy(id.begin(), id.end(), buffer);
  std::copy(suffix.begin(), suffix.end(), buffer + id.size());
  joined = WStringView(buffer, id.size() + suffix.size());
  return true;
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
      if (SameUnits(WStringView(entry.id, entry.idLength), id)) return &entry;
    }
  }
}

bool StringTable::Answers(WStringView id) const {
  for (const WString& wanted : deferred_->wanted) {
    if (wanted == id) return true;
  }
  return false;
}

bool StringTable::NeedsRest(WStringView id, WStringView suffix) const {
  if (answersCompiled_) return compiled_->view.Damaged();
  if (deferred_ == nullptr) return false;
  if (!Answers(id)) return true;
  if (suffix.empty()) return false;
  // The customised id is among those read only as the id and the suffix joined.
  for (const WString& wanted : deferred_->wanted) {
    if (wanted.size() == id.size() + suffix.size() && wanted.starts_with(id) &&
        wanted.ends_with(suffix)) {
      return false;
    }
  }
  return true;
}

const LMChar* StringTable::Find(WStringView id) {
  if (answersCompiled_) return FindCompiled(id);
  Entry* entry = FindEntry(id, HashUnits(id));
  return entry != nullptr ? TextOf(*entry) : nullptr;
}

const LMChar* StringTable::FindCustomised(WStringView id, WStringView suffix, WString& scratch) {
  if (suffix.empty()) return Find(id);
  if (deferred_ != nullptr || answersCompiled_) {
    // Both ids were read (NeedsRest): the customised one answers when present.
    scratch.assign(id);
    scratch += suffix;
    const LMChar* text = Find(scratch);
    return text != nullptr ? text : Find(id);
  }
  // Linked once: a reader may be following the links. Another suffix takes two searches.
  if (!linked_.Load()) Link(suffix);
  if (SameUnits(linkedSuffix_, suffix)) {
    if (Entry* entry = FindEntry(id, HashUnits(id))) {
      return TextOf(entry->customised != 0 ? entries_[entry->customised - 1] : *entry);
    }
    // An absent id may still have a customised variant; only a table without any needs no
    // second search.
    if (!anyCustomised_) return nullptr;
  }
  scratch.assign(id);
  scratch += suffix;
  const LMChar* text = Find(scratch);
  return text != nullptr ? text : Find(id);
}

bool StringTable::Answered(const Entry* entry, const LMChar*& text,
                           Pending& pending) const noexcept {
  if (entry == nullptr) {
    text = nullptr;
    return true;
  }
  text = entry->text.Load();
  if (text != nullptr) return true;
  pending = Pending{this, entry};
  return false;
}

bool StringTable::TryFindCustomised(WStringView id, WStringView suffix, const LMChar*& text,
                                    Pending& pending) const noexcept {
  if (answersCompiled_) {
    // Every text is converted: only an id too long to join here needs the writer, and any
    // lookup once the form is found damaged (the file answers then).
    if (suffix.empty()) {
      text = FindCompiled(id);
      return !compiled_->view.Damaged();
    }
    LMChar buffer[kJoinedUnits];
    WStringView customised;
    if (!Join(id, suffix, buffer, customised)) return false;
    text = FindCompiled(customised);
    if (text == nullptr) text = FindCompiled(id);
    return !compiled_->view.Damaged();
  }
  if (deferred_ != nullptr) {
    // Whatever else a deferred table is asked needs the writer (a customised id may be among
    // the ids it was read for: the writer tells).
    return suffix.empty() && Answers(id) && Answered(FindEntry(id, HashUnits(id)), text, pending);
  }
  if (suffix.empty()) return Answered(FindEntry(id, HashUnits(id)), text, pending);
  if (!linked_.Load() || !SameUnits(linkedSuffix_, suffix)) return false;
  if (const Entry* entry = FindEntry(id, HashUnits(id))) {
    return Answered(entry->customised != 0 ? &entries_[entry->customised - 1] : entry, text,
                    pending);
  }
  if (!anyCustomised_) return Answered(nullptr, text, pending);
  LMChar buffer[kJoinedUnits];
  WStringView customised;
  if (!Join(id, suffix, buffer, customised)) return false;
  return Answered(FindEntry(customised, HashUnits(customised)), text, pending);
}

const LMChar* StringTable::ConvertPending(const Pending& pending) {
  // Published tables never add an entry, so the entry is where the reader found it.
  return TextOf(*const_cast<Entry*>(static_cast<const Entry*>(pending.entry)));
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
    if (Entry* base = FindEntry(plain, HashUnits(plain))) {
      base->customised = static_cast<std::uint32_t>(e + 1);
    }
  }
  linked_.Publish(true);
}

const LMChar* StringTable::Convert(Entry& entry) {
  // Written at the top of the arena and taken only once complete: exhausted memory on the way
  // leaves the entry as it was and nothing taken.
  const WStringView text = ConvertItemValue(std::string_view(entry.utf8, entry.utf8Length),
                                            [this](std::size_t units) { return Room(units + 1); });
  // Where the text was written (the room asked for last holds it), or room for the NUL alone.
  LMChar* kept = Room(text.size() + 1);
  kept[text.size()] = LMChar();
  Take(text.size() + 1);
  entry.textLength = static_cast<std::uint32_t>(text.size());  // never longer than utf8
  entry.text.Publish(kept);  // last: a reader who finds it finds the characters
  return kept;
}

LMChar* StringTable::Room(std::size_t units) {
  if (left_ < units) {
    const std::size_t size = units > nextBlockUnits_ ? units : nextBlockUnits_;
    // Not value-initialised: pages of the block nobody writes cost no memory.
    blocks_.push_back(std::make_unique_for_overwrite<LMChar[]>(size));
    top_ = blocks_.back().get();
    left_ = size;
    nextBlockUnits_ = kBlockUnits;
  }
  return top_;
}

const LMChar* StringTable::Keep(WStringView text) {
  LMChar* kept = Room(text.size() + 1);
  if (!text.empty()) std::memcpy(kept, text.data(), text.size() * sizeof(LMChar));
  kept[text.size()] = LMChar();
  Take(text.size() + 1);
  return kept;
}

char* StringTable::KeepDocument(std::string bytes) {
  documents_.reserve(documents_.size() + 1);
  documents_.push_back(std::make_unique<std::string>(std::move(bytes)));
  return documents_.back()->data();
}

const char* StringTable::KeepUtf8(std::string_view utf8) {
  if (!documents_.empty() && !utf8.empty()) {
    // Already kept where it stands (a document parsed in place ends its values with a NUL).
    const std::string& document = *documents_.back();
    const char* begin = document.data();
    if (std::less_equal<>()(begin, utf8.data()) &&
        std::less<>()(utf8.data() + utf8.size(), begin + document.size()) &&
        utf8.data()[utf8.size()] == '\0') {
      return utf8.data();
    }
  }
  const std::size_t units = utf8.size() / 2 + 1;  // the bytes and the NUL, in code units
  char* kept = reinterpret_cast<char*>(Room(units));
  if (!utf8.empty()) std::memcpy(kept, utf8.data(), utf8.size());
  kept[utf8.size()] = '\0';
  Take(units);
  return kept;
}

void StringTable::Rehash(std::size_t count) {
  std::vector<Slot> slots(count, Slot{0, 0});
  const std::size_t mask = slots.size() - 1;
  for (std::size_t e = 0; e < entries_.size(); ++e) {
    std::size_t i = entries_[e].hash & mask;
    while (slots[i].entry != 0) i = (i + 1) & mask;
    slots[i] = Slot{entries_[e].hash, static_cast<std::uint32_t>(e + 1)};
  }
  slots_ = std::move(slots);
}

void StringTable::ExpectEntries(std::size_t count, std::size_t most) {
  if (most > entries_.capacity()) entries_.reserve(most > count ? most : count);
  if (count <= entries_.size()) return;
  std::size_t slots = slots_.empty() ? 16 : slots_.size();
  while (slots < count * 2) slots *= 2;  // at most half full, as Prepare keeps it
  if (slots > slots_.size()) Rehash(slots);
}

void StringTable::Prepare() {
  if ((entries_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.size() * 2 + 16);
}

void StringTable::Insert(const Entry& entry) {
  entries_.push_back(Entry{entry.id, entry.text.Load(), entry.utf8, nullptr, entry.idLength,
                           entry.textLength, entry.utf8Length, entry.hash, 0});
  linked_.Publish(false);  // the new id may be the plain or the customised form of another
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = entry.hash & mask;
  while (slots_[i].entry != 0) i = (i + 1) & mask;
  slots_[i] = Slot{entry.hash, static_cast<std::uint32_t>(entries_.size())};
}

void StringTable::Replace(Entry& entry, WStringView text) {
  // The same text again (an English fallback read once more) keeps its place.
  const LMChar* old = entry.text.Load();
  if (old != nullptr && SameUnits(WStringView(old, entry.textLength), text)) return;
  auto owned = std::make_unique_for_overwrite<LMChar[]>(text.size() + 1);
  if (!text.empty()) std::memcpy(owned.get(), text.data(), text.size() * sizeof(LMChar));
  owned[text.size()] = LMChar();
  entry.text.Publish(owned.get());
  entry.textLength = static_cast<std::uint32_t>(text.size());
  entry.utf8 = nullptr;
  entry.utf8Length = 0;
  entry.owned = std::move(owned);  // frees the text stored before, if it was owned
}

namespace {

void CheckLengths(WStringView id, std::size_t textLength) {
  if (id.size() > std::numeric_limits<std::uint32_t>::max() ||
      textLength > std::numeric_limits<std::uint32_t>::max()) {
    throw std::bad_alloc();
  }
}

}  // namespace

void StringTable::Store(WStringView id, WStringView text) {
  CheckLengths(id, text.size());
  LeaveCompiled();
  const std::uint32_t hash = HashUnits(id);
  if (Entry* found = FindEntry(id, hash)) {
    Replace(*found, text);
    return;
  }
  // Everything that can throw comes before the table changes.
  Prepare();
  const LMChar* keptId = Keep(id);
  const LMChar* keptText = Keep(text);
  Insert(Entry{keptId, keptText, nullptr, nullptr, static_cast<std::uint32_t>(id.size()),
               static_cast<std::uint32_t>(text.size()), 0, hash, 0});
}

void StringTable::StoreUtf8(WStringView id, std::string_view utf8) {
  CheckLengths(id, utf8.size());
  LeaveCompiled();
  const std::uint32_t hash = HashUnits(id);
  if (Entry* found = FindEntry(id, hash)) {
    // The same bytes convert to the same text: it keeps its place, converted or not.
    if (found->utf8 != nullptr && found->utf8Length == utf8.size() &&
        (utf8.empty() || std::memcmp(found->utf8, utf8.data(), utf8.size()) == 0)) {
      return;
    }
    if (found->text.Load() == nullptr) {
      // Never looked up, so never handed out: the new bytes simply take its place.
      found->utf8 = KeepUtf8(utf8);
      found->utf8Length = static_cast<std::uint32_t>(utf8.size());
      return;
    }
    // Handed out perhaps: compared as converted, so that the same text keeps its place.
    std::unique_ptr<LMChar[]> buffer;
    const WStringView text = ConvertItemValue(utf8, [&buffer](std::size_t units) {
      buffer = std::make_unique_for_overwrite<LMChar[]>(units);
      return buffer.get();
    });
    Replace(*found, text);
    return;
  }
  Prepare();
  Entry entry{Keep(id),
              nullptr,
              utf8.data(),
              nullptr,
              static_cast<std::uint32_t>(id.size()),
              0,
              static_cast<std::uint32_t>(utf8.size()),
              hash,
              0};
  if (utf8.size() <= kEagerUtf8Bytes) {
    // A short text, as most labels are, costs little to convert now, and then sits right
    // after its id: a lookup reads one stretch of the arena instead of two.
    Convert(entry);  // no reader sees the entry yet
    entry.utf8 = nullptr;
    entry.utf8Length = 0;
  } else {
    entry.utf8 = KeepUtf8(utf8);
  }
  Insert(entry);
}

void StringTable::Defer(std::string document, std::vector<WString> wanted) {
  deferred_ = std::make_unique<Deferred>(Deferred{std::move(document), std::move(wanted)});
}

void StringTable::KeepConvertedIn(StringTable& whole) const noexcept {
  if (answersCompiled_) {
    // Every entry of the form that checks; the one of its id in the whole file has its text.
    compiled_->view.ForEach([&whole](WStringView id, WStringView text) {
      Entry* same = whole.FindEntry(id, HashUnits(id));
      if (same == nullptr) return;
      same->text.Publish(text.data());
      same->textLength = static_cast<std::uint32_t>(text.size());
      same->utf8 = nullptr;
      same->utf8Length = 0;
    });
    return;
  }
  // Its id has the same text there (the same item won).
  for (const Entry& entry : entries_) {
    const LMChar* text = entry.text.Load();
    if (text == nullptr) continue;
    Entry* same = whole.FindEntry(WStringView(entry.id, entry.idLength), entry.hash);
    if (same == nullptr) continue;
    same->text.Publish(text);
    same->textLength = entry.textLength;
    same->utf8 = nullptr;
    same->utf8Length = 0;
  }
}

void StringTable::CopyCompiled(const StringTable& other) {
  ExpectEntries(entries_.size() + other.size(), entries_.size() + other.size());
  other.compiled_->view.ForEach([this](WStringView id, WStringView text) {
    Prepare();
    Insert(Entry{id.data(), text.data(), nullptr, nullptr, static_cast<std::uint32_t>(id.size()),
                 static_cast<std::uint32_t>(text.size()), 0, HashUnits(id), 0});
  });
}

void StringTable::CopyEntries(const StringTable& other) {
  if (other.answersCompiled_) {
    CopyCompiled(other);
    return;
  }
  ExpectEntries(other.entries_.size(), other.entries_.size());
  for (const Entry& entry : other.entries_) {
    Prepare();
    Insert(entry);
  }
}

bool StringTable::Holds(const StringTable& other) const {
  if (answersCompiled_ || other.answersCompiled_) {
    // Every text of a compiled form is converted: compared as texts, as StoreAll would store
    // them (a text of `other` not converted yet is converted for the comparison).
    bool holds = true;
    const auto same = [this, &holds](WStringView id, WStringView text) {
      if (!holds) return;
      const LMChar* found = nullptr;
      std::size_t length = 0;
      if (answersCompiled_) {
        found = FindCompiled(id);
        if (found != nullptr) length = std::char_traits<LMChar>::length(found);
      } else if (const Entry* entry = FindEntry(id, HashUnits(id))) {
        found = entry->text.Load();
        length = entry->textLength;
      }
      holds = found != nullptr && SameUnits(WStringView(found, length), text);
    };
    if (other.answersCompiled_) {
      other.compiled_->view.ForEach(same);
      return holds;
    }
    for (const Entry& entry : other.entries_) {
      const WStringView id(entry.id, entry.idLength);
      if (entry.utf8 == nullptr) {
        same(id, WStringView(entry.text.Load(), entry.textLength));
        continue;
      }
      std::unique_ptr<LMChar[]> buffer;
      same(id, ConvertItemValue(std::string_view(entry.utf8, entry.utf8Length),
                                [&buffer](std::size_t units) {
                                  buffer = std::make_unique_for_overwrite<LMChar[]>(units);
                                  return buffer.get();
                                }));
    }
    return holds;
  }
  for (const Entry& entry : other.entries_) {
    const Entry* found = FindEntry(WStringView(entry.id, entry.idLength), entry.hash);
    if (found == nullptr) return false;
    const LMChar* text = found->text.Load();
    if (entry.utf8 != nullptr) {
      // As StoreUtf8 decides: the same bytes, or the same text once converted.
      if (found->utf8 != nullptr && found->utf8Length == entry.utf8Length &&
          std::memcmp(found->utf8, entry.utf8, entry.utf8Length) == 0) {
        continue;
      }
      if (text == nullptr) return false;
      std::unique_ptr<LMChar[]> buffer;
      const WStringView converted = ConvertItemValue(
          std::string_view(entry.utf8, entry.utf8Length), [&buffer](std::size_t units) {
            buffer = std::make_unique_for_overwrite<LMChar[]>(units);
            return buffer.get();
          });
      if (!SameUnits(WStringView(text, found->textLength), converted)) return false;
    } else if (text == nullptr || !SameUnits(WStringView(text, found->textLength),
                                             WStringView(entry.text.Load(), entry.textLength))) {
      return false;
    }
  }
  return true;
}

void StringTable::StoreAll(const StringTable& other) {
  if (other.answersCompiled_) {
    other.compiled_->view.ForEach([this](WStringView id, WStringView text) { Store(id, text); });
    return;
  }
  for (const Entry& entry : other.entries_) {
    const WStringView id(entry.id, entry.idLength);
    if (entry.utf8 != nullptr) {
      StoreUtf8(id, std::string_view(entry.utf8, entry.utf8Length));
    } else {
      Store(id, WStringView(entry.text.Load(), entry.textLength));
    }
  }
}

StringTable::IndexShape StringTable::Shape() const {
  IndexShape shape;
  shape.slots = slots_.size();
  if (slots_.empty()) return shape;
  const std::size_t mask = slots_.size() - 1;
  for (const Entry& entry : entries_) {
    std::size_t probes = 1;
    for (std::size_t i = entry.hash & mask; &entries_[slots_[i].entry - 1] != &entry;
         i = (i + 1) & mask) {
      ++probes;
    }
    if (probes > shape.longestProbe) shape.longestProbe = probes;
  }
  return shape;
}

}  // namespace lm
