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
  if (customizeSuffixPending || (file == nullptr && currentLanguage.empty())) {
    // An earlier failure left the language or the suffix unsettled. Settling reads files, which
    // may free the text `id` is, so it is copied first.
    idCopy.assign(idText);
    idText = idCopy;
    if (file == nullptr) SettleCurrentLanguage();
    if (customizeSuffixPending) {
      customizeSuffix = ComputeCustomizeSuffix();
      customizeSuffixPending = false;
    }
  }
  {
    // With an explicit file the module plays no part, not even in the fallback.
    const WStringView moduleText = file != nullptr ? WStringView() : WStringView(module);
    if (file != nullptr) {
      keyBuffer.assign(file);
    } else {
      BuildModuleKey(keyBuffer, moduleText, currentLanguage);
    }

    auto entry = stringTables.find(WStringView(keyBuffer));
    if (entry == stringTables.end()) {
      // Reading the English fallback stores its texts anew, which frees the old ones; `id`
      // may be one of them (a text this service handed out), so it is copied first.
      if (idCopy.empty()) {
        idCopy.assign(idText);
        idText = idCopy;
      }
      if (!LoadLanguageFile(keyBuffer)) {
        // The English file answers for an unusable one. It is read again even when cached,
        // and its items are stored again over the old ones.
        BuildModuleKey(keyBuffer, moduleText, kDefaultLanguage);
        LoadLanguageFile(keyBuffer);
      }
      entry = stringTables.find(WStringView(keyBuffer));
      if (entry == stringTables.end()) return kEmptyText;
    }

    const StringTable& table = entry->second;
    if (!customizeSuffix.empty()) {
      idBuffer.assign(idText);
      idBuffer += customizeSuffix;
      auto customized = table.find(WStringView(idBuffer));
      if (customized != table.end()) return customized->second.c_str();
    }
    auto text = table.find(idText);
    return text != table.end() ? text->second.c_str() : kEmptyText;
  }
}

}  // namespace lm
