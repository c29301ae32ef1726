// The string cache on the fake platform: a file named by its path read for the ids asked and
// later whole from the bytes it kept, with customised ids and the English fallback read again
// over it; texts handed out stay where they are.
#include "resources/string_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "fake/fake_install.h"

namespace lm {
namespace {

using lmtest::LangFile;
using lmtest::U8of;
using lmtest::W16;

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
