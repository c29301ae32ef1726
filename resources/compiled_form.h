// compiled_form.h: the compiled form of a language file, kept beside it, which the string cache
// answers from in place of parsing the XML while it matches its source.
//
// `Foo.lang` has its compiled form in `Foo.lang.lmc`. It holds what the language-file reader
// (language_file.h) gives for the file: every id and its text, escapes, entities and CDATA
// resolved, in UTF-16 and NUL-terminated, so that a text is handed out where it lies in the
// mapped file. All numbers are little-endian; offsets count from the start of the file:
//
//   0   magic "LMCF" CR LF SUB LF
//   8   u32 format version (kCompiledFormVersion)
//   12  u32 converter: 1 POSIX, 2 Windows (whose converter made the texts of ill-formed UTF-8)
//   16  u32 flags: bit 0 set when a text or an id was ill-formed UTF-8 in the source
//   20  u32 0
//   24  u64 the source's size in bytes
//   32  i64 the source's modification time, nanoseconds since 1970 (for the tools to show)
//   40  u64 DigestOf (support/digest.h) the source's bytes
//   48  u64 DigestOf the bytes from 64 to the units (the counts, the slots and the entries)
//   56  u64 0
//   64  u32 entries, u32 slots (a power of two, more than the entries), u32 code units, u32 0
//   80  slots:   {u32 HashUnits(id), u32 1 + entry index, or 0 for an empty slot}, open
//                addressing with linear probing from hash & (slots - 1)
//       entries: {u32 id offset, u32 id length, u32 text length, u32 EntryCheck} in code
//                units; the text follows its id's NUL and has a NUL of its own; in the order
//                the ids first occur in the source
//       units:   the code units of the ids and texts
//
// The file ends exactly after the units. A form is answered from only when its header checks:
// magic, version, sizes, the digest of its index (a damaged or torn file), the converter (a form
// with ill-formed texts made on the other platform would answer with that platform's
// replacement characters) and the source's size and digest: an edited source, even one that
// keeps its size and has its time restored, makes the form stale. The time alone decides
// nothing, so that a tree copied by an installer that sets new times keeps its compiled forms.
//
// The units are not digested when the form is read (that would read, and make resident, the
// whole form for a few lookups): each entry's id and text are checked against its EntryCheck
// the first time a lookup or a walk meets it, and never answered when they do not match (or
// lie out of bounds). A view that met such an entry says so (Damaged): its owner answers from
// the source instead, and no text of the form was answered that was not the one compiled.
//
// Threads: once read, any number of threads may look up in a CompiledView at once; what a lookup
// changes (the record of the entries checked, the damaged mark) it changes through atomics.
#ifndef LOCALEMGR_RESOURCES_COMPILED_FORM_H
#define LOCALEMGR_RESOURCES_COMPILED_FORM_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/wstring.h"

namespace lm {

inline constexpr std::uint32_t kCompiledFormVersion = 2;
// Appended to a language file's path.
inline constexpr WStringView kCompiledFormExtension = LM_TEXT(".lmc");

// The path of the compiled form of the language file at `source`. Throws std::bad_alloc.
WString CompiledFormPath(WStringView source);

// The check of an entry: the low half of DigestOf the bytes of its units, from the id's first
// to the text's NUL.
std::uint32_t EntryCheck(WStringView id, WStringView text) noexcept;

// What a compiled form says of itself and its source, from its header alone.
struct CompiledHeader {
  std::uint32_t version = 0;
  std::uint64_t sourceSize = 0;
  std::int64_t sourceModified = 0;
  std::uint64_t sourceDigest = 0;
};

// Why a form is not answered from; kMatches when it is.
enum class CompiledVerdict {
  kMatches,
  kNotCompiledForm,  // no magic: some other file
  kForeignVersion,   // another version of the format
  kTruncated,        // shorter than its header or its counts say
  kCorrupt,          // its own digest, a count, an offset or a slot does not check
  kForeignPlatform,  // ill-formed texts converted by the other platform's converter
  kStale,            // its source is not the one it was made from
};

// A few words for a tool's message: "stale: its source has changed since".
const char* Describe(CompiledVerdict verdict);

// The source a form is checked against, asked last, when everything else checks: whether it is
// `size` bytes whose DigestOf is `digest`.
class CompiledSource {
 public:
  virtual bool Is(std::uint64_t size, std::uint64_t digest) = 0;

