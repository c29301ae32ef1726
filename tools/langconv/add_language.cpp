#include "add_language.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "catalog.h"
#include "import.h"
#include "language_tag.h"
#include "platform/unicode.h"
#include "support/constants.h"
#include "tools/common/tool_files.h"
#include "tools/scan/text_util.h"
#include "tree_paths.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

using scan::Utf8;
using scan::Wide;

constexpr char kFrame[] = "XFramePlugin";
constexpr char kCommand[] = "langconv add-language";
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
  const bool ascii = std::all_of(language.name.begin(), language.name.end(),
                                 [](char c) { return c >= 0x20 && c < 0x7F; });
  if (language.name.empty() || !ascii || language.name.size() > kMaxConfigName) {
    refusals.push_back("the configuration name " + Shown(language.name) +
                       " cannot be read back: it must be 1 to 127 printable ASCII characters "
                       "(LangAreaForShort.xml is read in the ANSI code page; give one with "
                       "--short-name)");
  } else if (language.name.find('"') != std::string::npos) {
    // The edit of LangAreaForShort.xml and LocaleMgrConfig.xml would refuse it later: the name
    // would not read back as written.
    refusals.push_back("the configuration name " + Shown(language.name) +
                       " holds a double quotation mark, which the configuration files cannot "
                       "hold as written (give another with --short-name)");
  }
  if (!lm::IsValidUtf8(language.displayName)) {
    refusals.push_back("the display name " + Shown(language.displayName) +
                       " is not UTF-8 (the service would show other characters)");
    return;
  }
  const WString display = Wide(language.displayName);
  const bool control = std::any_of(display.begin(), display.end(),
                                   [](auto c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); });
  if (display.empty() || control) {
    refusals.push_back("the display name " + Shown(language.displayName) +
                       " must be a text without control characters");
  }
}

