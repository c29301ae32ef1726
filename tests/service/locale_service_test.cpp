// The service facade on the fake platform, as a host sees it through ILocaleMgrService: the
// language it starts in, lookups, the switch with its question and what it stores and
// announces, the host link's names, and the Windows path-length rule on an install.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LocaleMgr/MessageBoxParams.h"
#include "fake/fake_install.h"
#include "fake/recording_message_box.h"
#include "service/locale_service.h"
#include "service/message_box.h"
#include "test_host.h"

namespace lm {
namespace {

using lmtest::Notification;
using lmtest::U8of;
using lmtest::W16;
namespace published = lmtest::published;

int32_t& answer = lmtest::RecordingMessageBox::answer;
std::vector<std::string>& questions = lmtest::RecordingMessageBox::questions;

class LocaleService : public lmtest::FakeInstall {
 protected:
  void SetUp() override {
    FakeInstall::SetUp();
    WriteLang("XFramePlugin", "_en-us",
              {{"IDS_LANGUAGE_NAME", "English"}, {"IDS_LAYOUT_STYLE", "LTR"}, {"IDS_OK", "OK"}});
    WriteLang("XFramePlugin", "_de-de",
              {{"IDS_LANGUAGE_NAME", "Deutsch"}, {"IDS_LAYOUT_STYLE", "LTR"}, {"IDS_OK", "Gut"}});
    WriteLang(
        "XFramePlugin", "_ar-kw",
        {{"IDS_LANGUAGE_NAME", "Arabic"}, {"IDS_LAYOUT_STYLE", "RTL"}, {"IDS_OK", "Hasanan"}});
    WriteLang("LocaleMgrPlugin", "_en-us",
              {{"IDS_STR_PROMPT", "Question"}, {"IDS_CHANGE_LANGUAGE", "Restart?"}});
    WriteLang("Demo", "_en-us", {{"IDS_A", "Open"}, {"IDS_A_branch", "Open the branch"}});
    Write("Plugins/Demo/Demo_de-de.lang", "<zeltdoc><module><item name=\"IDS_A\">x</itemm>");
    lmtest::RecordingMessageBox::Install();
  }
  static WString kRootLibrary() { return lmtest::RecordingMessageBox::LibraryPath(); }
  // The service as the plug-in makes it, with the host serving it back (the question's texts
  // come from the service the host hands out).
  std::unique_ptr<ILocaleMgrService> Start() {
    auto service = CreateLocaleService(InstallPaths(), framework_);
    host_.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, service.get());
    return service;
  }
  std::string Current(ILocaleMgrService& service) { return U8of(service.GetCurrentLanguage()); }
  std::string Text(ILocaleMgrService& service, const char* id, const char* module) {
    return U8of(service.GetString(W16(id).c_str(), W16(module).c_str(), nullptr));
  }

  lmtest::FakeHost host_;
  IHostFramework* framework_ = &host_;
};

TEST_F(LocaleService, StartsInTheStoredLanguageWhenItIsAvailable) {
  const struct {
    const char* what;
    const char* runInfo;  // null: no file
    bool held;            // the file cannot be read
    const char* expected;
  } cases[] = {
      {"stored and available", "[language]\r\nactive=_de-de\r\n", false, "_de-de"},
      {"no RunInfo.ini", nullptr, false, "_en-us"},
      {"no value", "[language]\r\n", false, "_en-us"},
      {"stored but not available: the first display name", "[language]\r\nactive=_fr-fr\r\n", false,
       "_ar-kw"},
      {"unreadable: the default", "[language]\r\nactive=_de-de\r\n", true, "_en-us"},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.runInfo != nullptr) Write("RunInfo.ini", c.runInfo);
    if (c.held)
      platform::fake::FailAccess(At("RunInfo.ini"), platform::Error::Kind::kPermissionDenied);
    const auto service = Start();
    EXPECT_EQ(Current(*service), c.expected) << c.what;
  }
}

