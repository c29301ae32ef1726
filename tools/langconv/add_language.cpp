/*
 * Adds a language in three stages: collect refusals, write one language file, then register the
 * language. The checks append to one refusal list instead of stopping at the first problem, and
 * that list must be empty before the next stage starts. CheckNames looks at the request alone,
 * CheckTree compares it with what the tree holds, and FileText derives the new file from the
 * English items. Registration comes last, so it runs only once the file has been written.
 */
#include "add_language.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "catalog.h"
#include "import.h"
#include "language_tag.h"
#include "support/constants.h"
#include "tools/common/tool_files.h"
#include "tools/scan/text_util.h"
#include "tree_paths.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

using langcheck::Utf8;
using langcheck::Wide;

// Serves as module name, folder and file name prefix at once: with the code "_it-it" the file is
// Plugins/XFramePlugin/XFramePlugin_it-it.lang.
constexpr char kFrame[] = "XFramePlugin";
constexpr std::size_t kMaxConfigName = 127;  // bytes of a LocaleMgrConfig.xml item name

// The cast matters for UTF-8 bytes from 0x80 up: where char is signed they are negative, and
// std::tolower is undefined for such values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void CheckNames(const NewLanguage& language, std::vector<std::string>& refusals) {
  if (const auto problem = LanguageCodeProblem(language.code)) {
    refusals.push_back("the code " + Shown(language.code) + ": " + *problem +
                       " (a language code is '_' followed by letters, digits and '-', as in "
                       "_it-it)");
  }
  // Bytes of a multi-byte UTF-8 character fail this range whether char is signed or not. An empty
  // name passes all_of, hence the separate test for it below.
  const bool ascii = std::all_of(language.name.begin(), language.name.end(),
                                 [](char c) { return c >= 0x20 && c < 0x7F; });
  if (language.name.empty() || !ascii || language.name.size() > kMaxConfigName) {
    refusals.push_back("the configuration name " + Shown(language.name) +
                       " cannot be read back: it must be 1 to 127 printable ASCII characters "
                       "(LangAreaForShort.xml is read in the ANSI code page; give one with "
                       "--short-name)");
  }
  // Tested as wide characters because UTF-8 continuation bytes overlap the range 0x80 to 0x9F: "É"
  // is the bytes C3 89, and 89 alone would look like a control character, while the character 0xC9
  // passes.
  const WString display = Wide(language.displayName);
  const bool control = std::any_of(display.begin(), display.end(),
                                   [](auto c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); });
  if (display.empty() || control) {
    refusals.push_back("the display name " + Shown(language.displayName) +
                       " must be a text without control characters");
  }
}

// What the tree has already of the language: its files, names and short forms.
void CheckTree(const fs::path& root, const langcheck::Module& frame, const NewLanguage& language,
               std::vector<std::string>& refusals) {
  for (const langcheck::LanguageFile& file : frame.files) {
    // Compared without letter case, so "_IT-it" clashes with "_it-it", and a file counts here even
    // when it is unusable. The display name below is compared exactly and only in usable files.
    if (Lower(file.code) == Lower(language.code)) {
      refusals.push_back(file.relative + " is there: the tree has the language already");
    }
    const langcheck::Item* name = file.Find(LM_TEXT("IDS_LANGUAGE_NAME"));
    if (file.usable && name != nullptr && Utf8(name->text) == language.displayName) {
      refusals.push_back(file.relative + " has the display name " + Shown(language.displayName) +
                         " already");
    }
  }
  std::string bytes;
  std::error_code error;
  if (!fs::exists(root / "LangAreaForShort.xml", error)) return;
  if (const auto problem = toolsupport::ReadInputFile(root / "LangAreaForShort.xml", bytes)) {
    refusals.push_back("LangAreaForShort.xml: " + *problem);
    return;
  }
  // Each form gives at most one message, the name taking precedence. Short forms carry no leading
  // '_', so "_it-it" is compared as "it-it".
  for (const ShortForm& form : ReadShortForms(std::move(bytes))) {
    if (form.name == language.name) {
      refusals.push_back("LangAreaForShort.xml names " + Shown(language.name) +
                         " already (short form " + Shown(form.shortForm) + ")");
    } else if (Lower(form.shortForm) == Lower(language.code.substr(1))) {
      refusals.push_back("LangAreaForShort.xml gives the short form " + Shown(form.shortForm) +
                         " to " + Shown(form.name) + " already");
    }
  }
}

