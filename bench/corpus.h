// corpus.h: the strings of the benchmark's install tree, generated deterministically.
//
// The tree generator writes them into language files, a gettext catalog and an ICU bundle;
// the benchmark recomputes them to know what every lookup must answer. Both sides call the
// same functions, so the expected texts and the files never drift apart.
#ifndef LOCALEMGR_BENCH_CORPUS_H
#define LOCALEMGR_BENCH_CORPUS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

enum class Script { Latin, Cyrillic, Greek, Arabic, Hebrew, Japanese, Chinese, Korean, Thai };

struct Language {
  std::string code;         // "_de-de"
  std::string displayName;  // native name, UTF-8
  Script script;
  bool rightToLeft;
  std::string vocabulary;  // key of the word list, or empty for the syllable generator
  std::string letters;     // extra letters of the syllable generator, UTF-8
};

// One item of a language file.
struct Item {
  std::string id;    // the name attribute (plain ASCII)
  std::string xml;   // the element content exactly as written into the file
  std::string text;  // what a reader must answer: entities decoded, escapes expanded (UTF-8)
  bool customised;   // an id carrying the customisation suffix
};

inline constexpr std::string_view kFrameModule = "XFramePlugin";
inline constexpr std::string_view kBenchModule = "Workbench";
inline constexpr std::size_t kFrameItems = 2000;
inline constexpr std::size_t kModuleItems = 5000;
// The language the tree makes current (RunInfo.ini), and the languages the gettext catalog
// and the ICU bundle are made for: the benchmark measures whichever of them the library
// settles on.
inline constexpr std::string_view kBenchLanguage = "_de-de";
inline constexpr std::string_view kPeerLanguages[] = {"_de-de", "_en-us"};
inline constexpr std::string_view kCustomization = "kiosk";  // suffix "_kiosk"

// The 40 languages of the tree.
const std::vector<Language>& Languages();
const Language& FindLanguage(std::string_view code);

// The items of a module's file for a language: `total` items, customised ones included.
std::vector<Item> ModuleItems(std::string_view module, const Language& language, std::size_t total);

// The whole language file.
std::string LanguageFile(const std::vector<Item>& items, bool byteOrderMark);

std::u16string Utf16(std::string_view utf8);

// "de" for "_de-de": the gettext catalog's language and the ICU bundle's name.
std::string PeerLanguage(std::string_view code);
// "de_DE.UTF-8" for "_de-de".
std::string PosixLocale(std::string_view code);

}  // namespace bench

#endif  // LOCALEMGR_BENCH_CORPUS_H
