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
