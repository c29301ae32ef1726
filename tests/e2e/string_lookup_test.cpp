// String lookup and the current language, through the built plug-in: which file answers, when
// files are read again, customised ids, and what a lookup of a loaded file costs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "install_tree.h"
#include "language_files.h"

using namespace lmtest;

namespace {

using WText = std::basic_string<LMChar>;

// The languages of every test here: English and German are available, and German sorts first
// by display name, so a validation that falls back would be seen.
void InstallLanguages(const InstallTree& tree) {
  // With these two files in place both codes pass validation, so a test picks its language by
  // ChooseLanguage alone, or gets English by not calling it.
  InstallLanguage(tree, "_en-us", "English");
  InstallLanguage(tree, "_de-de", "Deutsch");
}

std::string Get(ILocaleMgrService* service, const std::string& id, const char* module,
                const WText* file = nullptr) {
  // Keeps the converted module name alive until GetString returns, because the call receives a
  // pointer into it. A null module stays null and is not turned into an empty name, which the
  // service treats as the plug-in root.
  const WText wideModule = module != nullptr ? W(module) : WText();
  return U8(service->GetString(W(id).c_str(), module != nullptr ? wideModule.c_str() : nullptr,
                               file != nullptr ? file->c_str() : nullptr));
}

}  // namespace

TREE_TEST(StringLookup, WhichFileAnswers) {
  struct Lookup {
    std::string id;
    std::string text;
  };
  // The fallback is decided for a whole file, not for each id. A usable German file answers alone,
  // so IDS_B, present only in English, gives an empty text. The English file answers only when the
  // German one is missing or has the wrong root element, as "<zeltdocs/>" does.
  const struct {
    const char* what;
    // No value means that the file is not written at all, which differs from a file that exists
    // but cannot be used.
    std::optional<std::string> current;  // the module's German file
    std::optional<std::string> english;
    std::vector<Lookup> lookups;
  } cases[] = {
      {"no per-id fallback to English",
       LangFile(Item("IDS_A", "de-a")),
       LangFile(Item("IDS_A", "en-a") + Item("IDS_B", "en-b")),
       {{"IDS_A", "de-a"}, {"IDS_B", ""}}},
      {"current file missing", std::nullopt, LangFile(Item("IDS_A", "en-a")), {{"IDS_A", "en-a"}}},
      {"current file unusable",
       "<zeltdocs/>",
       LangFile(Item("IDS_A", "en-a")),
       {{"IDS_A", "en-a"}}},
      {"current file usable but empty",
       "<zeltdoc><module/></zeltdoc>",
       LangFile(Item("IDS_A", "en-a")),
       {{"IDS_A", ""}}},
      {"both missing", std::nullopt, std::nullopt, {{"IDS_A", ""}}},
      {"ids are exact",
       LangFile(Item("IDS_A", "de-a")),
       std::nullopt,
       {{"ids_a", ""}, {"IDS_A ", ""}, {" IDS_A", ""}, {"IDS_", ""}, {"IDS_A", "de-a"}}},
      {"an empty text is a text",
       LangFile(Item("IDS_A", "")),
       LangFile(Item("IDS_A", "en-a")),
       {{"IDS_A", ""}}},
  };
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    // Each case has a module of its own, Module0 for the first, so one session can serve them all
    // and no file cached for one case answers for another.
    const std::string module = "Module" + std::to_string(n);
    if (cases[n].current) tree.Write(LangPath(module, "_de-de"), *cases[n].current);
    if (cases[n].english) tree.Write(LangPath(module, "_en-us"), *cases[n].english);
  }
  InstallLanguages(tree);
  ChooseLanguage(tree, "_de-de");
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  // If validation had fallen back to English, the German files would not be consulted and the
  // table would test something else, so the test stops here in that case.
  ASSERT_EQ(U8(session->service->GetCurrentLanguage()), "_de-de");

  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const std::string module = "Module" + std::to_string(n);
    for (const auto& lookup : cases[n].lookups) {
      EXPECT_EQ(Get(session->service, lookup.id, module.c_str()), lookup.text)
          << cases[n].what << ", id \"" << lookup.id << "\"";
    }
  }
}

