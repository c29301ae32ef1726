// The string cache: loading language files, and lookup by id for a module or an explicit file.
//
// The hot path, a lookup in a file already loaded, builds the file key in a reused buffer and
// looks both the key and the id up by view: no allocation, no file access.
#include "resources/string_cache.h"

#include <new>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "resources/language_file.h"
#include "support/constants.h"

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

bool StringCache::LoadLanguageFile(const WString& path) { return LoadLanguageFileFor(path, {}); }

bool StringCache::LoadLanguageFileFor(const WString& path, const std::vector<WString>& wanted) {
  try {
    std::string bytes;
    if (!platform::ReadWholeFile(path.c_str(), bytes)) return false;
    // Read whole before anything is stored: a failure on the way leaves the tables as they
    // were (a half-read table would be taken for the file's and answer from then on).
    StringTable items;
    // A table already cached is stored over item by item, which needs every item.
    const bool whole = wanted.empty() || stringTables.Contains(path);
    const bool usable = whole ? ReadLanguageDocument(std::move(bytes), items)
                              : ReadLanguageDocumentFor(std::move(bytes), wanted, items);
    if (!usable) return false;
    if (items.empty()) return true;  // a table is created with the file's first item
    if (StringTable* cached = stringTables.Find(path)) {
      cached->StoreAll(items);  // read again (the English fallback): stored over the old ones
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

const LMChar* StringCache::LookUpString(const LMChar* id, const LMChar* module, const LMChar* file,
                                        WStringView language, WStringView suffix, bool idIsCopy) {
  if (id == nullptr) return kEmptyText;
  if (module == nullptr && file == nullptr) return kEmptyText;
  WStringView idText(id);
  WString idCopy;

  // With an explicit file the module plays no part, not even in the fallback.
  const WStringView moduleText = file != nullptr ? WStringView() : WStringView(module);
  StringTable* table = file != nullptr ? nullptr : stringTables.FindModule(moduleText, language);
  if (table == nullptr) {
    if (file != nullptr) {
      keyBuffer.assign(file);
    } else {
      BuildModuleKey(paths_, keyBuffer, moduleText, language);
    }
    table = stringTables.Find(keyBuffer);
    // Only a table found by the module's own key: an unusable file is tried again every time.
    if (table != nullptr && file == nullptr) {
      stringTables.RememberModule(moduleText, language, table);
    }
  }
  if (table == nullptr) {
    // Reading the English fallback stores its texts anew, which frees the old ones; `id` may
    // be one of them (a text this service handed out), so it is copied first.
    if (!idIsCopy) {
      idCopy.assign(idText);
      idText = idCopy;
    }
    // A file named by its path is usually asked for one text (a language's display name, say):
    // it is read for that id alone, and its other items when another one is asked for. A
    // module's file is asked for label after label, so it is read whole at once.
    std::vector<WString> wanted;
    if (file != nullptr) {
      if (!suffix.empty()) wanted.push_back(std::move(WString(idText).append(suffix)));
      wanted.emplace_back(idText);
    }
    if (!LoadLanguageFileFor(keyBuffer, wanted)) {
      // The English file answers for an unusable one. It is read again even when cached, and
      // its items are stored again over the old ones.
      BuildModuleKey(paths_, keyBuffer, moduleText, kDefaultLanguage);
      LoadLanguageFile(keyBuffer);
    }
    table = stringTables.Find(keyBuffer);
    if (table == nullptr) return kEmptyText;
  }

  const LMChar* text = table->FindCustomised(idText, suffix, idBuffer);
  return text != nullptr ? text : kEmptyText;
}

}  // namespace lm
