// Start-up as a host sees it through ILocaleMgrService when its framework fails: what the
// service settles first (customisation suffix, language catalog, current language) must come
// out right once the host answers again, every call in between must return its documented value
// (the right answer or its failure value), and no call may wait for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LocaleMgr/HostFrameworkBase.hpp"
#include "fake/fake_install.h"
#include "service/locale_service.h"
#include "test_host.h"

namespace lm {
namespace {

using lmtest::U8of;
using lmtest::W16;

// A call that never returns cannot be failed by an assertion: past its limit the watchdog
// reports the case that hung and ends the program.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Names the case that runs now and gives it the whole limit.
  void At(std::string what) {
    const std::lock_guard<std::mutex> lock(mutex_);
    what_ = std::move(what);
    deadline_ = std::chrono::steady_clock::now() + limit_;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
      if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout &&
          std::chrono::steady_clock::now() >= deadline_ && !done_) {
        std::fprintf(stderr, "no answer within %lld s (a deadlock?): %s\n",
                     static_cast<long long>(limit_.count()), what_.c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
      }
    }
  }

  const std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::string what_ = "start";
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + limit_;
  std::thread thread_;  // last: starts once the rest is there
};

// A host whose GetPluginService throws std::bad_alloc at the calls numbered in `failing` (from
// 1, counting every query) and otherwise answers as the recording host does. Given a service in
// `callBack`, its next query first asks that service, from inside the query, what a module
// would (the answers go to `calledBack`).
class FailingHost final : public localemgr::HostFrameworkBase {
 public:
  lmtest::FakeHost inner;
  std::set<int> failing;
  int calls = 0;
  ILocaleMgrService* callBack = nullptr;
  std::vector<std::string> calledBack;

  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override {
    if (ILocaleMgrService* service = std::exchange(callBack, nullptr)) {
      calledBack.push_back(U8of(ViewOf(service->GetCurrentLanguage())));
      calledBack.push_back(U8of(ViewOf(service->GetString(u"IDS_A", u"Demo", nullptr))));
      ILanguageName* list = service->GetLanguageList();
      calledBack.push_back(list != nullptr ? "a list" : "<null>");
      if (list != nullptr) list->Release();
    }
    if (failing.count(++calls) != 0) throw std::bad_alloc();
    return inner.GetPluginService(guid, id, out);
  }
};

// Everything the host can ask a started service, in one text.
struct Answers {
  std::string current, name, layout, list, text, fileText;
  bool operator==(const Answers&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Answers& a) {
  return os << a.current << "|" << a.name << "|" << a.layout << "|" << a.list << "|" << a.text
            << "|" << a.fileText;
}

class StartupState : public lmtest::FakeInstall {
 protected:
  void SetUp() override {
    FakeInstall::SetUp();
    WriteLang("XFramePlugin", "_en-us",
              {{"IDS_LANGUAGE_NAME", "English"}, {"IDS_LAYOUT_STYLE", "LTR"}});
    WriteLang("XFramePlugin", "_de-de",
              {{"IDS_LANGUAGE_NAME", "Deutsch"}, {"IDS_LAYOUT_STYLE", "LTR"}});
    WriteLang("XFramePlugin", "_ar-kw",
              {{"IDS_LANGUAGE_NAME", "Arabic"}, {"IDS_LAYOUT_STYLE", "RTL"}});
    WriteLang("Demo", "_en-us", {{"IDS_A", "Open"}, {"IDS_A_branch", "Open the branch"}});
    WriteLang("Demo", "_de-de", {{"IDS_A", "Offen"}, {"IDS_A_branch", "Filiale offen"}});
    Write("Other/strings.lang", lmtest::LangFile({{"IDS_B", "b"}, {"IDS_B_branch", "branch b"}}));
    // The device's configuration leaves Arabic out: a catalog built without the host's names
    // would list it.
    Write("LangAreaForShort.xml",
          "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"German\">de-de"
          "</item><item lang=\"Arabic\">ar-kw</item></module></zeltdoc>");
    Write("Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
          "<zeltdoc><common><LanguageList><item name=\"English\"/><item name=\"German\"/>"
          "<item name=\"Arabic\"/></LanguageList></common><device name=\"kiosk\"><LanguageList>"
          "<item name=\"Arabic\" action=\"rem\"/></LanguageList></device></zeltdoc>");
    Write("RunInfo.ini", "[language]\r\nactive=_de-de\r\n");
    host_.inner.devices.deviceName = "kiosk";
    host_.inner.devices.customizeName = "branch";
  }

  Answers Ask(ILocaleMgrService& service) {
    Answers a;
    a.current = U8of(ViewOf(service.GetCurrentLanguage()));
    a.name = U8of(ViewOf(service.GetLanguageName()));
    a.layout = service.IsRightToLeft() ? "rtl" : "ltr";
    if (ILanguageName* list = service.GetLanguageList()) {
      for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
        a.list += U8of(ViewOf(list->GetName())) + ",";
      }
      list->Release();
    } else {
      a.list = "<null>";
    }
    a.text = U8of(ViewOf(service.GetString(u"IDS_A", u"Demo", nullptr)));
    const WString file = At("Other/strings.lang");
    a.fileText = U8of(ViewOf(service.GetString(u"IDS_B", nullptr, file.c_str())));
    return a;
  }

