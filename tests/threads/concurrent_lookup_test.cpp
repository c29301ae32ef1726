// Lookups from many threads at once on one service: every answer is the single-thread one, and
// every text stays where it was first handed out, while the threads race through cold loads of
// modules and explicit files, texts converted on their first lookup, customised ids, deferred
// files read on a second id, the English fallback read again and language lists.
//
// Run under ThreadSanitizer by the tsan preset (scripts/test.sh), where a missing
// synchronisation shows as a reported race even when the answers come out right.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LocaleMgr/HostFrameworkBase.hpp"
#include "LocaleMgr/LocaleMgrHost.hpp"
#include "install_tree.h"
#include "language_files.h"

using namespace lmtest;

namespace {

using WText = std::basic_string<LMChar>;

constexpr int kModules = 6;
constexpr int kIds = 120;
constexpr int kFiles = 4;

std::string ModuleName(int m) { return "Module" + std::to_string(m); }

// Short texts are converted when a file is read, longer ones on their first lookup; some carry
// escapes and non-ASCII letters.
std::string TextOf(const std::string& where, int i) {
  std::string text = where + " " + std::to_string(i);
  if (i % 3 == 1) text += " \xC3\xA4\xC3\xB6\xC3\xBC, long enough to be converted on first lookup";
  if (i % 7 == 2) text += "\\n\\t";
  return text;
}
// The same as GetString answers it (escapes expanded).
std::string Answer(const std::string& where, int i) {
  std::string text = TextOf(where, i);
  const std::size_t escape = text.find("\\n\\t");
  if (escape != std::string::npos) text.replace(escape, 4, "\n\t");
  return text;
}
// Every fifth id has a variant for the customisation "kiosk".
bool Customised(int i) { return i % 5 == 0; }

std::string ItemsOf(const std::string& where) {
  std::string items;
  for (int i = 0; i < kIds; ++i) {
    items += Item("IDS_" + std::to_string(i), TextOf(where, i));
    if (Customised(i)) items += Item("IDS_" + std::to_string(i) + "_kiosk", "kiosk " + where);
  }
  return items;
}

std::string FileOf(const std::string& where) { return LangFile(ItemsOf(where)); }

// One lookup the threads make, with its answer.
struct Lookup {
  WText id;
  WText module;  // empty with a file
  WText file;
  std::string expected;
};

const LMChar* Ask(ILocaleMgrService* service, const Lookup& lookup) {
  return service->GetString(lookup.id.c_str(),
                            lookup.file.empty() ? lookup.module.c_str() : nullptr,
                            lookup.file.empty() ? nullptr : lookup.file.c_str());
}

struct Outcome {
  std::size_t wrong = 0;
  std::size_t moved = 0;  // a text no longer where this thread first got it
  std::size_t lists = 0;
  std::string firstWrong;
  std::vector<const LMChar*> seen;  // per lookup: where its text was first handed out
};

// How many threads a test runs at once.
std::size_t ThreadCount() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 8, 16);
}

// Runs work(t) on `threads` threads, t = 0, 1, ..., let go together, and waits for them.
void RunTogether(std::size_t threads, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> ready{0};
  std::vector<std::thread> running;
  for (std::size_t t = 0; t < threads; ++t) {
    running.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < threads) std::this_thread::yield();
      work(t);
    });
  }
  for (std::thread& thread : running) thread.join();
}

}  // namespace

