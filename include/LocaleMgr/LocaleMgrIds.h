// LocaleMgrIds.h: identities and ids that the library and its hosts share.
#ifndef LOCALEMGR_LOCALEMGRIDS_H
#define LOCALEMGR_LOCALEMGRIDS_H

#include <cstdint>

namespace localemgr {

inline constexpr char kPluginGuid[] = "140B81C0-F62B-4ee0-9897-BDC3F8F03B18";
inline constexpr char kPluginName[] = "LocaleMgrPlugin";
inline constexpr int32_t kPluginVersion = 257;  // 0x0101
inline constexpr int32_t kPluginType = 1;
inline constexpr int32_t kLocaleMgrServiceId = 16452;  // 0x4044

inline constexpr char kMultiDeviceMgrGuid[] = "5D31EE0B-DA93-4641-BD21-7DCE3DB15D15";
inline constexpr int32_t kMultiDeviceMgrServiceId = 2;

inline constexpr char kNotifyServiceGuid[] = "C986A689-A5F6-4215-84BD-39BA626F1F57";
inline constexpr int32_t kNotifyServiceId = 0x6FFF0001;  // 1878982657

// Topic of both language-switch notifications, and the codes sent with it.
inline constexpr char kLanguageTopic[] = "D754AE84-535F-4c18-85F8-F154CFE34DDF";
inline constexpr int32_t kTopicCodeSwitched = 34;  // NotifyTopic: language switched now
inline constexpr int32_t kTopicCodeDeferred = 32;  // NotifyTopicEx: takes effect next start
inline constexpr int32_t kNotifyAllKindSwitched = 1;
inline constexpr int32_t kLayoutRightToLeft = 0x400000;  // sent as the layout value

// The framework's module, whose language files make the language list, and its two ids that
// describe a language: the display name, and "RTL" for a right-to-left layout.
inline constexpr char kFrameworkModule[] = "XFramePlugin";
inline constexpr char kLanguageNameId[] = "IDS_LANGUAGE_NAME";
inline constexpr char kLayoutStyleId[] = "IDS_LAYOUT_STYLE";

}  // namespace localemgr

#endif  // LOCALEMGR_LOCALEMGRIDS_H
