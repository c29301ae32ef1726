// Exhausted memory at every allocation point of the main scenarios. For each scenario and each
// k, the k-th allocation from the scenario's start fails; every interface operation must then
// answer its failure value or its right answer (nothing escapes, nothing crashes), the service
// must answer exactly as a clean one afterwards, and nothing may be left allocated once the
// plug-in is released. k grows until the scenario runs through without reaching it; each
// sweep must reach at least half as many points as it did when it was written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "failing_allocator.h"
#include "install_tree.h"
#include "language_files.h"

using namespace lmtest;

namespace {

using WText = std::basic_string<LMChar>;

// A realistic install tree: three languages narrowed by the configuration, a chosen language
// among other sections, a module with a customised text and one with only an English file.
void WriteInstallTree(const InstallTree& tree) {
  tree.Write(LangPath("XFramePlugin", "_en-us"),
             LangFile(Item("IDS_LANGUAGE_NAME", "English") + Item("IDS_LAYOUT_STYLE", "LTR") +
                      Item("IDS_OK", "OK") + Item("IDS_CANCEL", "Cancel")));
  tree.Write(LangPath("XFramePlugin", "_de-de"),
             LangFile(Item("IDS_LANGUAGE_NAME", "Deutsch") + Item("IDS_LAYOUT_STYLE", "LTR") +
                      Item("IDS_OK", "OK") + Item("IDS_CANCEL", "Abbrechen")));
  tree.Write(LangPath("XFramePlugin", "_ar-kw"),
             LangFile(Item("IDS_LANGUAGE_NAME", "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A") +
                      Item("IDS_LAYOUT_STYLE", "RTL") + Item("IDS_OK", "\xD9\x85\xD9\x88")));
  tree.Write(LangPath("XFramePlugin", "_fr-fr"), LangFile(Item("IDS_LANGUAGE_NAME",
                                                               "Fran\xC3\xA7"
                                                               "ais")));
  tree.Write(LangPath("LocaleMgrPlugin", "_en-us"),
             LangFile(Item("IDS_SWITCH_QUESTION", "Restart to switch?\\nNow?")));
  tree.Write(LangPath("LocaleMgrPlugin", "_de-de"),
             LangFile(Item("IDS_SWITCH_QUESTION", "Neu starten?\\nJetzt?")));
  tree.Write("Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
             "<zeltdoc><common><LanguageList><item name=\"English\"/><item name=\"German\"/>"
             "<item name=\"Arabic\"/><item name=\"French\"/></LanguageList></common>"
             "<device name=\"kiosk-small\"><LanguageList><item name=\"French\" action=\"rem\"/>"
             "</LanguageList></device></zeltdoc>");
  tree.Write("LangAreaForShort.xml",
             "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"German\">de-de"
             "</item><item lang=\"Arabic\">ar-kw</item><item lang=\"French\">fr-fr</item>"
             "</module></zeltdoc>");
  tree.Write("SysConfig.dat", "[language]\r\nname1=English\r\n");
  tree.Write("RunInfo.ini",
             "; chosen by the user\r\n[window]\r\nx=10\r\n\r\n[language]\r\n"
             "active=_de-de\r\n");
  tree.Write(
      LangPath("Editor", "_de-de"),
      LangFile(
          Item("IDS_TITLE", "Editor") + Item("IDS_TITLE_branch", "Filialeditor") +
          Item("IDS_SAVE", "Speichern\\tStrg+S") +
          Item("IDS_LATIN1",
               "caf\xE9\\nbar, long enough to be converted when first asked for")));  // not UTF-8
  tree.Write(LangPath("Editor", "_en-us"), LangFile(Item("IDS_TITLE", "Editor (en)")));
  tree.Write(LangPath("Lonely", "_en-us"), LangFile(Item("IDS_ONLY", "english only")));
  tree.CopyFromBuild("lm_test_message_box.so", "XMessageBox.so");
}

std::string Get(ILocaleMgrService* service, const char* id, const char* module) {
  return U8(service->GetString(W(id).c_str(), W(module).c_str(), nullptr));
}

std::vector<std::string> Names(ILanguageName* list) {
  std::vector<std::string> names;
  if (list == nullptr) return names;
  for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
    names.push_back(U8(list->GetName()));
  }
  return names;
}

