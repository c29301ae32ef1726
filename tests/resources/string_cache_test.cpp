// The string cache on its own (resources/string_cache.h), on the fake platform: which file
// answers a lookup, what is kept until Clear and what is tried again; a file named by its path
// read for the ids asked and later whole from the bytes it kept, with customised ids and the
// English fallback read again over it; texts handed out stay where they are.
#include "resources/string_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "fake/fake_install.h"

namespace lm {
namespace {

using lmtest::LangFile;
using lmtest::U8of;
using lmtest::W16;

class Cache : public lmtest::FakeInstall {
 protected:
  void SetUp() override {
    FakeInstall::SetUp();
    WriteLang("Editor", "_en-us",
              {{"IDS_OPEN", "Open"},
               {"IDS_SAVE", "Save"},
               {"IDS_SAVE_kiosk", "Keep"},
               {"IDS_ALIAS", "IDS_OPEN"}});
    WriteLang("Editor", "_de-de", {{"IDS_OPEN", "Öffnen"}, {"IDS_OPEN_kiosk", "Aufmachen"}});
  }
  std::string Get(const std::string& id, const char* language, const char* suffix = "",
                  const char* module = "Editor") {
    const WString wideId = W16(id);
    const WString wideModule = W16(module);
    return U8of(ViewOf(cache_.LookUpString(wideId.c_str(), wideModule.c_str(), nullptr,
                                           W16(language), W16(suffix))));
  }
  std::string GetFromFile(const std::string& id, const std::string& relative) {
    const WString wideId = W16(id);
    const WString file = At(relative);
    return U8of(ViewOf(cache_.LookUpString(wideId.c_str(), nullptr, file.c_str(), u"_de-de", u"")));
  }

