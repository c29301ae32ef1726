// The translators' checks of one text against its English one: accelerators, blanks at either
// end, texts left in English.
#include <gtest/gtest.h>

#include <string>

#include "tools/langcheck/translation_checks.h"
#include "tools/scan/text_util.h"

namespace {

using scan::Wide;

TEST(TranslationChecks, LostAccelerator) {
  const struct {
    const char* english;
    const char* translation;
    bool lost;
  } cases[] = {
      {"&Open", "Ö&ffnen", false},
      {"&Open", "Öffnen", true},
      {"E&xit", "終了(&X)", false},               // the CJK form: the letter in brackets
      {"&Save", "&Сохранить", false},             // before a non-ASCII letter
      {"Save &As…", "Speichern &&unter", true},   // "&&" is an ampersand, no accelerator
      {"Tom && Jerry", "Tom et Jerry", false},    // English has none either
      {"Salt & pepper", "Sel et poivre", false},  // '&' before a blank marks nothing
      {"Step &2", "Schritt 2", true},             // a digit is an accelerator too
      {"&Open", "Offnen &", true},                // '&' at the end marks nothing
      {"&Open", "Öffnen & schließen", true},      // nor before a blank
      {"&&&Open", "&&&Öffnen", false},            // a literal ampersand, then an accelerator
      {"&&&Open", "&&Öffnen", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(langcheck::LostAccelerator(Wide(c.english), Wide(c.translation)), c.lost)
        << c.english << " / " << c.translation;
  }
}

TEST(TranslationChecks, BlankDifference) {
  const struct {
    const char* english;
    const char* translation;
    std::string expected;
  } cases[] = {
      {"Name: ", "Nom : ", ""},  // the blanks inside are the translator's
      {"Name: ", "Nom :", "trailing blanks: none here, \" \" in English"},
      {"Name:", "Nom: ", "trailing blanks: \" \" here, none in English"},
      {"  indented", "eingerückt", "leading blanks: none here, \"  \" in English"},
      {"\tx\n", " x\n", "leading blanks: \" \" here, \"\\t\" in English"},
      {"line\n", "Zeile", "trailing blanks: none here, \"\\n\" in English"},
      {" both ", "beide",
       "leading blanks: none here, \" \" in English; trailing blanks: none here, \" \" in "
       "English"},
      {"   ", "   ", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(langcheck::BlankDifference(Wide(c.english), Wide(c.translation)), c.expected)
        << c.english << " / " << c.translation;
  }
}

TEST(TranslationChecks, SameAsEnglish) {
  const struct {
    const char* english;
    const char* translation;
    bool same;
  } cases[] = {
      {"Done", "Done", true},
      {"Done", "Fertig", false},
      {"Open file", "Open file", true},
      {"Done", "done", false},  // a change of case is a translation
      {"OK", "OK", false},      // one word in capitals: a name
      {"LTR", "LTR", false},
      {"PDF FILES", "PDF FILES", true},  // words, not one name
      {"%d / %d", "%d / %d", false},     // no letters to translate
      {"100%", "100%", false},
      {"Ärger", "Ärger", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(langcheck::SameAsEnglish(Wide(c.english), Wide(c.translation)), c.same)
        << c.english << " / " << c.translation;
  }
}

}  // namespace
