// The PO reader and writer: what translation tools write is read as msgfmt reads it, what would
// change a translator's text is refused with the line and the id, and every comment, flag and
// previous text comes back as it was.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "po.h"
#include "tools/scan/text_util.h"

namespace {

const std::string kHeader =
    "msgid \"\"\nmsgstr \"X-Module: Demo\\nX-Language-Code: _de-de\\n\"\n\n";

TEST(Po, TextsReadBackAsWritten) {
  langconv::Catalog catalog;
  catalog.module = "Demo";
  catalog.code = "_de-de";
  const std::vector<std::string> texts = {
      "plain",      "two\nlines\n", "\nleading",    "quote \" and \\ backslash",
      "\t\r\n\v\a", "\\n literal",  "日本語 עברית", "",
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    langconv::Entry entry;
    entry.id = scan::Wide("ID_" + std::to_string(i));
    entry.source = scan::Wide(texts[i]);
    entry.target = scan::Wide(texts[texts.size() - 1 - i]);
    entry.translated = !entry.target.empty();
    entry.obsolete = i == 2;
    catalog.entries.push_back(entry);
  }
  langconv::Catalog read;
  langconv::PoHeader header;
  std::vector<std::string> errors;
  ASSERT_TRUE(langconv::ReadPo(langconv::WritePo(catalog), read, header, errors)) << errors.front();
  EXPECT_EQ(read.module, "Demo");
  EXPECT_EQ(read.code, "_de-de");
  ASSERT_EQ(read.entries.size(), catalog.entries.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(read.entries[i].id, catalog.entries[i].id);
    EXPECT_EQ(read.entries[i].source, catalog.entries[i].source) << i;
    EXPECT_EQ(read.entries[i].target, catalog.entries[i].target) << i;
    EXPECT_EQ(read.entries[i].translated, catalog.entries[i].translated) << i;
    EXPECT_EQ(read.entries[i].obsolete, catalog.entries[i].obsolete) << i;
  }
}

TEST(Po, ReadsWhatTranslationToolsWriteAndRejectsTheRest) {
  const struct {
    std::string body;
    std::string error;  // empty: read, with this target for the id A
    std::string target;
  } cases[] = {
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"\"\n\"one \"\n\"two\\101\\x42\"\n", "", "one twoAB"},
      {"#, fuzzy\nmsgctxt \"A\"\nmsgid \"x\"\nmsgstr \"y\"\n", "", "y"},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"a\\qb\"\n", "unknown escape \\q", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"open\n", "expected a string", ""},
      {"msgid \"x\"\nmsgstr \"y\"\n", "without msgctxt", ""},
      // A plural entry has msgstr[0], msgstr[1], ... and nothing else has them.
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr \"y\"\n", "without msgstr[0]", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[0] \"y\"\nmsgstr[2] \"z\"\n",
       "without a gap", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"y\"\nmsgstr[1] \"z\"\n",
       "missing 'msgid_plural' section", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr[0] \"y\"\n", "missing 'msgid_plural' section", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"y\"\n\nmsgctxt \"A\"\nmsgid \"z\"\nmsgstr \"w\"\n",
       "given twice", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"\xC3\x28\"\n", "not valid UTF-8", ""},
      // As msgfmt takes them: strings side by side, keywords alone on their line, blank lines
      // and bare "#~" lines anywhere, every hexadecimal digit of an escape.
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"a\" \"b\"\t\"c\"\n", "", "abc"},
      {"msgctxt\n\"A\"\nmsgid\n\"x\"\n\nmsgstr\n\"y\" \"z\"\n", "", "yz"},
      {"#~\nmsgctxt \"A\"\nmsgid \"x\"\nmsgstr \"y\"\n#~\n", "", "y"},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"\\x41\\x0042\\101\\303\\251\"\n", "", "ABAé"},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"a\" b\n", "expected a string", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"a\\\"\n", "no closing one", ""},
      {"msgid \"x\"\nmsgctxt \"A\"\nmsgstr \"y\"\n", "the context comes first", ""},
      {"msgctxt \"A\"\nmsgid \"x\"\nmsgstrx \"y\"\n", "unknown keyword msgstrx", ""},
  };
  for (const auto& c : cases) {
    langconv::Catalog catalog;
    langconv::PoHeader read;
    std::vector<std::string> errors;
    const bool ok = langconv::ReadPo(kHeader + c.body, catalog, read, errors);
    if (c.error.empty()) {
      ASSERT_TRUE(ok) << c.body << errors.front();
      ASSERT_EQ(catalog.entries.size(), 1u);
      EXPECT_EQ(scan::Utf8(catalog.entries[0].target), c.target);
    } else {
      ASSERT_FALSE(ok) << c.body;
      EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    }
  }
}

