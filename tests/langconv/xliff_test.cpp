// The XLIFF reader: the strict XML check it runs first (a table that xmllint agrees with, see
// xml_cases.h), the faults it refuses beyond XML with the line and the unit, and nesting as deep
// as a file can make it, read without recursion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/scan/text_util.h"
#include "tools/scan/xml_check.h"
#include "xliff.h"
#include "xml_cases.h"

namespace {

TEST(XmlCheck, RefusesWhatXmlDoesNotAllowWithTheLineAndTheUnit) {
  for (const lmtest::XmlCase& c : lmtest::XmlCases()) {
    const auto problem = scan::CheckWellFormed(c.document, "unit");
    // An empty reason in the table marks a document that must pass. The loop moves on there
    // because a passing check leaves no problem to look into.
    if (*c.reason == '\0') {
      EXPECT_FALSE(problem.has_value()) << c.name << ": " << problem->reason;
      continue;
    }
    // This has to be an ASSERT, since the lines below read through the optional. A document
    // wrongly accepted therefore ends the test and leaves the rest of the table unchecked.
    ASSERT_TRUE(problem.has_value()) << c.name;
    // The reason needs only to contain the table's words, so its wording may grow around them. The
    // line and the record must match exactly.
    EXPECT_NE(problem->reason.find(c.reason), std::string::npos)
        << c.name << ": " << problem->reason;
    EXPECT_EQ(problem->line, c.line) << c.name;
    EXPECT_EQ(problem->record, c.record) << c.name;
    EXPECT_TRUE(scan::IsValidUtf8(problem->reason)) << c.name;
  }
}

// The targets go into the document as raw markup, so one of them can break out of its element:
// "one</target><target>two" closes the target around it and opens a second. Two surrogate halves
// are refused even though D800 and DC00 would form a pair in UTF-16. The hex values with a leading
// blank or "0x" are there because a lenient parser such as strtoul would accept both.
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
      {"<ph id=\"1\"/>", "5: unit \"IDS_TITLE\": <ph> stands for no text: the source has no code"},
      {"<ph id=\"1\" dataRef=\"d9\"/>", "5: unit \"IDS_TITLE\": <ph> names no <data>"},
      {"<sc id=\"1\"/>", "5: unit \"IDS_TITLE\": the inline element <sc> has no place"},
  };
  for (const auto& c : cases) {
    langconv::Catalog catalog;
    std::vector<std::string> errors;
    EXPECT_FALSE(langconv::ReadXliff(lmtest::XliffWith(c.target), catalog, errors)) << c.target;
    ASSERT_FALSE(errors.empty()) << c.target;
    // Only the first message is compared, and only its beginning. Later messages and the tail of
    // this one are free to change.
    EXPECT_TRUE(errors[0].starts_with(c.error)) << c.target << ": " << errors[0];
  }
}

// Inline elements vanish and leave their text, so the first case reads "abcd". In the second,
// &#13; stays a carriage return because it is a reference, while the literal CR LF after it
// becomes a single LF, together giving "\r\n"; CDATA keeps "&lt;" as four characters. In the third
// the unit has both attributes and the entry takes its id from the name, not from "u1".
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
    // The message calls front() only when the read fails, so it relies on a failed read having
    // reported at least one error.
    ASSERT_TRUE(langconv::ReadXliff(lmtest::XliffWith(c.target, c.unit), catalog, errors))
        << errors.front();
    ASSERT_EQ(catalog.entries.size(), 1u);
    EXPECT_EQ(scan::Utf8(catalog.entries[0].id), c.id);
    EXPECT_EQ(scan::Utf8(catalog.entries[0].target), c.text);
  }
}

TEST(Xliff, NestingAsDeepAsAFileMakesIsReadWithoutRecursion) {
  constexpr int kDepth = 100000;
  std::string groups;
  for (int i = 0; i < kDepth; ++i) groups += "<group id=\"g" + std::to_string(i) + "\">";
  std::string inline_;
  // Even depths open <pc> and odd ones <mrk>. The closing loop counts down from kDepth - 1 with
  // the same parity test, so the innermost element, an <mrk> at 99999, is closed first.
  for (int i = 0; i < kDepth; ++i) inline_ += i % 2 ? "<mrk id=\"m\">" : "<pc id=\"p\">";
  inline_ += "deep";
  for (int i = kDepth - 1; i >= 0; --i) inline_ += i % 2 ? "</mrk>" : "</pc>";
  std::string document = lmtest::XliffWith(inline_);
  // The offset is taken before anything is inserted. The closing tags go in first, behind the
  // unit, so the offset still holds when the opening groups are inserted at it; the other order
  // would need a new search. Both searches depend on the indentation of the fixture, and a miss
  // would make insert() throw.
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
  EXPECT_EQ(scan::Utf8(catalog.entries[0].target), "deep");
}

