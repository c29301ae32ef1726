// Plural families through langconv: exported to PO and XLIFF and imported back unchanged, the
// PO files as msgfmt checks them, files msginit made for a table of languages imported by their
// own Plural-Forms, and a header that cannot match a language's rules refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "../tools/shell_run.h"

namespace fs = std::filesystem;
using lmtest::Lang;
using lmtest::Outcome;
using lmtest::Quote;
using lmtest::ReadAll;
using lmtest::Shell;
using lmtest::WriteAll;

namespace {

// Runs the built program through the shell. The program's path and each argument are quoted
// separately, so a path with blanks still arrives as one argument.
Outcome Langconv(const std::vector<std::string>& args) {
  std::string command = Quote(LANGCONV_EXE);
  for (const std::string& arg : args) (command += ' ') += Quote(arg);
  return Shell(command);
}

using Items = std::vector<std::pair<std::string, std::string>>;

// A module with a plural family, a customised one and a plain id, in five languages.
const std::vector<std::pair<std::string, Items>> kFiles = {
    {"_en-us",
     {{"IDS_TITLE", "Files"},
      {"IDS_FILES:one", "%d file"},
      {"IDS_FILES:other", "%d files"},
      {"IDS_FILES:one_kiosk", "%d kiosk file"},
      {"IDS_FILES:other_kiosk", "%d kiosk files"}}},
    {"_ru-ru",
     {{"IDS_TITLE", "Файлы"},
      {"IDS_FILES:one", "%d файл"},
      {"IDS_FILES:few", "%d файла"},
      {"IDS_FILES:many", "%d файлов"},
      {"IDS_FILES:other", "%d файла (дробь)"},
      {"IDS_FILES:one_kiosk", "%d файл киоска"},
      {"IDS_FILES:few_kiosk", "%d файла киоска"},
      {"IDS_FILES:many_kiosk", "%d файлов киоска"},
      {"IDS_FILES:other_kiosk", "%d файла киоска"}}},
    {"_ar-kw",
     {{"IDS_TITLE", "ملفات"},
      {"IDS_FILES:zero", "%d ملف صفر"},
      {"IDS_FILES:one", "%d ملف واحد"},
      {"IDS_FILES:two", "%d ملفان"},
      {"IDS_FILES:few", "%d ملفات"},
      {"IDS_FILES:many", "%d ملفًا"},
      {"IDS_FILES:other", "%d ملف"},
      {"IDS_FILES:zero_kiosk", "ك0"},
      {"IDS_FILES:one_kiosk", "ك1"},
      {"IDS_FILES:two_kiosk", "ك2"},
      {"IDS_FILES:few_kiosk", "%d ك3"},
      {"IDS_FILES:many_kiosk", "%d ك11"},
      {"IDS_FILES:other_kiosk", "%d ك100"}}},
    {"_ja-jp",
     {{"IDS_TITLE", "ファイル"},
      {"IDS_FILES:other", "%d 個のファイル"},
      {"IDS_FILES:other_kiosk", "%d 個"}}},
    {"_fr-fr",
     {{"IDS_TITLE", "Fichiers"},
      {"IDS_FILES:one", "%d fichier"},
      {"IDS_FILES:many", "%d de fichiers"},
      {"IDS_FILES:other", "%d fichiers"},
      {"IDS_FILES:one_kiosk", "%d borne"},
      {"IDS_FILES:many_kiosk", "%d de bornes"},
      {"IDS_FILES:other_kiosk", "%d bornes"}}},
};

// Gives each test its own tree of language files, written from kFiles, so a test may import into
// them without changing what another one reads.
class Plurals : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate
    // directories. What an earlier run may have left under the same name is removed before the
    // tree is made.
    base_ = fs::temp_directory_path() /
            ("langconv-plural-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    fs::create_directories(Root() / "Plugins/Counts");
    for (const auto& [code, items] : kFiles) WriteAll(File(code), Lang(items));
  }
  void TearDown() override { fs::remove_all(base_); }

