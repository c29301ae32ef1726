// Switching the language through the built plug-in: what is stored, what the host is told,
// what the user is asked and which strings the service answers afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "install_tree.h"
#include "language_fixture.h"
#include "scripted_message_box.h"
#include "stand_in_service.h"

using namespace lmtest;

namespace {

// What the host is told, in the published identities and codes.
constexpr int32_t kRtl = published::kRightToLeft;
const std::string kTopic = published::kLanguageTopic;
const std::string kChangedOnDisk = "changed on disk";

Notification SwitchedNow(int32_t layout) {
  return {"NotifyTopic", kTopic, published::kCodeSwitched, layout, 0, 0};
}
Notification ToEveryone(int32_t layout) {
  return {"NotifyAll", "", published::kNotifyAllKindSwitched, layout, 0, 0};
}
Notification ForNextStart() {
  return {"NotifyTopicEx", kTopic, published::kCodeNextStart, 0, 0, 0};
}

std::vector<std::string> LanguageNames(ILocaleMgrService* service) {
  std::vector<std::string> names;
  ILanguageName* list = service->GetLanguageList();
  if (list == nullptr) return names;
  for (bool more = list->MoveFirst(); more; more = list->MoveNext())
    names.push_back(U8(list->GetName()));
  list->Release();
  return names;
}

// Brings the fixture up in `from`, with the scripted message box answering `answer`, and loads
// the "Demo" strings of `from` before overwriting their file: a lookup that still gives the old
// greeting afterwards came from the cache, one that gives kChangedOnDisk read the file again.
// "RunInfo.ini" is removed once the language is settled, so that it exists afterwards only
// when the switch wrote it.
std::unique_ptr<PluginSession> StartIn(const InstallTree& tree, FakeHost& host,
                                       const std::string& from, const std::string& answer) {
  WriteFixture(tree, from);
  ClearMessageBoxCalls(tree);
  InstallMessageBox(tree);
  ScriptMessageBoxAnswer(tree, answer);
  auto session = tree.Start(host);
  if (!session->ok()) return session;
  EXPECT_EQ(U8(session->service->GetCurrentLanguage()), from);
  EXPECT_EQ(Text(session->service, "IDS_HELLO", "Demo"), FixtureLanguageByCode(from).greeting);
  tree.Write("Plugins/Demo/Demo" + from + ".lang", LangFile(Item("IDS_HELLO", kChangedOnDisk)));
  tree.Remove("RunInfo.ini");
  return session;
}

// The greeting an immediate switch from `from` to `to` must give.
std::string GreetingAfterImmediate(const std::string& from, const std::string& to) {
  return to == from ? kChangedOnDisk : FixtureLanguageByCode(to).greeting;
}

}  // namespace

TREE_TEST(LanguageSwitch, WithoutArabicKuwaitSwitchesAtOnce) {
  const struct {
    const char* from;
    const char* to;  // display name
    const char* code;
    int32_t layout;
  } cases[] = {
      {"_en-us", "Français", "_fr-fr", 0},
      {"_en-us", "עברית", "_he-il", kRtl},  // right to left, yet no question
      {"_he-il", "English", "_en-us", 0},
      {"_fr-fr", "עברית", "_he-il", kRtl},
      {"_en-us", "English", "_en-us", 0},  // the current language again: the whole switch
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    FakeHost fresh;
    auto session = StartIn(tree, fresh, c.from, "1");
    ASSERT_TRUE(session->ok());
    ILocaleMgrService* service = session->service;

    EXPECT_TRUE(service->SetCurrentLanguage(W(c.to).c_str()));
    EXPECT_EQ(U8(service->GetCurrentLanguage()), c.code);
    EXPECT_EQ(U8(service->GetLanguageName()), c.to);
    EXPECT_EQ(service->IsRightToLeft(), c.layout == kRtl);
    EXPECT_EQ(Text(service, "IDS_HELLO", "Demo"), GreetingAfterImmediate(c.from, c.code));
    EXPECT_EQ(tree.Read("RunInfo.ini"), RunInfoWith(c.code));
    EXPECT_EQ(fresh.notifier.calls,
              (std::vector<Notification>{SwitchedNow(c.layout), ToEveryone(c.layout)}));
    EXPECT_EQ(fresh.notifier.releases, 1);
    EXPECT_TRUE(MessageBoxCalls(tree).empty()) << "no question without _ar-kw";
  }
}

