// The language list as a host sees it: which "XFramePlugin" language files it offers, in which
// order, its record sets, and how it settles the current language.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "install_tree.h"
#include "language_tree.h"

using namespace lmtest;

namespace {

using Names = std::vector<std::string>;

// One entry of the "XFramePlugin" directory: a file with its content, or (no content) a
// directory of that name.
struct Entry {
  std::string name;
  std::optional<std::string> content;
};

Entry Language(const std::string& code, const std::string& displayName) {
  return {"XFramePlugin" + code + ".lang", NamedLanguageFile(displayName)};
}

void WriteEntries(const InstallTree& tree, const std::vector<Entry>& entries) {
  tree.Remove(kFrameDir);
  for (const Entry& e : entries) {
    if (e.content) {
      tree.Write(kFrameDir + e.name, *e.content);
    } else {
      tree.Write(kFrameDir + e.name + "/inside.lang", NamedLanguageFile("Inside"));
    }
  }
}

}  // namespace

TREE_TEST(LanguageList, OffersTheFrameworkLanguageFilesByDisplayName) {
  // No case has an English file, so the current language (no RunInfo.ini) is the code of the
  // first name listed: that is how the codes taken from the file names show.
  const struct {
    const char* what;
    std::vector<Entry> entries;
    Names listed;
    const char* firstCode;
  } cases[] = {
      {"the code is the text between the module name and the extension",
       {Language("_sr-Latn-RS", "Srpski")},
       {"Srpski"},
       "_sr-Latn-RS"},
      {"the extension is found in any letter case and cut by its length",
       {{"XFramePlugin_de-de.LANG", NamedLanguageFile("Deutsch")}},
       {"Deutsch"},
       "_de-de"},
      {"the module name in other letter case is left out",
       {{"xframeplugin_de-de.lang", NamedLanguageFile("Deutsch")},
        {"XFRAMEPLUGIN_es-es.lang", NamedLanguageFile("Español")},
        Language("_fr-fr", "Français")},
       {"Français"},
       "_fr-fr"},
      {"a file without a code is left out",
       {{"XFramePlugin.lang", NamedLanguageFile("Nothing")}, Language("_fr-fr", "Français")},
       {"Français"},
       "_fr-fr"},
      {"another module's file is left out",
       {{"XFramePluginHelp_de-de.lang.txt", NamedLanguageFile("Deutsch")},
        {"Other_de-de.lang", NamedLanguageFile("Deutsch")},
        Language("_fr-fr", "Français")},
       {"Français"},
       "_fr-fr"},
      {"a directory named like a language file is left out",
       {{"XFramePlugin_it-it.lang", std::nullopt}, Language("_fr-fr", "Français")},
       {"Français"},
       "_fr-fr"},
      {"files without a usable display name are left out",
       {{"XFramePlugin_de-de.lang", LangFile("<item name=\"IDS_OTHER\">Deutsch</item>")},
        Language("_es-es", ""),
        {"XFramePlugin_it-it.lang", "<zeltdoc><module><item name=\"IDS_LANGUAGE_NAME\">"},
        Language("_fr-fr", "Français")},
       {"Français"},
       "_fr-fr"},
      // The search returns names sorted case-insensitively: "_aa" before "_Zz", although 'Z'
      // precedes 'a' as a code unit.
      {"the same display name twice: the file found last wins",
       {Language("_aa", "Same"), Language("_Zz", "Same")},
       {"Same"},
       "_Zz"},
      {"names sorted by UTF-16 code units, a prefix first",
       {Language("_ja-jp", "日本語"), Language("_ar-sa", "العربية"), Language("_es-es", "español"),
        Language("_en-gb", "English"), Language("_en-ie", "english"),
        Language("_en-ca", "English (Canada)"), Language("_de-de", "Deutsch"),
        Language("_x-emoji", "😀"), Language("_x-wide", "Ａ")},
       // U+1F600 is the surrogate pair D83D DE00, which sorts before U+FF21.
       {"Deutsch", "English", "English (Canada)", "english", "español", "العربية", "日本語", "😀",
        "Ａ"},
       "_de-de"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteEntries(tree, c.entries);
    FakeHost fresh;
    auto session = tree.Start(fresh);
    ASSERT_TRUE(session->ok());
    EXPECT_EQ(ListedNames(session->service), c.listed);
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), c.firstCode);
  }
}

TREE_TEST(LanguageList, CursorOfAOneElementList) {
  WriteFrameLanguage(tree, "_en-us", "English");
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  ILanguageName* list = session->service->GetLanguageList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetErrorCode(), 0);
  EXPECT_TRUE(list->MoveFirst());
  EXPECT_EQ(U8(list->GetName()), "English");
  EXPECT_FALSE(list->MoveNext());
  EXPECT_EQ(U8(list->GetName()), "");  // "<null>" for a null pointer
  EXPECT_FALSE(list->MoveNext());
  EXPECT_EQ(U8(list->GetName()), "");
  EXPECT_TRUE(list->MoveFirst());
  EXPECT_EQ(U8(list->GetName()), "English");
  EXPECT_EQ(list->GetErrorCode(), 0);
  list->Release();
}

