// The language catalog.
#include "config/language_catalog.h"

#include <algorithm>

#include "config/language_list.h"
#include "platform/platform.h"
#include "support/constants.h"

namespace lm {

std::vector<WString> FindLanguageFiles(const InstallPaths& paths, const LMChar* moduleName) {
  WString pattern = paths.PluginDirectory(moduleName);
  pattern += LM_TEXT('*');
  pattern += kLanguageFileExtension;
  std::vector<WString> names = platform::FindFiles(pattern.c_str());
  std::erase_if(names, [](const WString& name) { return name.empty(); });
  return names;
}

WString LanguageCodeOf(WStringView moduleName, WStringView fileName) {
  const WStringView rest = fileName.substr(std::min(moduleName.size(), fileName.size()));
  const std::size_t extension = kLanguageFileExtension.size();
  return WString(rest.substr(0, rest.size() >= extension ? rest.size() - extension : 0));
}

void LanguageCatalog::BuildLanguageCodes(const LanguageCodeSet& allowedCodes,
                                         const DisplayNameOf& displayNameOf) {
  if (!languageCodes.empty()) return;
  const std::vector<WString> files = FindLanguageFiles(paths_, kFrameModule.data());
  const WString directory = paths_.PluginDirectory(kFrameModule.data());
  LanguageCodeMap codes;  // stored only once complete
  for (const WString& file : files) {
    const WStringView name(file);
    // A name in another letter case is found by the search but belongs to no language.
    if (!name.starts_with(kFrameModule)) continue;
    const WString code = LanguageCodeOf(kFrameModule, name);
    const WString path = directory + file;
    // Read before the filter: every language file ends up in the string tables.
    const WString displayName = displayNameOf(path);
    if (!allowedCodes.empty() && !allowedCodes.contains(code)) continue;
    if (displayName.empty() || code.empty()) continue;
    codes.insert_or_assign(displayName, code);
  }
  languageCodes.swap(codes);
}

const WString* LanguageCatalog::CodeOf(WStringView displayName) const {
  const auto found = languageCodes.find(displayName);
  return found != languageCodes.end() ? &found->second : nullptr;
}

WString LanguageCatalog::ChooseLanguage(WString code) const {
  // With no language available, keep what we have. Not available: fall back to the language
  // whose display name sorts first.
  if (!languageCodes.empty() &&
      std::none_of(languageCodes.begin(), languageCodes.end(),
                   [&code](const auto& entry) { return entry.second == code; })) {
    code = languageCodes.begin()->second;
  }
  return code;
}

ILanguageName* LanguageCatalog::GetLanguageList() const {
  if (languageCodes.empty()) return nullptr;
  auto* list = new CLanguageNameImpl;
  struct Guard {
    CLanguageNameImpl* list;
    ~Guard() {
      if (list != nullptr) list->Release();
    }
  } guard{list};  // a list missing a name is never handed out
  for (const auto& entry : languageCodes) list->AddLanguage(entry.first);
  guard.list = nullptr;
  return list;
}

}  // namespace lm