  fs::path Root() const { return base_ / "tree"; }
  // Takes the code with its leading underscore, so _ru-ru gives Counts_ru-ru.lang. The path need
  // not exist: kFiles has nothing for Irish, whose file appears only through an import.
  fs::path File(const std::string& code) const {
    return Root() / "Plugins/Counts" / ("Counts" + code + ".lang");
  }
  // The export makes a directory for each module under out, here Counts, with the template and the
  // language files side by side in it.
  fs::path Out(const std::string& name) const { return base_ / "out/Counts" / name; }
  // The format's options go last, so a caller can add others with them, such as --module. The
  // kiosk customisation is named in every export, because the ids ending in _kiosk belong to it.
  Outcome Export(const std::vector<std::string>& format) const {
    std::vector<std::string> args = {
        "export",      "--root", Root().string(), "--out", (base_ / "out").string(),
        "--customize", "kiosk"};
    args.insert(args.end(), format.begin(), format.end());
    return Langconv(args);
  }
  // No --language is given, so the program must get the language from the file it reads. Tests
  // whose file does not tell it call Langconv themselves.
  Outcome Import(const fs::path& file) const {
    return Langconv({"import", "--root", Root().string(), file.string()});
  }

  fs::path base_;
};

TEST_F(Plurals, RoundTripsLeaveEveryLanguageFileAsItWas) {
  const struct {
    std::vector<std::string> options;
    std::string extension;
  } formats[] = {{{"--po"}, ".po"}, {{"--xliff", "1.2"}, ".xlf"}, {{"--xliff", "2.0"}, ".xlf"}};
  for (const auto& format : formats) {
    SCOPED_TRACE(format.options.back());
    fs::remove_all(base_ / "out");
    const Outcome exported = Export(format.options);
    ASSERT_EQ(exported.status, 0) << exported.err;
    for (const auto& [code, items] : kFiles) {
      SCOPED_TRACE(code);
      if (code == "_en-us") continue;  // the source, exported as no translation
      const std::string before = ReadAll(File(code));
      const Outcome imported = Import(Out("Counts" + code + format.extension));
      EXPECT_EQ(imported.status, 0) << imported.err;
      EXPECT_EQ(ReadAll(File(code)), before);
    }
  }
  // One entry per family, with the forms the language has in integers; Russian `other`, only
  // for fractions, follows as an entry of its own; msgfmt takes every file.
  ASSERT_EQ(Export({"--po"}).status, 0);
  const std::string russian = ReadAll(Out("Counts_ru-ru.po"));
  EXPECT_NE(
      russian.find("msgctxt \"IDS_FILES\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                   "msgstr[0] \"%d файл\"\nmsgstr[1] \"%d файла\"\nmsgstr[2] \"%d файлов\"\n\n"
                   "#. the form for fractions such as 1.5 (other: 0.0, 0.1, 0.2, 0.3, ...)"),
      std::string::npos)
      << russian;
  EXPECT_NE(russian.find("msgctxt \"IDS_FILES:other\"\nmsgid \"%d files\"\n"
                         "msgstr \"%d файла (дробь)\"\n"),
            std::string::npos)
      << russian;
  EXPECT_NE(russian.find("msgctxt \"IDS_FILES_kiosk\"\n"), std::string::npos);
  EXPECT_NE(russian.find("msgctxt \"IDS_FILES:other_kiosk\"\n"), std::string::npos);
  EXPECT_NE(ReadAll(Out("Counts.pot")).find("Plural-Forms: nplurals=2; plural=(n != 1);"),
            std::string::npos);
  for (const std::string name :
       {"Counts.pot", "Counts_ru-ru.po", "Counts_ar-kw.po", "Counts_ja-jp.po", "Counts_fr-fr.po"}) {
    const Outcome check = Shell("msgfmt --check -o /dev/null " + Quote(Out(name).string()));
    EXPECT_EQ(check.status, 0) << name << ": " << check.err;
  }
}

