// The configuration of an install on the fake platform: where the reader finds its files and
// what a missing or unreadable one means, the catalog over the search's answers (by the Windows
// rules) and the language list it hands out.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "config/language_catalog.h"
#include "config/language_config.h"
#include "config/language_list.h"
#include "config/short_codes.h"
#include "fake/fake_install.h"

namespace lm {
namespace {

using lmtest::W16;

const std::string kShortForms =
    "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"German\">de-de</item>"
    "<item lang=\"French\">fr-fr</item><item lang=\"Arabic\">ar-kw</item></module></zeltdoc>";
const std::string kConfigFile = "Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml";

std::string ConfigNaming(const std::vector<std::string>& names) {
  std::string xml = "<zeltdoc><common><LanguageList>";
  for (const auto& name : names) xml += "<item name=\"" + name + "\"/>";
  return xml + "</LanguageList></common></zeltdoc>";
}

class InstalledConfig : public lmtest::FakeInstall {
 protected:
  std::vector<std::string> Allowed(const std::string& device = "") {
    InstalledConfigSources sources(paths_);
    LanguageCodeSet codes;
    ReadLanguageConfig(sources, device, "", codes);
    std::vector<std::string> out;
    for (const WString& code : codes) out.push_back(lmtest::U8of(code));
    return out;
  }
  InstallPaths paths_;
};

// Which file decides, and what its absence or an unreadable one leaves.
TEST_F(InstalledConfig, TheConfigurationOrElseSysConfigDecides) {
  const std::string sysConfig = "[LANGUAGE]\r\nName1=German\r\nname2=Arabic\r\nname4=French\r\n";
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    platform::Error::Kind fault;  // on the configuration file
    std::vector<std::string> expected;
  } cases[] = {
      {"nothing at all", {}, platform::Error::Kind::kNone, {}},
      {"the configuration names two",
       {{kConfigFile, ConfigNaming({"English", "French"})}, {"SysConfig.dat", sysConfig}},
       platform::Error::Kind::kNone,
       {"_en-us", "_fr-fr"}},
      {"the configuration names none: SysConfig.dat up to its first gap",
       {{kConfigFile, ConfigNaming({})}, {"SysConfig.dat", sysConfig}},
       platform::Error::Kind::kNone,
       {"_ar-kw", "_de-de"}},
      {"a configuration that cannot be read counts as absent",
       {{kConfigFile, ConfigNaming({"English"})}, {"SysConfig.dat", sysConfig}},
       platform::Error::Kind::kPermissionDenied,
       {"_ar-kw", "_de-de"}},
      {"found in any letter case",
       {{"plugins/LOCALEMGRPLUGIN/localemgrconfig.XML", ConfigNaming({"German"})}},
       platform::Error::Kind::kNone,
       {"_de-de"}},
  };
  for (const auto& c : cases) {
    SetUp();
    Write("LangAreaForShort.xml", kShortForms);
    for (const auto& [relative, bytes] : c.files) Write(relative, bytes);
    platform::fake::FailAccess(At(kConfigFile), c.fault);
    EXPECT_EQ(Allowed(), c.expected) << c.what;
  }
}

TEST_F(InstalledConfig, WithoutShortFormsEveryNameGivesNothing) {
  Write(kConfigFile, ConfigNaming({"English", "German"}));
  EXPECT_EQ(Allowed(), std::vector<std::string>{""});
  InstalledConfigSources sources(paths_);
  EXPECT_EQ(ShortCodeTable(sources).CodeOf(u"English"), u"");
  Write("LangAreaForShort.xml", kShortForms);
  EXPECT_EQ(ShortCodeTable(sources).CodeOf(u"English"), u"_en-us");
}

class Catalog : public lmtest::FakeInstall {
 protected:
  // Display names as the service reads them: IDS_LANGUAGE_NAME of each file, from `names` by
  // file name here; every file asked for is recorded.
  LanguageCatalog::DisplayNameOf Names() {
    return [this](const WString& path) {
      asked_.push_back(lmtest::U8of(path.substr(path.rfind(u'/') + 1)));
      const auto found = names_.find(asked_.back());
      return found != names_.end() ? W16(found->second) : WString();
    };
  }
  void File(const std::string& name, const std::string& displayName) {
    Write("Plugins/XFramePlugin/" + name, "<zeltdoc/>");
    names_[name] = displayName;
  }
  InstallPaths paths_;
  std::map<std::string, std::string> names_;
  std::vector<std::string> asked_;
};

TEST_F(Catalog, CodesFromTheFileNamesTheSearchFinds) {
  File("XFramePlugin_en-us.lang", "English");
  File("XFramePlugin_de-de.lang", "Deutsch");
  File("XFramePlugin_ar-kw.LANG", "Arabic");    // the search ignores the extension's case
  File("xframeplugin_fr-fr.lang", "Francais");  // another case: found, but no language
  File("XFramePlugin.lang", "No code");
  File("XFramePlugin_it-it.lang", "");  // no display name
  File("XFramePlugin_es-es.lang.bak", "Espanol");
  platform::fake::AddFolder(At("Plugins/XFramePlugin/XFramePlugin_pt-pt.lang"));

  LanguageCatalog catalog(paths_);
  catalog.BuildLanguageCodes({}, Names());
  // In the order NTFS lists them; every file found is read, the one folder as well.
  EXPECT_EQ(asked_,
            (std::vector<std::string>{"XFramePlugin.lang", "XFramePlugin_ar-kw.LANG",
                                      "XFramePlugin_de-de.lang", "XFramePlugin_en-us.lang",
                                      "XFramePlugin_it-it.lang", "XFramePlugin_pt-pt.lang"}));
  ASSERT_NE(catalog.CodeOf(u"Arabic"), nullptr);
  EXPECT_EQ(*catalog.CodeOf(u"Arabic"), u"_ar-kw");
  EXPECT_EQ(catalog.CodeOf(u"Francais"), nullptr);
  EXPECT_EQ(catalog.CodeOf(u"No code"), nullptr);
  EXPECT_EQ(catalog.ChooseLanguage(u"_de-de"), u"_de-de");
  EXPECT_EQ(catalog.ChooseLanguage(u"_fr-fr"), u"_ar-kw") << "the name that sorts first";

  // The filter: only the allowed codes, yet every file read.
  LanguageCatalog filtered(paths_);
  asked_.clear();
  filtered.BuildLanguageCodes({u"_de-de", u"_xx-xx"}, Names());
  EXPECT_EQ(asked_.size(), 6u);
  EXPECT_EQ(filtered.CodeOf(u"English"), nullptr);
  ASSERT_NE(filtered.CodeOf(u"Deutsch"), nullptr);

  // The list: the display names in code-unit order, a cursor over them.
  ILanguageName* list = catalog.GetLanguageList();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
    names.push_back(lmtest::U8of(list->GetName()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Arabic", "Deutsch", "English"}));
  EXPECT_FALSE(list->MoveNext()) << "stays on the end";
  EXPECT_EQ(WStringView(list->GetName()), u"");
  EXPECT_TRUE(list->MoveFirst());
  EXPECT_EQ(lmtest::U8of(list->GetName()), "Arabic");
  list->Release();
}

TEST_F(Catalog, NoFilesNoCatalogAndAFailureLeavesItEmpty) {
  LanguageCatalog catalog(paths_);
  catalog.BuildLanguageCodes({}, Names());
  EXPECT_TRUE(catalog.empty());
  EXPECT_EQ(catalog.GetLanguageList(), nullptr);
  EXPECT_EQ(catalog.ChooseLanguage(u"_de-de"), u"_de-de") << "nothing available: kept";

  File("XFramePlugin_en-us.lang", "English");
  File("XFramePlugin_de-de.lang", "Deutsch");
  EXPECT_THROW(catalog.BuildLanguageCodes({},
                                          [](const WString& path) -> WString {
                                            if (path.ends_with(u"en-us.lang"))
                                              throw std::bad_alloc();
                                            return u"Deutsch";
                                          }),
               std::bad_alloc);
  EXPECT_TRUE(catalog.empty()) << "built only once complete";
  catalog.BuildLanguageCodes({}, Names());
  EXPECT_FALSE(catalog.empty());
}

// A language list on its own: empty, and the cursor's ends.
TEST(LanguageList, AnEmptyListAndItsCursor) {
  auto* list = new CLanguageNameImpl;
  EXPECT_FALSE(list->MoveFirst());
  EXPECT_FALSE(list->MoveNext());
  EXPECT_EQ(WStringView(list->GetName()), u"");
  list->AddLanguage(u"One");
  EXPECT_EQ(WStringView(list->GetName()), u"One") << "a new name at the cursor";
  EXPECT_FALSE(list->MoveNext());
  EXPECT_EQ(list->GetErrorCode(), 0);
  list->Release();
}

}  // namespace
}  // namespace lm
