// string_cache.h: the string cache, the loaded language files and the lookups in them.
//
// A StringCache keeps the string tables (by file path, exactly as built or given) and the
// scratch buffers of a lookup. It reads language files under the install paths it is given
// (which must outlive it) and answers lookups for the language and customisation suffix its
// caller names: it knows nothing of the current language itself.
//
// It owns every text it hands out: a text stays valid until the cache is cleared or destroyed.
//
// Threads: LookUpString, LoadLanguageFile and LoadLanguageFileFor may run on any number of
// threads at once; Clear and the destructor only when nothing else runs. A lookup in a table
// already published (a file read, looked up again) takes no lock and allocates nothing; reading
// a file, converting a text on its first lookup and the rest of a deferred table take the
// cache's lock (string_table.h says what a reader may meet meanwhile).
#ifndef LOCALEMGR_RESOURCES_STRING_CACHE_H
#define LOCALEMGR_RESOURCES_STRING_CACHE_H

#include <vector>

#include "platform/wstring.h"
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

  // Merges the items of a language file into the tables under `path`. False when the file is
  // unusable (missing, unreadable, not well-formed, another root element) or on a failure other
  // than exhausted memory, which is thrown (std::bad_alloc) and leaves the tables as they were:
  // it must not be taken for an unusable file.
  bool LoadLanguageFile(const WString& path) LM_EXCLUDES(mutex_);
  // The same for a lookup of the ids `wanted` alone (all of them when empty): the file is read
  // whole and checked as LoadLanguageFile does, but the rest of its items are only stored when
  // the table is asked for another id. A table already cached is read again whole.
  bool LoadLanguageFileFor(const WString& path, const std::vector<WString>& wanted)
      LM_EXCLUDES(mutex_);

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
  // The same, with the lock held.
  bool Load(const WString& path, const std::vector<WString>& wanted) LM_REQUIRES(mutex_);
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