// A language whose `other` only fractions take (Polish: 1.5) gets every category translated
// through the PO file alone, and through the XLIFF 1.2 file alone: the fraction form travels as
// an entry (a unit) of its own and comes back as the family's item.
TEST_F(Plurals, AFormOnlyFractionsTakeIsTranslatable) {
  WriteAll(File("_pl-pl"), Lang({{"IDS_TITLE", "Pliki"}}));
  const std::string polish[][2] = {
      {"one", "%d plik"}, {"few", "%d pliki"}, {"many", "%d plików"}, {"other", "%d pliku"}};
  for (const char* format : {"--po", "--xliff"}) {
    SCOPED_TRACE(format);
    WriteAll(File("_pl-pl"), Lang({{"IDS_TITLE", "Pliki"}}));
    fs::remove_all(base_ / "out");
    ASSERT_EQ(Export({format}).status, 0);
    const fs::path file = Out(std::string("Counts_pl-pl") + (format[2] == 'p' ? ".po" : ".xlf"));
    std::string text = ReadAll(file);
    if (format[2] == 'p') {
      const std::string empty = "msgstr[0] \"\"\nmsgstr[1] \"\"\nmsgstr[2] \"\"\n";
      const std::size_t at = text.find(empty);
      ASSERT_NE(at, std::string::npos) << text;
      text.replace(at, empty.size(),
                   "msgstr[0] \"%d plik\"\nmsgstr[1] \"%d pliki\"\nmsgstr[2] \"%d plików\"\n");
      const std::string other = "msgctxt \"IDS_FILES:other\"\nmsgid \"%d files\"\nmsgstr \"\"";
      const std::size_t fraction = text.find(other);
      ASSERT_NE(fraction, std::string::npos) << text;
      text.replace(fraction, other.size(),
                   "msgctxt \"IDS_FILES:other\"\nmsgid \"%d files\"\nmsgstr \"%d pliku\"");
    } else {
      for (const auto& [category, translation] : polish) {
        // A gettext form is a unit of the plural group (resname), the fraction form one of its
        // own (id).
        std::size_t at = text.find("resname=\"IDS_FILES:" + category + "\"");
        if (at == std::string::npos) at = text.find("id=\"IDS_FILES:" + category + "\"");
        ASSERT_NE(at, std::string::npos) << category << "\n" << text;
        const std::string empty = "<target state=\"new\"></target>";
        const std::size_t source = text.find("</source>", at) + 9;
        if (text.compare(text.find('<', source), empty.size(), empty) == 0) {
          text.erase(text.find('<', source), empty.size());
        }
        text.insert(source, "<target state=\"translated\">" + translation + "</target>");
      }
    }
    WriteAll(file, text);
    const Outcome imported = Import(file);
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::string written = ReadAll(File("_pl-pl"));
    for (const auto& [category, translation] : polish) {
      EXPECT_TRUE(std::regex_search(written, std::regex("<item name=\"IDS_FILES:" + category +
                                                        "\"[^>]*>" + translation + "<")))
          << written;
    }
  }
}

