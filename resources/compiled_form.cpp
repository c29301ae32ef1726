// Compiled forms: writing one from a language document, checking one, and lookups in it.
#include "resources/compiled_form.h"

#include <limits>
#include <new>
#include <vector>

#include "platform/unicode.h"
#include "resources/language_file.h"
#include "resources/string_table.h"
#include "support/digest.h"
#include "support/xml_reader.h"

namespace lm {

namespace {

static_assert(sizeof(LMChar) == 2, "the units of a compiled form are UTF-16 code units");

constexpr char kMagic[8] = {'L', 'M', 'C', 'F', '\r', '\n', '\x1a', '\n'};
constexpr std::size_t kHeaderBytes = 80;  // the header and the counts
constexpr std::size_t kDigestFrom = 64;   // the form's own digest covers the counts and index
constexpr std::size_t kSlotBytes = 8;
constexpr std::size_t kEntryBytes = 16;

#if defined(_WIN32)
constexpr std::uint32_t kThisConverter = 2;
#else
constexpr std::uint32_t kThisConverter = 1;
#endif
constexpr std::uint32_t kIllFormedFlag = 1;

template <class T>
T Load(const char* at) noexcept {
  T value;
  std::memcpy(&value, at, sizeof value);  // both targets are little-endian
  return value;
}

template <class T>
void Put(std::string& out, std::size_t at, T value) {
  std::memcpy(out.data() + at, &value, sizeof value);
}

// Whether `utf8` converts without the platform's converter (item_text.h).
bool WellFormed(std::string_view utf8, std::vector<LMChar>& scratch) {
  if (scratch.size() < utf8.size()) scratch.resize(utf8.size());
  return utf8.empty() || DecodeWellFormedUtf8(utf8, scratch.data()) != kIllFormedUtf8;
}

// Whether any id or text of the (usable) document is ill-formed UTF-8.
bool AnyIllFormed(std::string_view source) {
  XmlReader xml;
  if (!xml.LoadBytes(std::string(source)) || !EnterLanguageRoot(xml)) return false;
  std::vector<LMChar> scratch;
  std::string joined;
  bool ill = false;
  ForEachLanguageItem(xml, [&] {
    if (!WellFormed(xml.AttribView("name"), scratch) ||
        !WellFormed(xml.DataView(joined), scratch)) {
      ill = true;
    }
  });
  return ill;
}

}  // namespace

WString CompiledFormPath(WStringView source) {
  WString path(source);
  path += kCompiledFormExtension;
  return path;
}

std::uint32_t EntryCheck(WStringView id, WStringView text) noexcept {
  // The id, its NUL, the text and its NUL lie one after the other.
  Digester digester;
  const LMChar nul = 0;
  const auto add = [&digester](const LMChar* units, std::size_t count) {
    digester.Add(std::string_view(reinterpret_cast<const char*>(units), count * sizeof(LMChar)));
  };
  add(id.data(), id.size());
  add(&nul, 1);
  add(text.data(), text.size());
  add(&nul, 1);
  return static_cast<std::uint32_t>(digester.Finish());
}

const char* Describe(CompiledVerdict verdict) {
  switch (verdict) {
    case CompiledVerdict::kMatches:
      return "up to date";
    case CompiledVerdict::kNotCompiledForm:
      return "not a compiled language file";
    case CompiledVerdict::kForeignVersion:
      return "made for another version of the format";
    case CompiledVerdict::kTruncated:
      return "truncated";
    case CompiledVerdict::kCorrupt:
      return "damaged";
    case CompiledVerdict::kForeignPlatform:
      return "made on the other platform from ill-formed text";
    case CompiledVerdict::kStale:
      return "stale: its language file has changed since it was compiled";
  }
  return "unknown";
}

bool CompiledView::ReadHeader(std::string_view bytes, CompiledHeader& header) noexcept {
  if (bytes.size() < kDigestFrom || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return false;
  }
  header.version = Load<std::uint32_t>(bytes.data() + 8);
  header.sourceSize = Load<std::uint64_t>(bytes.data() + 24);
  header.sourceModified = Load<std::int64_t>(bytes.data() + 32);
  header.sourceDigest = Load<std::uint64_t>(bytes.data() + 40);
  return true;
}

CompiledVerdict CompiledView::Read(std::string_view bytes, CompiledSource& source) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return CompiledVerdict::kNotCompiledForm;
  }
  if (bytes.size() < 12) return CompiledVerdict::kTruncated;
  if (Load<std::uint32_t>(bytes.data() + 8) != kCompiledFormVersion) {
    return CompiledVerdict::kForeignVersion;
  }
  if (bytes.size() < kHeaderBytes) return CompiledVerdict::kTruncated;
  const char* at = bytes.data();
  // Texts are handed out where they lie: the units must be aligned for LMChar.
  if (reinterpret_cast<std::uintptr_t>(at) % alignof(std::uint64_t) != 0) {
    return CompiledVerdict::kCorrupt;
  }
  const auto entries = Load<std::uint32_t>(at + 64);
  const auto slots = Load<std::uint32_t>(at + 68);
  const auto units = Load<std::uint32_t>(at + 72);
  const std::uint64_t expected = kHeaderBytes + std::uint64_t{slots} * kSlotBytes +
                                 std::uint64_t{entries} * kEntryBytes + std::uint64_t{units} * 2;
  if (bytes.size() < expected) return CompiledVerdict::kTruncated;
  if (bytes.size() > expected || Load<std::uint32_t>(at + 20) != 0 ||
      Load<std::uint64_t>(at + 56) != 0 || Load<std::uint32_t>(at + 76) != 0) {
    return CompiledVerdict::kCorrupt;
  }
  const std::size_t unitsAt =
      kHeaderBytes + std::size_t{slots} * kSlotBytes + std::size_t{entries} * kEntryBytes;
  if (Load<std::uint64_t>(at + 48) != DigestOf(bytes.substr(kDigestFrom, unitsAt - kDigestFrom))) {
    return CompiledVerdict::kCorrupt;
  }
  const auto converter = Load<std::uint32_t>(at + 12);
  const auto flags = Load<std::uint32_t>(at + 16);
  if ((flags & ~kIllFormedFlag) != 0 || (converter != 1 && converter != 2)) {
    return CompiledVerdict::kCorrupt;
  }
  if ((flags & kIllFormedFlag) != 0 && converter != kThisConverter) {
    return CompiledVerdict::kForeignPlatform;
  }
  // A power of two of slots, more than the entries. Every slot and entry a lookup meets is
  // checked there (Checks): checking them all here would read the whole form, and make all of
  // it resident, for the few texts a module's first lookups want.
  if (slots == 0 || (slots & (slots - 1)) != 0 || slots <= entries) {
    return CompiledVerdict::kCorrupt;
  }
  const char* slotBytes = at + kHeaderBytes;
  const char* entryBytes = slotBytes + std::size_t{slots} * kSlotBytes;
  const auto* unitData = reinterpret_cast<const LMChar*>(at + unitsAt);
  auto checked = std::make_unique<std::atomic<std::uint32_t>[]>((std::size_t{entries} + 31) / 32);
  // Last, the source: the costliest check, and the only one a form made right can fail.
  if (!source.Is(Load<std::uint64_t>(at + 24), Load<std::uint64_t>(at + 40))) {
    return CompiledVerdict::kStale;
  }
  slotBytes_ = slotBytes;
  entryBytes_ = entryBytes;
  units_ = unitData;
  entries_ = entries;
  slotMask_ = slots - 1;
  unitCount_ = units;
  checked_ = std::move(checked);
  damaged_.store(false, std::memory_order_relaxed);
  return CompiledVerdict::kMatches;
}