TREE_TEST(Threads, LookupsFromManyThreadsAnswerAsOneThreadDoes) {
  const std::vector<std::pair<std::string, std::string>> languages = {{"_de-de", "Deutsch"},
                                                                      {"_en-us", "English"},
                                                                      {"_fr-fr",
                                                                       "Fran\xC3\xA7"
                                                                       "ais"}};
  for (const auto& [code, name] : languages) {
    // Start-up reads each frame file for its display name alone: a second id reads the rest.
    tree.Write(LangPath("XFramePlugin", code),
               LangFile(Item("IDS_LANGUAGE_NAME", name) + Item("IDS_LAYOUT_STYLE", "LTR") +
                        Item("IDS_OK", "OK " + code) + Item("IDS_CANCEL", "Cancel " + code)));
  }
  ChooseLanguage(tree, "_de-de");
  for (int m = 0; m < kModules; ++m) {
    tree.Write(LangPath(ModuleName(m), "_de-de"), FileOf(ModuleName(m)));
  }
  // No German file: the English one answers, read again at every lookup.
  tree.Write(LangPath("Legacy", "_en-us"), FileOf("Legacy"));
  for (int f = 0; f < kFiles; ++f) {
    tree.Write("Other/file" + std::to_string(f) + ".lang", FileOf("file" + std::to_string(f)));
  }
  host.devices.customizeName = "kiosk";
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  ILocaleMgrService* service = session->service;

  std::vector<Lookup> lookups;
  const auto add = [&lookups](const std::string& where, const WText& module, const WText& file,
                              int i) {
    const std::string expected = Customised(i) ? "kiosk " + where : Answer(where, i);
    lookups.push_back({W("IDS_" + std::to_string(i)), module, file, expected});
  };
  for (int i = 0; i < kIds; ++i) {
    for (int m = 0; m < kModules; ++m) add(ModuleName(m), W(ModuleName(m)), WText(), i);
    for (int f = 0; f < kFiles; ++f) {
      const std::string where = "file" + std::to_string(f);
      add(where, WText(), WidePath(tree, "Other/" + where + ".lang"), i);
    }
    if (i % 20 == 0) add("Legacy", W("Legacy"), WText(), i);
  }
  for (const auto& [code, name] : languages) {
    const WText frameFile = WidePath(tree, LangPath("XFramePlugin", code));
    lookups.push_back({W("IDS_CANCEL"), WText(), frameFile, "Cancel " + code});
    lookups.push_back({W("IDS_LANGUAGE_NAME"), WText(), frameFile, name});
  }
  lookups.push_back({W("IDS_OK"), W("XFramePlugin"), WText(), "OK _de-de"});
  lookups.push_back({W("IDS_MISSING"), W("Module0"), WText(), ""});

  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 8, 16);
  constexpr int kRounds = 3;
  std::vector<Outcome> outcomes(threads);
  std::atomic<std::size_t> ready{0};
  const auto work = [&](std::size_t t) {
    Outcome& out = outcomes[t];
    out.seen.assign(lookups.size(), nullptr);
    std::vector<std::size_t> order(lookups.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::mt19937 random(static_cast<std::mt19937::result_type>(t + 1));
    const auto wrong = [&out](const std::string& what) {
      if (out.wrong++ == 0) out.firstWrong = what;
    };
    // All at once: the first lookups of every file race each other.
    ready.fetch_add(1);
    while (ready.load() < threads) std::this_thread::yield();
    for (int round = 0; round < kRounds; ++round) {
      std::shuffle(order.begin(), order.end(), random);
      for (std::size_t n = 0; n < order.size(); ++n) {
        const std::size_t k = order[n];
        const Lookup& lookup = lookups[k];
        const LMChar* text = Ask(service, lookup);
        if (U8(text) != lookup.expected) wrong(U8(lookup.id.c_str()) + ": " + U8(text));
        if (out.seen[k] == nullptr) {
          out.seen[k] = text;
        } else if (out.seen[k] != text && !lookup.expected.empty()) {
          ++out.moved;
        }
        if (n % 97 == 0) {
          if (U8(service->GetLanguageName()) != "Deutsch") wrong("GetLanguageName");
          if (U8(service->GetCurrentLanguage()) != "_de-de") wrong("GetCurrentLanguage");
          if (service->IsRightToLeft()) wrong("IsRightToLeft");
          if (ILanguageName* list = service->GetLanguageList()) {
            std::string names;
            for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
              names += U8(list->GetName()) + ",";
            }
            list->Release();
            if (names !=
                "Deutsch,English,Fran\xC3\xA7"
                "ais,")
              wrong("list " + names);
            ++out.lists;
          } else {
            wrong("no language list");
          }
        }
      }
    }
  };
  std::vector<std::thread> running;
  for (std::size_t t = 0; t < threads; ++t) running.emplace_back(work, t);
  for (std::thread& thread : running) thread.join();

  for (std::size_t t = 0; t < threads; ++t) {
    EXPECT_EQ(outcomes[t].wrong, 0u) << "thread " << t << ", first: " << outcomes[t].firstWrong;
    EXPECT_EQ(outcomes[t].moved, 0u) << "thread " << t;
    EXPECT_GT(outcomes[t].lists, 0u) << "thread " << t;
  }
  // Every thread got each text at one place (the Legacy module's English file, read again at
  // every lookup, included), and one thread afterwards gets it there too.
  std::size_t elsewhere = 0;
  for (std::size_t k = 0; k < lookups.size(); ++k) {
    if (lookups[k].expected.empty()) continue;
    for (std::size_t t = 1; t < threads; ++t) {
      if (outcomes[t].seen[k] != outcomes[0].seen[k]) ++elsewhere;
    }
    const LMChar* again = Ask(service, lookups[k]);
    if (again != outcomes[0].seen[k]) ++elsewhere;
  }
  EXPECT_EQ(elsewhere, 0u);
}