using langconv::XliffVersion;

// Everything a catalogue says comes back through each version: texts with placeholders (moved,
// added, dropped, mixed forms, braces, a '%' that is text), characters XML cannot hold, notes
// and places, fuzzy (1.2 only: 2.0 has no such state), untranslated and obsolete entries and ids
// that are no name token.
TEST(Xliff, CataloguesComeBackThroughEachVersion) {
  const struct {
    std::string id;
    std::string source;
    std::string target;  // empty: untranslated
  } texts[] = {
      {"MOVED", "%1$s of %2$s", "%2$s von %1$s"},
      {"SAME_TWICE", "%s and %s {0}", "{0}: %s und %s"},
      {"DROPPED", "%d lines, %d words", "%d Zeilen"},
      {"ADDED", "Ready", "Bereit %s {1}"},
      {"PERCENT", "50% Complete %%", "50 % fertig"},
      {"CONTROLS", "a\vb\rc\n\td", "x\vy\rz"},
      {"MARKUP", "<b>&amp;</b> \"'", "<i>&lt;</i>"},
      {"ID WITH BLANK", "text", ""},
      {"", "the empty id", "die leere Id"},
  };
  langconv::Catalog catalog;
  catalog.module = "Editor";
  catalog.code = "_de-de";
  for (const auto& t : texts) {
    langconv::Entry entry;
    entry.id = scan::Wide(t.id);
    entry.source = scan::Wide(t.source);
    entry.target = scan::Wide(t.target);
    entry.translated = !t.target.empty();
    catalog.entries.push_back(entry);
  }
  // The extras are attached by position in the table above: 0 is MOVED, 1 is SAME_TWICE, 2 is
  // DROPPED. A row inserted before them shifts the marks to other texts. The second reference has
  // no line number, so a bare place is covered too.
  catalog.entries[0].extracted = {"the status bar", "two & <lines>"};
  catalog.entries[0].comments = {"checked by Anna"};
  catalog.entries[0].references = {"Plugins/Editor/Editor_en-us.lang:12", "elsewhere"};
  catalog.entries[1].fuzzy = true;
  catalog.entries[2].obsolete = true;
  for (const XliffVersion version : {XliffVersion::k12, XliffVersion::k20}) {
    SCOPED_TRACE(version == XliffVersion::k12 ? "1.2" : "2.0");
    std::string written;
    std::string problem;
    ASSERT_TRUE(langconv::WriteXliff(catalog, written, problem, version)) << problem;
    langconv::Catalog read;
    std::vector<std::string> errors;
    ASSERT_TRUE(langconv::ReadXliff(written, read, errors)) << errors.front() << "\n" << written;
    EXPECT_EQ(read.module, "Editor");
    EXPECT_EQ(read.code, "_de-de");
    // The entries are compared by index, so the count must match first, and the order of the units
    // is part of what has to survive.
    ASSERT_EQ(read.entries.size(), catalog.entries.size());
    for (std::size_t i = 0; i < catalog.entries.size(); ++i) {
      const langconv::Entry& a = catalog.entries[i];
      const langconv::Entry& b = read.entries[i];
      EXPECT_EQ(b.id, a.id) << i;
      EXPECT_EQ(b.source, a.source) << i;
      EXPECT_EQ(b.target, a.target) << i;
      EXPECT_EQ(b.translated, a.translated) << i;
      // For SAME_TWICE this expects true from 1.2 and false from 2.0, while the translated flag
      // above must be kept in both.
      EXPECT_EQ(b.fuzzy, a.fuzzy && version == XliffVersion::k12) << i;
      EXPECT_EQ(b.obsolete, a.obsolete) << i;
      EXPECT_EQ(b.extracted, a.extracted) << i;
      EXPECT_EQ(b.comments, a.comments) << i;
      EXPECT_EQ(b.references, a.references) << i;
    }
    // The placeholders are inline codes, numbered as the source gives them.
    const std::string moved = version == XliffVersion::k12
                                  ? "<target state=\"translated\"><ph id=\"2\">%2$s</ph> von "
                                    "<ph id=\"1\">%1$s</ph></target>"
                                  : "<ph id=\"2\" dataRef=\"d2\" equiv=\"%2$s\"/> von <ph id=\"1\"";
    // In "%1$s of %2$s" the second placeholder has id 2, and the target puts it first, so id 2
    // must come before id 1 in the written target.
    EXPECT_NE(written.find(moved), std::string::npos) << written;
    // The source of DROPPED is "%d lines, %d words". Were its second %d written as plain text, "%d
    // words" would appear unbroken; as an inline code it has markup between the two.
    EXPECT_EQ(written.find("%d words"), std::string::npos) << "no printf conversion left as text";
  }
}

