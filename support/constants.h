// constants.h: the fixed file names, sections, keys, module names and codes the service uses.
// Each has its one home here; compile-time values only, nothing that can fail.
#ifndef LOCALEMGR_SUPPORT_CONSTANTS_H
#define LOCALEMGR_SUPPORT_CONSTANTS_H

#include "platform/wstring.h"

namespace lm {

// What every lookup that finds nothing answers: a text that lives as long as the library.
inline constexpr LMChar kEmptyText[] = LM_TEXT("");

inline constexpr WStringView kRunInfoFile = LM_TEXT("RunInfo.ini");
inline constexpr WStringView kSysConfigFile = LM_TEXT("SysConfig.dat");
inline constexpr WStringView kShortFormFile = LM_TEXT("LangAreaForShort.xml");  // module directory
inline constexpr WStringView kConfigFile = LM_TEXT("LocaleMgrConfig.xml");  // the plug-in's folder
inline constexpr WStringView kLanguageSection = LM_TEXT("language");
inline constexpr WStringView kActiveKey = LM_TEXT("active");
inline constexpr WStringView kNameKeyPrefix = LM_TEXT("name");  // SysConfig.dat: name1, name2...
inline constexpr WStringView kFrameModule = LM_TEXT("XFramePlugin");
inline constexpr WStringView kOwnModule = LM_TEXT("LocaleMgrPlugin");
inline constexpr WStringView kDefaultLanguage = LM_TEXT("_en-us");
inline constexpr WStringView kLanguageFileExtension = LM_TEXT(".lang");
inline constexpr WStringView kPluginsFolder = LM_TEXT("Plugins");
// The id of a language's display name in its XFramePlugin file.
inline constexpr WStringView kLanguageNameId = LM_TEXT("IDS_LANGUAGE_NAME");

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_CONSTANTS_H
