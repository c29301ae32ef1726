// The language switch on its own (service/language_switch.h), on the fake platform: which
// switches ask the user, what an answer decides, what is stored and what the host hears. The
// question's texts come from the service the host hands out, here a stand-in.
#include "service/language_switch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "LocaleMgr/MessageBoxParams.h"
#include "fake/fake_install.h"
#include "fake/recording_message_box.h"
#include "service/host_link.h"
#include "service/message_box.h"
#include "stand_in_service.h"
#include "test_host.h"

namespace lm {
namespace {

using lmtest::Notification;
using lmtest::U8of;
namespace published = lmtest::published;

int32_t& answer = lmtest::RecordingMessageBox::answer;
std::vector<std::string>& questions = lmtest::RecordingMessageBox::questions;

// A notification service that fails every call.
class ThrowingNotifier final : public localemgr::NotifyServiceBase {
 public:
  bool NotifyTopic(const char*, int32_t, int32_t, int32_t) override {
    throw std::runtime_error("x");
  }
  bool NotifyTopicEx(const char*, int32_t, int32_t, int32_t) override {
    throw std::runtime_error("x");
  }
  bool NotifyAll(int32_t, int32_t, int32_t, int32_t) override { throw std::runtime_error("x"); }
};

class Switch : public lmtest::FakeInstall {
 protected:
  void SetUp() override {
    FakeInstall::SetUp();
    Write("RunInfo.ini", "[language]\r\nactive=_en-us\r\n");
    lmtest::RecordingMessageBox::Install();
    stand_in_.texts = {{"LocaleMgrPlugin/IDS_STR_PROMPT", "Frage"},
                       {"LocaleMgrPlugin/IDS_CHANGE_LANGUAGE", "Neu starten?"}};
    host_.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, &stand_in_);
  }

  InstallPaths paths_;
  lmtest::FakeHost host_;
  IHostFramework* framework_ = &host_;
  HostLink link_{framework_};
  LanguageSwitch switch_{paths_, link_};
  lmtest::StandInLocaleService stand_in_;
};

TEST_F(Switch, OnlyArabicIsAskedAboutAndOnlyOkDefers) {
  const Notification deferred{"NotifyTopicEx", published::kLanguageTopic, 32, 0, 0};
  const struct {
    const char* previous;
    const char* code;
    int32_t answer;
    SwitchOutcome outcome;
    bool asked;
    const char* stored;  // RunInfo.ini's value afterwards
  } cases[] = {
      {"_en-us", "_de-de", 1, SwitchOutcome::kImmediate, false, "_en-us"},
      {"_en-us", "_ar-kw", 1, SwitchOutcome::kDeferred, true, "_ar-kw"},
      {"_ar-kw", "_de-de", 1, SwitchOutcome::kDeferred, true, "_de-de"},
      {"_en-us", "_ar-kw", 2, SwitchOutcome::kImmediate, true, "_en-us"},  // Cancel
      {"_ar-kw", "_en-us", 0, SwitchOutcome::kImmediate, true, "_en-us"},  // no answer at all
      {"_ar-kw", "_ar-kw", 1, SwitchOutcome::kDeferred, true, "_ar-kw"},
  };
  for (const auto& c : cases) {
    Write("RunInfo.ini", "[language]\r\nactive=_en-us\r\n");
    questions.clear();
    host_.notifier.calls.clear();
    answer = c.answer;
    const std::string what = std::string(c.previous) + " -> " + c.code;
    EXPECT_EQ(switch_.Decide(lmtest::W16(c.code), lmtest::W16(c.previous)), c.outcome) << what;
    EXPECT_EQ(questions, c.asked ? std::vector<std::string>{"Frage|Neu starten?|33"}
                                 : std::vector<std::string>{})
        << what;
    EXPECT_EQ(Read("RunInfo.ini"), "[language]\r\nactive=" + std::string(c.stored) + "\r\n")
        << what;
    EXPECT_EQ(host_.notifier.calls, c.outcome == SwitchOutcome::kDeferred
                                        ? std::vector<Notification>{deferred}
                                        : std::vector<Notification>{})
        << what;
  }
}

TEST_F(Switch, AConfirmedChoiceThatCannotBeStoredIsNotAnnounced) {
  platform::fake::FailAccess(At("RunInfo.ini"), platform::Error::Kind::kPermissionDenied);
  EXPECT_EQ(switch_.Decide(u"_ar-kw", u"_en-us"), SwitchOutcome::kNotStored);
  EXPECT_TRUE(host_.notifier.calls.empty());
}

TEST_F(Switch, AnnouncingStoresAndTellsTheLayoutAndSurvivesAFailingHost) {
  lmtest::StandInLocaleService service;
  switch_.Announce(u"_de-de", service);
  EXPECT_EQ(Read("RunInfo.ini"), "[language]\r\nactive=_de-de\r\n");
  EXPECT_EQ(host_.notifier.calls,
            (std::vector<Notification>{{"NotifyTopic", published::kLanguageTopic, 34, 0, 0},
                                       {"NotifyAll", "", 1, 0, 0}}));
  EXPECT_TRUE(questions.empty());

  host_.notifier.calls.clear();
  service.rightToLeft = true;
  switch_.Announce(u"_ar-kw", service);
  EXPECT_EQ(host_.notifier.calls,
            (std::vector<Notification>{
                {"NotifyTopic", published::kLanguageTopic, 34, published::kRightToLeft, 0},
                {"NotifyAll", "", 1, published::kRightToLeft, 0}}));

  ThrowingNotifier failing;
  host_.Serve(published::kNotifyServiceGuid, published::kNotifyServiceId, &failing);
  EXPECT_NO_THROW(switch_.Announce(u"_fr-fr", service));
  EXPECT_EQ(Read("RunInfo.ini"), "[language]\r\nactive=_fr-fr\r\n");
}

}  // namespace
}  // namespace lm