// The file's text: the English items with the language's name and layout, the others marked
// untranslated. The writer puts one item on each line, in order.
std::optional<std::string> FileText(const langcheck::LanguageFile& english,
                                    const NewLanguage& language, AddLanguageOutcome& outcome) {
  Items items;
  IdSet marked;
  bool hasStyle = false;
  // The pair is a copy, so text can be replaced without touching the English file. Only ids that
  // keep their English text go into marked.
  for (auto [id, text] : DistinctItems(english)) {
    const bool isName = id == WString(lm::kLanguageNameId);
    const bool isStyle = id == Wide("IDS_LAYOUT_STYLE");
    if (isName) text = Wide(language.displayName);
    if (isStyle) text = Wide(language.rtl ? "RTL" : "LTR");
    hasStyle = hasStyle || isStyle;
    if (!isName && !isStyle) marked.insert(id);
    items.emplace_back(id, text);
  }
  // An English file without a layout item still yields one, at the end. With 16 items, one of them
  // the name, the result has 17 texts and 15 marked.
  if (!hasStyle) items.emplace_back(Wide("IDS_LAYOUT_STYLE"), Wide(language.rtl ? "RTL" : "LTR"));
  auto text = CheckedFileText(items, outcome.refusals, marked);
  if (!text) return std::nullopt;
  outcome.untranslated = marked.size();
  outcome.texts = items.size();
  return text;
}

}  // namespace

AddLanguageOutcome AddLanguage(const fs::path& root, const lm::InstallPaths& paths,
                               const langcheck::Tree& tree, NewLanguage language) {
  AddLanguageOutcome outcome;
  // Must precede CheckNames, which then judges the borrowed name too: "Italiano" passes, but
  // "Čeština" is refused as not ASCII and needs a short name of its own.
  if (language.name.empty()) language.name = language.displayName;
  CheckNames(language, outcome.refusals);
  const langcheck::Module* frame = tree.Find(kFrame);
  const langcheck::LanguageFile* english = frame ? frame->Find(kEnglish) : nullptr;
  // A usable English file also proves that frame is not null, which the dereference for CheckTree
  // relies on.
  if (english == nullptr || !english->usable) {
    outcome.refusals.push_back(
        "the tree has no usable Plugins/XFramePlugin/XFramePlugin_en-us.lang"
        " to take the texts from");
    return outcome;
  }
  // CheckTree drops the first character of the code with substr(1), which throws on an empty
  // string, so a bad code must not get that far.
  if (!outcome.refusals.empty()) return outcome;
  CheckTree(root, *frame, language, outcome.refusals);
  std::string outside;
  const auto path = LanguageFileInTree(root, kFrame, language.code, outside);
  if (!path) outcome.refusals.push_back(outside);
  if (!outcome.refusals.empty()) return outcome;
  const auto text = FileText(*english, language, outcome);
  if (!text) return outcome;
  // Set before the write because the failure message names it, and cleared again on failure, so a
  // non-empty value means the file was written.
  outcome.written = "Plugins/" + std::string(kFrame) + "/" + kFrame + language.code + ".lang";
  if (const auto problem = toolsupport::WriteOutputFile(*path, *text)) {
    outcome.refusals.push_back(outcome.written + " not written: " + *problem);
    outcome.written.clear();
    return outcome;
  }
  // Problems from here on stay in registered: refusals would tell the caller that nothing was
  // written, and the file now exists.
  outcome.registered =
      RegisterLanguages(root, paths, {{language.code, language.name, language.displayName}},
                        "langconv add-language", /*sysConfigList=*/true);
  return outcome;
}

}  // namespace langconv