  // Each answer is the right one or its failure value.
  static void ExpectRightOrFailed(const Answers& got, const Answers& right,
                                  const std::string& what) {
    EXPECT_TRUE(got.current == right.current || got.current.empty()) << what << ": " << got;
    EXPECT_TRUE(got.name == right.name || got.name.empty()) << what << ": " << got;
    EXPECT_TRUE(got.list == right.list || got.list == "<null>") << what << ": " << got;
    EXPECT_TRUE(got.text == right.text || got.text.empty()) << what << ": " << got;
    EXPECT_TRUE(got.fileText == right.fileText || got.fileText.empty()) << what << ": " << got;
  }

  const Answers kRight{"_de-de", "Deutsch", "ltr", "Deutsch,English,", "Filiale offen", "branch b"};
  FailingHost host_;
  IHostFramework* framework_ = &host_;
};

TEST_F(StartupState, TheFirstTwoHostQueriesThrowingDelayStartUpOnly) {
  const Watchdog watchdog(std::chrono::seconds(20));
  host_.failing = {1, 2};
  const auto service = CreateLocaleService(InstallPaths(), framework_);
  // The constructor met the first failure, this call the second.
  EXPECT_EQ(U8of(ViewOf(service->GetCurrentLanguage())), "");
  EXPECT_EQ(Ask(*service), kRight);
  EXPECT_EQ(host_.calls, 4) << "suffix and device names, each asked once more";
}

// A display name is looked up with the customisation suffix, in the list as in GetLanguageName,
// however start-up went: the name GetLanguageName gives is one SetCurrentLanguage takes.
TEST_F(StartupState, DisplayNamesAreCustomisedInTheListToo) {
  WriteLang("XFramePlugin", "_de-de",
            {{"IDS_LANGUAGE_NAME", "Deutsch"},
             {"IDS_LANGUAGE_NAME_branch", "Deutsch (Filiale)"},
             {"IDS_LAYOUT_STYLE", "LTR"}});
  for (const bool firstQueryFails : {false, true}) {
    SCOPED_TRACE(firstQueryFails ? "the first query throws" : "a clean start");
    host_.calls = 0;
    host_.failing = firstQueryFails ? std::set<int>{1} : std::set<int>{};
    const auto service = CreateLocaleService(InstallPaths(), framework_);
    const Answers answers = Ask(*service);
    EXPECT_EQ(answers.name, "Deutsch (Filiale)");
    EXPECT_EQ(answers.list, "Deutsch (Filiale),English,");
    EXPECT_TRUE(service->SetCurrentLanguage(W16(answers.name).c_str()));
    EXPECT_EQ(U8of(ViewOf(service->GetCurrentLanguage())), "_de-de");
  }
}

// The service settles what start-up left over while it asks the host; a host that calls the
// service back from inside that question gets failure values instead of a service waiting for
// itself, and the call that asked goes on.
TEST_F(StartupState, AHostCallingBackWhileAskedIsAnsweredAtOnce) {
  const Watchdog watchdog(std::chrono::seconds(20));
  host_.failing = {1};
  const auto service = CreateLocaleService(InstallPaths(), framework_);
  host_.callBack = service.get();
  EXPECT_EQ(U8of(ViewOf(service->GetCurrentLanguage())), "_de-de");
  EXPECT_EQ(host_.calledBack, (std::vector<std::string>{"", "", "<null>"}));
  EXPECT_EQ(Ask(*service), kRight);

  // Once settled, the service asks the host nothing more, and a call back finds it settled.
  host_.callBack = service.get();
  host_.calledBack.clear();
  EXPECT_EQ(Ask(*service), kRight);
  EXPECT_TRUE(host_.calledBack.empty());
}

TEST_F(StartupState, AnyTwoHostQueriesThrowing) {
  // The queries a clean start and the calls after it make.
  host_.failing.clear();
  {
    const auto clean = CreateLocaleService(InstallPaths(), framework_);
    ASSERT_EQ(Ask(*clean), kRight);
    ASSERT_EQ(Ask(*clean), kRight);
  }
  const int queries = host_.calls;
  ASSERT_GE(queries, 2);

  Watchdog watchdog(std::chrono::seconds(20));
  for (int first = 1; first <= queries; ++first) {
    for (int second = first + 1; second <= queries + 1; ++second) {  // past the end: one failure
      const std::string what =
          "host queries " + std::to_string(first) + " and " + std::to_string(second) + " throw";
      watchdog.At(what);
      host_.calls = 0;
      host_.failing = {first, second};
      const auto service = CreateLocaleService(InstallPaths(), framework_);
      ExpectRightOrFailed(Ask(*service), kRight, what);
      ExpectRightOrFailed(Ask(*service), kRight, what);
      // From here on the host answers: so must the service, as a clean one does.
      host_.failing.clear();
      EXPECT_EQ(Ask(*service), kRight) << what;
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace lm
