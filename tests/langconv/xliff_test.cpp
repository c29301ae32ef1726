// The XLIFF reader: the strict XML check it runs first (a table that xmllint agrees with, see
// xml_cases.h), the faults it refuses beyond XML with the line and the unit, and nesting as deep
// as a file can make it, read without recursion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/scan/text_util.h"
#include "xliff.h"
#include "xml_cases.h"
#include "xml_check.h"

namespace {

TEST(XmlCheck, RefusesWhatXmlDoesNotAllowWithTheLineAndTheUnit) {
  for (const lmtest::XmlCase& c : lmtest::XmlCases()) {
    const auto problem = langconv::CheckWellFormed(c.document, "unit");
    if (*c.reason == '\0') {
      EXPECT_FALSE(problem.has_value()) << c.name << ": " << problem->reason;
      continue;
    }
    ASSERT_TRUE(problem.has_value()) << c.name;
    EXPECT_NE(problem->reason.find(c.reason), std::string::npos)
        << c.name << ": " << problem->reason;
    EXPECT_EQ(problem->line, c.line) << c.name;
    EXPECT_EQ(problem->record, c.record) << c.name;
    EXPECT_TRUE(langcheck::IsValidUtf8(problem->reason)) << c.name;
  }
}

TEST(Xliff, RefusesWhatWouldChangeATranslatorsText) {
  const struct {
    std::string target;
    std::string error;  // the first message begins with it
  } cases[] = {
      {"a&nbsp;b", "5: unit \"IDS_TITLE\": not well-formed XML: the entity &nbsp;"},
      {"a&#0;b", "5: unit \"IDS_TITLE\": not well-formed XML: the character reference &#0;"},
      {"<cp hex=\"0000\"/>", "5: unit \"IDS_TITLE\": <cp hex=\"0000\"/> is a NUL character"},
      {"<cp hex=\"D800\"/><cp hex=\"DC00\"/>", "5: unit \"IDS_TITLE\": <cp> with a bad hex value"},
      {"<cp hex=\" 41\"/>", "5: unit \"IDS_TITLE\": <cp> with a bad hex value \" 41\""},
      {"<cp hex=\"0x41\"/>", "5: unit \"IDS_TITLE\": <cp> with a bad hex value \"0x41\""},
      {"one</target><target>two", "5: unit \"IDS_TITLE\": a <segment> needs one <source>"},
      {"<ph id=\"1\"/>", "5: unit \"IDS_TITLE\": the inline element <ph> has no place"},
  };
  for (const auto& c : cases) {
    langconv::Catalog catalog;
    std::vector<std::string> errors;
    EXPECT_FALSE(langconv::ReadXliff(lmtest::XliffWith(c.target), catalog, errors)) << c.target;
    ASSERT_FALSE(errors.empty()) << c.target;
    EXPECT_TRUE(errors[0].starts_with(c.error)) << c.target << ": " << errors[0];
  }
}

TEST(Xliff, ReadsTextsAndIdsAsXmlGivesThem) {
  const struct {
    std::string unit;
    std::string target;
    std::string id;
    std::string text;
  } cases[] = {
      {"id=\"IDS_TITLE\"",
       "a<pc id=\"1\">b<mrk id=\"m\">c</mrk></pc><sm id=\"s\"/>d<em startRef=\"s\"/>", "IDS_TITLE",
       "abcd"},
      {"id=\"IDS_TITLE\"", "<cp hex=\"B\"/><cp hex=\"1F600\"/>&#13;\r\n<![CDATA[&lt;]]>",
       "IDS_TITLE", "\v\xF0\x9F\x98\x80\r\n&lt;"},
      // An attribute's blanks become spaces, its references stay what they stand for.
      {"id=\"u1\" name=\"a&#9;b\tc&#10;d\ne\"", "x", "a\tb c\nd e", "x"},
  };
  for (const auto& c : cases) {
    langconv::Catalog catalog;
    std::vector<std::string> errors;
    ASSERT_TRUE(langconv::ReadXliff(lmtest::XliffWith(c.target, c.unit), catalog, errors))
        << errors.front();
    ASSERT_EQ(catalog.entries.size(), 1u);
    EXPECT_EQ(langcheck::Utf8(catalog.entries[0].id), c.id);
    EXPECT_EQ(langcheck::Utf8(catalog.entries[0].target), c.text);
  }
}

TEST(Xliff, NestingAsDeepAsAFileMakesIsReadWithoutRecursion) {
  constexpr int kDepth = 100000;
  std::string groups;
  for (int i = 0; i < kDepth; ++i) groups += "<group id=\"g" + std::to_string(i) + "\">";
  std::string inline_;
  for (int i = 0; i < kDepth; ++i) inline_ += i % 2 ? "<mrk id=\"m\">" : "<pc id=\"p\">";
  inline_ += "deep";
  for (int i = kDepth - 1; i >= 0; --i) inline_ += i % 2 ? "</mrk>" : "</pc>";
  std::string document = lmtest::XliffWith(inline_);
  const std::size_t unit = document.find("  <unit");
  document.insert(document.find(" </file>"), [&] {
    std::string closing;
    for (int i = 0; i < kDepth; ++i) closing += "</group>";
    return closing;
  }());
  document.insert(unit, groups);
  langconv::Catalog catalog;
  std::vector<std::string> errors;
  ASSERT_TRUE(langconv::ReadXliff(document, catalog, errors)) << errors.front();
  ASSERT_EQ(catalog.entries.size(), 1u);
  EXPECT_EQ(langcheck::Utf8(catalog.entries[0].target), "deep");
}

}  // namespace