TEST_F(LocaleService, LookupsInTheCurrentLanguageWithTheEnglishFallback) {
  Write("RunInfo.ini", "[language]\r\nactive=_de-de\r\n");
  const auto service = Start();
  EXPECT_EQ(U8of(service->GetLanguageName()), "Deutsch");
  EXPECT_EQ(Text(*service, "IDS_OK", "XFramePlugin"), "Gut");
  EXPECT_EQ(Text(*service, "IDS_A", "Demo"), "Open") << "German Demo file is unusable";
  EXPECT_EQ(Text(*service, "IDS_NONE", "Demo"), "");
  EXPECT_EQ(Text(*service, "IDS_OK", "NoSuchModule"), "");
  EXPECT_EQ(U8of(service->GetString(nullptr, u"Demo", nullptr)), "");
  const WString file = At("Plugins/Demo/Demo_en-us.lang");
  EXPECT_EQ(U8of(service->GetString(u"IDS_A", nullptr, file.c_str())), "Open");
  EXPECT_FALSE(service->IsRightToLeft());

  // The host's customisation picks the suffixed id first.
  host_.devices.customizeName = "branch";
  const auto customised = Start();
  EXPECT_EQ(Text(*customised, "IDS_A", "Demo"), "Open the branch");
}

TEST_F(LocaleService, SwitchingStoresAnnouncesAndAsksOnlyAboutArabic) {
  Write("RunInfo.ini", "; kept\r\n[language]\r\nactive=_en-us\r\n");
  const auto service = Start();
  EXPECT_FALSE(service->SetCurrentLanguage(u"Klingon"));
  EXPECT_FALSE(service->SetCurrentLanguage(nullptr));

  ASSERT_TRUE(service->SetCurrentLanguage(u"Deutsch"));
  EXPECT_EQ(Current(*service), "_de-de");
  EXPECT_EQ(Text(*service, "IDS_OK", "XFramePlugin"), "Gut");
  EXPECT_EQ(Read("RunInfo.ini"), "; kept\r\n[language]\r\nactive=_de-de\r\n");
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(host_.notifier.calls,
            (std::vector<Notification>{{"NotifyTopic", published::kLanguageTopic, 34, 0, 0},
                                       {"NotifyAll", "", 1, 0, 0}}));

  // Into Arabic: asked; OK stores it for the next start and changes nothing now.
  host_.notifier.calls.clear();
  answer = 1;
  ASSERT_TRUE(service->SetCurrentLanguage(u"Arabic"));
  EXPECT_EQ(questions, std::vector<std::string>{"Question|Restart?|33"});
  EXPECT_EQ(Current(*service), "_de-de");
  EXPECT_EQ(Read("RunInfo.ini"), "; kept\r\n[language]\r\nactive=_ar-kw\r\n");
  EXPECT_EQ(host_.notifier.calls,
            (std::vector<Notification>{{"NotifyTopicEx", published::kLanguageTopic, 32, 0, 0}}));
  EXPECT_EQ(platform::fake::LoadCount(kRootLibrary()), 0) << "the box's library is let go";

  // Any other answer switches now, right to left.
  host_.notifier.calls.clear();
  answer = 2;
  ASSERT_TRUE(service->SetCurrentLanguage(u"Arabic"));
  EXPECT_EQ(Current(*service), "_ar-kw");
  EXPECT_TRUE(service->IsRightToLeft());
  EXPECT_EQ(host_.notifier.calls,
            (std::vector<Notification>{{"NotifyTopic", published::kLanguageTopic, 34, 0x400000, 0},
                                       {"NotifyAll", "", 1, 0x400000, 0}}));
}

TEST_F(LocaleService, AConfirmedSwitchThatCannotBeStoredChangesNothing) {
  Write("RunInfo.ini", "[language]\r\nactive=_en-us\r\n");
  const auto service = Start();
  platform::fake::SetReadOnly(At("RunInfo.ini"), true);  // reset before writing, as on Windows
  ASSERT_TRUE(service->SetCurrentLanguage(u"Arabic"));
  EXPECT_EQ(Read("RunInfo.ini"), "[language]\r\nactive=_ar-kw\r\n");

  host_.notifier.calls.clear();
  platform::fake::FailAccess(At("RunInfo.ini"), platform::Error::Kind::kPermissionDenied);
  EXPECT_FALSE(service->SetCurrentLanguage(u"Arabic"));
  EXPECT_EQ(Current(*service), "_en-us");
  EXPECT_TRUE(host_.notifier.calls.empty());
}