  InstallPaths paths_;
  StringCache cache_{paths_};
};

TEST_F(Cache, TheLanguagesFileAnswersWithTheSuffixFirst) {
  const struct {
    const char* id;
    const char* language;
    const char* suffix;
    const char* text;
  } cases[] = {
      {"IDS_OPEN", "_de-de", "", "Öffnen"},
      {"IDS_OPEN", "_de-de", "_kiosk", "Aufmachen"},
      {"IDS_OPEN", "_de-de", "_other", "Öffnen"},
      {"IDS_SAVE", "_de-de", "", ""},  // no per-id fallback to English
      {"IDS_SAVE", "_en-us", "_kiosk", "Keep"},
      {"IDS_OPEN", "_fr-fr", "", "Open"},  // no file: the English one answers
      {"IDS_NONE", "_en-us", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Get(c.id, c.language, c.suffix), c.text) << c.id << " " << c.language << c.suffix;
  }
  EXPECT_EQ(Get("IDS_OPEN", "_de-de", "", "Nowhere"), "");
}

TEST_F(Cache, AReadFileIsKeptUntilClearAndAnUnusableOneIsTriedAgain) {
  Write("Plugins/Editor/Editor_fr-fr.lang", "<zeltdoc><module><item name=\"IDS_OPEN\">Ouv");
  EXPECT_EQ(Get("IDS_OPEN", "_fr-fr"), "Open");
  // A text handed out may be the id of the next lookup, even one that reads the English file
  // again over the table the text lives in.
  const LMChar* id = cache_.LookUpString(u"IDS_ALIAS", u"Editor", nullptr, u"_en-us", u"");
  EXPECT_EQ(U8of(ViewOf(cache_.LookUpString(id, u"Editor", nullptr, u"_fr-fr", u""))), "Open");
  EXPECT_EQ(U8of(ViewOf(id)), "IDS_OPEN");
  WriteLang("Editor", "_fr-fr", {{"IDS_OPEN", "Ouvrir"}});
  EXPECT_EQ(Get("IDS_OPEN", "_fr-fr"), "Ouvrir");

  const LMChar* kept = cache_.LookUpString(u"IDS_OPEN", u"Editor", nullptr, u"_de-de", u"");
  WriteLang("Editor", "_de-de", {{"IDS_OPEN", "Auf"}});
  EXPECT_EQ(Get("IDS_OPEN", "_de-de"), "Öffnen");
  EXPECT_EQ(U8of(ViewOf(kept)), "Öffnen");
  cache_.Clear();
  EXPECT_EQ(Get("IDS_OPEN", "_de-de"), "Auf");
}

TEST_F(Cache, AFileNamedByItsPathAnswersAloneWithoutFallback) {
  WriteLang("Other", "_de-de", {{"IDS_NAME", "Deutsch"}, {"IDS_OPEN", "Auf"}});
  Write("Plugins/Other/broken.lang", "<zeltdoc>");
  EXPECT_EQ(GetFromFile("IDS_NAME", "Plugins/Other/Other_de-de.lang"), "Deutsch");
  EXPECT_EQ(GetFromFile("IDS_OPEN", "Plugins/Other/Other_de-de.lang"), "Auf");
  EXPECT_EQ(GetFromFile("IDS_OPEN", "Plugins/Other/broken.lang"), "");
  EXPECT_EQ(GetFromFile("IDS_OPEN", "Plugins/Other/missing.lang"), "");
  // A usable file without items answers nothing, and the English file does not stand in.
  Write("Plugins/Editor/Editor_it-it.lang", "<zeltdoc><module/></zeltdoc>");
  EXPECT_EQ(Get("IDS_OPEN", "_it-it"), "");
}

class StringCacheTest : public lmtest::FakeInstall {
 protected:
  std::string Get(const std::string& id, const std::string& file, const std::string& suffix = "") {
    return U8of(ViewOf(Ask(id, file, suffix)));
  }
  const LMChar* Ask(const std::string& id, const std::string& file,
                    const std::string& suffix = "") {
    const WString wideId = W16(id);
    const WString path = At(file);
    return cache.LookUpString(wideId.c_str(), nullptr, path.c_str(), W16("_de-de"), W16(suffix));
  }
  InstallPaths paths;
  StringCache cache{paths};
};

// The first lookup of a file by its path reads the id asked; another id reads the rest from the
// bytes the table kept (not the file again), the texts handed out staying where they are.
TEST_F(StringCacheTest, AFileNamedByItsPathIsReadWholeOnAnotherId) {
  const std::string longText = "a text long enough to be converted on its first lookup, not before";
  Write("Other/names.lang", LangFile({{"IDS_LANGUAGE_NAME", "Deutsch"},
                                      {"IDS_LONG", longText},
                                      {"IDS_A", "a"},
                                      {"IDS_A_kiosk", "kiosk a"}}));
  const LMChar* name = Ask("IDS_LANGUAGE_NAME", "Other/names.lang");
  EXPECT_EQ(U8of(ViewOf(name)), "Deutsch");
  Write("Other/names.lang", LangFile({{"IDS_A", "changed on disk"}}));
  const struct {
    const char* id;
    const char* suffix;
    std::string text;
  } cases[] = {
      {"IDS_A", "", "a"},
      {"IDS_A", "_kiosk", "kiosk a"},
      {"IDS_LONG", "_kiosk", longText},
      {"IDS_MISSING", "", ""},
      {"IDS_LANGUAGE_NAME", "", "Deutsch"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Get(c.id, "Other/names.lang", c.suffix), c.text) << c.id << " " << c.suffix;
  }
  EXPECT_EQ(Ask("IDS_LANGUAGE_NAME", "Other/names.lang"), name);
  const LMChar* longFound = Ask("IDS_LONG", "Other/names.lang");
  EXPECT_EQ(Ask("IDS_LONG", "Other/names.lang"), longFound);
}

// A customised lookup of a file read for its id and that id with the suffix answers from the
// two; one with another suffix reads the rest.
TEST_F(StringCacheTest, CustomisedLookupsOfAFileNamedByItsPath) {
  Write("Other/custom.lang", LangFile({{"IDS_T", "plain"},
                                       {"IDS_T_kiosk", "kiosk"},
                                       {"IDS_U", "u plain"},
                                       {"IDS_U_branch", "u branch"}}));
  EXPECT_EQ(Get("IDS_U", "Other/custom.lang", "_kiosk"), "u plain");
  EXPECT_EQ(Get("IDS_T", "Other/custom.lang", "_kiosk"), "kiosk");
  EXPECT_EQ(Get("IDS_U", "Other/custom.lang", "_branch"), "u branch");
  EXPECT_EQ(Get("IDS_T", "Other/custom.lang"), "plain");
}

// An unusable file named by its path falls back to "_en-us.lang" in the plug-in root, read
// again whole every time, also when that file was first read by its path for one id: its
// rest is read first, and the texts handed out from it stay where they are.
TEST_F(StringCacheTest, TheEnglishFallbackIsReadAgainOverADeferredFile) {
  Write("Plugins/_en-us.lang", LangFile({{"IDS_LANGUAGE_NAME", "English"}, {"IDS_B", "b"}}));
  Write("Other/broken.lang", "<zeltdoc><module><item name=\"IDS_B\">x</itemm>");
  const LMChar* name = Ask("IDS_LANGUAGE_NAME", "Plugins/_en-us.lang");
  EXPECT_EQ(U8of(ViewOf(name)), "English");
  Write("Plugins/_en-us.lang",
        LangFile({{"IDS_LANGUAGE_NAME", "English"}, {"IDS_B", "b again"}, {"IDS_C", "c"}}));
  EXPECT_EQ(Get("IDS_C", "Other/broken.lang"), "c");
  EXPECT_EQ(Get("IDS_B", "Other/broken.lang"), "b again");
  EXPECT_EQ(Ask("IDS_LANGUAGE_NAME", "Other/broken.lang"), name);
  EXPECT_EQ(Ask("IDS_LANGUAGE_NAME", "Plugins/_en-us.lang"), name);
  EXPECT_EQ(Get("IDS_B", "Plugins/_en-us.lang"), "b again");
}

}  // namespace
}  // namespace lm