CompiledVerdict CompiledView::Read(std::string_view bytes, std::string_view source) {
  struct InMemory final : CompiledSource {
    explicit InMemory(std::string_view b) : bytes(b) {}
    bool Is(std::uint64_t size, std::uint64_t digest) override {
      return size == bytes.size() && digest == DigestOf(bytes);
    }
    std::string_view bytes;
  } check(source);
  return Read(bytes, check);
}

bool CompiledView::Checks(std::uint32_t index, const Entry& entry) const noexcept {
  std::atomic<std::uint32_t>& word = checked_[index / 32];
  const std::uint32_t bit = std::uint32_t{1} << (index % 32);
  if ((word.load(std::memory_order_relaxed) & bit) != 0) return true;
  // The id, its NUL, the text and its NUL within the units.
  const std::uint64_t end = TextAt(entry) + entry.textLength;
  if (end >= unitCount_ || units_[entry.idAt + entry.idLength] != LMChar() ||
      units_[end] != LMChar() ||
      EntryCheck(WStringView(units_ + entry.idAt, entry.idLength),
                 WStringView(units_ + TextAt(entry), entry.textLength)) != entry.check) {
    damaged_.store(true, std::memory_order_relaxed);
    return false;
  }
  word.fetch_or(bit, std::memory_order_relaxed);
  return true;
}