TREE_TEST(LanguageSwitch, IntoOrOutOfArabicKuwaitAsksFirst) {
  const struct {
    const char* from;
    const char* to;
    const char* answer;
    bool deferred;
  } cases[] = {
      {"_en-us", "العربية", "1", true},   {"_en-us", "العربية", "2", false},
      {"_ar-kw", "English", "1", true},   {"_ar-kw", "English", "7", false},
      {"_ar-kw", "Français", "0", false}, {"_ar-kw", "العربية", "1", true},
      {"_ar-kw", "العربية", "2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to + ", answer " + c.answer);
    FakeHost fresh;
    auto session = StartIn(tree, fresh, c.from, c.answer);
    ASSERT_TRUE(session->ok());
    ILocaleMgrService* service = session->service;
    const FixtureLanguage& old = FixtureLanguageByCode(c.from);
    const std::string code = FixtureLanguageByName(c.to).code;

    EXPECT_TRUE(service->SetCurrentLanguage(W(c.to).c_str()));

    // The question, in the language that was current before.
    const auto calls = MessageBoxCalls(tree);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["caption"], LogEscaped(old.promptCaption));
    EXPECT_EQ(calls[0]["text"], LogEscaped(old.promptMessage));
    EXPECT_EQ(calls[0]["style"], "33");
    EXPECT_EQ(calls[0]["owner"], "null");
    EXPECT_EQ(calls[0]["slot11"], FixtureCaption(c.from, "IDS_OK"));

    EXPECT_EQ(tree.Read("RunInfo.ini"), RunInfoWith(code));
    if (c.deferred) {
      EXPECT_EQ(U8(service->GetCurrentLanguage()), c.from);
      EXPECT_EQ(Text(service, "IDS_HELLO", "Demo"), old.greeting) << "the cache is kept";
      EXPECT_EQ(fresh.notifier.calls, std::vector<Notification>{ForNextStart()});
    } else {
      const int32_t layout = FixtureLanguageByCode(code).rightToLeft ? kRtl : 0;
      EXPECT_EQ(U8(service->GetCurrentLanguage()), code);
      EXPECT_EQ(Text(service, "IDS_HELLO", "Demo"), GreetingAfterImmediate(c.from, code));
      EXPECT_EQ(fresh.notifier.calls,
                (std::vector<Notification>{SwitchedNow(layout), ToEveryone(layout)}));
    }
    EXPECT_EQ(fresh.notifier.releases, 1);
  }
}

TREE_TEST(LanguageSwitch, DeferredChoiceTakesEffectAtTheNextStart) {
  auto session = StartIn(tree, host, "_en-us", "1");
  ASSERT_TRUE(session->ok());
  ASSERT_TRUE(session->service->SetCurrentLanguage(W("العربية").c_str()));
  // The running service still compares with its own language: no second question.
  EXPECT_TRUE(session->service->SetCurrentLanguage(W("Français").c_str()));
  EXPECT_EQ(MessageBoxCalls(tree).size(), 1u);
  EXPECT_EQ(U8(session->service->GetCurrentLanguage()), "_fr-fr");
  EXPECT_EQ(host.notifier.calls,
            (std::vector<Notification>{ForNextStart(), SwitchedNow(0), ToEveryone(0)}));

  // A confirmed choice that is not overridden is the language of the next service.
  session->Release();
  FakeHost next;
  auto again = StartIn(tree, next, "_en-us", "1");
  ASSERT_TRUE(again->ok());
  ASSERT_TRUE(again->service->SetCurrentLanguage(W("العربية").c_str()));
  again->Release();
  FakeHost third;
  auto restarted = tree.Start(third);
  ASSERT_TRUE(restarted->ok());
  EXPECT_EQ(U8(restarted->service->GetCurrentLanguage()), "_ar-kw");
  EXPECT_EQ(Text(restarted->service, "IDS_HELLO", "Demo"), "مرحبا");
}

