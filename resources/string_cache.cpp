// The string cache: loading language files, and lookup by id for a module or an explicit file.
//
// The hot path, a lookup in a file already loaded, finds the table published for the module and
// language (or the file's path) and the id in it by view: no lock, no allocation, no file
// access. Everything else is the writer's, under the lock: reading a file, converting a text on its
// first lookup, reading the rest of a file that was read for a few ids.
#include "resources/string_cache.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "resources/compiled_form.h"
#include "resources/language_file.h"
#include "support/constants.h"
#include "support/digest.h"

namespace lm {

namespace {

// `key` becomes plug-in directory of `module` + module + language + ".lang".
void BuildModuleKey(const InstallPaths& paths, WString& key, WStringView module,
                    WStringView language) {
  key.clear();
  paths.AppendPluginDirectory(key, module);
  key += module;
  key += language;
  key += kLanguageFileExtension;
}

}  // namespace

bool StringCache::Load(const WString& path, const std::vector<WString>& wanted) {
  try {
    // Read whole before anything is stored: a failure on the way leaves the tables as they
    // were (a half-read table would be taken for the file's and answer from then on).
    StringTable items;
    // Read again (the English fallback): the table it is stored over, item by item.
    Succession* const cached = stringTables.Find(path);
    std::unique_ptr<CompiledForm> compiled = OpenCompiledForm(path);
    // A form stored over a cached table is walked whole: every entry is checked first.
    if (compiled != nullptr && cached != nullptr && !compiled->view.CheckEveryEntry()) {
      compiled.reset();
    }
    if (compiled != nullptr) {
      // Complete and converted already: no file of it is read for a few ids only.
      items.AdoptCompiled(std::move(compiled));
    } else {
      std::string bytes;
      if (!platform::ReadWholeFile(path.c_str(), bytes)) return false;
      // A table already cached is stored over item by item, which needs every item.
      const bool whole = wanted.empty() || cached != nullptr;
      const bool usable = whole ? ReadLanguageDocument(std::move(bytes), items)
                                : ReadLanguageDocumentFor(std::move(bytes), wanted, items);
      if (!usable) return false;
    }
    if (items.empty()) return true;  // a table is created with the file's first item
    if (cached != nullptr) {
      // Stored over the old ones, readers or not.
      Complete(*cached);
      cached->StoreAll(items);
    } else {
      stringTables.Insert(path, std::move(items));
    }
    return true;
  } catch (const std::bad_alloc&) {
    throw;  // not an unusable file: the caller fails instead of falling back
  } catch (...) {
    return false;
  }
}

void StringCache::Complete(Succession& file) {
  const StringTable& deferred = file.Current();
  if (const CompiledForm* form = deferred.Compiled()) {
    if (form->view.Damaged()) ReadPastDamage(file, *form);
    return;
  }
  if (!deferred.IsDeferred()) return;
  auto whole = std::make_unique<StringTable>();
  // The same bytes as the first reading: accepted again (a document that is not cannot be
  // deferred; should it happen, the successor holds what the deferred table has).
  if (!ReadLanguageDocument(deferred.DeferredDocument(), *whole)) {
    whole = std::make_unique<StringTable>();
    whole->CopyEntries(deferred);
  }
  // A text converted in the deferred table may have been handed out: the whole one answers
  // with it, where it is.
  deferred.KeepConvertedIn(*whole);
  file.Succeed(std::move(whole));
}

void StringCache::ReadPastDamage(Succession& file, const CompiledForm& form) {
  const StringTable& damaged = file.Current();
  auto whole = std::make_unique<StringTable>();
  std::string bytes;
  CompiledHeader header;
  const bool unchanged =
      platform::ReadWholeFile(form.source.c_str(), bytes) &&
      CompiledView::ReadHeader(std::string_view(form.file.data(), form.file.size()), header) &&
      DigestOf(bytes) == header.sourceDigest;
  if (!ReadLanguageDocument(std::move(bytes), *whole)) {
    // Unusable by now: the entries of the form that check answer, as they did.
    whole = std::make_unique<StringTable>();
    whole->CopyEntries(damaged);
  } else if (unchanged) {
    // The file the form was compiled from: the texts the form handed out (the same as the
    // file's) answer where they are.
    damaged.KeepConvertedIn(*whole);
  }
  file.Succeed(std::move(whole));
}

const LMChar* StringCache::FindLocked(Succession& file, WStringView id, WStringView suffix) {
  if (file.Current().NeedsRest(id, suffix)) Complete(file);
  const LMChar* text = file.Current().FindCustomised(id, suffix, idBuffer);
  // A compiled form found damaged by this very lookup: its answer may lack what the damaged
  // entry held, so the file answers.
  if (file.Current().NeedsRest(id, suffix)) {
    Complete(file);
    text = file.Current().FindCustomised(id, suffix, idBuffer);
  }
  return text != nullptr ? text : kEmptyText;
}

const LMChar* StringCache::LookUpString(const LMChar* id, const LMChar* module, const LMChar* file,
                                        WStringView language, WStringView suffix) {
  if (id == nullptr) return kEmptyText;
  if (module == nullptr && file == nullptr) return kEmptyText;
  const WStringView idText(id);
  // With an explicit file the module plays no part, not even in the fallback.
  Succession* published = file != nullptr ? Published().FindPublished(true, file, WStringView())
                                          : Published().FindPublished(false, module, language);
  if (published != nullptr) {
    const LMChar* text = nullptr;
    StringTable::Pending pending;
    if (std::as_const(*published).Current().TryFindCustomised(idText, suffix, text, pending)) {
      return text != nullptr ? text : kEmptyText;
    }
    // The file is there, but the writer answers: a text's first lookup converts it where the
    // reader found it, unless another table answers for the file by now.
    const MutexLock lock(mutex_);
    if (pending.table != nullptr) {
      if (const LMChar* converted = published->ConvertPending(pending)) return converted;
    }
    return FindLocked(*published, idText, suffix);
  }
  const MutexLock lock(mutex_);
  return LookUpLocked(idText, module, file, language, suffix);
}

const LMChar* StringCache::LookUpLocked(WStringView id, const LMChar* module, const LMChar* file,
                                        WStringView language, WStringView suffix) {
  const WStringView moduleText = file != nullptr ? WStringView() : WStringView(module);
  if (file != nullptr) {
    keyBuffer.assign(file);
  } else {
    BuildModuleKey(paths_, keyBuffer, moduleText, language);
  }
  Succession* table = stringTables.Find(keyBuffer);
  if (table == nullptr) {
    // A file named by its path is usually asked for one text (a language's display name, say):
    // it is read for that id alone, and its other items when another one is asked for. A
    // module's file is asked for label after label, so it is read whole at once.
    std::vector<WString> wanted;
    if (file != nullptr) {
      if (!suffix.empty()) wanted.push_back(std::move(WString(id).append(suffix)));
      wanted.emplace_back(id);
    }
    if (!Load(keyBuffer, wanted)) {
      // The English file answers for an unusable one. It is read again even when cached, and
      // its items are stored again over the old ones. `id` may be a text handed out: stored
      // again, a text stays where it was (string_table.h).
      BuildModuleKey(paths_, keyBuffer, moduleText, kDefaultLanguage);
      Load(keyBuffer, {});
      Succession* english = stringTables.Find(keyBuffer);
      if (english == nullptr) return kEmptyText;
      return FindLocked(*english, id, suffix);
    }
    table = stringTables.Find(keyBuffer);
    if (table == nullptr) return kEmptyText;  // a usable file without items
  }
  // Only a table found by its own key: an unusable file is tried again every time. A module's
  // name and the language stand in its key right before the extension.
  const WStringView key(keyBuffer);
  if (file != nullptr) {
    stringTables.Publish(key, true, key, WStringView());
  } else {
    const std::size_t languageAt = key.size() - kLanguageFileExtension.size() - language.size();
    stringTables.Publish(key, false, key.substr(languageAt - moduleText.size(), moduleText.size()),
                         key.substr(languageAt, language.size()));
  }
  return FindLocked(*table, id, suffix);
}

}  // namespace lm