bool CompiledView::CheckEveryEntry() const noexcept {
  for (std::uint32_t e = 0; e < entries_; ++e) {
    if (!Checks(e, EntryAt(e))) return false;
  }
  return true;
}

const LMChar* CompiledView::Find(WStringView id, std::uint32_t hash) const noexcept {
  if (entries_ == 0) return nullptr;
  // At most every slot once: a form made by hand may have no empty one.
  std::uint32_t i = hash & slotMask_;
  for (std::uint64_t probes = 0; probes <= slotMask_; ++probes, i = (i + 1) & slotMask_) {
    const char* slot = slotBytes_ + std::size_t{i} * kSlotBytes;
    const auto entry = Load<std::uint32_t>(slot + 4);
    if (entry == 0) return nullptr;
    if (Load<std::uint32_t>(slot) != hash || entry > entries_) continue;
    const Entry found = EntryAt(entry - 1);
    // An entry that does not check may be the one asked for: nothing is answered then.
    if (!Checks(entry - 1, found)) return nullptr;
    if (SameUnits(WStringView(units_ + found.idAt, found.idLength), id)) {
      return units_ + TextAt(found);
    }
  }
  return nullptr;
}

const LMChar* CompiledView::Find(WStringView id) const noexcept { return Find(id, HashUnits(id)); }

namespace {

// A language file on disk as the source: read through a buffer of its own, digested as it is
// read, never whole in memory nor mapped (a mapping's page faults cost more than the copies).
class SourceFile final : public CompiledSource {
 public:
  explicit SourceFile(const WString& path) : path_(path) {}
  bool Is(std::uint64_t size, std::uint64_t digest) override {
    platform::SequentialFile file;
    if (!file.Open(path_.c_str(), error_)) {
      unreadable_ = true;
      return false;
    }
    if (file.size() != size) return false;
    constexpr std::size_t kPiece = 64 * 1024;  // the buffer stays in the cache
    const std::size_t capacity =
        static_cast<std::size_t>(size < kPiece ? size + 1 : std::uint64_t{kPiece});
    const auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    Digester digester;
    std::uint64_t read = 0;
    for (std::size_t got = 0;; read += got) {
      if (!file.Read(buffer.get(), capacity, got, error_)) {
        unreadable_ = true;
        return false;
      }
      if (got == 0) break;
      digester.Add(std::string_view(buffer.get(), got));
    }
    return read == size && digester.Finish() == digest;  // not changed while it was read
  }
  // Whether the file could not be opened or read (`error` says why).
  bool Unreadable() const { return unreadable_; }
  const platform::Error& error() const { return error_; }

 private:
  const WString& path_;
  platform::Error error_;
  bool unreadable_ = false;
};

}  // namespace

std::unique_ptr<CompiledForm> OpenCompiledForm(const WString& source) {
  auto form = std::make_unique<CompiledForm>();
  platform::Error ignored;
  if (!form->file.Open(CompiledFormPath(source).c_str(), ignored)) return nullptr;
  SourceFile sourceFile(source);
  if (form->view.Read(std::string_view(form->file.data(), form->file.size()), sourceFile) !=
      CompiledVerdict::kMatches) {
    return nullptr;
  }
  form->source = source;
  return form;
}