TREE_TEST(LanguageSwitch, RefusedNamesChangeNothing) {
  // The scripted box would answer OK: a question asked would show as a deferred switch.
  const struct {
    const char* from;
    std::optional<std::string> name;
  } cases[] = {
      {"_en-us", std::nullopt},
      {"_en-us", "Klingon"},
      {"_en-us", ""},
      {"_en-us", "english"},
      {"_en-us", "_fr-fr"},
      {"_ar-kw", std::nullopt},
      // Not in the list while _ar-kw is current: refused before any question, where asking
      // would store an empty code on OK and report success.
      {"_ar-kw", "Klingon"},
      {"_ar-kw", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.name.value_or("<null>"));
    FakeHost fresh;
    auto session = StartIn(tree, fresh, c.from, "1");
    ASSERT_TRUE(session->ok());
    tree.Write("RunInfo.ini", RunInfoWith(c.from));
    const auto namesBefore = LanguageNames(session->service);

    EXPECT_FALSE(session->service->SetCurrentLanguage(c.name ? W(*c.name).c_str() : nullptr));
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), c.from);
    EXPECT_EQ(Text(session->service, "IDS_HELLO", "Demo"), FixtureLanguageByCode(c.from).greeting)
        << "the cache is kept";
    EXPECT_EQ(tree.Read("RunInfo.ini"), RunInfoWith(c.from));
    EXPECT_TRUE(fresh.notifier.calls.empty());
    EXPECT_TRUE(MessageBoxCalls(tree).empty());
    EXPECT_EQ(LanguageNames(session->service), namesBefore);
  }
}

TREE_TEST(LanguageSwitch, WithoutMessageBoxLibrarySwitchesAtOnce) {
  auto session = StartIn(tree, host, "_en-us", "1");
  ASSERT_TRUE(session->ok());
  tree.Remove(MessageBoxFileName());
  EXPECT_TRUE(session->service->SetCurrentLanguage(W("العربية").c_str()));
  EXPECT_EQ(U8(session->service->GetCurrentLanguage()), "_ar-kw");
  EXPECT_EQ(Text(session->service, "IDS_HELLO", "Demo"), "مرحبا");
  EXPECT_EQ(tree.Read("RunInfo.ini"), RunInfoWith("_ar-kw"));
  EXPECT_EQ(host.notifier.calls, (std::vector<Notification>{SwitchedNow(kRtl), ToEveryone(kRtl)}));
}

TREE_TEST(LanguageSwitch, WithoutHostFrameworkNothingIsAskedOfTheHost) {
  const struct {
    const char* to;
    const char* answer;
    const char* currentAfter;
    bool asked;
  } cases[] = {
      {"Français", "1", "_fr-fr", false},
      {"العربية", "1", "_en-us", true},  // deferred
      {"العربية", "2", "_ar-kw", true},  // immediate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.to) + ", answer " + c.answer);
    FakeHost fresh;
    auto session = StartIn(tree, fresh, "_en-us", c.answer);
    ASSERT_TRUE(session->ok());
    session->plugin->SetFramework(nullptr);
    const auto requestsBefore = fresh.requests.size();
    const std::string code = FixtureLanguageByName(c.to).code;

    EXPECT_TRUE(session->service->SetCurrentLanguage(W(c.to).c_str()));
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), c.currentAfter);
    EXPECT_EQ(tree.Read("RunInfo.ini"), RunInfoWith(code));
    EXPECT_EQ(fresh.requests.size(), requestsBefore);
    EXPECT_TRUE(fresh.notifier.calls.empty());
    const auto calls = MessageBoxCalls(tree);
    ASSERT_EQ(calls.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(calls[0]["caption"], "");
      EXPECT_EQ(calls[0]["text"], "");
    }
  }
}