// msginit's own Plural-Forms: the forms go to the categories they serve (French's second form
// to `many` and `other`, Irish's third to `few`, `many` and `other`); a missing form leaves its
// categories untranslated, the English text marked.
TEST_F(Plurals, MsginitFilesImportByTheirOwnPluralForms) {
  ASSERT_EQ(Export({"--po"}).status, 0);
  const struct {
    std::string locale;
    std::string code;
    std::vector<std::string> forms;  // msgstr[n]; empty: left untranslated
    Items expected;                  // the family's items written
  } cases[] = {
      {"fr_FR",
       "_fr-fr",
       {"un", "%d plusieurs"},
       {{"IDS_FILES:one", "un"},
        {"IDS_FILES:many", "%d plusieurs"},
        {"IDS_FILES:other", "%d plusieurs"}}},
      {"ru_RU",
       "_ru-ru",
       {"%d (1)", "%d (2-4)", ""},
       {{"IDS_FILES:one", "%d (1)"},
        {"IDS_FILES:few", "%d (2-4)"},
        {"IDS_FILES:many", "%d файлов"},
        {"IDS_FILES:other", "%d файла (дробь)"}}},
      {"ja_JP", "_ja-jp", {"%d ファイル"}, {{"IDS_FILES:other", "%d ファイル"}}},
      {"ga_IE",
       "_ga-ie",
       {"aon", "dhá", ""},
       {{"IDS_FILES:one", "aon"},
        {"IDS_FILES:two", "dhá"},
        {"IDS_FILES:few", "%d files"},
        {"IDS_FILES:many", "%d files"},
        {"IDS_FILES:other", "%d files"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const fs::path po = base_ / (c.locale + ".po");
    const Outcome init = Shell("msginit --no-translator -l " + c.locale + ".UTF-8 -i " +
                               Quote(Out("Counts.pot").string()) + " -o " + Quote(po.string()));
    ASSERT_EQ(init.status, 0) << init.err;
    std::string text = ReadAll(po);
    const std::string family =
        "msgctxt \"IDS_FILES\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n";
    const std::size_t at = text.find(family);
    ASSERT_NE(at, std::string::npos) << text;
    std::string strings;
    for (std::size_t n = 0; n < c.forms.size(); ++n) {
      strings += "msgstr[" + std::to_string(n) + "] \"" + c.forms[n] + "\"\n";
    }
    const std::size_t end = text.find("\n\n", at);
    text.replace(at + family.size(),
                 (end == std::string::npos ? text.size() : end + 1) - at - family.size(), strings);
    WriteAll(po, text);
    const Outcome imported =
        Langconv({"import", "--root", Root().string(), "--language", c.code, po.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::string written = ReadAll(File(c.code));
    for (const auto& [id, value] : c.expected) {
      EXPECT_NE(written.find("name=\"" + id + "\""), std::string::npos) << id << "\n" << written;
      EXPECT_NE(written.find(">" + value + "</item>"), std::string::npos) << id << "\n" << written;
    }
  }
}

// English's two forms cannot say which Russian numbers are `few` and which `many`.
TEST_F(Plurals, AHeaderThatCannotMatchTheLanguageIsRefused) {
  ASSERT_EQ(Export({"--po"}).status, 0);
  // Starts from a file that imports well and changes nothing but the header's value, so the
  // refusal can only come from the plural forms.
  std::string text = ReadAll(Out("Counts_ru-ru.po"));
  const std::string header = "Plural-Forms: ";
  const std::size_t at = text.find(header);
  ASSERT_NE(at, std::string::npos);
  // The value ends at the written-out \n, the closing quote and the real line break. Only what
  // lies between the header's name and that point is replaced, so the line stays a valid PO
  // string.
  const std::size_t end = text.find("\\n\"\n", at);
  text.replace(at + header.size(), end - at - header.size(), "nplurals=2; plural=(n != 1);");
  const fs::path po = base_ / "ru.po";
  WriteAll(po, text);
  const std::string before = ReadAll(File("_ru-ru"));
  const Outcome imported = Import(po);
  // A refusal has three sides: the exit status, a message that names the language as gettext does
  // (ru_RU) and says nothing was written, and the .lang file, compared to confirm it.
  EXPECT_EQ(imported.status, 1);
  EXPECT_NE(imported.err.find("ru_RU"), std::string::npos) << imported.err;
  EXPECT_NE(imported.err.find("nothing written"), std::string::npos) << imported.err;
  EXPECT_EQ(ReadAll(File("_ru-ru")), before);
}

// translate-toolkit takes a family of the XLIFF 1.2 file for one plural entry: pocount counts it
// once, and xliff2po makes it msgid, msgid_plural and a msgstr[n] per form.
TEST_F(Plurals, TranslateToolkitReadsThePluralGroup) {
  if (Shell("command -v pocount && command -v xliff2po").status != 0) {
    GTEST_SKIP() << "translate-toolkit is not installed";
  }
  ASSERT_EQ(Export({"--xliff", "1.2", "--module", "Counts"}).status, 0);
  const fs::path xliff = Out("Counts_ru-ru.xlf");
  const Outcome counted = Shell("pocount --csv " + Quote(xliff.string()));
  ASSERT_EQ(counted.status, 0) << counted.err;
  // Filename, translated and its words, fuzzy, ..., then the total: the plain id, two families
  // and their fraction forms, all translated.
  EXPECT_TRUE(std::regex_search(counted.out,
                                std::regex(R"(Counts_ru-ru\.xlf, +5, \d+, \d+, 0, 0, 0, 0, 5,)")))
      << counted.out;
  const fs::path po = base_ / "back.po";
  const Outcome converted = Shell("xliff2po " + Quote(xliff.string()) + " " + Quote(po.string()));
  ASSERT_EQ(converted.status, 0) << converted.err;
  EXPECT_NE(ReadAll(po).find("msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"%d файл\"\n"
                             "msgstr[1] \"%d файла\"\nmsgstr[2] \"%d файлов\"\n"),
            std::string::npos)
      << ReadAll(po);
}

}  // namespace