// Everything a host can ask, as one text; taken without injected failures.
std::string Answers(ILocaleMgrService* service) {
  std::string out = U8(service->GetCurrentLanguage()) + "|" + U8(service->GetLanguageName()) + "|" +
                    (service->IsRightToLeft() ? "rtl" : "ltr") + "|";
  ILanguageName* list = service->GetLanguageList();
  for (const auto& name : Names(list)) out += name + ",";
  if (list != nullptr) list->Release();
  for (const char* id : {"IDS_OK", "IDS_CANCEL"}) out += "|" + Get(service, id, "XFramePlugin");
  for (const char* id : {"IDS_TITLE", "IDS_SAVE"}) out += "|" + Get(service, id, "Editor");
  return out + "|" + Get(service, "IDS_ONLY", "Lonely");
}

// The plug-in brought up by hand, so that each step can be checked under injection.
struct Plugin {
  IBasePlugin* plugin = nullptr;
  ILocaleMgrService* service = nullptr;
};

// Brings the plug-in up; each step may fail under injection, with its failure value.
Plugin StartUp(const PluginLibrary& library, FakeHost& host) {
  Plugin p;  // no check in here: a failed check allocates
  p.plugin = library.CreatePlugin();
  if (p.plugin == nullptr) return p;
  p.plugin->SetFramework(&host);
  if (!p.plugin->Initialize()) return p;
  IBaseInterface* base = nullptr;
  if (!p.plugin->QueryService(published::kLocaleMgrServiceId, &base)) return p;
  p.service = dynamic_cast<ILocaleMgrService*>(base);
  return p;
}

// The host serves the plug-in's own service back to it, as a real framework does (done once
// injection is over: the host's own allocations are not under test).
void Serve(FakeHost& host, const Plugin& p) {
  EXPECT_NE(p.service, nullptr);
  if (p.service != nullptr) {
    host.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, p.service);
  }
}

void ShutDown(Plugin& p, FakeHost& host) {
  host.StopServing(published::kPluginGuid, published::kLocaleMgrServiceId);
  if (p.plugin != nullptr) p.plugin->Release();
  p = Plugin();
}

// The answers of the test tree's clean start, with the device "kiosk-small" and the
// customisation "branch".
constexpr const char* kReferenceAnswers =
    "_de-de|Deutsch|ltr|Deutsch,English,\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A,|OK|Abbrechen|"
    "Filialeditor|Speichern\tStrg+S|english only";

class Sweeper {
 public:
  Sweeper(const InstallTree& tree, FakeHost& host) : host_(host), library_(tree.InstallPlugin()) {}

  bool ok() const { return library_.ok(); }
  const PluginLibrary& library() const { return library_; }

  // A clean start, checked against the reference answers.
  Plugin CleanStart() {
    Plugin p = StartUp(library_, host_);
    Serve(host_, p);
    return p;
  }

  // The answers of a clean start (Answers), which every run of a sweep must give again; empty
  // when the start fails.
  std::string Reference() {
    Plugin p = CleanStart();
    const std::string answers = p.service != nullptr ? Answers(p.service) : std::string();
    ShutDown(p, host_);
    return answers;
  }

  // Start-up failing at each allocation: a failed start is released and the next one works;
  // either way the service then gives `reference`.
  long SweepStartUp(long measured, const std::string& reference) {
    return Sweep("start-up", measured, [&](long k) {
      if (k > 0) FailAllocation(k);
      Plugin p = StartUp(library_, host_);
      const bool reached = StopFailing();
      if (p.service == nullptr) {
        ShutDown(p, host_);
        p = CleanStart();
      } else {
        Serve(host_, p);
      }
      if (p.service != nullptr) {
        EXPECT_EQ(Answers(p.service), reference) << "after failure " << k;
      }
      ShutDown(p, host_);
      return reached;
    });
  }

  // The first GetString(id, module) of a clean start failing at each allocation: it answers
  // `answer` or the empty text, and the service gives `reference` after it.
  long SweepFirstLookup(const char* what, const char* id, const char* module, const char* answer,
                        long measured, const std::string& reference) {
    return Sweep(what, measured, [&](long k) {
      Plugin p = CleanStart();
      if (p.service == nullptr) return false;
      const WText wideId = W(id), wideModule = W(module);
      if (k > 0) FailAllocation(k);
      const LMChar* text = p.service->GetString(wideId.c_str(), wideModule.c_str(), nullptr);
      const bool reached = StopFailing();
      const std::string got = U8(text);
      EXPECT_TRUE(got.empty() || got == answer) << got;
      EXPECT_EQ(Answers(p.service), reference) << "after failure " << k;
      ShutDown(p, host_);
      return reached;
    });
  }