TREE_TEST(LanguageSwitch, QuestionTextsComeFromTheServiceTheHostHandsOut) {
  auto session = StartIn(tree, host, "_en-us", "1");
  ASSERT_TRUE(session->ok());
  StandInLocaleService standIn;
  standIn.echo = true;
  host.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, &standIn);

  EXPECT_TRUE(session->service->SetCurrentLanguage(W("العربية").c_str()));
  const auto calls = MessageBoxCalls(tree);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["caption"], "LocaleMgrPlugin/IDS_STR_PROMPT");
  EXPECT_EQ(calls[0]["text"], "LocaleMgrPlugin/IDS_CHANGE_LANGUAGE");
  EXPECT_EQ(calls[0]["slot11"], "XFramePlugin/IDS_OK");
  EXPECT_EQ(standIn.releases, 3) << "two texts and the captions, each given back";
}

TREE_TEST(LanguageSwitch, HostServingSomethingElseGivesEmptyTexts) {
  auto session = StartIn(tree, host, "_en-us", "1");
  ASSERT_TRUE(session->ok());
  host.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, &host.devices);
  const int releasesBefore = host.devices.releases;

  EXPECT_TRUE(session->service->SetCurrentLanguage(W("العربية").c_str()));
  const auto calls = MessageBoxCalls(tree);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["caption"], "");
  EXPECT_EQ(calls[0]["text"], "");
  EXPECT_EQ(calls[0]["captionFlag"], "1");
  EXPECT_EQ(calls[0]["slot11"], "");
  EXPECT_EQ(host.devices.releases - releasesBefore, 3) << "every object obtained is given back";
  EXPECT_EQ(tree.Read("RunInfo.ini"), RunInfoWith("_ar-kw"));
}

TREE_TEST(LanguageSwitch, AnObjectLeftInOutIsUsedWhateverTheHostAnswers) {
  // A host that puts an object in *out and yet answers false: the library's host-service
  // queries ignore the answer, so the multi-device manager, the notification service and the
  // service asked for the question's texts are used and given back as after true; only the
  // button captions are taken after true alone, so they stay empty. Each case answers false for
  // one of the three services.
  enum class Refused { kNone, kDevices, kNotifier, kLocaleService };
  const struct {
    const char* what;
    Refused refused;
  } cases[] = {
      {"every answer true", Refused::kNone},
      {"multi-device manager", Refused::kDevices},
      {"notification service", Refused::kNotifier},
      {"locale manager service", Refused::kLocaleService},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost fresh;
    fresh.devices.customizeName = "kiosk";
    if (c.refused == Refused::kDevices) {
      fresh.ServeButAnswerFalse(published::kMultiDeviceMgrGuid, published::kMultiDeviceMgrServiceId,
                                &fresh.devices);
    }
    if (c.refused == Refused::kNotifier) {
      fresh.ServeButAnswerFalse(published::kNotifyServiceGuid, published::kNotifyServiceId,
                                &fresh.notifier);
    }
    tree.Write(LangPath("Custom", "_en-us"),
               LangFile(Item("IDS_X", "plain") + Item("IDS_X_kiosk", "customised")));
    auto session = StartIn(tree, fresh, "_en-us", "2");  // Cancel: the switch is immediate
    ASSERT_TRUE(session->ok());
    StandInLocaleService standIn;
    standIn.echo = true;
    if (c.refused == Refused::kLocaleService) {
      fresh.ServeButAnswerFalse(published::kPluginGuid, published::kLocaleMgrServiceId, &standIn);
    } else {
      fresh.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, &standIn);
    }
    EXPECT_EQ(Text(session->service, "IDS_X", "Custom"), "customised");

    EXPECT_TRUE(session->service->SetCurrentLanguage(W("العربية").c_str()));
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), "_ar-kw");
    EXPECT_GT(fresh.devices.reads, 0);
    EXPECT_GT(fresh.devices.releases, 0);

    const std::vector<Notification> told = {SwitchedNow(kRtl), ToEveryone(kRtl)};
    EXPECT_EQ(fresh.notifier.calls, told);
    EXPECT_EQ(fresh.notifier.releases, 1);

    const bool captions = c.refused != Refused::kLocaleService;
    const auto calls = MessageBoxCalls(tree);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["caption"], "LocaleMgrPlugin/IDS_STR_PROMPT");
    EXPECT_EQ(calls[0]["text"], "LocaleMgrPlugin/IDS_CHANGE_LANGUAGE");
    EXPECT_EQ(calls[0]["slot11"], captions ? "XFramePlugin/IDS_OK" : "");
    EXPECT_EQ(standIn.asked.size(), captions ? 17u : 2u) << "two texts, then 15 captions";
    EXPECT_EQ(standIn.releases, captions ? 3 : 2);
  }
}