TREE_TEST(StringLookup, WhenFilesAreReadAgain) {
  InstallLanguages(tree);
  ChooseLanguage(tree, "_de-de");
  // This module starts with an English file only, while German is current, so its lookups go
  // through the fallback until the German file appears below.
  tree.Write(LangPath("Missing", "_en-us"), LangFile(Item("IDS_A", "english 1")));
  tree.Write(LangPath("Empty", "_de-de"), "<zeltdoc/>");
  tree.Write(LangPath("Loaded", "_de-de"), LangFile(Item("IDS_A", "german 1")));
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  ILocaleMgrService* service = session->service;

  // A missing file is tried again on every lookup, and the English file read again.
  EXPECT_EQ(Get(service, "IDS_A", "Missing"), "english 1");
  tree.Write(LangPath("Missing", "_en-us"), LangFile(Item("IDS_A", "english 2")));
  EXPECT_EQ(Get(service, "IDS_A", "Missing"), "english 2");
  // The German file turns up while the service is running and takes over at the next lookup. The
  // earlier failure to find it was not remembered.
  tree.Write(LangPath("Missing", "_de-de"), LangFile(Item("IDS_A", "german")));
  EXPECT_EQ(Get(service, "IDS_A", "Missing"), "german");

  // A usable file without items leaves nothing cached, so it is read again.
  EXPECT_EQ(Get(service, "IDS_A", "Empty"), "");
  tree.Write(LangPath("Empty", "_de-de"), LangFile(Item("IDS_A", "german")));
  EXPECT_EQ(Get(service, "IDS_A", "Empty"), "german");

  // A loaded file is never read again: same text, same place.
  const LMChar* first = service->GetString(W("IDS_A").c_str(), W("Loaded").c_str(), nullptr);
  // First changed and then removed: a service that read the file again would answer "german 2"
  // after the first step, or nothing after the second.
  tree.Write(LangPath("Loaded", "_de-de"), LangFile(Item("IDS_A", "german 2")));
  tree.Remove(LangPath("Loaded", "_de-de"));
  const LMChar* again = service->GetString(W("IDS_A").c_str(), W("Loaded").c_str(), nullptr);
  // Compares addresses, not only texts: a caller may hold on to the pointer across later lookups
  // of the same loaded file.
  EXPECT_EQ(again, first);
  EXPECT_EQ(U8(again), "german 1");
}

TREE_TEST(StringLookup, ExplicitFilesAndEmptyModuleNames) {
  InstallLanguages(tree);
  tree.Write(LangPath("Demo", "_en-us"), LangFile(Item("IDS_A", "demo english")));
  tree.Write("Other/strings.lang", LangFile(Item("IDS_A", "explicit")));
  const WText file = WidePath(tree, "Other/strings.lang");
  // Nothing is ever written at this path, so each lookup that names it has to take the fallback.
  const WText missing = WidePath(tree, "Other/missing.lang");
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  ASSERT_EQ(U8(session->service->GetCurrentLanguage()), "_en-us");
  ILocaleMgrService* service = session->service;

  // Demo has an IDS_A of its own, "demo english", yet the explicit file answers. The next line
  // gets the same text without a module.
  EXPECT_EQ(Get(service, "IDS_A", "Demo", &file), "explicit") << "the file alone decides";
  EXPECT_EQ(Get(service, "IDS_A", nullptr, &file), "explicit");
  // An unusable explicit file falls back to "_en-us.lang" in the plug-in root, never to the
  // module's English file.
  EXPECT_EQ(Get(service, "IDS_A", "Demo", &missing), "");
  // Until this point the root file did not exist, which is why the lookup above came back empty
  // although Demo's English file holds the id.
  tree.Write("Plugins/_en-us.lang", LangFile(Item("IDS_A", "root english")));
  EXPECT_EQ(Get(service, "IDS_A", "Demo", &missing), "root english");
  // An empty module name (not null) names the plug-in root: the language code and ".lang".
  EXPECT_EQ(Get(service, "IDS_A", ""), "root english");
  // The root file now exists as well, but a named module still answers from its own file.
  EXPECT_EQ(Get(service, "IDS_A", "Demo"), "demo english");
}

