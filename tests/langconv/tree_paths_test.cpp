// The names a catalogue gives, checked before they become a path: which module names and
// language codes are taken, how a refused value is shown in a message, and where the file they
// name lies once its links are followed.
#include "tree_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace std::string_literals;

// Runs tables of module names and language codes through the two checks, where no value means
// taken and a text gives the reason for refusal, then pins how a value is quoted for a message.
// The refusal loops print a failing value through that same quoting. Rows holding a NUL need the s
// suffix: a plain literal made into a string would end there.
TEST(CatalogueNames, OnlyPlainFolderNamesAreModules) {
  for (const std::string& name :
       {"Editor"s, "XFramePlugin"s, "My Module"s, "caf\xC3\xA9"s, "a..b"s, "Con2"s, "console"s}) {
    EXPECT_EQ(langconv::ModuleNameProblem(name), std::nullopt) << name;
  }
  // Some rows break two rules, and the expected text fixes which one is reported: ".." is no
  // folder rather than a name ending in a dot, and "Nul " ends in a blank rather than being a
  // device. "lpt1.lang" shows that neither small letters nor an extension hide a device name.
  const struct {
    std::string name;
    std::string problem;
  } refused[] = {
      {"", "is empty"},
      {"..", "names no folder of its own"},
      {".", "names no folder of its own"},
      {"Editor/../XFramePlugin", "holds a path separator"},
      {"../outside", "holds a path separator"},
      {"/etc", "holds a path separator"},
      {"..\\..\\outside", "holds a path separator"},
      {"C:evil", "holds a character Windows cannot have in a name"},
      {"a*b", "holds a character Windows cannot have in a name"},
      {"Editor\0/../x"s, "holds a NUL"},
      {"Editor\x1B[2J", "holds a control character"},
      {"Editor\xC2\x85", "holds a control character"},  // U+0085, a C1 control
      {"Editor\x7F", "holds a control character"},
      {"Editor\xFF", "is not UTF-8"},
      {"Editor\xC0\xAF", "is not UTF-8"},  // an overlong '/'
      {"Editor.", "ends in a dot or blank, which Windows drops"},
      {"Editor ", "ends in a dot or blank, which Windows drops"},
      {"CON", "is a device name on Windows"},
      {"lpt1.lang", "is a device name on Windows"},
      {"Nul ", "ends in a dot or blank, which Windows drops"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(langconv::ModuleNameProblem(c.name), c.problem) << langconv::Shown(c.name);
  }
}

TEST(CatalogueNames, LanguageCodesAreAnUnderscoreThenLettersDigitsAndDashes) {
  for (const std::string code : {"_de-de", "_qps-plocm", "_EN-US", "_zh-Hant-TW", "_x1"}) {
    EXPECT_EQ(langconv::LanguageCodeProblem(code), std::nullopt) << code;
  }
  // "/../../x" already fails for its first character, while "_../../x" gets past that and fails on
  // the dots. Letters means ASCII letters, so the é of the last row is refused.
  const struct {
    std::string code;
    std::string problem;
  } refused[] = {
      {"", "is empty"},
      {"de-de", "does not start with '_'"},
      {"_", "has nothing after the '_'"},
      {"/../../x", "does not start with '_'"},
      {"_../../x", "holds a character other than letters, digits and '-'"},
      {"_de/de", "holds a character other than letters, digits and '-'"},
      {"_de\\de", "holds a character other than letters, digits and '-'"},
      {"_de-de\0.conf"s, "holds a character other than letters, digits and '-'"},
      {"_de de", "holds a character other than letters, digits and '-'"},
      {"_de_de", "holds a character other than letters, digits and '-'"},
      {"_d\xC3\xA9", "holds a character other than letters, digits and '-'"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(langconv::LanguageCodeProblem(c.code), c.problem) << langconv::Shown(c.code);
  }
}

TEST(CatalogueNames, ShownValuesAreInertAndUtf8) {
  EXPECT_EQ(langconv::Shown("plain caf\xC3\xA9"), "\"plain caf\xC3\xA9\"");
  EXPECT_EQ(langconv::Shown("a\0b"s), "\"a\\x00b\"");
  EXPECT_EQ(langconv::Shown("\x1B]0;x\x07"), "\"\\x1B]0;x\\x07\"");
  EXPECT_EQ(langconv::Shown("\xC2\x9B"
                            "31m"),
            "\"\\u009B31m\"");
  EXPECT_EQ(langconv::Shown("\xFF\xC3"), "\"\\xFF\\xC3\"");
  EXPECT_EQ(langconv::Shown("q\"b\\"), "\"q\\\"b\\\\\"");
}

#if !defined(_WIN32)  // symbolic links need a privilege on Windows
// A language file that is a link is written where the link leads, and only when that lies in the
// tree. A folder beside the tree whose name begins with the tree's ("<root>-x") is outside it:
// the check compares whole names, not the spelling of the paths.
TEST(LanguageFileInTree, LinksAreFollowedAndMustStayInTheTree) {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path() / "langconv-tree-paths";
  fs::remove_all(base);
  const fs::path root = base / "root";
  fs::create_directories(root / "Plugins/Editor");
  fs::create_directories(root / "Plugins/Shared");
  fs::create_directories(base / "root-x/Plugins/Editor");
  const struct {
    const char* code;
    fs::path link;    // what Plugins/Editor/Editor<code>.lang links to; empty: no link
    fs::path target;  // where the file is written, relative to `base`; empty: refused
  } cases[] = {
      {"_de-de", "", "root/Plugins/Editor/Editor_de-de.lang"},
      {"_fr-fr", "../Shared/fr.lang", "root/Plugins/Shared/fr.lang"},
      {"_it-it", base / "root/Plugins/Shared/it.lang", "root/Plugins/Shared/it.lang"},
      {"_es-es", "../../../root-x/Plugins/Editor/Editor_es-es.lang", ""},
      {"_pt-pt", base / "root-x/pt.lang", ""},
      {"_nl-nl", "../../../root-x/../root/Plugins/Shared/nl.lang", "root/Plugins/Shared/nl.lang"},
      {"_sv-se", "../../../root", ""},  // the tree's own folder lies in its parent
  };
  for (const auto& c : cases) {
    const fs::path file = root / "Plugins/Editor" / ("Editor" + std::string(c.code) + ".lang");
    if (!c.link.empty()) fs::create_symlink(c.link, file);
    std::string problem;
    const auto path = langconv::LanguageFileInTree(root, "Editor", c.code, problem);
    if (c.target.empty()) {
      EXPECT_FALSE(path) << c.code << ": " << path.value_or("").string();
      EXPECT_FALSE(problem.empty()) << c.code;
    } else {
      EXPECT_EQ(path.value_or(""), fs::canonical(base) / c.target) << c.code << ": " << problem;
    }
  }
  fs::remove_all(base);
}
#endif

}  // namespace