bool CheckCompiledForm(const WString& source, CompiledVerdict& verdict, platform::Error& error) {
  platform::MappedFile compiled;
  if (!compiled.Open(CompiledFormPath(source).c_str(), error)) return false;
  SourceFile sourceFile(source);
  CompiledView view;
  verdict = view.Read(std::string_view(compiled.data(), compiled.size()), sourceFile);
  if (sourceFile.Unreadable()) {
    error = sourceFile.error();
    return false;
  }
  if (verdict == CompiledVerdict::kMatches && !view.CheckEveryEntry()) {
    verdict = CompiledVerdict::kCorrupt;
  }
  return true;
}

bool CompileLanguageDocument(std::string_view source, std::int64_t modified,
                             std::string& compiled) {
  StringTable table;
  if (!ReadLanguageDocument(std::string(source), table)) return false;
  struct Item {
    WStringView id, text;
  };
  std::vector<Item> items;
  items.reserve(table.size());
  std::uint64_t units = 0;
  table.ForEach([&](WStringView id, WStringView text) {
    items.push_back(Item{id, text});
    units += id.size() + 1 + text.size() + 1;
  });
  std::uint32_t slots = 16;
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
  while (slots <= std::uint64_t{items.size()} * 2) {  // at most half full, as the tables keep it
    if (slots > kMost / 2) return false;
    slots *= 2;
  }
  if (units > kMost) return false;
  const std::uint64_t total = kHeaderBytes + std::uint64_t{slots} * kSlotBytes +
                              std::uint64_t{items.size()} * kEntryBytes + units * 2;
  if (total > std::numeric_limits<std::size_t>::max() / 2) throw std::bad_alloc();

  const std::size_t slotsAt = kHeaderBytes;
  const std::size_t entriesAt = slotsAt + std::size_t{slots} * kSlotBytes;
  const std::size_t unitsAt = entriesAt + items.size() * kEntryBytes;
  std::string out(static_cast<std::size_t>(total), '\0');
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  Put<std::uint32_t>(out, 8, kCompiledFormVersion);
  Put<std::uint32_t>(out, 12, kThisConverter);
  Put<std::uint32_t>(out, 16, AnyIllFormed(source) ? kIllFormedFlag : 0);
  Put<std::uint64_t>(out, 24, source.size());
  Put<std::int64_t>(out, 32, modified);
  Put<std::uint64_t>(out, 40, DigestOf(source));
  Put<std::uint32_t>(out, 64, static_cast<std::uint32_t>(items.size()));
  Put<std::uint32_t>(out, 68, slots);
  Put<std::uint32_t>(out, 72, static_cast<std::uint32_t>(units));
  std::uint32_t unit = 0;
  const auto keep = [&](WStringView text) {
    const std::uint32_t at = unit;
    if (!text.empty())
      std::memcpy(out.data() + unitsAt + std::size_t{at} * 2, text.data(), text.size() * 2);
    unit += static_cast<std::uint32_t>(text.size()) + 1;  // the NUL is there already
    return at;
  };
  const std::uint32_t mask = slots - 1;
  for (std::size_t e = 0; e < items.size(); ++e) {
    const std::size_t entry = entriesAt + e * kEntryBytes;
    Put<std::uint32_t>(out, entry, keep(items[e].id));
    keep(items[e].text);  // right after the id's NUL
    Put<std::uint32_t>(out, entry + 4, static_cast<std::uint32_t>(items[e].id.size()));
    Put<std::uint32_t>(out, entry + 8, static_cast<std::uint32_t>(items[e].text.size()));
    Put<std::uint32_t>(out, entry + 12, EntryCheck(items[e].id, items[e].text));
    const std::uint32_t hash = HashUnits(items[e].id);
    std::size_t i = hash & mask;
    while (Load<std::uint32_t>(out.data() + slotsAt + i * kSlotBytes + 4) != 0) i = (i + 1) & mask;
    Put<std::uint32_t>(out, slotsAt + i * kSlotBytes, hash);
    Put<std::uint32_t>(out, slotsAt + i * kSlotBytes + 4, static_cast<std::uint32_t>(e + 1));
  }
  Put<std::uint64_t>(out, 48,
                     DigestOf(std::string_view(out).substr(kDigestFrom, unitsAt - kDigestFrom)));
  compiled = std::move(out);
  return true;
}

}  // namespace lm