TREE_TEST(StringLookup, NullArguments) {
  InstallLanguages(tree);
  // An item without a name is stored under the empty id. That gives the empty id a real answer, so
  // a null id treated as an empty one would show up as "no id".
  tree.Write(LangPath("Demo", "_en-us"), LangFile(Item("IDS_A", "a") + "<item>no id</item>"));
  tree.Write("Plugins/_en-us.lang", LangFile(Item("IDS_A", "root")));
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  ILocaleMgrService* service = session->service;
  const WText module = W("Demo");
  const WText empty;
  // Confirms that the nameless item can be found, without which the null id check below would
  // prove little.
  ASSERT_EQ(Get(service, "", "Demo"), "no id");
  EXPECT_EQ(U8(service->GetString(nullptr, module.c_str(), nullptr)), "");
  EXPECT_EQ(U8(service->GetString(nullptr, nullptr, nullptr)), "");
  EXPECT_EQ(U8(service->GetString(empty.c_str(), nullptr, nullptr)), "");
  // The root file does hold IDS_A, but a null module is not the empty module name: with neither a
  // module nor a file there is nothing to search.
  EXPECT_EQ(U8(service->GetString(W("IDS_A").c_str(), nullptr, nullptr)), "");
}

// The suffix is "_" and the host's customisation name, found once when the service is made.
TREE_TEST(StringLookup, CustomisedIds) {
  // With "kiosk", IDS_X is looked up as IDS_X_kiosk first. IDS_Y has no such variant and falls
  // back to the plain id, while IDS_Z has one with an empty text, which counts as an answer.
  // "KIOSK" matches no id because case matters. With no customisation name the plain id is used at
  // once, so the IDS_X_ item must not surface.
  const struct {
    const char* what;
    const char* customizeName;
    bool manager;  // the host serves a multi-device manager
    const char* x;
    const char* y;
    const char* z;
  } cases[] = {
      {"customisation kiosk", "kiosk", true, "kiosk", "plain y", ""},
      {"customisation in other letter case", "KIOSK", true, "plain x", "plain y", "plain z"},
      {"empty customisation name", "", true, "plain x", "plain y", "plain z"},
      {"no multi-device manager", "kiosk", false, "plain x", "plain y", "plain z"},
  };
  const std::string items = Item("IDS_X", "plain x") + Item("IDS_X_", "lone underscore") +
                            Item("IDS_X_kiosk", "kiosk") + Item("IDS_Y", "plain y") +
                            Item("IDS_Z", "plain z") + Item("IDS_Z_kiosk", "");
  InstallLanguages(tree);
  tree.Write(LangPath("Demo", "_en-us"), LangFile(items));
  tree.Write("Other/strings.lang", LangFile(items));
  const WText file = WidePath(tree, "Other/strings.lang");
  for (const auto& c : cases) {
    // The suffix belongs to the service, so each customisation name needs a new host and a new
    // session.
    FakeHost fresh;
    fresh.devices.customizeName = c.customizeName;
    if (!c.manager)
      fresh.StopServing(published::kMultiDeviceMgrGuid, published::kMultiDeviceMgrServiceId);
    auto session = tree.Start(fresh);
    ASSERT_TRUE(session->ok());
    EXPECT_EQ(Get(session->service, "IDS_X", "Demo"), c.x) << c.what;
    EXPECT_EQ(Get(session->service, "IDS_Y", "Demo"), c.y) << c.what;
    EXPECT_EQ(Get(session->service, "IDS_Z", "Demo"), c.z) << c.what;
    // The suffix applies in the same way when the caller names the file instead of a module.
    EXPECT_EQ(Get(session->service, "IDS_X", nullptr, &file), c.x) << c.what << ", explicit file";
  }
}