  // Runs `scenario(k)` for k = 1, 2, ... until it reports that the k-th allocation was not
  // reached; each run starts and ends with the plug-in released and must leave no block
  // behind. Returns the number of allocation points tried, which must be at least half of
  // `measured`, the figure this scenario gave when it was written (exactly 0 when that is 0):
  // a sweep that reaches few points or none has tested next to nothing, as when the injection
  // no longer reaches the plug-in.
  template <class Scenario>
  long Sweep(const char* what, long measured, Scenario scenario) {
    const long tried = Points(what, scenario);
    if (measured == 0) {
      EXPECT_EQ(tried, 0) << what << ": allocation points tried";
    } else {
      EXPECT_GE(2 * tried, measured)
          << what << ": allocation points tried, of " << measured << " measured";
    }
    return tried;
  }

 private:
  template <class Scenario>
  long Points(const char* what, Scenario scenario) {
    const auto failures = [] {
      return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    };
    const int failuresBefore = failures();
    scenario(0);  // once without injection: caches outside the plug-in settle
    for (long k = 1;; ++k) {
      // The host's own records of requests and notifications are not the plug-in's blocks.
      host_.requests.clear();
      host_.notifier.calls.clear();
      const long before = LiveBlocks();
      const bool reached = scenario(k);
      host_.requests.clear();
      host_.notifier.calls.clear();
      EXPECT_EQ(LiveBlocks(), before) << what << ", allocation " << k << ": blocks left";
      if (failures() != failuresBefore) {
        ADD_FAILURE() << what << ": stopped at allocation " << k;
        return k;
      }
      if (!reached) {
        std::cout << "[ FIGURES  ] " << what << ": " << k - 1 << " allocation points tried\n";
        return k - 1;
      }
    }
  }

  FakeHost& host_;
  PluginLibrary library_;
};

}  // namespace

