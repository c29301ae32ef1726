// The string cache on its own (resources/string_cache.h), on the fake platform: which file
// answers a lookup, what is kept until Clear and what is tried again.
#include "resources/string_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "fake/fake_install.h"

namespace lm {
namespace {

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

}  // namespace
}  // namespace lm