// A text handed out may be passed straight back as the id of the next lookup, also when that
// lookup reads the English fallback again and so stores the text anew.
TREE_TEST(StringLookup, ATextPassedBackAsIdOutlivesTheFallbackRead) {
  InstallLanguages(tree);
  tree.Write("Plugins/_en-us.lang",
             LangFile(Item("IDS_POINTER", "IDS_A_RATHER_LONG_TARGET_ID_TO_LEAVE_THE_SMALL_BUFFER") +
                      Item("IDS_A_RATHER_LONG_TARGET_ID_TO_LEAVE_THE_SMALL_BUFFER", "found")));
  // The file does not exist, so both lookups below go to the root English file, and the second
  // reads it again.
  const WText missing = WidePath(tree, "Other/missing.lang");
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  ILocaleMgrService* service = session->service;

  // The returned pointer lies in the service's own storage. The id is long so that its characters
  // sit in a separate block of memory, which storing the text anew would replace, and not inside
  // the string object.
  const LMChar* id = service->GetString(W("IDS_POINTER").c_str(), nullptr, missing.c_str());
  ASSERT_EQ(U8(id), "IDS_A_RATHER_LONG_TARGET_ID_TO_LEAVE_THE_SMALL_BUFFER");
  // The service still needs the id after the read, to search the new items with it, so it cannot
  // rely on the caller's pointer staying valid that long.
  EXPECT_EQ(U8(service->GetString(id, nullptr, missing.c_str())), "found");
}

// Once a file is loaded, a lookup costs two map searches and the building of the key in a
// buffer that is reused: no allocation.
TREE_TEST(StringLookup, LookupsOfLoadedFilesAllocateNothing) {
  InstallLanguages(tree);
  tree.Write(LangPath("Demo", "_en-us"),
             LangFile(Item("IDS_SHORT", "s") + Item("IDS_A_MUCH_LONGER_STRING_ID", "long") +
                      Item("IDS_SHORT_kiosk", "customised")));
  tree.Write(LangPath("AModuleWithALongerName", "_en-us"), LangFile(Item("IDS_SHORT", "other")));
  tree.Write("Other/strings.lang", LangFile(Item("IDS_SHORT", "explicit")));
  // With a customisation set, a lookup builds the suffixed key and may then need the plain one.
  // IDS_SHORT finds its variant in Demo but not in the other module, so both paths are measured.
  host.devices.customizeName = "kiosk";
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  ILocaleMgrService* service = session->service;

  // The arguments are converted up front, so that their own allocations stay out of the measured
  // section.
  const WText shortId = W("IDS_SHORT"), longId = W("IDS_A_MUCH_LONGER_STRING_ID"),
              absent = W("IDS_NOT_THERE_AT_ALL_AND_LONG"), demo = W("Demo"),
              longModule = W("AModuleWithALongerName"), file = WidePath(tree, "Other/strings.lang");
  // Joins the five answers with bars. The absent id contributes nothing, which is the gap between
  // the two bars in "long||other". The first run also loads the files, so that the measured
  // lookups find them loaded.
  const auto lookups = [&] {
    std::string seen;
    seen += U8(service->GetString(shortId.c_str(), demo.c_str(), nullptr)) + "|";
    seen += U8(service->GetString(longId.c_str(), demo.c_str(), nullptr)) + "|";
    seen += U8(service->GetString(absent.c_str(), demo.c_str(), nullptr)) + "|";
    seen += U8(service->GetString(shortId.c_str(), longModule.c_str(), nullptr)) + "|";
    seen += U8(service->GetString(shortId.c_str(), nullptr, file.c_str()));
    return seen;
  };
  ASSERT_EQ(lookups(), "customised|long||other|explicit");  // loads the three files

  // The counter sees the plug-in's allocations: loading a file allocates. The Windows DLL is
  // linked with its own C++ runtime, so the host's operator new never sees them there.
#if defined(_WIN32)
  GTEST_SKIP() << "the DLL's allocations are not visible to the host's operator new";
#endif
  // A file not seen before forces a load, which must move the counter. Without this check a count
  // of zero could simply mean that the plug-in's allocations are not seen.
  tree.Write("Other/fresh.lang", LangFile(Item("IDS_SHORT", "fresh")));
  const WText fresh = WidePath(tree, "Other/fresh.lang");
  long before = AllocationCount();
  service->GetString(shortId.c_str(), nullptr, fresh.c_str());
  ASSERT_GT(AllocationCount() - before, 0);

  // Only raw pointers are kept while counting, because U8 builds a std::string and could allocate
  // by itself.
  const LMChar* texts[5] = {};
  before = AllocationCount();
  // Long and short ids and module names follow each other over three rounds, so a key buffer that
  // was given up or regrown between lookups would be noticed.
  for (int round = 0; round < 3; ++round) {
    texts[0] = service->GetString(shortId.c_str(), demo.c_str(), nullptr);
    texts[1] = service->GetString(longId.c_str(), demo.c_str(), nullptr);
    texts[2] = service->GetString(absent.c_str(), demo.c_str(), nullptr);
    texts[3] = service->GetString(shortId.c_str(), longModule.c_str(), nullptr);
    texts[4] = service->GetString(shortId.c_str(), nullptr, file.c_str());
  }
  // Taken before the checks, which build strings of their own.
  const long counted = AllocationCount() - before;
  EXPECT_EQ(counted, 0);
  // Reads all five texts only now, so it also shows that later lookups left the earlier pointers
  // valid.
  EXPECT_EQ(U8(texts[0]) + "|" + U8(texts[1]) + "|" + U8(texts[2]) + "|" + U8(texts[3]) + "|" +
                U8(texts[4]),
            "customised|long||other|explicit");
}

