// The catalog and the string cache built on an install of their own root, as the tools build
// them: display names through the cache, the filter, the fallback language, the English file.
#include "config/language_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/platform_files.h"
#include "platform/platform.h"
#include "platform/unicode.h"
#include "resources/string_cache.h"

namespace lm {
namespace {

using platform::WideOf;
using platform::WriteBytes;

// The pieces are joined as they stand, without escaping, so names and texts must hold no markup
// characters. Several items are concatenated by the caller before they are passed in.
std::string Document(const std::string& items) {
  return "<zeltdoc><module>" + items + "</module></zeltdoc>";
}
std::string Item(const std::string& id, const std::string& text) {
  return "<item name=\"" + id + "\">" + text + "</item>";
}

// Each test gets a freshly written tree: four XFramePlugin files for the display names and two
// Editor files for plain string lookups.
class OwnRootInstall : public platform::PlatformFiles {
 protected:
  void SetUp() override {
    // This override replaces the base's SetUp, so the base's has to be called by hand, before At()
    // is used.
    PlatformFiles::SetUp();
    const auto frame = At("Plugins") / "XFramePlugin";
    const auto editor = At("Plugins") / "Editor";
    std::filesystem::create_directories(frame);
    std::filesystem::create_directories(editor);
    WriteBytes(frame / "XFramePlugin_en-us.lang", Document(Item("IDS_LANGUAGE_NAME", "English")));
    WriteBytes(frame / "XFramePlugin_de-de.lang", Document(Item("IDS_LANGUAGE_NAME", "Deutsch")));
    WriteBytes(frame / "XFramePlugin_fr-fr.lang", Document(Item("IDS_LANGUAGE_NAME", "Français")));
    // It has a string but no IDS_LANGUAGE_NAME, so it is asked for its name and then left out:
    // four files read, three listed.
    WriteBytes(frame / "XFramePlugin_xx-xx.lang", Document(Item("IDS_OTHER", "no name")));
    WriteBytes(editor / "Editor_en-us.lang",
               Document(Item("IDS_OK", "OK") + Item("IDS_OK_kiosk", "Fine")));
    WriteBytes(editor / "Editor_de-de.lang", "<zeltdoc><module>");  // unusable
    paths_ = InstallPaths(WideOf(At("")));                          // ends with the separator
  }

  // The catalog's names, in order, with their codes.
  static std::vector<std::string> Listed(const LanguageCatalog& catalog) {
    std::vector<std::string> names;
    ILanguageName* list = catalog.GetLanguageList();
    if (list == nullptr) return names;
    for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
      const WString name(list->GetName());
      const WString* code = catalog.CodeOf(name);
      // Each wide unit is cut down to one char, so the ç of Français comes out as the single byte
      // E7, not as UTF-8. A name without a code shows as "?" in the comparison instead of
      // dereferencing null.
      names.push_back(std::string(name.begin(), name.end()) + "=" +
                      (code != nullptr ? std::string(code->begin(), code->end()) : "?"));
    }
    // The names are copies by now, so they outlive the list given back here.
    list->Release();
    return names;
  }

