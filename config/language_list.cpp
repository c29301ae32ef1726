// The language list: the "XFramePlugin" language files the configuration lets through, by
// display name, and the record set that hands them out.
#include "config/language_list.h"

#include <new>

#include "platform/platform.h"
#include "service/locale_mgr_impl.h"
#include "support/constants.h"
#include "support/paths.h"

namespace lm {

namespace {

constexpr LMChar kEmptyText[] = LM_TEXT("");
constexpr WStringView kLanguageNameId = LM_TEXT("IDS_LANGUAGE_NAME");

}  // namespace

void CLanguageNameImpl::Release() { delete this; }

int32_t CLanguageNameImpl::GetErrorCode() { return 0; }

bool CLanguageNameImpl::MoveFirst() {
  cursor = 0;
  return !languageNames.empty();
}

bool CLanguageNameImpl::MoveNext() {
  if (cursor < languageNames.size()) ++cursor;
  return cursor < languageNames.size();
}

const LMChar* CLanguageNameImpl::GetName() {
  return cursor < languageNames.size() ? languageNames[cursor].c_str() : kEmptyText;
}

void CLanguageNameImpl::AddLanguage(WStringView name) { languageNames.emplace_back(name); }

ILanguageName* CLocaleMgrImpl::GetLanguageList() {
  try {
    BuildLanguageCodes();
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
  } catch (...) {
    return nullptr;
  }
}

void CLocaleMgrImpl::BuildLanguageCodes() {
  if (!languageCodes.empty()) return;
  LanguageCodeSet allowedCodes;
  ReadLanguageConfig(allowedCodes);
  const std::vector<WString> files = FindLanguageFiles(kFrameModule.data());
  const WString directory = GetPluginDirectory(kFrameModule.data());
  LanguageCodeMap codes;  // stored only once complete
  for (const WString& file : files) {
    const WStringView name(file);
    // A name in another letter case is found by the search but belongs to no language.
    if (name.size() < kFrameModule.size() || !name.starts_with(kFrameModule)) continue;
    const WStringView rest = name.substr(kFrameModule.size());
    const WString code(rest.substr(0, rest.size() >= kLanguageFileExtension.size()
                                          ? rest.size() - kLanguageFileExtension.size()
                                          : 0));
    const WString path = directory + file;
    // Read before the filter: every language file ends up in the string tables.
    const WString displayName(ViewOf(LookUpString(kLanguageNameId.data(), nullptr, path.c_str())));
    if (!allowedCodes.empty() && !allowedCodes.contains(code)) continue;
    if (displayName.empty() || code.empty()) continue;
    codes.insert_or_assign(displayName, code);
  }
  languageCodes.swap(codes);
}

std::vector<WString> CLocaleMgrImpl::FindLanguageFiles(const LMChar* moduleName) {
  WString pattern = GetPluginDirectory(moduleName);
  pattern += LM_TEXT('*');
  pattern += kLanguageFileExtension;
  std::vector<WString> names = platform::FindFiles(pattern.c_str());
  std::erase_if(names, [](const WString& name) { return name.empty(); });
  return names;
}

}  // namespace lm