TREE_TEST(CurrentLanguage, StoredCodeOrEnglish) {
  // A code is used only if it stands under the key "active" in the section "language". The same
  // code under another key or section is ignored, and an empty value counts as none stored.
  const struct {
    const char* what;
    std::optional<std::string> runInfo;
    const char* language;
  } cases[] = {
      {"no RunInfo.ini", std::nullopt, "_en-us"},
      {"stored code", "[language]\r\nactive=_de-de\r\n", "_de-de"},
      {"stored English", "[language]\r\nactive=_en-us\r\n", "_en-us"},
      {"empty value", "[language]\r\nactive=\r\n", "_en-us"},
      {"no such key", "[language]\r\nother=_de-de\r\n", "_en-us"},
      {"no such section", "[other]\r\nactive=_de-de\r\n", "_en-us"},
  };
  InstallLanguages(tree);
  for (const auto& c : cases) {
    if (c.runInfo) {
      tree.Write("RunInfo.ini", *c.runInfo);
    } else {
      // Removes whatever an earlier round may have left, so that this case really runs without the
      // file.
      tree.Remove("RunInfo.ini");
    }
    FakeHost fresh;
    auto session = tree.Start(fresh);
    ASSERT_TRUE(session->ok());
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), c.language) << c.what;
    // Asked a second time on purpose: the first call may settle the language, and later calls must
    // give the same answer.
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), c.language) << c.what;
    // The session ends before the file is compared, so that a write made during shutdown would be
    // caught as well. Where no file was written, none may have appeared, and Read reports
    // "<missing>".
    session->Release();
    // The settled language is never written back.
    EXPECT_EQ(tree.Read("RunInfo.ini"), c.runInfo.value_or("<missing>")) << c.what;
  }
}

TREE_TEST(CurrentLanguage, ReadOnceForTheLifeOfTheService) {
  InstallLanguages(tree);
  // The name is split into two literals because a hex escape takes every hex digit that follows:
  // unsplit, the "a" of "ais" would be read as part of the \xA7 escape.
  InstallLanguage(tree, "_fr-fr",
                  "Fran\xC3\xA7"
                  "ais");
  tree.Write(LangPath("Demo", "_de-de"), LangFile(Item("IDS_A", "german")));
  tree.Write(LangPath("Demo", "_fr-fr"), LangFile(Item("IDS_A", "french")));
  ChooseLanguage(tree, "_de-de");
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  const LMChar* first = session->service->GetCurrentLanguage();
  ASSERT_EQ(U8(first), "_de-de");

  // Changes the stored choice under a running service. French is installed and has its own Demo
  // file, so a second reading would succeed and show up as "_fr-fr" or "french".
  ChooseLanguage(tree, "_fr-fr");
  const std::string changed = tree.Read("RunInfo.ini");
  // The same address comes back, so the code is kept in one place and not built anew for each
  // call.
  EXPECT_EQ(session->service->GetCurrentLanguage(), first);
  EXPECT_EQ(U8(session->service->GetCurrentLanguage()), "_de-de");
  EXPECT_EQ(U8(session->service->GetLanguageName()), "Deutsch");
  // This is the first lookup in Demo, made after the change, so no cached file can be the reason
  // for the German text: the path itself is still built from the language settled earlier.
  EXPECT_EQ(Get(session->service, "IDS_A", "Demo"), "german");
  // Compares with the content read just after the change, so the service has neither restored its
  // own language nor touched the file otherwise.
  EXPECT_EQ(tree.Read("RunInfo.ini"), changed);
}
