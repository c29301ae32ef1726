// The configuration edits of `pseudo --register`, on bytes: the element goes where the service
// reads, indented like its siblings, every other byte kept; markup in comments is no element;
// a file the edit cannot be made in is refused, unchanged.
#include "config_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using langconv::XmlEdit;
using Outcome = XmlEdit::Outcome;

// The new item follows the last item of the first module outside a comment, and takes over the
// line break and indentation in use there. With CR LF and four blanks before its sibling it gets
// the same; with everything on one line it gets no white space at all. An empty module has no
// sibling to copy, so the item is indented by the module's own indentation plus two blanks: a tab
// becomes a tab and two blanks.
TEST(ConfigEdit, ShortFormsGoIntoTheFirstModuleLikeTheirSiblings) {
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"indented, comments and CR LF kept",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- <module><item lang=\"x\"/></module> -->\r\n"
       "<zeltdoc>\r\n  <module>\r\n    <item lang=\"English\">en&#45;us</item>\r\n  </module>\r\n"
       "  <module><item lang=\"Second\">xx</item></module>\r\n</zeltdoc>\r\n",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- <module><item lang=\"x\"/></module> -->\r\n"
       "<zeltdoc>\r\n  <module>\r\n    <item lang=\"English\">en&#45;us</item>\r\n"
       "    <item lang=\"Pseudo\">qps-ploc</item>\r\n  </module>\r\n"
       "  <module><item lang=\"Second\">xx</item></module>\r\n</zeltdoc>\r\n"},
      {"on one line", "<zeltdoc><module><item lang=\"English\">en-us</item></module></zeltdoc>",
       "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"Pseudo\">qps-ploc</item>"
       "</module></zeltdoc>"},
      {"an empty module", "<zeltdoc>\n\t<module>\n\t</module>\n</zeltdoc>\n",
       "<zeltdoc>\n\t<module>\n\t  <item lang=\"Pseudo\">qps-ploc</item>\n\t</module>\n"
       "</zeltdoc>\n"},
  };
  for (const auto& c : cases) {
    const XmlEdit edit = langconv::AddShortForm(c.before, "Pseudo", "qps-ploc");
    EXPECT_EQ(edit.outcome, Outcome::kChanged) << c.name << ": " << edit.message;
    // Comparing all bytes also shows that the byte order mark, the CR LF ends and the reference
    // &#45; come through as written, not normalised.
    EXPECT_EQ(edit.bytes, c.after) << c.name;
  }
}

// Three lists must stay untouched: the one in the comment, the one under device, and the one in
// the second common element. Only the list of the first real common element gets the item, after
// its last sibling.
TEST(ConfigEdit, TheCommonListGetsTheItemAndNothingInsideAComment) {
  const std::string before =
      "<zeltdoc>\n"
      "  <!-- <common><LanguageList></LanguageList></common> -->\n"
      "  <device name=\"d\"><LanguageList><item name=\"A\" action=\"rem\"/></LanguageList>"
      "</device>\n"
      "  <common>\n"
      "    <LanguageList>\n"
      "      <item name=\"English\"/>\n"
      "      <item name=\"Gr&#252;n &amp; Co\" />\n"
      "    </LanguageList>\n"
      "  </common>\n"
      "  <common><LanguageList><item name=\"Unread\"/></LanguageList></common>\n"
      "</zeltdoc>";
  const XmlEdit edit = langconv::AddToCommonList(before, "Pseudo Mirrored");
  // An ASSERT, because the bytes compared below mean something only after a change.
  ASSERT_EQ(edit.outcome, Outcome::kChanged) << edit.message;
  std::string expected = before;
  // The library writes the attributes in its own spacing: the one change besides the item.
  expected.replace(expected.find("Co\" />"), 6, "Co\"/>");
  // The pattern needs a line break and four blanks before the closing tag, which only the first
  // common list has; the other lists close in mid-line. The item goes in before that line break
  // and brings its own, so the closing tag stays on its line.
  expected.insert(expected.find("\n    </LanguageList>"),
                  "\n      <item name=\"Pseudo Mirrored\"/>");
  EXPECT_EQ(edit.bytes, expected);
  // Registering twice adds no second item: the edit finds the name in its own output.
  EXPECT_EQ(langconv::AddToCommonList(edit.bytes, "Pseudo Mirrored").outcome, Outcome::kUnchanged);
}

// A name that already has the wanted short form is kUnchanged, but one with a different short form
// is refused instead of overwritten. A missing or empty common list is kNotEdited, not kRefused,
// and an empty LanguageList gets no item, unlike the empty module above. The attribute with double
// quotes inside single ones is refused, while the blank before "/>" in the previous test may
// change.
TEST(ConfigEdit, WhatCannotBeEditedIsRefusedOrLeftAlone) {
  const struct {
    const char* name;
    bool shortForm;  // LangAreaForShort.xml, else LocaleMgrConfig.xml
    std::string file;
    Outcome outcome;
    std::string message;  // the start of it
  } cases[] = {
      {"not well-formed", true, "<zeltdoc><module></zeltdoc>", Outcome::kRefused,
       "is not well-formed"},
      {"no markup", false, "", Outcome::kRefused, "holds no XML document"},
      {"another root", true, "<other><module/></other>", Outcome::kRefused,
       "has another root element"},
      {"no module", true, "<zeltdoc><!-- <module/> --></zeltdoc>", Outcome::kRefused,
       "has no <module>"},
      {"the name has another short form", true,
       "<zeltdoc><module><item lang=\"Pseudo\">xx</item></module></zeltdoc>", Outcome::kRefused,
       "gives Pseudo the short form \"xx\" already"},
      {"the name has this short form", true,
       "<zeltdoc><module><item lang=\"Pseudo\">qps-ploc</item></module></zeltdoc>",
       Outcome::kUnchanged, ""},
      {"a quote that would not survive", true,
       "<zeltdoc><module a='say \"hi\"'><item lang=\"English\">en-us</item></module></zeltdoc>",
       Outcome::kRefused, "cannot be edited without changing other parts of it"},
      {"no common list", false, "<zeltdoc><device name=\"d\"/></zeltdoc>", Outcome::kNotEdited,
       "has no common language list"},
      {"an empty common list", false, "<zeltdoc><common><LanguageList/></common></zeltdoc>",
       Outcome::kNotEdited, "has no common language list"},
  };
  for (const auto& c : cases) {
    const XmlEdit edit = c.shortForm ? langconv::AddShortForm(c.file, "Pseudo", "qps-ploc")
                                     : langconv::AddToCommonList(c.file, "Pseudo");
    EXPECT_EQ(edit.outcome, c.outcome) << c.name << ": " << edit.message;
    // rfind from position 0 can match only there, which makes it a prefix test. An empty expected
    // message matches whatever is returned, so the kUnchanged case does not check the message.
    EXPECT_EQ(edit.message.rfind(c.message, 0), 0u) << c.name << ": " << edit.message;
    // None of these outcomes carries bytes, not even kUnchanged, so a caller must look at the
    // outcome before writing: writing them regardless would empty the file.
    EXPECT_EQ(edit.bytes, "") << c.name;
  }
}

}  // namespace