TEST(Po, RefusesWhatWouldChangeATranslatorsText) {
  // The header takes lines 1 to 3: msgctxt is on line 4, msgstr on line 6.
  const struct {
    std::string context;
    std::string translation;
    std::string error;  // the whole message begins with it
    std::string reason;
  } cases[] = {
      {"A", "a\\000b", "6: the msgstr of \"A\" ", "holds a NUL character"},
      {"A", std::string("a\0b", 3), "6: the msgstr of \"A\" ", "holds a NUL character"},
      {"IDS_MENU_EXIT\\000_HIDDEN", "x", "4: the string id \"IDS_MENU_EXIT\\000_HIDDEN\" ",
       "holds a NUL character"},
      {"A", "\\377", "6: the msgstr of \"A\" ", "is not valid UTF-8"},
      {"A", "a\xFF", "6: the msgstr of \"A\" ", "is not valid UTF-8"},
      {"\\377", "x", "4: the string id \"\\377\" ", "is not valid UTF-8"},
      {"A", "\\3777", "6: the msgstr of \"A\" ", "is not valid UTF-8"},  // \377, then 7
      // Escapes beyond a byte, which msgfmt cuts to their last byte (and a signed int overflows
      // on the way).
      {"A", "\\xffffffffffffffff41", "6: the escape \\xffffffffffffffff41", "more than one byte"},
      {"A", "\\x100", "6: the escape \\x100 ", "more than one byte"},
      {"A", "\\400", "6: the escape \\400 ", "more than one byte"},
      {"A", "\\777", "6: the escape \\777 ", "more than one byte"},
  };
  for (const auto& c : cases) {
    const std::string body =
        "msgctxt \"" + c.context + "\"\nmsgid \"x\"\nmsgstr \"" + c.translation + "\"\n";
    langconv::Catalog catalog;
    langconv::PoHeader header;
    std::vector<std::string> errors;
    EXPECT_FALSE(langconv::ReadPo(kHeader + body, catalog, header, errors)) << body;
    ASSERT_EQ(errors.size(), 1u) << body;
    EXPECT_TRUE(errors[0].starts_with(c.error)) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_TRUE(scan::IsValidUtf8(errors[0])) << errors[0];
    EXPECT_TRUE(catalog.entries.empty());
  }
  // A comment too must be text.
  langconv::Catalog catalog;
  langconv::PoHeader header;
  std::vector<std::string> errors;
  EXPECT_FALSE(langconv::ReadPo(kHeader + "# \xFF\nmsgctxt \"A\"\nmsgid \"x\"\nmsgstr \"y\"\n",
                                catalog, header, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_TRUE(errors[0].starts_with("4: a comment that is not valid UTF-8")) << errors[0];
}

TEST(Po, CommentsFlagsAndPreviousTextsComeBackAsTheyWere) {
  // Written as gettext writes entries (msgcat gives the same text), so the writer must give
  // back exactly this.
  const std::string entries =
      "# a translator's comment\n"
      "#\n"
      "#  indented\n"
      "#. customisation \"kiosk\" of IDS_TITLE: shown instead of it while the host runs that "
      "customisation\n"
      "#. an extracted comment\n"
      "#: IDS_TITLE_kiosk src/editor.c:10 src/menu.c:20\n"
      "#, fuzzy, c-format, no-wrap\n"
      "#| msgctxt \"IDS_TITLE_kiosk\"\n"
      "#| msgid \"Viewer\"\n"
      "msgctxt \"IDS_TITLE_kiosk\"\n"
      "msgid \"Text Viewer %s\"\n"
      "msgstr \"Textanzeige %s\"\n"
      "\n"
      "# gone\n"
      "#, c-format\n"
      "#~| msgid \"Old %s\"\n"
      "#~ msgctxt \"IDS_GONE\"\n"
      "#~ msgid \"Gone %s\"\n"
      "#~ msgstr \"Weg %s\"\n";
  const std::string header =
      "# Demo, translated by hand.\n#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n"
      "\"X-Module: Demo\\n\"\n\"X-Language-Code: _de-de\\n\"\n\n";
  langconv::Catalog catalog;
  langconv::PoHeader read;
  std::vector<std::string> errors;
  ASSERT_TRUE(langconv::ReadPo(header + entries, catalog, read, errors)) << errors.front();
  ASSERT_EQ(catalog.entries.size(), 2u);
  const langconv::Entry& kiosk = catalog.entries[0];
  EXPECT_EQ(kiosk.comments, (std::vector<std::string>{"a translator's comment", "", " indented"}));
  EXPECT_EQ(kiosk.extracted, std::vector<std::string>{"an extracted comment"});
  EXPECT_EQ(kiosk.customisation, "kiosk");
  EXPECT_EQ(kiosk.variantOf, "IDS_TITLE");
  EXPECT_EQ(kiosk.references, (std::vector<std::string>{"src/editor.c:10", "src/menu.c:20"}));
  EXPECT_TRUE(kiosk.fuzzy);
  EXPECT_EQ(kiosk.flags, (std::vector<std::string>{"c-format", "no-wrap"}));
  EXPECT_EQ(kiosk.previousSource, scan::Wide("Viewer"));
  EXPECT_TRUE(catalog.entries[1].obsolete);
  EXPECT_EQ(catalog.entries[1].previousSource, scan::Wide("Old %s"));
  EXPECT_FALSE(catalog.entries[1].previousId.has_value());
  EXPECT_EQ(read.comments, std::vector<std::string>{"Demo, translated by hand."});
  EXPECT_TRUE(read.fuzzy);

  const std::string written = langconv::WritePo(catalog, read);
  EXPECT_TRUE(written.starts_with("# Demo, translated by hand.\n#, fuzzy\nmsgid \"\"\n"))
      << written;
  const std::size_t body = written.find("\n\n");
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(written.substr(body + 2), entries);
}

// The format flag follows the English text, as xgettext gives it, so that msgfmt --check
// compares the placeholders of a translation; a flag a file brought is replaced, other flags
// stay, and an obsolete entry (no English text) keeps its own.
TEST(Po, TheEnglishTextDecidesTheFormatFlag) {
  const struct {
    std::string source;
    std::vector<std::string> flags;  // read before
    bool obsolete;
    std::string written;  // the "#," line, or empty for none
  } cases[] = {
      {"Delete %d items", {}, false, "#, c-format\n"},
      {"%1$s of %2$s", {"no-wrap"}, false, "#, c-format, no-wrap\n"},
      {"50% Complete", {}, false, "#, no-c-format\n"},
      {"%H:%M:%S", {}, false, "#, no-c-format\n"},
      {"100%%", {}, false, "#, no-c-format\n"},
      {"Plain text", {"c-format"}, false, ""},
      {"Now %s", {"no-c-format", "no-wrap"}, false, "#, c-format, no-wrap\n"},
      {"", {"c-format"}, true, "#, c-format\n"},
  };
  for (const auto& c : cases) {
    langconv::Catalog catalog;
    catalog.module = "Demo";
    catalog.code = "_de-de";
    langconv::Entry entry;
    entry.id = scan::Wide("A");
    entry.source = scan::Wide(c.source);
    entry.target = scan::Wide("x");
    entry.translated = true;
    entry.obsolete = c.obsolete;
    entry.flags = c.flags;
    catalog.entries.push_back(entry);
    const std::string written = langconv::WritePo(catalog);
    const std::string body = written.substr(written.find("\n\n") + 2);
    const std::size_t flags = body.find("#, ");
    EXPECT_EQ(
        flags == std::string::npos ? "" : body.substr(flags, body.find('\n', flags) + 1 - flags),
        c.written)
        << c.source;
  }
}

}  // namespace

namespace {

using localemgr::PluralCategory;

// A family written for a language and read back (ResolvePlurals by the file's Plural-Forms)
// has each category's translation again, but for those only fractions have (Russian `other`),
// which gettext cannot hold; so do the msgstr[n] of msginit's headers, by the categories each
// index serves, and a header that splits a category is refused naming the language.
TEST(PoPlurals, FormsGoToTheirCategoriesByThePluralFormsHeader) {
  using C = PluralCategory;
  const std::map<C, std::string> all = {{C::kZero, "0"}, {C::kOne, "1"},   {C::kTwo, "2"},
                                        {C::kFew, "3"},  {C::kMany, "11"}, {C::kOther, "x"}};
  const struct {
    std::string code;
    std::string forms;  // replaces the written Plural-Forms; empty: as written
    std::vector<std::string> strings;
    std::map<C, std::string> expected;  // empty: refused
  } cases[] = {
      {"_ru-ru", "", {}, {{C::kOne, "1"}, {C::kFew, "3"}, {C::kMany, "11"}}},
      {"_ar-kw", "", {}, all},
      {"_ja-jp", "", {}, {{C::kOther, "x"}}},
      {"_en-us", "", {}, {{C::kOne, "1"}, {C::kOther, "x"}}},
      {"_fr-fr",
       "nplurals=2; plural=(n > 1);",
       {"un", "des"},
       {{C::kOne, "un"}, {C::kMany, "des"}, {C::kOther, "des"}}},
      {"_ga-ie",
       "nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;",
       {"a", "b", ""},
       {{C::kOne, "a"}, {C::kTwo, "b"}}},
      {"_ru-ru", "nplurals=2; plural=(n != 1);", {"a", "b"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code + " " + c.forms);
    langconv::Catalog catalog;
    catalog.module = "Demo";
    catalog.code = c.code;
    langconv::Entry family;
    family.id = scan::Wide("IDS_FILES");
    family.source = scan::Wide("%d file");
    family.plural.emplace();
    family.plural->sourcePlural = scan::Wide("%d files");
    for (const auto& [category, text] : all) {
      family.plural->targets.emplace(category, scan::Wide(text));
    }
    catalog.entries.push_back(family);
    std::string po = langconv::WritePo(catalog);
    if (!c.forms.empty()) {
      const std::size_t at = po.find("Plural-Forms: ") + 14;
      po.replace(at, po.find("\\n", at) - at, c.forms);
      po.erase(po.find("msgstr[0]"));
      for (std::size_t n = 0; n < c.strings.size(); ++n) {
        po += "msgstr[" + std::to_string(n) + "] \"" + c.strings[n] + "\"\n";
      }
    }
    langconv::Catalog read;
    langconv::PoHeader header;
    std::vector<std::string> errors;
    ASSERT_TRUE(langconv::ReadPo(po, read, header, errors)) << errors.front();
    const bool resolved = langconv::ResolvePlurals(read, header.pluralForms, errors);
    if (c.expected.empty()) {
      ASSERT_FALSE(resolved);
      EXPECT_NE(errors.front().find("ru_RU"), std::string::npos) << errors.front();
      continue;
    }
    ASSERT_TRUE(resolved) << errors.front();
    ASSERT_EQ(read.entries.size(), 1u);
    ASSERT_TRUE(read.entries[0].plural);
    EXPECT_EQ(scan::Utf8(read.entries[0].plural->sourcePlural), "%d files");
    std::map<C, std::string> got;
    for (const auto& [category, text] : read.entries[0].plural->targets) {
      got.emplace(category, scan::Utf8(text));
    }
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