TREE_TEST(LanguageList, NewRecordSetStartsOnTheFirstName) {
  WriteFrameLanguage(tree, "_en-us", "English");
  WriteFrameLanguage(tree, "_de-de", "Deutsch");
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());

  ILanguageName* unmoved = session->service->GetLanguageList();
  ASSERT_NE(unmoved, nullptr);
  EXPECT_EQ(U8(unmoved->GetName()), "Deutsch");
  unmoved->Release();

  ILanguageName* stepped = session->service->GetLanguageList();
  ASSERT_NE(stepped, nullptr);
  EXPECT_TRUE(stepped->MoveNext());
  EXPECT_EQ(U8(stepped->GetName()), "English");
  EXPECT_FALSE(stepped->MoveNext());
  stepped->Release();
}

TREE_TEST(LanguageList, RecordSetsAreIndependentCopies) {
  WriteFrameLanguage(tree, "_en-us", "English");
  WriteFrameLanguage(tree, "_de-de", "Deutsch");
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  ILanguageName* first = session->service->GetLanguageList();
  ILanguageName* second = session->service->GetLanguageList();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);

  ASSERT_TRUE(second->MoveFirst());
  const LMChar* held = second->GetName();
  ASSERT_TRUE(first->MoveFirst());
  EXPECT_TRUE(first->MoveNext());
  EXPECT_EQ(U8(first->GetName()), "English");
  first->Release();
  // Neither the other set's cursor nor a text it handed out depends on the released one.
  EXPECT_EQ(U8(held), "Deutsch");
  EXPECT_EQ(U8(second->GetName()), "Deutsch");
  // Outliving the service: the set owns its names.
  session->Release();
  EXPECT_EQ(U8(held), "Deutsch");
  EXPECT_TRUE(second->MoveNext());
  EXPECT_EQ(U8(second->GetName()), "English");
  second->Release();
}

TREE_TEST(LanguageList, KeptForTheLifeOfTheService) {
  WriteFrameLanguage(tree, "_en-us", "English");
  WriteFrameLanguage(tree, "_de-de", "Deutsch");
  {
    auto session = tree.Start(host);
    ASSERT_TRUE(session->ok());
    ASSERT_EQ(ListedNames(session->service), (Names{"Deutsch", "English"}));
    tree.Remove(std::string(kFrameDir) + "XFramePlugin_de-de.lang");
    WriteFrameLanguage(tree, "_fr-fr", "Français");
    EXPECT_EQ(ListedNames(session->service), (Names{"Deutsch", "English"}));
  }
  FakeHost fresh;
  auto next = tree.Start(fresh);
  ASSERT_TRUE(next->ok());
  EXPECT_EQ(ListedNames(next->service), (Names{"English", "Français"}));
}

TREE_TEST(LanguageList, BuiltOnTheFirstCallThatFindsALanguage) {
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  EXPECT_EQ(session->service->GetLanguageList(), nullptr);
  WriteFrameLanguage(tree, "_de-de", "Deutsch");
  EXPECT_EQ(ListedNames(session->service), (Names{"Deutsch"}));
  // The current language was settled before and stays.
  EXPECT_EQ(U8(session->service->GetCurrentLanguage()), "_en-us");
}

TREE_TEST(LanguageList, EveryLanguageFileIsReadEvenWhenTheConfigurationLeavesItOut) {
  WriteFrameLanguage(tree, "_en-us", "English");
  WriteFrameLanguage(tree, "_de-de", "Deutsch");
  tree.Write("LangAreaForShort.xml",
             "<zeltdoc><module><item lang=\"English\">en-us</item></module></zeltdoc>");
  tree.Write("Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
             "<zeltdoc><common><LanguageList><item name=\"English\"/></LanguageList></common>"
             "</zeltdoc>");
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  EXPECT_EQ(ListedNames(session->service), (Names{"English"}));

  // The German file was read for its display name and stays loaded: gone from disk, it still
  // answers under its full path.
  const std::string german = std::string(kFrameDir) + "XFramePlugin_de-de.lang";
  const auto path = std::filesystem::canonical(tree.Path(german));
  tree.Remove(german);
  EXPECT_EQ(U8(session->service->GetString(W("IDS_LANGUAGE_NAME").c_str(), nullptr,
                                           W(path.string()).c_str())),
            "Deutsch");
}

