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
// nothing is left, the list "name1", "name2"... of "SysConfig.dat" is used instead.
//
// Language names become codes through "LangAreaForShort.xml" in the module directory:
//
//   <zeltdoc><module><item lang="English">en-us</item>...</module></zeltdoc>
//
// A language name is used whole, however long: it is only ever compared with the lang
// attributes of that file, so a longer name simply has to be spelt the same there.
#include <string>
#include <string_view>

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
constexpr WStringView kShortFormFile = LM_TEXT("LangAreaForShort.xml");
constexpr WStringView kFallbackKeyPrefix = LM_TEXT("name");
constexpr std::string_view kRemoveAction = "rem";

enum class Entries { kCommon, kChanges };

// Inside a section element (common, device or customize): applies the items of its first
// LanguageList and leaves the reader on the section element again.
void ApplySection(CLocaleMgrImpl& service, XmlReader& xml, Entries entries,
                  LanguageCodeSet& codes) {
  xml.IntoElem();
  if (xml.FindElem("LanguageList")) {
    xml.IntoElem();
    while (xml.FindElem("item")) {
      WString code =
          service.LookupShortCode(ToWide(xml.GetAttrib("name"), platform::kUtf8CodePage));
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
void ApplyMatching(CLocaleMgrImpl& service, XmlReader& xml, std::string_view tag,
                   const std::string& name, LanguageCodeSet& codes) {
  while (xml.FindElem(tag)) {
    if (xml.GetAttrib("name") == name) ApplySection(service, xml, Entries::kChanges, codes);
  }
}

WString DecimalText(unsigned number) {
  const std::string digits = std::to_string(number);
  return WString(digits.begin(), digits.end());
}

}  // namespace

void CLocaleMgrImpl::ReadLanguageConfig(LanguageCodeSet& allowedCodes) {
  allowedCodes.clear();

  std::string deviceName;
  std::string customizeName;
  QueryDeviceNames(deviceName, customizeName);

  WString path = GetPluginDirectory(WString(kOwnModule).c_str());
  path += kConfigFile;
  XmlReader xml;
  if (xml.Load(path) && xml.HasRoot() && xml.FindElem("zeltdoc")) {
    xml.IntoElem();
    // A device before the common list and a customize before the last device are never seen:
    // every search goes forward from where the one before it stopped.
    if (xml.FindElem("common")) ApplySection(*this, xml, Entries::kCommon, allowedCodes);
    ApplyMatching(*this, xml, "device", deviceName, allowedCodes);
    ApplyMatching(*this, xml, "customize", customizeName, allowedCodes);
  }
  if (!allowedCodes.empty()) return;

  for (unsigned n = 1;; ++n) {
    const WString key = WString(kFallbackKeyPrefix) + DecimalText(n);
    const WString name = ReadProfileString(kLanguageSection, key, kSysConfigFile);
    if (name.empty()) return;
    allowedCodes.insert(LookupShortCode(name));
  }
}

WString CLocaleMgrImpl::LookupShortCode(const WString& languageName) {
  WString path = GetModuleDirectory();
  path += kShortFormFile;
  const std::string key = ToNarrow(languageName, platform::kAnsiCodePage);

  XmlReader xml;
  if (!xml.Load(path) || !xml.HasRoot() || !xml.FindElem("zeltdoc")) return WString();
  xml.IntoElem();
  if (!xml.FindElem("module")) return WString();
  xml.IntoElem();
  while (xml.FindElem("item")) {
    if (xml.GetAttrib("lang") != key) continue;
    const std::string shortForm = xml.GetData();
    if (shortForm.empty()) return WString();
    return ToWide("_" + shortForm, platform::kAnsiCodePage);
  }
  return WString();
}

}  // namespace lm