 protected:
  ~CompiledSource() = default;
};

// A checked compiled form over bytes someone else keeps (a mapping): lookups read them in
// place, allocate nothing and never fail. Empty (no entry) until Read accepts bytes.
class CompiledView {
 public:
  CompiledView() = default;
  CompiledView(const CompiledView&) = delete;
  CompiledView& operator=(const CompiledView&) = delete;

  // Checks `bytes` as a compiled form of `source`, and on kMatches makes this view answer from
  // them. Any other verdict leaves the view as it was. `bytes` must stay where they are,
  // unchanged, while the view answers. Throws std::bad_alloc only (the record of the entries
  // checked), leaving the view as it was.
  CompiledVerdict Read(std::string_view bytes, CompiledSource& source);
  // The same, the source's bytes in memory.
  CompiledVerdict Read(std::string_view bytes, std::string_view source);
  // The header's fields, when `bytes` start with a header of this format (any version); false
  // otherwise. Never throws.
  static bool ReadHeader(std::string_view bytes, CompiledHeader& header) noexcept;

  std::size_t size() const noexcept { return entries_; }
  // The text of `id` (whose HashUnits is `hash`), NUL-terminated, or null: null too when the
  // entry that would answer does not check (Damaged then says so).
  const LMChar* Find(WStringView id, std::uint32_t hash) const noexcept;
  // The same, the hash taken here.
  const LMChar* Find(WStringView id) const noexcept;
  // Calls f(id, text) for every entry that checks, in the order the ids first occur in the
  // source; one that does not is passed over (Damaged then says so).
  template <class F>
  void ForEach(F&& f) const {
    for (std::uint32_t e = 0; e < entries_; ++e) {
      const Entry entry = EntryAt(e);
      if (!Checks(e, entry)) continue;
      f(WStringView(units_ + entry.idAt, entry.idLength),
        WStringView(units_ + TextAt(entry), entry.textLength));
    }
  }
  // Whether an entry met so far did not check. Never reset: the form stays damaged.
  bool Damaged() const noexcept { return damaged_.load(std::memory_order_relaxed); }
  // Checks every entry now (a tool's report, a form about to be walked whole): false when one
  // does not check.
  bool CheckEveryEntry() const noexcept;

 private:
  struct Entry {
    std::uint32_t idAt, idLength, textLength, check;
  };
  Entry EntryAt(std::uint32_t index) const noexcept {
    Entry entry;
    std::memcpy(&entry, entryBytes_ + std::size_t{index} * sizeof entry, sizeof entry);
    return entry;
  }
  static std::uint64_t TextAt(const Entry& entry) noexcept {
    return std::uint64_t{entry.idAt} + entry.idLength + 1;
  }
  // Whether entry `index` lies in the units, NUL-terminated, and its units match its check:
  // worked out the first time, remembered then. One that does not makes the view damaged.
  bool Checks(std::uint32_t index, const Entry& entry) const noexcept;

  const char* slotBytes_ = nullptr;
  const char* entryBytes_ = nullptr;
  const LMChar* units_ = nullptr;
  std::uint32_t entries_ = 0;
  std::uint32_t slotMask_ = 0;
  std::uint32_t unitCount_ = 0;
  // A bit per entry, set once it checked; any thread may set one (the units do not change, so
  // the bit publishes nothing else and is read relaxed).
  std::unique_ptr<std::atomic<std::uint32_t>[]> checked_;
  mutable std::atomic<bool> damaged_{false};
};

// A compiled form and the mapping of its file, which it keeps for the view.
struct CompiledForm {
  WString source;  // the language file's path
  platform::MappedFile file;
  CompiledView view;
};

// The compiled form beside the language file at `source` when there is one that matches the
// file as it is now (the source read and digested); null otherwise, whatever the reason.
// Throws std::bad_alloc only.
std::unique_ptr<CompiledForm> OpenCompiledForm(const WString& source);

// What OpenCompiledForm would decide of the form beside `source`, every entry checked too
// (kCorrupt when one does not), for a tool's report: false when there is no compiled form
// there, or it or its source cannot be read (`error` says why).
bool CheckCompiledForm(const WString& source, CompiledVerdict& verdict, platform::Error& error);

// The compiled form of the language document `source` (the bytes of a file modified at
// `modified`), into `compiled`. False when the document is unusable, as
// ReadLanguageDocument decides (nothing to compile: the library reads no table from it), or
// holds more than the format's 32-bit counts can take. Throws std::bad_alloc.
bool CompileLanguageDocument(std::string_view source, std::int64_t modified, std::string& compiled);

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_COMPILED_FORM_H