TREE_TEST(CurrentLanguage, StoredCodeIsValidatedAgainstTheList) {
  const std::string kRunInfo = "RunInfo.ini";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> languages;  // code, display name
    std::optional<std::string> runInfo;
    const char* current;
    const char* languageName;
  } cases[] = {
      {"no RunInfo.ini, English available",
       {{"_de-de", "Deutsch"}, {"_en-us", "English"}},
       std::nullopt,
       "_en-us",
       "English"},
      {"no RunInfo.ini, no English: the first display name's language",
       {{"_ja-jp", "日本語"}, {"_zh-cn", "中文"}},
       std::nullopt,
       "_zh-cn",
       "中文"},
      {"stored code available",
       {{"_de-de", "Deutsch"}, {"_fr-fr", "Français"}},
       "[language]\r\nactive=_fr-fr\r\n",
       "_fr-fr",
       "Français"},
      {"stored code not available: the first display name's language",
       {{"_cs-cz", "Čeština"}, {"_de-de", "Deutsch"}},
       "[language]\r\nactive=_it-it\r\n",
       "_de-de",
       "Deutsch"},
      {"stored code in capital letters does not match",
       {{"_en-us", "English"}, {"_de-de", "Deutsch"}},
       "[language]\r\nactive=_EN-US\r\n",
       "_de-de",
       "Deutsch"},
      {"no language at all: the stored code stands",
       {},
       "[language]\r\nactive=_it-it\r\n",
       "_it-it",
       ""},
      {"no language at all and no RunInfo.ini: English", {}, std::nullopt, "_en-us", ""},
      {"files without display names are no languages",
       {{"_de-de", ""}},
       "[language]\r\nactive=_it-it\r\n",
       "_it-it",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree.Remove(kFrameDir);
    for (const auto& [code, name] : c.languages) WriteFrameLanguage(tree, code, name);
    if (c.runInfo) {
      tree.Write(kRunInfo, *c.runInfo);
    } else {
      tree.Remove(kRunInfo);
    }
    const std::string before = tree.Read(kRunInfo);
    FakeHost fresh;
    auto session = tree.Start(fresh);
    ASSERT_TRUE(session->ok());
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), c.current);
    EXPECT_EQ(U8(session->service->GetLanguageName()), c.languageName);
    EXPECT_EQ(tree.Read(kRunInfo), before) << "settling the language never writes the file";
  }
}

namespace {

std::size_t Utf16Units(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return W(std::string(text.begin(), text.end())).size();
}

// The executable's path is read into 260 units, its NUL included: a path of 259 units is whole
// and the tree's files are found beside it; one of 260 comes back cut, which leaves the module
// directory empty, and nothing of the tree is found. The test runs again in a copy of this
// program whose name gives the path `length` units.
void RunFromAPathOf(std::size_t length, const InstallTree& tree, FakeHost& host) {
  if (!tree.role().empty()) {  // the copy
    ASSERT_EQ(std::to_string(Utf16Units(tree.executable())), tree.role()) << "its own path";
    auto session = tree.Start(host);
    ASSERT_TRUE(session->ok());
    const std::string hello =
        U8(session->service->GetString(W("IDS_HELLO").c_str(), W("Demo").c_str(), nullptr));
    if (length <= 259) {
      EXPECT_EQ(ListedNames(session->service), Names{"English"});
      EXPECT_EQ(hello, "Hello");
    } else {
      EXPECT_EQ(session->service->GetLanguageList(), nullptr);
      EXPECT_EQ(hello, "");
    }
    return;
  }
  WriteFrameLanguage(tree, "_en-us", "English");
  tree.Write(LangPath("Demo", "_en-us"), LangFile(Item("IDS_HELLO", "Hello")));
  tree.InstallPlugin();
#if defined(_WIN32)
  const std::string extension = ".exe";
#else
  const std::string extension;
#endif
  const std::size_t directory = Utf16Units(tree.root() / "");  // with its separator
  ASSERT_LT(directory + extension.size(), length - 8) << "the tree's root is too long";
  const std::string name = std::string(length - directory - extension.size(), 'h') + extension;
  ASSERT_LE(name.size(), 255u) << "the tree's root is too short for one file name";
  const ProgramResult run = tree.RunTestAgainAs(name, std::to_string(length));
#if defined(_WIN32)
  // Wine's CreateProcessW starts nothing from a path that does not fit in 260 units.
  if (length >= 260 && run.status == -1) {
    GTEST_SKIP() << "no program starts from a path of " << length << " units here";
  }
#endif
  EXPECT_EQ(run.status, 0) << "a path of " << length << " units:\n" << run.output;
}

}  // namespace

TREE_TEST(LanguageList, FoundBesideAnExecutablePathOf259Units) { RunFromAPathOf(259, tree, host); }

TREE_TEST(LanguageList, NoneBesideAnExecutablePathOf260Units) { RunFromAPathOf(260, tree, host); }