  InstallPaths paths_;
};

TEST_F(OwnRootInstall, CatalogOfTheFilesTheFilterLetsThrough) {
  StringCache cache(paths_);
  std::vector<WString> asked;
  // The file is named by its full path, so module, language and suffix stay empty. Recording each
  // path lets the tests count how often the catalog asks.
  const auto displayName = [&](const WString& path) {
    asked.push_back(path);
    return WString(ViewOf(cache.LookUpString(LM_TEXT("IDS_LANGUAGE_NAME"), nullptr, path.c_str(),
                                             WStringView(), WStringView())));
  };

  LanguageCatalog all(paths_);
  // An empty filter lets all files through.
  all.BuildLanguageCodes({}, displayName);
  // Display names sort by code units; a file without one is left out.
  EXPECT_EQ(Listed(all), (std::vector<std::string>{"Deutsch=_de-de", "English=_en-us",
                                                   "Fran\xE7"
                                                   "ais=_fr-fr"}));
  EXPECT_EQ(asked.size(), 4u) << "every file's display name is read";

  // Emptied so that the next count covers the second catalog alone.
  asked.clear();
  LanguageCatalog filtered(paths_);
  filtered.BuildLanguageCodes({LM_TEXT("_en-us"), LM_TEXT("_fr-fr")}, displayName);
  EXPECT_EQ(asked.size(), 4u) << "read before the filter";
  EXPECT_EQ(filtered.CodeOf(LM_TEXT("Deutsch")), nullptr);
  // A code on offer comes back unchanged. With Deutsch filtered out, English sorts ahead of
  // Français, which is why asking for _de-de gives _en-us.
  EXPECT_EQ(filtered.ChooseLanguage(LM_TEXT("_fr-fr")), LM_TEXT("_fr-fr"));
  EXPECT_EQ(filtered.ChooseLanguage(LM_TEXT("_de-de")), LM_TEXT("_en-us"))
      << "not offered: the first by display name";

  // An empty filter would admit Deutsch if this second call rebuilt the catalog.
  filtered.BuildLanguageCodes({}, displayName);
  EXPECT_EQ(filtered.CodeOf(LM_TEXT("Deutsch")), nullptr) << "built once";

  // Never built, so it has no names: the requested code is returned as it is, and the list is null
  // rather than empty.
  const LanguageCatalog none(paths_);
  EXPECT_EQ(none.ChooseLanguage(LM_TEXT("_it-it")), LM_TEXT("_it-it")) << "nothing to choose from";
  EXPECT_EQ(none.GetLanguageList(), nullptr);
}

TEST_F(OwnRootInstall, StringCacheFallsBackToEnglishUnderItsOwnRoot) {
  StringCache cache(paths_);
  const auto get = [&](const LMChar* id, WStringView language, WStringView suffix) {
    return WString(ViewOf(cache.LookUpString(id, LM_TEXT("Editor"), nullptr, language, suffix)));
  };
  EXPECT_EQ(get(LM_TEXT("IDS_OK"), LM_TEXT("_de-de"), WStringView()), LM_TEXT("OK"))
      << "an unusable file: the English one answers";
  // Suffix and fallback combine: IDS_OK plus _kiosk is looked up as IDS_OK_kiosk, and the English
  // file supplies it.
  EXPECT_EQ(get(LM_TEXT("IDS_OK"), LM_TEXT("_de-de"), LM_TEXT("_kiosk")), LM_TEXT("Fine"));
  EXPECT_EQ(get(LM_TEXT("IDS_OK"), LM_TEXT("_en-us"), WStringView()), LM_TEXT("OK"));
  EXPECT_EQ(get(LM_TEXT("IDS_NONE"), LM_TEXT("_en-us"), WStringView()), WString());
  cache.Clear();
  // Here the language has no file at all, unlike _de-de, whose file exists but cannot be used. The
  // lookup also has to work again after Clear().
  EXPECT_EQ(get(LM_TEXT("IDS_OK"), LM_TEXT("_it-it"), WStringView()), LM_TEXT("OK"));
  // The unusable German file counts too, as files are found by name and not by content.
  EXPECT_EQ(FindLanguageFiles(paths_, LM_TEXT("Editor")).size(), 2u);
}

// The file-name rule the catalog and langcheck's scan share: the code stands between the module's
// name and the extension, whatever their letter case.
TEST(LanguageCodeOf, TheCodeBetweenModuleAndExtension) {
  struct Case {
    const LMChar* fileName;
    const LMChar* code;
  };
  // Editor_de-de.lang has 17 characters; taking off 6 for the module and 5 for the extension
  // leaves the 6 of _de-de. Editor.lang leaves none, and Editor_x with 8 is shorter than the 11
  // needed.
  const Case cases[] = {
      {LM_TEXT("Editor_de-de.lang"), LM_TEXT("_de-de")},
      {LM_TEXT("editor_de-de.LANG"), LM_TEXT("_de-de")},  // letter case is no part of the rule
      {LM_TEXT("Editor.lang"), LM_TEXT("")},
      {LM_TEXT("Editor_x"), LM_TEXT("")},  // shorter than the module's name and an extension
      {LM_TEXT("Edit"), LM_TEXT("")},
      {LM_TEXT(""), LM_TEXT("")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageCodeOf(LM_TEXT("Editor"), c.fileName), c.code) << Utf16ToUtf8(c.fileName);
  }
}

}  // namespace
}  // namespace lm
