// The host layer (LocaleMgrHost.hpp) as a host uses it: the plug-in loaded from beside the
// executable, UTF-8 and UTF-16 lookups, module handles, the language list with codes and
// layout, switching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocaleMgr/LocaleMgrHost.hpp"
#include "install_tree.h"
#include "language_files.h"

using namespace lmtest;

namespace {

struct Listed {
  std::string name, code;
  bool rightToLeft;
  bool operator==(const Listed&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Listed& l) {
  return os << l.name << " " << l.code << (l.rightToLeft ? " RTL" : "");
}

std::vector<Listed> Listing(const localemgr::LocaleService& locale) {
  std::vector<Listed> out;
  for (const localemgr::Language& l : locale.LanguageList()) {
    out.push_back({l.name, l.code, l.rightToLeft});
    EXPECT_EQ(l.wideName, W(l.name));
  }
  return out;
}

void WriteLanguage(const InstallTree& tree, const std::string& file, const std::string& name,
                   const std::string& layout, const std::string& title) {
  tree.Write("Plugins/XFramePlugin/" + file,
             LangFile(Item("IDS_LANGUAGE_NAME", name) + Item("IDS_LAYOUT_STYLE", layout)));
  const std::string code = file.substr(12, file.size() - 17);
  tree.Write(LangPath("Editor", code),
             LangFile(Item("IDS_TITLE", title) + Item("IDS_COUNT", "%d lines, %d words")));
}

void WriteThreeLanguages(const InstallTree& tree) {
  WriteLanguage(tree, "XFramePlugin_en-us.lang", "English", "LTR", "Editor");
  WriteLanguage(tree, "XFramePlugin_de-de.lang", "Deutsch", "", "Texteditor");
  WriteLanguage(tree, "XFramePlugin_he-il.lang", "עברית", "RTL", "עורך");
}

}  // namespace

TREE_TEST(HostLayer, LoadsBesideTheExecutableListsGetsAndSwitches) {
  WriteThreeLanguages(tree);
  tree.InstallPlugin();
  localemgr::Locale locale;
  ASSERT_TRUE(locale.Load(&host)) << locale.Error();
  EXPECT_EQ(locale.Error(), "");

  EXPECT_EQ(Listing(locale), (std::vector<Listed>{{"Deutsch", "_de-de", false},
                                                  {"English", "_en-us", false},
                                                  {"עברית", "_he-il", true}}));
  const localemgr::Language english = locale.Current();
  EXPECT_EQ(english.code, "_en-us");
  EXPECT_EQ(english.name, "English");

  // UTF-8 and UTF-16 forms answer alike; the module handle, the two-argument form and the
  // explicit file too. A missing id or module answers an empty text.
  const auto editor = locale.Module("Editor");
  EXPECT_EQ(editor.Get("IDS_TITLE"), "Editor");
  EXPECT_EQ(editor.Get(W("IDS_TITLE")), W("Editor"));
  EXPECT_EQ(locale.Get("IDS_TITLE", "Editor"), "Editor");
  EXPECT_EQ(locale.Get(W("IDS_TITLE"), W("Editor")), W("Editor"));
  EXPECT_EQ(
      locale.GetFromFile("IDS_TITLE", localemgr::PathUtf8(tree.Path(LangPath("Editor", "_de-de")))),
      "Texteditor");
  EXPECT_EQ(editor.Get("IDS_NONE"), "");
  EXPECT_EQ(locale.Module("Nothing").Get("IDS_TITLE"), "");
  const auto count = editor.Format("IDS_COUNT", {"12", "80"});
  EXPECT_EQ(count.text, "12 lines, 80 words");
  EXPECT_TRUE(count.ok());

  // By UTF-8 display name, and by a listed language; a name not listed is refused. Texts
  // copied before the switch stay as they were.
  const std::string before = editor.Get("IDS_TITLE");
  ASSERT_TRUE(locale.Switch("Deutsch"));
  EXPECT_EQ(editor.Get("IDS_TITLE"), "Texteditor");
  EXPECT_EQ(before, "Editor");
  EXPECT_EQ(locale.Current().code, "_de-de");
  ASSERT_TRUE(locale.Switch(locale.LanguageList().back()));
  const localemgr::Language hebrew = locale.Current();
  EXPECT_EQ(hebrew.code, "_he-il");
  EXPECT_EQ(hebrew.name, "עברית");
  EXPECT_TRUE(hebrew.rightToLeft);
  EXPECT_EQ(editor.Get("IDS_TITLE"), "עורך");
  EXPECT_FALSE(locale.Switch("Klingon"));
  EXPECT_EQ(locale.Current().code, "_he-il");
}

// The codes the list gives are the ones the library itself uses: the extension in any letter
// case, and of two files with one display name the last by name, letter case aside.
TREE_TEST(HostLayer, ListsTheCodesTheLibraryUses) {
  const std::vector<std::vector<std::string>> orders = {
      {"XFramePlugin_de-at.lang", "XFramePlugin_de-de.lang"},
      {"XFramePlugin_de-de.lang", "XFramePlugin_de-at.lang"},
  };
  for (const auto& order : orders) {
    tree.Remove("Plugins");
    for (const auto& file : order) WriteLanguage(tree, file, "Deutsch", "", "Texteditor");
    WriteLanguage(tree, "XFramePlugin_fr-fr.LANG", "Français", "", "Éditeur");
    tree.InstallPlugin();
    localemgr::Locale locale;
    ASSERT_TRUE(locale.Load()) << locale.Error();
    const std::vector<Listed> listed = Listing(locale);
    EXPECT_EQ(listed,
              (std::vector<Listed>{{"Deutsch", "_de-de", false}, {"Français", "_fr-fr", false}}))
        << order.front() << " written first";
    for (const localemgr::Language& language : locale.LanguageList()) {
      ASSERT_TRUE(locale.Switch(language)) << language.name;
      EXPECT_EQ(localemgr::ToUtf8(locale.CurrentLanguage()), language.code);
    }
  }
}

TREE_TEST(HostLayer, ALoadThatFailsSaysWhyAndLeavesEmptyAnswers) {
  WriteThreeLanguages(tree);
  localemgr::Locale locale;
  EXPECT_FALSE(locale.Load());
  EXPECT_EQ(locale.Error(),
            "no plug-in library at " +
                localemgr::PathUtf8(tree.Path("Plugins/LocaleMgrPlugin/" + PluginFileName())));
  tree.Write("Plugins/LocaleMgrPlugin/" + PluginFileName(), "not a library");
  EXPECT_FALSE(locale.Load());
  EXPECT_NE(locale.Error().find("cannot load the plug-in library"), std::string::npos)
      << locale.Error();
#if defined(_WIN32)
  // The system's words for the loader's error, and its number.
  EXPECT_NE(locale.Error().find(" (error 193)"), std::string::npos) << locale.Error();
  EXPECT_EQ(locale.Error().find("no description"), std::string::npos) << locale.Error();
#endif
  EXPECT_FALSE(locale.IsValid());
  EXPECT_EQ(locale.Get("IDS_TITLE", "Editor"), "");
  EXPECT_TRUE(locale.LanguageList().empty());
  EXPECT_FALSE(locale.Switch("Deutsch"));

  // Loaded, unloaded, loaded again.
  tree.Remove("Plugins/LocaleMgrPlugin/" + PluginFileName());
  tree.InstallPlugin();
  ASSERT_TRUE(locale.Load()) << locale.Error();
  EXPECT_EQ(locale.Get("IDS_TITLE", "Editor"), "Editor");
  locale.Unload();
  EXPECT_EQ(locale.Get("IDS_TITLE", "Editor"), "");
  ASSERT_TRUE(locale.Load()) << locale.Error();
  EXPECT_EQ(locale.Current().code, "_en-us");
}

namespace {

// Each language's plural forms of IDS_FILES, in the placeholder forms the files use, and a
// plain id; Arabic has IDS_SAVED:other alone, Russian leaves out `:other` of IDS_SAVED and Japanese
// has no plural family of it.
void WritePluralLanguages(const InstallTree& tree) {
  const struct {
    const char* code;
    const char* name;
    std::string items;
  } languages[] = {
      {"_en-us", "English",
       Item("IDS_FILES:one", "%d file") + Item("IDS_FILES:other", "%d files") +
           Item("IDS_FILES:one_kiosk", "{0} document") + Item("IDS_SAVED:one", "%d saved") +
           Item("IDS_SAVED:other", "%d saved files")},
      {"_ru-ru", "Русский",
       Item("IDS_FILES:one", "%d файл") + Item("IDS_FILES:few", "%1$d файла") +
           Item("IDS_FILES:many", "{0} файлов") + Item("IDS_FILES:other", "Файлов: %d") +
           Item("IDS_SAVED:one", "Сохранён %d") + Item("IDS_SAVED:many", "Сохранено %d")},
      {"_ar-kw", "العربية",
       Item("IDS_FILES:zero", "لا ملفات") + Item("IDS_FILES:one", "ملف واحد") +
           Item("IDS_FILES:two", "ملفان") + Item("IDS_FILES:few", "%d ملفات") +
           Item("IDS_FILES:many", "%d ملفًا") + Item("IDS_FILES:other", "%d ملف") +
           Item("IDS_SAVED:other", "حُفظ %d")},
      {"_ja-jp", "日本語",
       Item("IDS_FILES:other", "%d 個のファイル") + Item("IDS_SAVED", "保存済み: {0}")},
  };
  for (const auto& l : languages) {
    tree.Write(LangPath("XFramePlugin", l.code), LangFile(Item("IDS_LANGUAGE_NAME", l.name)));
    tree.Write(LangPath("Editor", l.code), LangFile(l.items));
  }
}

}  // namespace

// Plural through the real service: the category of each number by the language's CLDR rules,
// the form of that category, and the number in its placeholder.
TREE_TEST(HostLayer, PluralPicksTheFormOfTheNumberInEachLanguage) {
  WritePluralLanguages(tree);
  tree.InstallPlugin();
  // "1.05": a decimal is shown as written, its fraction's leading zero kept.
  const std::vector<std::string> numbers = {"0", "1", "2", "5", "11", "21", "101", "1.5", "1.05"};
  const struct {
    const char* code;
    std::vector<std::string> expected;  // one for each of `numbers`
  } cases[] = {
      {"_en-us",
       {"0 files", "1 file", "2 files", "5 files", "11 files", "21 files", "101 files", "1.5 files",
        "1.05 files"}},
      {"_ru-ru",
       {"0 файлов", "1 файл", "2 файла", "5 файлов", "11 файлов", "21 файл", "101 файл",
        "Файлов: 1.5", "Файлов: 1.05"}},
      {"_ar-kw",
       {"لا ملفات", "ملف واحد", "ملفان", "5 ملفات", "11 ملفًا", "21 ملفًا", "101 ملف", "1.5 ملف",
        "1.05 ملف"}},
      {"_ja-jp",
       {"0 個のファイル", "1 個のファイル", "2 個のファイル", "5 個のファイル", "11 個のファイル",
        "21 個のファイル", "101 個のファイル", "1.5 個のファイル", "1.05 個のファイル"}},
  };
  for (const auto& c : cases) {
    ChooseLanguage(tree, c.code);
    localemgr::Locale locale;
    ASSERT_TRUE(locale.Load(&host)) << locale.Error();
    ASSERT_EQ(locale.Current().code, c.code);
    const auto editor = locale.Module("Editor");
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const std::string& number = numbers[i];
      const std::string& expected = c.expected[i];
      SCOPED_TRACE(std::string(c.code) + " " + number);
      // The decimal text, the operands and (for integers) the integer: UTF-8 and UTF-16, on
      // the module and on the service.
      std::vector<localemgr::FormatResult<char>> answers = {
          editor.Plural("IDS_FILES", number),
          editor.Plural("IDS_FILES", *localemgr::PluralOperands::Decimal(number)),
          locale.Plural("IDS_FILES", number, "Editor")};
      std::vector<localemgr::FormatResult<LMChar>> wide = {
          editor.Plural(W("IDS_FILES"), W(number)),
          locale.Plural(W("IDS_FILES"), *localemgr::PluralOperands::Decimal(number), W("Editor"))};
      if (number.find('.') == std::string::npos) {
        const int n = std::stoi(number);
        answers.push_back(editor.Plural("IDS_FILES", n));
        answers.push_back(locale.Plural("IDS_FILES", n, "Editor"));
        wide.push_back(editor.Plural(W("IDS_FILES"), n));
        wide.push_back(locale.Plural(W("IDS_FILES"), n, W("Editor")));
      }
      for (const auto& answer : answers) {
        EXPECT_EQ(answer.text, expected);
        EXPECT_TRUE(answer.ok()) << localemgr::Describe(answer.status);
      }
      for (const auto& answer : wide) {
        EXPECT_EQ(answer.text, W(expected));
        EXPECT_TRUE(answer.ok()) << localemgr::Describe(answer.status);
      }
    }
  }
}