// What the tree has already of the language: its files, names and short forms.
void CheckTree(const fs::path& root, const scan::Module& frame, const NewLanguage& language,
               std::vector<std::string>& refusals) {
  for (const scan::LanguageFile& file : frame.files) {
    if (Lower(file.code) == Lower(language.code)) {
      refusals.push_back(file.relative + " is there: the tree has the language already");
    }
    const scan::Item* name = file.Find(LM_TEXT("IDS_LANGUAGE_NAME"));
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

// A file's text from the module's English one: in XFramePlugin's (`frame`) the language's
// name and layout, every other text the English one, marked untranslated. The writer puts one
// item on each line, in order.
std::optional<std::string> FileText(const scan::LanguageFile& english, const NewLanguage& language,
                                    bool frame, std::vector<std::string>& refusals,
                                    WrittenFile& written) {
  Items items;
  IdSet marked;
  bool hasStyle = false;
  for (auto [id, text] : DistinctItems(english)) {
    const bool isName = frame && id == WString(lm::kLanguageNameId);
    const bool isStyle = frame && id == Wide("IDS_LAYOUT_STYLE");
    if (isName) text = Wide(language.displayName);
    if (isStyle) text = Wide(language.rtl ? "RTL" : "LTR");
    hasStyle = hasStyle || isStyle;
    if (!isName && !isStyle) marked.insert(id);
    items.emplace_back(id, text);
  }
  if (frame && !hasStyle) {
    items.emplace_back(Wide("IDS_LAYOUT_STYLE"), Wide(language.rtl ? "RTL" : "LTR"));
  }
  auto text = CheckedFileText(items, refusals, marked);
  if (!text) return std::nullopt;
  written.untranslated = marked.size();
  written.texts = items.size();
  return text;
}

// A language file to write: where, and its text.
struct PlannedFile {
  fs::path path;
  std::string text;
  WrittenFile written;
};

// The new language's file of `module` from its English one, when the tree has that and not the
// file already; a refusal when the file would lie outside the tree.
void PlanFile(const fs::path& root, const scan::Tree& tree, const std::string& module,
              const NewLanguage& language, std::vector<PlannedFile>& planned,
              std::vector<std::string>& refusals) {
  const bool frame = module == kFrame;
  const scan::Module* found = tree.Find(module);
  const scan::LanguageFile* english = found ? found->Find(kEnglish) : nullptr;
  if (english == nullptr || !english->usable) return;
  std::string outside;
  const auto path = LanguageFileInTree(root, module, language.code, outside);
  if (!path) {
    refusals.push_back(outside);
    return;
  }
  std::error_code error;
  if (!frame && fs::exists(fs::symlink_status(*path, error))) return;  // a translator's already
  PlannedFile file;
  file.path = *path;
  file.written.relative = "Plugins/" + module + "/" + module + language.code + ".lang";
  auto text = FileText(*english, language, frame, refusals, file.written);
  if (!text) return;
  if (const auto problem = toolsupport::ReplaceableProblem(file.path)) {
    refusals.push_back(file.written.relative + ": " + *problem);
    return;
  }
  file.text = std::move(*text);
  planned.push_back(std::move(file));
}

}  // namespace

AddLanguageOutcome AddLanguage(const fs::path& root, const lm::InstallPaths& paths,
                               const scan::Tree& tree, NewLanguage language) {
  AddLanguageOutcome outcome;
  if (language.name.empty()) language.name = language.displayName;
  CheckNames(language, outcome.refusals);
  const scan::Module* frame = tree.Find(kFrame);
  const scan::LanguageFile* english = frame ? frame->Find(kEnglish) : nullptr;
  if (english == nullptr || !english->usable) {
    outcome.refusals.push_back(
        "the tree has no usable Plugins/XFramePlugin/XFramePlugin_en-us.lang"
        " to take the texts from");
    return outcome;
  }
  if (!outcome.refusals.empty()) return outcome;
  CheckTree(root, *frame, language, outcome.refusals);
  if (!outcome.refusals.empty()) return outcome;

  // Everything is checked before the first write: the files' texts and places, the edits of
  // the configuration, and that each file can be replaced.
  std::vector<PlannedFile> planned;
  // The framework's own texts, and this plug-in's (the switch question's).
  for (const std::string& module : {std::string(kFrame), Utf8(lm::kOwnModule)}) {
    PlanFile(root, tree, module, language, planned, outcome.refusals);
  }
  if (!outcome.refusals.empty()) return outcome;
  LanguageRegistration registration(root, paths,
                                    {{language.code, language.name, language.displayName}},
                                    kCommand, /*sysConfigList=*/true);
  const auto refuseWith = [&](RegisterOutcome registered) {
    for (const auto& [what, problems] : registered.failures) {
      for (const std::string& problem : problems) {
        outcome.refusals.push_back(what == kCommand ? problem : what + ": " + problem);
      }
    }
  };
  if (!registration.Prepare()) {
    refuseWith(registration.Outcome());
    return outcome;
  }

  // A write that fails takes back the files written before it, so that a second try starts
  // from the same tree.
  std::vector<const PlannedFile*> written;
  const auto takeBack = [&] {
    for (const PlannedFile* file : written) {
      std::error_code error;
      if (!fs::remove(file->path, error)) {
        outcome.refusals.push_back(file->written.relative +
                                   " could not be removed again: " + error.message());
      }
    }
  };
  for (const PlannedFile& file : planned) {
    if (const auto problem = toolsupport::WriteOutputFile(file.path, file.text)) {
      outcome.refusals.push_back(file.written.relative + " not written: " + *problem);
      takeBack();
      return outcome;
    }
    written.push_back(&file);
  }
  if (!registration.Write()) {
    refuseWith(registration.Outcome());
    takeBack();
    return outcome;
  }
  for (const PlannedFile& file : planned) outcome.written.push_back(file.written);
  registration.Check();
  outcome.registered = registration.Outcome();
  return outcome;
}

}  // namespace langconv