// The host layer's lookups from many threads at once: UTF-8 and UTF-16 forms, module handles,
// the formatter, explicit files and the current language answer as on one thread.
TREE_TEST(Threads, HostLayerLookupsFromManyThreadsAnswerAsOneThreadDoes) {
  tree.Write(LangPath("XFramePlugin", "_de-de"),
             LangFile(Item("IDS_LANGUAGE_NAME", "Deutsch") + Item("IDS_LAYOUT_STYLE", "LTR")));
  ChooseLanguage(tree, "_de-de");
  for (int m = 0; m < kModules; ++m) {
    tree.Write(LangPath(ModuleName(m), "_de-de"),
               LangFile(ItemsOf(ModuleName(m)) + Item("IDS_COUNT", "%1$s von %2$s")));
  }
  tree.Write("Other/file.lang", FileOf("file"));
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  const localemgr::LocaleService locale(session->service);
  const std::string file = U8(WidePath(tree, "Other/file.lang").c_str());

  // What a thread gets for its module: asked once on this thread first (the cold loads race in
  // the test above), then by every thread at once.
  const auto answers = [&](int t) {
    std::string out;
    const int m = t % kModules;
    const localemgr::LocaleModule module = locale.Module(ModuleName(m));
    for (int i = 0; i < kIds; i += 7) {
      const std::string id = "IDS_" + std::to_string(i);
      out += module.Get(id) + "|" + locale.Get(id, ModuleName((m + 1) % kModules)) + "|" +
             localemgr::ToUtf8(locale.Get(localemgr::FromUtf8(id),
                                          localemgr::FromUtf8(ModuleName((m + 2) % kModules)))) +
             "|" + locale.GetFromFile(id, file) + "\n";
    }
    out += module.Format("IDS_COUNT", {"3", "9"}).text + "|" + locale.Current().name + "|" +
           locale.Current().code + "\n";
    return out;
  };
  std::vector<std::string> expected;
  for (int m = 0; m < kModules; ++m) expected.push_back(answers(m));
  for (const std::string& text : expected) {
    ASSERT_NE(text.find("3 von 9|Deutsch|_de-de"), std::string::npos) << text;
  }

  const std::size_t threads = ThreadCount();
  std::vector<std::size_t> wrong(threads, 0);
  RunTogether(threads, [&](std::size_t t) {
    for (int round = 0; round < 20; ++round) {
      const int m = static_cast<int>((t + static_cast<std::size_t>(round)) % kModules);
      if (answers(m) != expected[static_cast<std::size_t>(m)]) ++wrong[t];
    }
  });
  for (std::size_t t = 0; t < threads; ++t) EXPECT_EQ(wrong[t], 0u) << "thread " << t;
}

