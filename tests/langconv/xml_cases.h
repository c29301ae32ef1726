// xml_cases.h: XLIFF documents that XML 1.0 allows and ones it does not, for the strict check
// the XLIFF reader runs (tests/langconv/xliff_test.cpp) and for xmllint, which must agree with
// the table (tests/langconv/langconv_test.cpp).
#ifndef LOCALEMGR_TESTS_LANGCONV_XML_CASES_H
#define LOCALEMGR_TESTS_LANGCONV_XML_CASES_H

#include <string>
#include <vector>

namespace lmtest {

// An XLIFF file of the Editor module with one unit, IDS_TITLE, whose target (on line 5) is
// `target` as written in the file.
inline std::string XliffWith(const std::string& target,
                             const std::string& unit = "id=\"IDS_TITLE\"",
                             const std::string& declaration = "encoding=\"UTF-8\"") {
  return "<?xml version=\"1.0\" " + declaration +
         "?>\n"
         "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\" "
         "srcLang=\"en-US\" trgLang=\"de-DE\">\n"
         " <file id=\"Editor\" original=\"Plugins/Editor/Editor_de-de.lang\">\n"
         "  <unit " +
         unit +
         ">\n"
         "   <segment state=\"translated\"><source>Text Editor</source><target>" +
         target +
         "</target></segment>\n"
         "  </unit>\n"
         " </file>\n"
         "</xliff>\n";
}

// One row of the table: a document and what the check must say of it. A row with an empty reason
// must pass, and its line and record are then not compared by the reader's test.
struct XmlCase {
  const char* name;
  // A std::string and not a C string, because one document holds a NUL byte in its middle.
  std::string document;
  const char* reason;  // empty: well-formed
  // Counted from 1 in the whole document; the well-formed rows put 0.
  int line;
  const char* record;  // the unit the fault is in, as the check reports it
  // True for the well-formed rows as well, so by itself it does not say that the check accepts the
  // document.
  bool xmlAllows;      // refused beyond XML 1.0: a DOCTYPE, an encoding other than UTF-8
};

inline std::vector<XmlCase> XmlCases() {
  // Built by length, since "a\0b" passed as a plain literal would reach XliffWith as "a" alone and
  // the row would be well-formed.
  const std::string nul(1, '\0');
  return {
      {"plain", XliffWith("Texteditor"), "", 0, "", true},
      {"references", XliffWith("&amp;&lt;&gt;&quot;&apos;&#233;&#x1F600;&#9;&#13;&#x10FFFF;"), "",
       0, "", true},
      {"cdata", XliffWith("<![CDATA[<b>&nbsp; & ]]>"), "", 0, "", true},
      {"comment and instruction", XliffWith("a<!-- c - d --><?pi x?>b"), "", 0, "", true},
      {"byte-order mark, comment after the root", "\xEF\xBB\xBF" + XliffWith("x") + "<!-- e -->\n",
       "", 0, "", true},
      {"name attribute", XliffWith("x", "id=\"u1\" name='a&#9;b\tc'"), "", 0, "", true},
      {"undeclared entity", XliffWith("a&nbsp;b"), "the entity &nbsp; is not declared", 5,
       "IDS_TITLE", false},
      {"ampersand without a name", XliffWith("&amp b"), "a '&' that begins no reference", 5,
       "IDS_TITLE", false},
      {"lone ampersand", XliffWith("a & b"), "a '&' that begins no reference", 5, "IDS_TITLE",
       false},
      {"reference to NUL", XliffWith("a&#0;b"), "&#0; stands for U+0000", 5, "IDS_TITLE", false},
      {"reference to a surrogate", XliffWith("&#xD800;"), "&#xD800; stands for U+D800", 5,
       "IDS_TITLE", false},
      {"reference to U+FFFE", XliffWith("&#65534;"), "stands for U+FFFE", 5, "IDS_TITLE", false},
      {"reference beyond Unicode", XliffWith("&#x110000;"), "stands for no character", 5,
       "IDS_TITLE", false},
      {"reference of many digits", XliffWith("&#99999999999999999999;"), "stands for no character",
       5, "IDS_TITLE", false},
      {"reference without digits", XliffWith("&#;"), "without digits", 5, "IDS_TITLE", false},
      {"NUL byte", XliffWith("a" + nul + "b"), "a NUL byte", 5, "IDS_TITLE", false},
      {"control character", XliffWith("a\x01"), "U+0001", 5, "IDS_TITLE", false},
      {"byte that is no UTF-8", XliffWith("a\xFF"), "not UTF-8", 5, "IDS_TITLE", false},
      {"encoded surrogate", XliffWith("\xED\xA0\x80"), "not UTF-8", 5, "IDS_TITLE", false},
      {"]]> in text", XliffWith("a]]>b"), "']]>' in text", 5, "IDS_TITLE", false},
      {"< in an attribute", XliffWith("x", "id=\"a<b\""), "a '<' inside an attribute value", 4, "",
       false},
      {"attribute given twice", XliffWith("x", "id=\"A\" id=\"B\""), "given twice", 4, "", false},
      {"attributes without a blank", XliffWith("x", "id=\"A\"name=\"B\""), "expected a blank", 4,
       "", false},
      {"unclosed element", XliffWith("<pc id=\"1\">x"), "</target> closes <pc>", 5, "IDS_TITLE",
       false},
      {"'--' in a comment", XliffWith("<!-- a -- b -->"), "'--' inside a comment", 5, "IDS_TITLE",
       false},
      {"text after the root", XliffWith("x") + "more", "something after the root element", 9, "",
       false},
      {"second root", XliffWith("x") + "<xliff/>", "something after the root element", 9, "",
       false},
      {"text before the root", "junk" + XliffWith("x").substr(38), "text before the root", 1, "",
       false},
      {"declaration not at the start", "\n" + XliffWith("x"), "not at the start", 2, "", false},
      {"cut short", XliffWith("x").substr(0, XliffWith("x").find("x</target>") + 1),
       "<target> is not closed", 5, "IDS_TITLE", false},
      {"document type",
       "<!DOCTYPE xliff [<!ENTITY nbsp \"&#160;\">]>\n" + XliffWith("&nbsp;").substr(38),
       "a document type declaration", 1, "", true},
      {"encoding other than UTF-8", XliffWith("x", "id=\"IDS_TITLE\"", "encoding=\"ISO-8859-1\""),
       "declares the encoding ISO-8859-1", 1, "", true},
  };
}

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_LANGCONV_XML_CASES_H
