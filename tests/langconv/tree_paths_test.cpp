// The names a catalogue gives, checked before they become a path: which module names and
// language codes are taken, and how a refused value is shown in a message.
#include "tree_paths.h"

#include <gtest/gtest.h>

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
  // The literal is split because a hex escape takes in every hex digit that follows, so "\x9B31"
  // would be one escape. The two bytes are valid UTF-8 for U+009B and are shown as one code point.
  EXPECT_EQ(langconv::Shown("\xC2\x9B"
                            "31m"),
            "\"\\u009B31m\"");
  // Neither byte begins a complete UTF-8 sequence, so each is shown by itself.
  EXPECT_EQ(langconv::Shown("\xFF\xC3"), "\"\\xFF\\xC3\"");
  EXPECT_EQ(langconv::Shown("q\"b\\"), "\"q\\\"b\\\\\"");
}

}  // namespace
