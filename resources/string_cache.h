// string_cache.h: the string cache, the loaded language files and the lookups in them.
//
// A StringCache keeps the string tables (by file path, exactly as built or given) and the
// scratch buffers of a lookup. It reads language files under the install paths it is given
// (which must outlive it) and answers lookups for the language and customisation suffix its
// caller names: it knows nothing of the current language itself.
//
// It owns every text it hands out: a text stays valid until the cache is cleared or destroyed.
//
// A language file with a compiled form beside it that matches it (compiled_form.h) is answered
// from that form, mapped, instead of being parsed; with any other compiled form, or none, the
// file is read as XML. A form found damaged on the way (an entry that does not check) answers
// no more from then on: its file is read as XML and answers instead.
//
// A file named by its path is read for the ids asked (a deferred table, string_table.h); the
// cache reads the rest of it, from the bytes the table kept, when another id is asked for.
//
// Threads: LookUpString may run on any number of threads at once; Clear and the destructor only
// when nothing else runs. A lookup in a table already published (a file read, looked up again)
// takes no lock and allocates nothing; reading a file, converting a text on its first lookup and
// the rest of a deferred file take the cache's lock (published_tables.h says what a reader may
// meet meanwhile).
#ifndef LOCALEMGR_RESOURCES_STRING_CACHE_H
#define LOCALEMGR_RESOURCES_STRING_CACHE_H

#include <vector>

#include "platform/wstring.h"
#include "resources/published_tables.h"
#include "resources/string_table.h"
#include "support/mutex.h"
#include "support/paths.h"
#include "support/thread_annotations.h"

namespace lm {

class StringCache {
 public:
  explicit StringCache(const InstallPaths& paths) noexcept : paths_(paths) {}
  StringCache(const StringCache&) = delete;
  StringCache& operator=(const StringCache&) = delete;

  // The text of `id` (with `suffix` first, when not empty) in `file`, or else in the file of
  // `module` under `language`, with the English file answering for an unusable one; the empty
  // text when there is none. `id` may be a text this cache handed out. Throws on exhausted
  // memory.
  const LMChar* LookUpString(const LMChar* id, const LMChar* module, const LMChar* file,
                             WStringView language, WStringView suffix) LM_EXCLUDES(mutex_);

  // Forgets every table (a switch of the language).
  void Clear() LM_EXCLUDES(mutex_) {
    const MutexLock lock(mutex_);
    stringTables.Clear();
  }

 private:
  // With the lock held: merges the items of a language file into the tables under `path`, for
  // a lookup of the ids `wanted` alone (all of them when empty): the file is read whole and
  // checked, but the rest of its items are only stored when another id is asked for. A table
  // already cached is read again whole. False when the file is unusable (missing, unreadable,
  // not well-formed, another root element) or on a failure other than exhausted memory, which
  // is thrown (std::bad_alloc) and leaves the tables as they were: it must not be taken for an
  // unusable file.
  bool Load(const WString& path, const std::vector<WString>& wanted) LM_REQUIRES(mutex_);
  // With the lock held: the rest of a deferred file read, from the bytes its table kept, into
  // the successor that answers for it from then on; a damaged compiled form's file read as
  // XML (ReadPastDamage); nothing for a complete table.
  void Complete(Succession& file) LM_REQUIRES(mutex_);
  // With the lock held: a table whose compiled form `form` was found damaged succeeded by its
  // file read as XML, or, when that is unusable by now, by the entries of the form that check.
  void ReadPastDamage(Succession& file, const CompiledForm& form) LM_REQUIRES(mutex_);
  // With the lock held: the text of `id` (with `suffix` first) in `file`, the rest of a
  // deferred file read first when the lookup needs it; the empty text when there is none.
  const LMChar* FindLocked(Succession& file, WStringView id, WStringView suffix)
      LM_REQUIRES(mutex_);
  const LMChar* LookUpLocked(WStringView id, const LMChar* module, const LMChar* file,
                             WStringView language, WStringView suffix) LM_REQUIRES(mutex_);
  // The tables as readers see them, without the lock: only what the writer published
  // (StringTables::FindPublished), which it changes only through atomics.
  const StringTables& Published() const LM_NO_THREAD_SAFETY_ANALYSIS { return stringTables; }

  const InstallPaths& paths_;
  Mutex mutex_;  // the writer's: every change of the tables
  StringTables stringTables LM_GUARDED_BY(mutex_);

  // Scratch buffers of the writer, reused so that its lookups allocate nothing.
  WString keyBuffer LM_GUARDED_BY(mutex_);  // the file key
  WString idBuffer LM_GUARDED_BY(mutex_);   // the id with the customisation suffix
};

}  // namespace lm

#endif  // LOCALEMGR_RESOURCES_STRING_CACHE_H