#if !defined(_WIN32)
// A C++ exception from the host reaches the plug-in only where the modules share one C++
// runtime; the Windows builds link a runtime into each module.

// A host whose first GetPluginService throws std::bad_alloc, so that the service's constructor
// settles nothing; every later query goes to `inner`.
class FirstQueryFails final : public localemgr::HostFrameworkBase {
 public:
  explicit FirstQueryFails(FakeHost& inner) : inner_(inner) {}
  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override {
    if (!failed_) {
      failed_ = true;
      throw std::bad_alloc();
    }
    return inner_.GetPluginService(guid, id, out);
  }

 private:
  FakeHost& inner_;
  bool failed_ = false;  // the queries are made under the service's lock
};

// What start-up left unsettled, settled by the first calls of many threads at once: every one
// answers as a service that started cleanly, each with the language, the catalog and the
// customisation settled once.
TREE_TEST(Threads, WhatStartUpLeftIsSettledOnceWhileManyThreadsAsk) {
  tree.Write(LangPath("XFramePlugin", "_en-us"),
             LangFile(Item("IDS_LANGUAGE_NAME", "English") + Item("IDS_LAYOUT_STYLE", "LTR")));
  tree.Write(LangPath("XFramePlugin", "_de-de"),
             LangFile(Item("IDS_LANGUAGE_NAME", "Deutsch") + Item("IDS_LAYOUT_STYLE", "LTR")));
  ChooseLanguage(tree, "_de-de");
  tree.Write(LangPath("Demo", "_de-de"), FileOf("Demo"));
  host.devices.customizeName = "kiosk";
  FirstQueryFails failing(host);
  PluginLibrary library(tree.InstallPlugin());
  ASSERT_TRUE(library.ok()) << library.error();
  IBasePlugin* plugin = library.CreatePlugin();
  ASSERT_NE(plugin, nullptr);
  plugin->SetFramework(&failing);
  ASSERT_TRUE(plugin->Initialize());
  IBaseInterface* base = nullptr;
  ASSERT_TRUE(plugin->QueryService(16452, &base));
  ILocaleMgrService* service = dynamic_cast<ILocaleMgrService*>(base);
  ASSERT_NE(service, nullptr);

  const WText demo = W("Demo");
  const auto answers = [&](std::size_t t) {
    std::string out;
    // Each thread starts with another call: any of them may be the one that settles.
    for (std::size_t k = 0; k < 4; ++k) {
      switch ((t + k) % 4) {
        case 0:
          out += U8(service->GetCurrentLanguage());
          break;
        case 1:
          out += U8(service->GetLanguageName());
          break;
        case 2:
          if (ILanguageName* list = service->GetLanguageList()) {
            for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
              out += U8(list->GetName()) + ",";
            }
            list->Release();
          }
          break;
        default:
          for (int i = 0; i < 10; ++i) {
            out += U8(service->GetString(W("IDS_" + std::to_string(i)).c_str(), demo.c_str(),
                                         nullptr)) +
                   ";";
          }
      }
      out += "|";
    }
    return out;
  };
  const std::size_t threads = ThreadCount();
  std::vector<std::string> got(threads);
  RunTogether(threads, [&](std::size_t t) { got[t] = answers(t); });
  for (std::size_t t = 0; t < threads; ++t) {
    EXPECT_EQ(got[t], answers(t)) << "thread " << t;
    EXPECT_NE(got[t].find("Deutsch,English,|"), std::string::npos) << got[t];
    EXPECT_NE(got[t].find("kiosk Demo;" + Answer("Demo", 1) + ";"), std::string::npos) << got[t];
  }
  int devicesAsked = 0;
  for (const auto& [guid, id] : host.requests) {
    if (guid == published::kMultiDeviceMgrGuid) ++devicesAsked;
  }
  EXPECT_EQ(devicesAsked, 2) << "the suffix and the device names, each once";
  plugin->Release();
}
#endif