// The module and the language come back whatever the file says of them, in both versions: a
// module that is no folder name (refused later by the import, with its name) and no code.
TEST(Xliff, ModuleAndLanguageComeBackAsRead) {
  // The catalogues have no entries, so a document without units must be written and read without
  // error, even when the module and the code are both empty.
  for (const std::string module : {"Editor", "A/B", ""}) {
    for (const std::string code : {"_de-de", ""}) {
      langconv::Catalog catalog;
      catalog.module = module;
      catalog.code = code;
      for (const XliffVersion version : {XliffVersion::k12, XliffVersion::k20}) {
        std::string written;
        std::string problem;
        ASSERT_TRUE(langconv::WriteXliff(catalog, written, problem, version)) << problem;
        langconv::Catalog read;
        std::vector<std::string> errors;
        ASSERT_TRUE(langconv::ReadXliff(written, read, errors)) << errors.front();
        EXPECT_EQ(read.module, module) << written;
        EXPECT_EQ(read.code, code) << written;
      }
    }
  }
}

// Inline codes as other tools write them: 1.2's <x/> naming a code of the source or carrying
// its text, <g> and <mrk> around text; 2.0's <ph/> naming a code of the source by id.
TEST(Xliff, CodesOtherToolsWriteComeBackAsTheirText) {
  // The prefix stops inside an open <target> and the suffix closes it, so a case supplies only the
  // target's content. In the source, code 1 is %d and code 2 is %s.
  const std::string unit12 =
      "<?xml version=\"1.0\"?>\n<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" "
      "version=\"1.2\"><file original=\"Plugins/Editor/Editor_de-de.lang\" "
      "source-language=\"en-US\" datatype=\"plaintext\"><body>\n<trans-unit id=\"A\">"
      "<source><ph id=\"1\">%d</ph> of <ph id=\"2\">%s</ph></source><target>";
  const std::string end12 = "</target></trans-unit></body></file></xliff>\n";
  const std::string unit20 =
      "<?xml version=\"1.0\"?>\n<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" "
      "version=\"2.0\" srcLang=\"en-US\" trgLang=\"de-DE\"><file id=\"Editor\"><unit id=\"A\">"
      "<originalData><data id=\"d1\">%d</data><data id=\"d2\">%s</data></originalData>"
      "<segment><source><ph id=\"1\" dataRef=\"d1\"/> of <ph id=\"2\" dataRef=\"d2\"/></source>"
      "<target>";
  const std::string end20 = "</target></segment></unit></file></xliff>\n";
  const struct {
    std::string document;
    std::string target;
  } cases[] = {
      {unit12 + "<x id=\"2\"/> <g id=\"g\">von</g> <x id=\"1\"/>" + end12, "%s von %d"},
      {unit12 + "<x id=\"9\" equiv-text=\"%1$d\"/> <mrk mtype=\"x\">und</mrk>" + end12, "%1$d und"},
      {unit12 + "<ph id=\"1\"/>: <ph id=\"2\">%ls</ph>" + end12, "%d: %ls"},
      {unit20 + "<ph id=\"2\"/> von <ph id=\"1\" dataRef=\"d1\"/>" + end20, "%s von %d"},
  };
  // In the first case, id 2 gives %s and id 1 gives %d, so the result is "%s von %d". Id 9 matches
  // no code of the source, so its equiv-text supplies "%1$d". In the third, the empty <ph> takes
  // %d from the source, but the one with content keeps its own "%ls" over the source's %s. The 2.0
  // case leaves out dataRef on id 2 and still finds %s through the source's code of that id.
  for (const auto& c : cases) {
    langconv::Catalog catalog;
    std::vector<std::string> errors;
    ASSERT_TRUE(langconv::ReadXliff(c.document, catalog, errors)) << errors.front();
    ASSERT_EQ(catalog.entries.size(), 1u);
    EXPECT_EQ(scan::Utf8(catalog.entries[0].source), "%d of %s");
    EXPECT_EQ(scan::Utf8(catalog.entries[0].target), c.target);
    // The 1.2 document has no target-language, so the code comes from the file name in its
    // original attribute. The 2.0 document gives it as trgLang "de-DE", which is read as "_de-de"
    // in lower case.
    EXPECT_EQ(catalog.code, "_de-de");
  }
}

}  // namespace
