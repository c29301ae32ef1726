/*
 * Drives XmlReader as a cursor over a parsed document: load, find the root by name, enter it, find
 * children, read the text or attributes of the current element. FindElem searches one level at a
 * time, and IntoElem and OutOfElem change that level, so results depend on the order of the calls.
 * Many cases are tables of small documents run through Walk; loading from disk uses a temporary
 * directory for each test. Together they fix which malformed input is refused, which is tolerated,
 * and what text comes out, byte for byte.
 */
#include "support/xml_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace lm {
namespace {

// Loads `document`, then walks `path`: each name is found among the current parent's
// children and, except for the last, entered. The last one found stays current.
struct Walk {
  XmlReader xml;
  bool loaded = false;
  // True only when each name in the path was found. It stays false when the document did not load,
  // so asserting found covers loaded too.
  bool found = false;

  Walk(const std::string& document, std::initializer_list<const char*> path) {
    loaded = xml.LoadBytes(document);
    if (!loaded) return;
    found = true;
    // The path must hold at least one name; with an empty list this would point before its first
    // element.
    const char* const* last = path.end() - 1;
    for (const char* const* name = path.begin(); name != path.end(); ++name) {
      if (!xml.FindElem(*name)) {
        found = false;
        return;
      }
      // Entering the last element would leave no element current, and GetAttrib would then give an
      // empty value.
      if (name != last) xml.IntoElem();
    }
  }
};

TEST(XmlReader, DocumentsThatDoNotLoad) {
  // The whole input is judged, not just the first element: <a/><b> fails although its root is
  // complete. The cases with NUL bytes give their length, 10, because a std::string made from the
  // literal alone would end at the first NUL.
  const struct {
    const char* what;
    std::string document;
  } cases[] = {
      {"empty", ""},
      {"blanks only", " \r\n\t"},
      {"byte-order mark only", "\xEF\xBB\xBF"},
      {"no tag at all", "zeltdoc"},
      {"declaration without an element", "<?xml version=\"1.0\"?>\n"},
      {"comment without an element", "<!-- nothing -->"},
      {"element never closed", "<a><b></b>"},
      {"end tag of another element", "<a><b></a></b>"},
      {"end tag in other letter case", "<a></A>"},
      {"unquoted attribute value", "<a x=1></a>"},
      {"attribute without a value", "<a x></a>"},
      {"unquoted value among quoted ones", "<a y=\"1\" x=1/>"},
      {"two root elements, the second not closed", "<a/><b>"},
      {"element name starting with a digit", "<1a/>"},
      {"blank after the opening bracket", "< a/>"},
      {"NUL byte in the text", std::string("<a>x\0y</a>", 10)},
      {"UTF-16 little endian", std::string("\xFF\xFE<\0a\0/\0>\0", 10)},
      {"UTF-16 big endian", std::string("\xFE\xFF\0<\0a\0/\0>", 10)},
      {"comment left open after the root", "<a/><!-- open"},
  };
  for (const auto& c : cases) {
    XmlReader xml;
    EXPECT_FALSE(xml.LoadBytes(c.document)) << c.what;
    // A refused document leaves no partial tree, even where <a> was read before the fault.
    EXPECT_FALSE(xml.HasRoot()) << c.what;
    EXPECT_FALSE(xml.FindElem("a")) << c.what;
  }
}

// Why a load failed and where: offsets count from the first byte, blanks before the first tag
// included.
TEST(XmlReader, LastLoadErrorTellsWhyAndWhere) {
  using Kind = XmlLoadError::Kind;
  // In "\n\n<a><b></a>" the two line feeds are bytes 0 and 1 and the wrong end tag starts at 8, so
  // offset 10 is the name inside it. In "<a x=1/>" offset 5 is the 1 where a quote was expected.
  const struct {
    const char* what;
    std::string document;
    Kind kind;
    std::size_t offset;
  } cases[] = {
      {"well-formed", "<a/>", Kind::kNone, 0},
      {"empty", "", Kind::kNoMarkup, 0},
      {"text only", "zeltdoc", Kind::kNoMarkup, 0},
      {"end tag of another element", "\n\n<a><b></a>", Kind::kMalformed, 10},
      {"unquoted attribute value", "<a x=1/>", Kind::kMalformed, 5},
  };
  for (const auto& c : cases) {
    XmlReader xml;
    xml.LoadBytes(c.document);
    EXPECT_EQ(xml.LastLoadError().kind, c.kind) << c.what;
    EXPECT_EQ(xml.LastLoadError().offset, c.offset) << c.what;
    // The description is dereferenced for each kind, so it must never be null; without a parse
    // error it is an empty string.
    EXPECT_EQ(*xml.LastLoadError().description != '\0', c.kind == Kind::kMalformed) << c.what;
  }
  // One reader takes both loads, so that there is an earlier error to clear.
  XmlReader xml;
  ASSERT_FALSE(xml.LoadBytes("<a>"));
  ASSERT_TRUE(xml.LoadBytes("<a/>"));
  EXPECT_EQ(xml.LastLoadError().kind, Kind::kNone) << "a successful load clears the error";
}

TEST(XmlReader, OffsetsOfElements) {
  // The byte-order mark takes bytes 0 to 2, so the r stands at 4. The line feed and two blanks
  // follow at 6 to 8, which puts the names of the two i elements at 10 and 14.
  Walk walk("\xEF\xBB\xBF<r>\n  <i/><i/>\n</r>", {"r", "i"});
  ASSERT_TRUE(walk.found);
  EXPECT_EQ(walk.xml.CurrentOffset(), 10);  // the name after the bracket
  ASSERT_TRUE(walk.xml.FindElem("i"));
  EXPECT_EQ(walk.xml.CurrentOffset(), 14);
  EXPECT_EQ(walk.xml.OffsetOf(walk.xml.RootNode()), 4);
  // An empty node has no place in the document and gives -1, which no real offset can be.
  EXPECT_EQ(walk.xml.OffsetOf(pugi::xml_node()), -1);
}

TEST(XmlReader, ContentOfTheFirstElementFound) {
  // A child element on either side of the text makes the data empty, while a comment is dropped
  // and the text around it joined: a<!-- c -->b gives ab. Blanks and CR LF come out as written,
  // without the line-end conversion of the XML standard. CDATA is taken literally, so &amp; inside
  // it is not decoded.
  const struct {
    const char* what;
    std::string document;
    std::string data;
  } cases[] = {
      {"byte-order mark before the declaration",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r><i>x</i></r>", "x"},
      {"garbage before the first tag", "garbage \x01\xFF<r><i>x</i></r>", "x"},
      // The bytes stay UTF-8 whatever the declaration names: é is not read as two Latin-1
      // characters (that would give C3 83 C2 A9).
      {"declared Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><i>\xC3\xA9</i></r>",
       "\xC3\xA9"},
      {"declared UTF-16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><i>\xC3\xA9</i></r>",
       "\xC3\xA9"},
      {"blanks around the text", "<r><i>  two  words\t</i></r>", "  two  words\t"},
      {"blanks only", "<r><i> \t </i></r>", " \t "},
      {"CR LF stays two characters", "<r><i>a\r\nb\rc\n</i></r>", "a\r\nb\rc\n"},
      {"empty element", "<r><i/></r>", ""},
      {"element with nothing inside", "<r><i></i></r>", ""},
      {"child element after the text", "<r><i>text<b/></i></r>", ""},
      {"child element before the text", "<r><i><b>inner</b>text</i></r>", ""},
      {"CDATA opening the content", "<r><i><![CDATA[ <b>&amp;\\n ]]></i></r>", " <b>&amp;\\n "},
      {"predefined entities", "<r><i>&lt;&gt;&amp;&apos;&quot;</i></r>", "<>&'\""},
      {"decimal reference", "<r><i>caf&#233;</i></r>", "caf\xC3\xA9"},
      {"hexadecimal reference", "<r><i>&#x20AC;&#x20ac;</i></r>", "\xE2\x82\xAC\xE2\x82\xAC"},
      {"reference beyond the BMP", "<r><i>&#x1F600;</i></r>", "\xF0\x9F\x98\x80"},
      {"reference to a line feed", "<r><i>a&#10;b</i></r>", "a\nb"},
      {"comment inside the text", "<r><i>a<!-- c -->b</i></r>", "ab"},
  };
  for (const auto& c : cases) {
    Walk walk(c.document, {"r", "i"});
    ASSERT_TRUE(walk.loaded) << c.what;
    ASSERT_TRUE(walk.found) << c.what;
    EXPECT_EQ(walk.xml.GetData(), c.data) << c.what;
  }
}

// Documents that are not well-formed but that the reader (pugixml) still accepts, and what
// they give. None of them can make a well-formed file read differently.
TEST(XmlReader, TolerantReadings) {
  // Rows whose element has no attribute a expect an empty string for it. A decoded U+0000 cuts
  // a&#0;b down to a, because pugixml keeps its values as NUL-terminated strings.
  const struct {
    const char* what;
    std::string document;
    std::string data;
    std::string attribute;
  } cases[] = {
      {"lone ampersand", "<r><i a=\"1\">&</i></r>", "&", "1"},
      {"reference to an undeclared entity stays as written", "<r><i>&nbsp;</i></r>", "&nbsp;", ""},
      {"reference without its semicolon", "<r><i>&#233</i></r>", "&#233", ""},
      {"upper-case X in a reference", "<r><i>&#X20AC;</i></r>", "&#X20AC;", ""},
      {"attribute given twice: the first counts", "<r><i a=\"1\" a=\"2\"/></r>", "", "1"},
      {"text after the root element", "<r><i>x</i></r>trailing", "x", ""},
      {"control character", "<r><i>\x01</i></r>", "\x01", ""},
      {"reference to U+0000 ends the text", "<r><i>a&#0;b</i></r>", "a", ""},
      // A surrogate code point is written as its three bytes; the conversion to wide text
      // later turns them into U+FFFD.
      {"reference to a surrogate", "<r><i>&#xD800;</i></r>", "\xED\xA0\x80", ""},
  };
  for (const auto& c : cases) {
    Walk walk(c.document, {"r", "i"});
    ASSERT_TRUE(walk.found) << c.what;
    EXPECT_EQ(walk.xml.GetData(), c.data) << c.what;
    EXPECT_EQ(walk.xml.GetAttrib("a"), c.attribute) << c.what;
  }
}

TEST(XmlReader, AttributeValues) {
  // A missing attribute and an empty one both give an empty string, so GetAttrib cannot tell them
  // apart. Tabs and line breaks in a value are kept, where the standard's attribute normalisation
  // would turn them into blanks.
  const struct {
    const char* what;
    std::string element;
    const char* name;
    std::string value;
  } cases[] = {
      {"double quotes", "<i name=\"IDS_OK\"/>", "name", "IDS_OK"},
      {"single quotes", "<i name='IDS_OK'/>", "name", "IDS_OK"},
      {"missing", "<i other=\"x\"/>", "name", ""},
      {"name in other letter case", "<i NAME=\"x\"/>", "name", ""},
      {"name that only starts the same", "<i names=\"x\"/>", "name", ""},
      {"name that is the beginning of the one asked for", "<i nam=\"x\"/>", "name", ""},
      {"an empty name asked for", "<i name=\"x\"/>", "", ""},
      {"empty value", "<i name=\"\"/>", "name", ""},
      {"entities and references", "<i name=\"&lt;&amp;&quot;&#233;\"/>", "name", "<&\"\xC3\xA9"},
      {"blanks and line breaks as written", "<i name=\" a\tb\r\nc \"/>", "name", " a\tb\r\nc "},
      {"second of two attributes", "<i a=\"1\" name=\"2\"/>", "name", "2"},
  };
  for (const auto& c : cases) {
    Walk walk("<r>" + c.element + "</r>", {"r", "i"});
    ASSERT_TRUE(walk.found) << c.what;
    EXPECT_EQ(walk.xml.GetAttrib(c.name), c.value) << c.what;
  }
}

// Element names compare exactly, neither a prefix nor a longer name matching.
TEST(XmlReader, ElementNamesCompareExactly) {
  const struct {
    const char* asked;
    bool found;
  } cases[] = {{"item", true}, {"ite", false}, {"items", false}, {"Item", false}, {"", false}};
  for (const auto& c : cases) {
    XmlReader xml;
    // itemx stands before item, so a search by prefix would stop at the wrong element. An empty
    // name matches nothing, not the first child.
    ASSERT_TRUE(xml.LoadBytes("<r><itemx/><item>t</item></r>"));
    ASSERT_TRUE(xml.FindElem("r"));
    xml.IntoElem();
    EXPECT_EQ(xml.FindElem(c.asked), c.found) << c.asked;
    if (c.found) {
      EXPECT_EQ(xml.GetData(), "t") << c.asked;
    }
  }
}

TEST(XmlReader, OnlyTheFirstTopLevelElementIsSeen) {
  // The later elements are accepted by the parser but cannot be reached: neither b nor the second
  // a is found, and the failed search leaves the first a current, so its data is still 1.
  const std::string document = "<?xml version=\"1.0\"?><!-- c --><a>1</a><b>2</b><a>3</a>";
  {
    XmlReader xml;
    ASSERT_TRUE(xml.LoadBytes(document));
    EXPECT_TRUE(xml.HasRoot());
    EXPECT_FALSE(xml.FindElem("b"));
    ASSERT_TRUE(xml.FindElem("a"));
    EXPECT_EQ(xml.GetData(), "1");
    EXPECT_FALSE(xml.FindElem("a"));
    EXPECT_EQ(xml.GetData(), "1");
  }
  {
    XmlReader xml;
    // A document with an unexpected root still loads; the caller learns of it only when FindElem
    // fails.
    ASSERT_TRUE(xml.LoadBytes("<other/><zeltdoc/>"));
    EXPECT_FALSE(xml.FindElem("zeltdoc"));
  }
}

TEST(XmlReader, FindElemMovesForwardAndStaysPutWhenNothingIsFound) {
  XmlReader xml;
  ASSERT_TRUE(xml.LoadBytes(
      "<r><x id=\"1\"/>text<y id=\"2\"/><!-- c --><x id=\"3\"/><X id=\"4\"/><xy id=\"5\"/></r>"));
  EXPECT_FALSE(xml.FindElem("x")) << "the root's children are not searched before IntoElem";
  EXPECT_FALSE(xml.IntoElem()) << "nothing is current yet";
  ASSERT_TRUE(xml.FindElem("r"));
  ASSERT_TRUE(xml.IntoElem());
  EXPECT_EQ(xml.GetAttrib("id"), "") << "no child is current after IntoElem";

  struct Step {
    const char* name;
    bool found;
    const char* currentId;  // id of the current element afterwards
  };
  // Each search starts after the current element and never wraps round. From y (2), x finds 3 and
  // not the 1 behind it; the next searches for y and x find nothing further on and stay at 3. At
  // xy (5), the last child, x fails again.
  const Step steps[] = {
      {"y", true, "2"}, {"x", true, "3"},  {"y", false, "3"}, {"x", false, "3"},
      {"X", true, "4"}, {"q", false, "4"}, {"xy", true, "5"}, {"x", false, "5"},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(xml.FindElem(step.name), step.found) << step.name;
    EXPECT_EQ(xml.GetAttrib("id"), step.currentId) << "after FindElem(" << step.name << ")";
  }
}

TEST(XmlReader, IntoElemAndOutOfElem) {
  XmlReader xml;
  ASSERT_TRUE(xml.LoadBytes(
      "<r><m id=\"1\"><i id=\"1a\"/><i id=\"1b\"/></m><i id=\"loose\"/><m id=\"2\"><i "
      "id=\"2a\"/></m></r>"));
  ASSERT_TRUE(xml.FindElem("r"));
  ASSERT_TRUE(xml.IntoElem());

  std::vector<std::string> seen;
  // The inner search ends after the last i of a module, and OutOfElem makes that m current, so the
  // outer search goes on behind it. Without that call the next m would be sought among the i
  // elements and the walk would end after the first module. The loose i is not collected, as it
  // lies one level up.
  while (xml.FindElem("m")) {
    const std::string module = xml.GetAttrib("id");
    ASSERT_TRUE(xml.IntoElem());
    while (xml.FindElem("i")) seen.push_back(module + ":" + xml.GetAttrib("id"));
    ASSERT_TRUE(xml.OutOfElem());
    EXPECT_EQ(xml.GetAttrib("id"), module) << "the element left is current again";
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1:1a", "1:1b", "2:2a"}));

  // Back at the top: the root is current, and there is no level above it.
  ASSERT_TRUE(xml.OutOfElem());
  EXPECT_FALSE(xml.OutOfElem());
  // The root is already current, and a search at the top level looks only behind it.
  EXPECT_FALSE(xml.FindElem("r"));
  // Entering the root again starts over at its first child.
  ASSERT_TRUE(xml.IntoElem());
  // The i elements inside each m are one level deeper, so the first match here is the loose one.
  ASSERT_TRUE(xml.FindElem("i"));
  EXPECT_EQ(xml.GetAttrib("id"), "loose");
}

TEST(XmlReader, ALoadStartsOverAndAFailedOneLeavesNothing) {
  XmlReader xml;
  ASSERT_TRUE(xml.LoadBytes("<a><b>1</b></a>"));
  ASSERT_TRUE(xml.FindElem("a"));
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.FindElem("b"));

  // The cursor still stands inside the first document. The load has to put it back to the top, or
  // the search for a would run among the children of the old root.
  ASSERT_TRUE(xml.LoadBytes("<a><b>2</b></a>"));
  ASSERT_TRUE(xml.FindElem("a"));
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.FindElem("b"));
  EXPECT_EQ(xml.GetData(), "2");

  // The earlier document is given up even though the new one is refused, so the reads below give
  // empty strings and not the old values.
  EXPECT_FALSE(xml.LoadBytes("<a>"));
  EXPECT_FALSE(xml.HasRoot());
  EXPECT_FALSE(xml.FindElem("a"));
  EXPECT_EQ(xml.GetData(), "");
  EXPECT_EQ(xml.GetAttrib("x"), "");
}

// Bytes the caller keeps are parsed where they are: the values read point into them and stay
// valid after the reader is gone; the reader's errors and offsets are those of LoadBytes.
TEST(XmlReader, LoadInPlaceLeavesTheValuesInTheCallersBytes) {
  // Decoding never needs more room than the source: "1 &amp; 2" shrinks from 9 bytes to 5, and
  // &#xE9; from 6 to 2. The values can therefore be written over the original text, which means
  // that the buffer must be writable, is changed by the load and must outlive the views.
  std::string bytes = "\xEF\xBB\xBF<a x=\"1 &amp; 2\"><b>caf&#xE9;</b></a>";
  std::string_view attribute, data;
  // Declared outside the block so that it lives as long as data does; the check on inside(data)
  // shows that this value was not placed in it.
  std::string scratch;
  {
    XmlReader xml;
    ASSERT_TRUE(xml.LoadInPlace(bytes.data(), bytes.size()));
    EXPECT_EQ(xml.ByteSize(), bytes.size());
    ASSERT_TRUE(xml.FindElem("a"));
    // The byte-order mark counts here too: three bytes, then the bracket at 3 and the name at 4.
    EXPECT_EQ(xml.CurrentOffset(), 4);
    attribute = xml.AttribView("x");
    ASSERT_TRUE(xml.IntoElem() && xml.FindElem("b"));
    data = xml.DataView(scratch);
  }
  // The end is compared with <, not <=, because markup follows both values in the buffer.
  const auto inside = [&bytes](std::string_view value) {
    return value.data() >= bytes.data() &&
           value.data() + value.size() < bytes.data() + bytes.size();
  };
  EXPECT_EQ(attribute, "1 & 2");
  EXPECT_EQ(data, "caf\xC3\xA9");
  EXPECT_TRUE(inside(attribute) && inside(data));

  std::string broken = "<a><b></a>";
  XmlReader xml;
  EXPECT_FALSE(xml.LoadInPlace(broken.data(), broken.size()));
  EXPECT_EQ(xml.LastLoadError().kind, XmlLoadError::Kind::kMalformed);
  EXPECT_FALSE(xml.HasRoot());
  // A null pointer with size 0 is treated as an empty document, with the same error kind.
  EXPECT_FALSE(xml.LoadInPlace(nullptr, 0));
  EXPECT_EQ(xml.LastLoadError().kind, XmlLoadError::Kind::kNoMarkup);
}

// Gives each test a directory named after it under the system's temporary directory. SetUp clears
// it first, in case an interrupted run left files behind.
class XmlReaderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() /
        ("lm-xml-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const auto path = dir_ / name;
    // The unnamed stream is closed at the end of this statement, so the bytes are written out
    // before the caller gets the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static WString Wide(const std::filesystem::path& path) {
    const std::u16string text = path.u16string();
    return WString(text.begin(), text.end());
  }