// A missing form falls back to `:other`, then to the plain id; the chosen form says which id
// answered. A customised form wins as a customised id does.
TREE_TEST(HostLayer, PluralFallsBackToOtherThenToThePlainId) {
  WritePluralLanguages(tree);
  tree.InstallPlugin();
  const struct {
    const char* code;
    const char* id;
    const char* number;
    localemgr::PluralCategory category;
    const char* answeredBy;
    const char* text;
  } cases[] = {
      // Russian has no IDS_SAVED:few and no :other: the plain id is missing too.
      {"_ru-ru", "IDS_SAVED", "21", localemgr::PluralCategory::kOne, "IDS_SAVED:one",
       "Сохранён 21"},
      {"_ru-ru", "IDS_SAVED", "3", localemgr::PluralCategory::kFew, "", ""},
      {"_ja-jp", "IDS_SAVED", "3", localemgr::PluralCategory::kOther, "IDS_SAVED", "保存済み: 3"},
      {"_en-us", "IDS_SAVED", "1", localemgr::PluralCategory::kOne, "IDS_SAVED:one", "1 saved"},
      // "1.0" shows a fraction digit: `other` in English.
      {"_en-us", "IDS_SAVED", "1.0", localemgr::PluralCategory::kOther, "IDS_SAVED:other",
       "1.0 saved files"},
      {"_en-us", "IDS_NONE", "1", localemgr::PluralCategory::kOne, "", ""},
      {"_ar-kw", "IDS_SAVED", "3", localemgr::PluralCategory::kFew, "IDS_SAVED:other", "حُفظ 3"},
      // Arabic's forms without the number are fine; Japanese has IDS_FILES:other alone.
      {"_ar-kw", "IDS_FILES", "2", localemgr::PluralCategory::kTwo, "IDS_FILES:two", "ملفان"},
      {"_ja-jp", "IDS_FILES", "1", localemgr::PluralCategory::kOther, "IDS_FILES:other",
       "1 個のファイル"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.id + " " + c.number);
    ChooseLanguage(tree, c.code);
    localemgr::Locale locale;
    ASSERT_TRUE(locale.Load(&host)) << locale.Error();
    const auto editor = locale.Module("Editor");
    const auto operands = *localemgr::PluralOperands::Decimal(c.number);
    const localemgr::PluralForm<char> form = editor.ChoosePlural(c.id, operands);
    EXPECT_EQ(form.category, c.category);
    EXPECT_EQ(form.id, c.answeredBy);
    EXPECT_EQ(editor.ChoosePlural(W(c.id), operands).id, W(c.answeredBy));
    const auto answer = editor.Plural(c.id, c.number);
    EXPECT_EQ(answer.text, c.text);
    // No form at all is not an answer.
    EXPECT_EQ(answer.status,
              *c.answeredBy ? localemgr::FormatStatus::kOk : localemgr::FormatStatus::kMissingText)
        << localemgr::Describe(answer.status);
  }

  // A number that is not a decimal chooses no form.
  ChooseLanguage(tree, "_en-us");
  localemgr::Locale locale;
  ASSERT_TRUE(locale.Load(&host)) << locale.Error();
  for (const char* notANumber : {"1,5", "", "1.", ".5", "1e3", "x"}) {
    const auto answer = locale.Plural("IDS_FILES", notANumber, "Editor");
    EXPECT_EQ(answer.text, "") << notANumber;
    EXPECT_EQ(answer.status, localemgr::FormatStatus::kNotANumber) << notANumber;
    EXPECT_EQ(locale.Plural(W("IDS_FILES"), W(notANumber), W("Editor")).status,
              localemgr::FormatStatus::kNotANumber);
  }
  EXPECT_EQ(locale.Plural("IDS_FILES", -1, "Editor").text, "-1 file");
  EXPECT_EQ(locale.Plural("IDS_FILES", "-2.50", "Editor").text, "-2.50 files");

  // Under the customisation kiosk, IDS_FILES:one_kiosk answers for one, :other as before.
  locale.Unload();
  host.devices.customizeName = "kiosk";
  ASSERT_TRUE(locale.Load(&host)) << locale.Error();
  EXPECT_EQ(locale.Plural("IDS_FILES", 1, "Editor").text, "1 document");
  EXPECT_EQ(locale.Plural("IDS_FILES", 2, "Editor").text, "2 files");
}
