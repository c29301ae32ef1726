// Which language a gettext language name stands for, through LangAreaForShort.xml's short
// forms, and which a file name gives.
#include <gtest/gtest.h>

#include <string>

#include "language_tag.h"

namespace {

const char kShortForms[] =
    "<zeltdoc><module>"
    "<item lang=\"German\">de-de</item><item lang=\"Swiss German\">de-ch</item>"
    "<item lang=\"Austrian German\">de-at</item><item lang=\"Portuguese\">pt-br</item>"
    "<item lang=\"Portuguese (Portugal)\">pt-pt</item><item lang=\"Serbian\">sr-rs</item>"
    "<item lang=\"Serbian Latin\">sr-rs-latin</item><item lang=\"Italian\">it-it</item>"
    "<item lang=\"Italian\">it-ch</item><item lang=\"Empty\"></item>"
    "<item lang=\"Japanese\">ja-jp</item><item lang=\"Mexican Spanish\">es-mx</item>"
    "<item lang=\"Argentinian Spanish\">es-ar</item>"
    "<item lang=\"Chinese (Taiwan)\">zh-tw</item>"
    "<item lang=\"Chinese (Traditional)\">zh-hant-tw</item>"
    "</module><module><item lang=\"Korean\">ko-kr</item></module></zeltdoc>";

TEST(LanguageTag, GettextNamesMatchTheShortForms) {
  const auto forms = langconv::ReadShortForms(kShortForms);
  const struct {
    std::string language;
    std::string code;  // empty: none, with this in the problem
    std::string problem;
  } cases[] = {
      {"it", "_it-it", ""},  // the first item of a name wins: it-ch is never seen
      {"de", "_de-de", ""},  // the region that repeats the language, among several
      {"de_CH", "_de-ch", ""},
      {"de_AT.UTF-8", "_de-at", ""},
      {"pt_BR", "_pt-br", ""},
      {"PT-pt", "_pt-pt", ""},
      {"sr@latin", "", "no short form"},
      {"sr_RS@latin", "_sr-rs-latin", ""},
      // msginit's locale names: a charset between the region and a variant, a script.
      {"sr_RS.UTF-8@latin", "_sr-rs-latin", ""},
      {"sr_RS.UTF-8", "_sr-rs", ""},
      {"zh_Hant_TW", "_zh-hant-tw", ""},
      {"zh_Hant_TW.UTF-8", "_zh-hant-tw", ""},
      {"zh_TW.Big5", "_zh-tw", ""},
      {"ja", "_ja-jp", ""},
      {"pt", "_pt-pt", ""},
      {"es", "", "several short forms (es-ar, es-mx)"},
      {"ko", "", "no short form"},  // only the first module counts
      {"fr", "", "no short form for the language \"fr\""},
      {"", "", "empty"},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto code = langconv::CodeOfLanguage(forms, c.language, problem);
    EXPECT_EQ(code.value_or(""), c.code) << c.language;
    if (!c.problem.empty()) {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.language << ": " << problem;
    }
  }
  EXPECT_TRUE(langconv::ReadShortForms("<other/>").empty());
}

TEST(LanguageTag, FileNamesGiveTheirCode) {
  EXPECT_EQ(langconv::CodeOfFileName("po/Editor_it-it.po", "Editor").value_or(""), "_it-it");
  EXPECT_EQ(langconv::CodeOfFileName("C:\\po\\Editor_pt-br.po", "Editor").value_or(""), "_pt-br");
  EXPECT_FALSE(langconv::CodeOfFileName("po/it.po", "Editor"));
  EXPECT_FALSE(langconv::CodeOfFileName("po/Editor.pot", "Editor"));
  EXPECT_FALSE(langconv::CodeOfFileName("po/Editor_../x.po", "Editor"));
  EXPECT_FALSE(langconv::CodeOfFileName("po/Other_it-it.po", "Editor"));
}

}  // namespace
