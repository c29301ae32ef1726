// String lookup by id, for a module or an explicit language file.
//
// The hot path, a lookup in a file already loaded, builds the file key in a reused buffer and
// looks both the key and the id up by view: no allocation, no file access.
#include "service/locale_mgr_impl.h"
#include "support/constants.h"
#include "support/paths.h"

namespace lm {

namespace {

constexpr LMChar kEmptyText[] = LM_TEXT("");

// `key` becomes plug-in directory of `module` + module + language + ".lang".
void BuildModuleKey(WString& key, WStringView module, WStringView language) {
  key.clear();
  AppendPluginDirectory(key, module);
  key += module;
  key += language;
  key += kLanguageFileExtension;
}

}  // namespace

const LMChar* CLocaleMgrImpl::GetString(const LMChar* id, const LMChar* module,
                                        const LMChar* file) {
  try {
    return LookUpString(id, module, file);
  } catch (...) {
    return kEmptyText;
  }
}

const LMChar* CLocaleMgrImpl::LookUpString(const LMChar* id, const LMChar* module,
                                           const LMChar* file) {
  if (id == nullptr) return kEmptyText;
  if (module == nullptr && file == nullptr) return kEmptyText;
  WStringView idText(id);
  WString idCopy;
  if (customizeSuffixPending) {
    // The constructor could not compute the suffix. Working it out reads nothing that `id`
    // could be part of, but copy it anyway: the lookup below may read files.
    idCopy.assign(idText);
    idText = idCopy;
    customizeSuffix = ComputeCustomizeSuffix();
    customizeSuffixPending = false;
  }

  // With an explicit file the module plays no part, not even in the fallback.
  const WStringView moduleText = file != nullptr ? WStringView() : WStringView(module);
  StringTable* table =
      file != nullptr ? nullptr : stringTables.FindModule(moduleText, currentLanguage);
  if (table == nullptr) {
    if (file != nullptr) {
      keyBuffer.assign(file);
    } else {
      BuildModuleKey(keyBuffer, moduleText, currentLanguage);
    }
    table = stringTables.Find(keyBuffer);
    // Only a table found by the module's own key: an unusable file is tried again every time.
    if (table != nullptr && file == nullptr) {
      stringTables.RememberModule(moduleText, currentLanguage, table);
    }
  }
  if (table == nullptr) {
    // Reading the English fallback stores its texts anew, which frees the old ones; `id` may
    // be one of them (a text this service handed out), so it is copied first.
    if (idCopy.empty()) {
      idCopy.assign(idText);
      idText = idCopy;
    }
    // A file named by its path is usually asked for one text (a language's display name, say):
    // it is read for that id alone, and its other items when another one is asked for. A
    // module's file is asked for label after label, so it is read whole at once.
    std::vector<WString> wanted;
    if (file != nullptr) {
      if (!customizeSuffix.empty()) wanted.emplace_back(WString(idText) + customizeSuffix);
      wanted.emplace_back(idText);
    }
    if (!LoadLanguageFileFor(keyBuffer, wanted)) {
      // The English file answers for an unusable one. It is read again even when cached, and
      // its items are stored again over the old ones.
      BuildModuleKey(keyBuffer, moduleText, kDefaultLanguage);
      LoadLanguageFile(keyBuffer);
    }
    table = stringTables.Find(keyBuffer);
    if (table == nullptr) return kEmptyText;
  }

  const LMChar* text = table->FindCustomised(idText, customizeSuffix, idBuffer);
  return text != nullptr ? text : kEmptyText;
}

}  // namespace lm
