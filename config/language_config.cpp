// The configuration that narrows the languages offered.
//
// "LocaleMgrConfig.xml", in the plug-in directory of "LocaleMgrPlugin":
//
//   <zeltdoc>
//     <common><LanguageList><item name="English"/>...</LanguageList></common>
//     <device name="D1"><LanguageList><item name="German" action="rem"/></LanguageList></device>
//     <customize name="C1"><LanguageList><item name="German"/></LanguageList></customize>
//   </zeltdoc>
//
// The entries are applied strictly in document order: the first common list, then every device
// after it whose name is the host's device name, then every customize after the last device
// whose name is the host's customisation name. Only an action of exactly "rem" removes. When
// nothing is left, the list "name1", "name2"... of "SysConfig.dat" is used instead, read once
// up to its first empty value.
//
// Language names become codes through "LangAreaForShort.xml" in the module directory
// (config/short_codes.h), parsed once for all the names of one reading of the configuration.
// A language name is used whole, however long: it is only ever compared with the lang
// attributes of that file, so a longer name simply has to be spelt the same there.
#include <string>
#include <string_view>

#include "config/short_codes.h"
#include "platform/platform.h"
#include "service/locale_mgr_impl.h"
#include "support/constants.h"
#include "support/paths.h"
#include "support/profile.h"
#include "support/text.h"
#include "support/xml_reader.h"

namespace lm {

namespace {

constexpr WStringView kConfigFile = LM_TEXT("LocaleMgrConfig.xml");
constexpr std::string_view kRemoveAction = "rem";

enum class Entries { kCommon, kChanges };

// Inside a section element (common, device or customize): applies the items of its first
// LanguageList and leaves the reader on the section element again.
void ApplySection(ShortCodeTable& shortCodes, XmlReader& xml, Entries entries,
                  LanguageCodeSet& codes) {
  xml.IntoElem();
  if (xml.FindElem("LanguageList")) {
    xml.IntoElem();
    while (xml.FindElem("item")) {
      WString code = shortCodes.CodeOf(ToWide(xml.GetAttrib("name"), platform::kUtf8CodePage));
      if (entries == Entries::kChanges && xml.GetAttrib("action") == kRemoveAction) {
        codes.erase(code);
      } else {
        codes.insert(std::move(code));
      }
    }
    xml.OutOfElem();
  }
  xml.OutOfElem();
}

// Applies every following sibling element `tag` whose name attribute is exactly `name`.
void ApplyMatching(ShortCodeTable& shortCodes, XmlReader& xml, std::string_view tag,
                   const std::string& name, LanguageCodeSet& codes) {
  while (xml.FindElem(tag)) {
    if (xml.GetAttrib("name") == name) ApplySection(shortCodes, xml, Entries::kChanges, codes);
  }
}

}  // namespace

void CLocaleMgrImpl::ReadLanguageConfig(LanguageCodeSet& allowedCodes) {
  allowedCodes.clear();

  std::string deviceName;
  std::string customizeName;
  QueryDeviceNames(deviceName, customizeName);

  ShortCodeTable shortCodes;
  WString path = GetPluginDirectory(WString(kOwnModule).c_str());
  path += kConfigFile;
  XmlReader xml;
  if (xml.Load(path) && xml.HasRoot() && xml.FindElem("zeltdoc")) {
    xml.IntoElem();
    // A device before the common list and a customize before the last device are never seen:
    // every search goes forward from where the one before it stopped.
    if (xml.FindElem("common")) ApplySection(shortCodes, xml, Entries::kCommon, allowedCodes);
    ApplyMatching(shortCodes, xml, "device", deviceName, allowedCodes);
    ApplyMatching(shortCodes, xml, "customize", customizeName, allowedCodes);
  }
  if (!allowedCodes.empty()) return;

  for (const WString& name : ReadProfileList(kLanguageSection, kNameKeyPrefix, kSysConfigFile)) {
    allowedCodes.insert(shortCodes.CodeOf(name));
  }
}

WString CLocaleMgrImpl::LookupShortCode(const WString& languageName) {
  return ShortCodeTable().CodeOf(languageName);
}

}  // namespace lm