TREE_TEST(AllocationFailure, EveryPointOfTheMainScenarios) {
  WriteInstallTree(tree);
  host.devices.deviceName = "kiosk-small";
  host.devices.customizeName = "branch";
  Sweeper sweeper(tree, host);
  ASSERT_TRUE(sweeper.ok()) << sweeper.library().error();

  // What the tree gives (the rest of the suite checks how): the figures below are only worth
  // something if the scenarios reach the configuration, the files and the customisation.
  const std::string reference = sweeper.Reference();
  ASSERT_EQ(reference, kReferenceAnswers);
  const std::string runInfo = tree.Read("RunInfo.ini");
  long total = 0;

  total += sweeper.SweepStartUp(140, reference);
  total += sweeper.SweepFirstLookup("GetString, cold module", "IDS_TITLE", "Editor", "Filialeditor",
                                    14, reference);
  // Start-up reads every frame file for its display name alone; the first other lookup in the
  // current language's one reads the rest of it.
  total += sweeper.SweepFirstLookup("GetString, rest of a file read for one id", "IDS_CANCEL",
                                    "XFramePlugin", "Abbrechen", 12, reference);

  // A text is converted on its first lookup; exhausted memory then answers the empty text and
  // caches nothing, so the next lookup converts it after all. The text is not UTF-8: the
  // platform's converter takes it, and allocates.
  total += sweeper.Sweep("GetString, first lookup of a text", 1, [&](long k) {
    Plugin p = sweeper.CleanStart();
    if (p.service == nullptr) return false;
    const WText id = W("IDS_LATIN1"), module = W("Editor");
    const std::string loaded = Get(p.service, "IDS_TITLE", "Editor");
    if (k > 0) FailAllocation(k);
    const LMChar* text = p.service->GetString(id.c_str(), module.c_str(), nullptr);
    const bool reached = StopFailing();
    const std::string answer = U8(text);
    // U+FFFD for the stray byte.
    const std::string expected =
        "caf\xEF\xBF\xBD\nbar, long enough to be converted when first asked for";
    EXPECT_EQ(loaded, "Filialeditor");
    EXPECT_TRUE(answer.empty() || answer == expected) << answer;
    EXPECT_EQ(Get(p.service, "IDS_LATIN1", "Editor"), expected) << "after failure " << k;
    EXPECT_EQ(Answers(p.service), reference) << "after failure " << k;
    ShutDown(p, host);
    return reached;
  });

  {
    Plugin p = sweeper.CleanStart();
    ASSERT_NE(p.service, nullptr);
    const WText id = W("IDS_SAVE"), module = W("Editor");
    const std::string warm = Get(p.service, "IDS_SAVE", "Editor");
    total += sweeper.Sweep("GetString, warm module", 0, [&](long k) {
      if (k > 0) FailAllocation(k);
      const LMChar* text = p.service->GetString(id.c_str(), module.c_str(), nullptr);
      const bool reached = StopFailing();
      EXPECT_EQ(U8(text), warm) << "a loaded file answers without allocating";
      return reached;
    });

    total += sweeper.Sweep("GetLanguageList", 4, [&](long k) {
      if (k > 0) FailAllocation(k);
      ILanguageName* list = p.service->GetLanguageList();
      const bool reached = StopFailing();
      if (list != nullptr) {  // never a list missing a name
        EXPECT_EQ(Names(list).size(), 3u);
        list->Release();
      }
      EXPECT_EQ(Answers(p.service), reference) << "after failure " << k;
      return reached;
    });
    ShutDown(p, host);
  }

  // Switching: the name's language becomes current (immediate) or only the stored one
  // (deferred, after OK to the question the message box asks).
  struct Switch {
    const char* what;
    std::string name;
    const char* boxAnswer;  // what the message box answers (1 OK, 2 Cancel)
    std::string current;    // afterwards
    std::string stored;
    long measured;  // allocation points when the sweep was written
  };
  const Switch switches[] = {
      {"SetCurrentLanguage, immediate", "English", "1", "_en-us", "_en-us", 32},
      {"SetCurrentLanguage, deferred (ShowMessageBox answers OK)",
       "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A", "1", "_de-de", "_ar-kw", 53},
      {"SetCurrentLanguage, ShowMessageBox answers Cancel", "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A", "2",
       "_ar-kw", "_ar-kw", 66},
  };
  {
    // Without injection the switch must work, or the sweeps below would try nothing.
    Plugin p = sweeper.CleanStart();
    ASSERT_NE(p.service, nullptr);
    const bool switched = p.service->SetCurrentLanguage(W("English").c_str());
    ShutDown(p, host);
    tree.Write("RunInfo.ini", runInfo);
    ASSERT_TRUE(switched) << "a clean SetCurrentLanguage failed";
  }
  for (const Switch& s : switches) {
    ::setenv("LM_TEST_BOX_ANSWER", s.boxAnswer, 1);
    total += sweeper.Sweep(s.what, s.measured, [&](long k) {
      tree.Write("RunInfo.ini", runInfo);
      Plugin p = sweeper.CleanStart();
      if (p.service == nullptr) return false;
      const WText name = W(s.name);
      if (k > 0) FailAllocation(k);
      const bool switched = p.service->SetCurrentLanguage(name.c_str());
      const bool reached = StopFailing();
      if (!switched) {
        EXPECT_TRUE(p.service->SetCurrentLanguage(name.c_str())) << "failure " << k;
      }
      EXPECT_EQ(U8(p.service->GetCurrentLanguage()), s.current) << "failure " << k;
      const std::string stored = tree.Read("RunInfo.ini");
      EXPECT_NE(stored.find("active=" + s.stored + "\r\n"), std::string::npos) << stored;
      ShutDown(p, host);
      return reached;
    });
  }
  ::unsetenv("LM_TEST_BOX_ANSWER");
  std::cout << "[ FIGURES  ] allocation points tried in all: " << total << "\n";
}

// The same start-up and first lookups answered from compiled forms: the forms mapped, the
// sources digested, and the English file read again over a table that answers from its form.
TREE_TEST(AllocationFailure, EveryPointWithCompiledForms) {
  WriteInstallTree(tree);
  tree.CompileLanguageFiles();
  host.devices.deviceName = "kiosk-small";
  host.devices.customizeName = "branch";
  Sweeper sweeper(tree, host);
  ASSERT_TRUE(sweeper.ok()) << sweeper.library().error();
  const std::string reference = sweeper.Reference();
  ASSERT_EQ(reference, kReferenceAnswers);

  sweeper.SweepStartUp(142, reference);
  const struct {
    const char* what;
    const char* id;
    const char* module;
    const char* answer;
    long measured;
  } lookups[] = {
      {"GetString, cold module", "IDS_TITLE", "Editor", "Filialeditor", 9},
      {"GetString, English file only", "IDS_ONLY", "Lonely", "english only", 18},
  };
  for (const auto& l : lookups) {
    sweeper.SweepFirstLookup(l.what, l.id, l.module, l.answer, l.measured, reference);
  }
}