TREE_TEST(LanguageSwitch, RunInfoThatCannotBeWritten) {
  // Immediate: the running service has switched, so the switch counts as done. Confirmed: the
  // stored choice was all there was to change; nothing changed, so nothing is announced.
  const struct {
    const char* to;
    bool result;
    const char* currentAfter;
    std::vector<Notification> notifications;
  } cases[] = {
      {"Français", true, "_fr-fr", {SwitchedNow(0), ToEveryone(0)}},
      {"العربية", false, "_en-us", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    FakeHost fresh;
    auto session = StartIn(tree, fresh, "_en-us", "1");
    ASSERT_TRUE(session->ok());
    std::filesystem::create_directory(tree.Path("RunInfo.ini"));  // not a file: cannot be written

    EXPECT_EQ(session->service->SetCurrentLanguage(W(c.to).c_str()), c.result);
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), c.currentAfter);
    EXPECT_EQ(fresh.notifier.calls, c.notifications);
    tree.Remove("RunInfo.ini");
  }
}

#if !defined(_WIN32)
// A C++ exception from the host or the message-box library reaches the plug-in only where the
// modules share one C++ runtime; the Windows builds link a runtime into each module.

namespace {

class ThrowingNotifier final : public INotifyService {
 public:
  int releases = 0;
  void Release() override { ++releases; }
  int32_t GetErrorCode() override { return 0; }
  void Reserved2() override {}
  void Reserved3() override {}
  bool NotifyTopic(const char*, int32_t, int32_t, int32_t) override {
    throw std::runtime_error("t");
  }
  bool NotifyTopicEx(const char*, int32_t, int32_t, int32_t) override {
    throw std::runtime_error("t");
  }
  bool NotifyAll(int32_t, int32_t, int32_t, int32_t) override { throw std::runtime_error("t"); }
};

}  // namespace

TREE_TEST(LanguageSwitch, NotificationServiceTrouble) {
  const struct {
    const char* trouble;
    const char* to;
    bool result;
    const char* currentAfter;
  } cases[] = {
      {"missing", "Français", true, "_fr-fr"},
      {"missing", "العربية", true, "_en-us"},
      {"throwing", "Français", true, "_fr-fr"},  // inside the guard of the immediate switch
      {"throwing", "العربية", false, "_en-us"},  // the deferred switch has no guard
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.trouble) + " notifier, to " + c.to);
    FakeHost fresh;
    ThrowingNotifier throwing;
    auto session = StartIn(tree, fresh, "_en-us", "1");
    ASSERT_TRUE(session->ok());
    const bool missing = std::string(c.trouble) == "missing";
    fresh.Serve(published::kNotifyServiceGuid, published::kNotifyServiceId,
                missing ? nullptr : &throwing);
    const std::string code = FixtureLanguageByName(c.to).code;

    EXPECT_EQ(session->service->SetCurrentLanguage(W(c.to).c_str()), c.result);
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), c.currentAfter);
    EXPECT_EQ(tree.Read("RunInfo.ini"), RunInfoWith(code));
    EXPECT_EQ(throwing.releases, missing ? 0 : 1);
  }
}

TREE_TEST(LanguageSwitch, MessageBoxThatThrowsFailsTheSwitch) {
  auto session = StartIn(tree, host, "_en-us", "throw");
  ASSERT_TRUE(session->ok());
  EXPECT_FALSE(session->service->SetCurrentLanguage(W("العربية").c_str()));
  EXPECT_EQ(MessageBoxCalls(tree).size(), 1u);
  EXPECT_FALSE(IsLibraryMapped(MessageBoxFileName()));
  EXPECT_EQ(U8(session->service->GetCurrentLanguage()), "_en-us");
  EXPECT_FALSE(tree.Exists("RunInfo.ini"));
  EXPECT_TRUE(host.notifier.calls.empty());
}
#endif