// No message-box library beside the executable: the question is not shown, which is no OK.
TEST_F(LocaleService, WithoutTheMessageBoxArabicSwitchesAtOnce) {
  platform::fake::Reset();
  lmtest::FakeInstall::SetUp();  // the files without the library
  WriteLang("XFramePlugin", "_en-us", {{"IDS_LANGUAGE_NAME", "English"}});
  WriteLang("XFramePlugin", "_ar-kw", {{"IDS_LANGUAGE_NAME", "Arabic"}});
  const auto service = Start();
  ASSERT_TRUE(service->SetCurrentLanguage(u"Arabic"));
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(Current(*service), "_ar-kw");
  EXPECT_EQ(Read("RunInfo.ini"), "[language]\r\nactive=_ar-kw\r\n");
}

// The service reads the host's names at every start: a device entry of the configuration narrows
// the list for that device only; without a host nothing narrows it.
TEST_F(LocaleService, TheDeviceNameChoosesItsConfiguration) {
  Write("LangAreaForShort.xml",
        "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"Arabic\">ar-kw</item>"
        "</module></zeltdoc>");
  Write("Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
        "<zeltdoc><device name=\"kiosk\"><LanguageList><item name=\"English\"/><item "
        "name=\"Arabic\"/></LanguageList></device></zeltdoc>");
  const auto names = [](ILocaleMgrService& service) {
    std::vector<std::string> out;
    ILanguageName* list = service.GetLanguageList();
    if (list == nullptr) return out;
    for (bool more = list->MoveFirst(); more; more = list->MoveNext())
      out.push_back(U8of(list->GetName()));
    list->Release();
    return out;
  };
  host_.devices.deviceName = "kiosk";
  EXPECT_EQ(names(*Start()), (std::vector<std::string>{"Arabic", "English"}));
  host_.devices.deviceName = "desk";
  EXPECT_EQ(names(*Start()), (std::vector<std::string>{"Arabic", "Deutsch", "English"}));
  framework_ = nullptr;
  EXPECT_EQ(names(*CreateLocaleService(InstallPaths(), framework_)),
            (std::vector<std::string>{"Arabic", "Deutsch", "English"}));
}

// Windows opens no path of 260 units or more: an install so deep that its language files lie
// beyond that has no languages, though its RunInfo.ini (a shorter path) is read.
TEST_F(LocaleService, LanguageFilesBeyondThePathLimitAreNotFound) {
  const struct {
    std::size_t rootLength;
    const char* current;
    std::size_t languages;
  } cases[] = {
      {200, "_de-de", 3},  // ".../Plugins/XFramePlugin/XFramePlugin_de-de.lang" fits
      {225, "_de-de", 0},  // it does not: the stored code is kept as it is
  };
  for (const auto& c : cases) {
    platform::fake::Reset();
    ResetModuleDirectoryCache();
    const std::string root = "C:/" + std::string(c.rootLength - 4, 'd') + "/";
    ASSERT_EQ(root.size(), c.rootLength);
    platform::fake::SetExecutablePath(W16(root + "Zelt.exe"));
    for (const char* code : {"_en-us", "_de-de", "_ar-kw"}) {
      platform::fake::AddFile(W16(root + "Plugins/XFramePlugin/XFramePlugin" + code + ".lang"),
                              lmtest::LangFile({{"IDS_LANGUAGE_NAME", code}}));
    }
    platform::fake::AddFile(W16(root + "RunInfo.ini"), "[language]\r\nactive=_de-de\r\n");
    const auto service = Start();
    EXPECT_EQ(Current(*service), c.current) << c.rootLength;
    ILanguageName* list = service->GetLanguageList();
    std::size_t count = 0;
    if (list != nullptr) {
      for (bool more = list->MoveFirst(); more; more = list->MoveNext()) ++count;
      list->Release();
    }
    EXPECT_EQ(count, c.languages) << c.rootLength;
  }
}

}  // namespace
}  // namespace lm