  std::filesystem::path dir_;
};

// The reader never processes a DTD: a declared entity is left as written (pugixml keeps an
// unknown reference in the text), and an external entity is never fetched.
TEST_F(XmlReaderFiles, DeclaredEntitiesAreNeverExpanded) {
  // The file exists and can be read, so a result of &e; means that the entity was left alone, not
  // that fetching it failed.
  const auto secret = Write("secret.txt", "SECRET");
  const std::string uri = "file://" + secret.generic_string();
  const struct {
    const char* what;
    std::string document;
  } cases[] = {
      {"internal entity", "<!DOCTYPE r [<!ENTITY e \"EXPANDED\">]><r><i>&e;</i></r>"},
      {"external entity by path",
       "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + secret.generic_string() + "\">]><r><i>&e;</i></r>"},
      {"external entity by URI",
       "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + uri + "\">]><r><i>&e;</i></r>"},
      {"external entity by relative name",
       "<!DOCTYPE r [<!ENTITY e SYSTEM \"secret.txt\">]><r><i>&e;</i></r>"},
  };
  for (const auto& c : cases) {
    Walk walk(c.document, {"r", "i"});
    ASSERT_TRUE(walk.found) << c.what;
    EXPECT_EQ(walk.xml.GetData(), "&e;") << c.what;
  }
}

TEST_F(XmlReaderFiles, LoadReadsTheFileWhole) {
  // The document comes to about 229,000 bytes, and the element asked for is its very last child,
  // so a load that stopped early could not find it.
  std::string big = "<r>";
  for (int n = 0; n < 20000; ++n) big += "<i>" + std::to_string(n) + "</i>";
  big += "<last>end</last></r>";
  const auto file = Write("big.xml", big);
  // On Linux a directory can be opened for reading and fails only when it is read, so a successful
  // open does not yet make a readable file.
  std::filesystem::create_directories(dir_ / "dir.xml");

  XmlReader xml;
  ASSERT_TRUE(xml.Load(Wide(file)));
  ASSERT_TRUE(xml.FindElem("r"));
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.FindElem("last"));
  EXPECT_EQ(xml.GetData(), "end");

  EXPECT_FALSE(xml.Load(Wide(dir_ / "missing.xml")));
  EXPECT_EQ(xml.LastLoadError().kind, XmlLoadError::Kind::kUnreadable);
  EXPECT_FALSE(xml.Load(Wide(dir_ / "dir.xml")));
  EXPECT_FALSE(xml.Load(Wide(Write("empty.xml", ""))));
}

}  // namespace
}  // namespace lm
