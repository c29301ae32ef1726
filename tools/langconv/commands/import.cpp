// langconv import: translators' catalogues written into the tree as language files (import.h).
#include <filesystem>
#include <iostream>
#include <system_error>

#include "import.h"
#include "session.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_support.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

// "N texts to FILE", with what the texts are and what became of the file.
void Summary(const std::string& name, const ImportResult& result, bool dryRun) {
  std::cout << toolsupport::Printable(name) << ": " << result.texts << " texts "
            << (dryRun ? "for " : "to ") << toolsupport::Printable(result.target);
  if (result.untranslated != 0) {
    std::cout << ", " << result.untranslated << " of them untranslated (the English text, marked)";
  }
  if (result.outcome == ImportResult::Outcome::kUnchanged) std::cout << " (unchanged, not written)";
  std::cout << '\n';
  if (result.omitted != 0) {
    std::cerr << toolsupport::Printable(name) << ": warning: " << result.omitted
              << " untranslated ids left out of " << toolsupport::Printable(result.target)
              << " (--untranslated omit): the service answers an empty text for them\n";
  }
}

// A warning when the file is for a language the tree does not have: no XFramePlugin file of
// its code, so that the language list never offers it and the service never reads the file.
void WarnUnregistered(Session& session, const std::string& name, const ImportResult& result) {
  const std::string& target = result.target;  // "Plugins/<module>/<module><code>.lang"
  const std::size_t slash = target.find('/', 8);
  if (!target.starts_with("Plugins/") || slash == std::string::npos) return;
  const std::string module = target.substr(8, slash - 8);
  const std::size_t from = slash + 1 + module.size();
  if (module == "XFramePlugin" || !target.ends_with(".lang") || from + 5 > target.size()) return;
  const std::string code = target.substr(from, target.size() - 5 - from);
  std::error_code error;
  if (fs::exists(session.LanguageFilePath("XFramePlugin", code), error)) return;
  std::cerr << toolsupport::Printable(name) << ": warning: " << toolsupport::Printable(code)
            << " is no language of the tree (Plugins/XFramePlugin/XFramePlugin"
            << toolsupport::Printable(code)
            << ".lang is missing): the service never reads this file until it is; 'langconv "
               "add-language --root DIR "
            << toolsupport::Printable(code) << " --name NATIVE_NAME' makes it one\n";
}

}  // namespace

int ImportCommand(Session& session) {
  using Outcome = ImportResult::Outcome;
  const Options& options = session.options();
  const Untranslated untranslated =
      options.omitUntranslated ? Untranslated::kOmit : Untranslated::kMark;
  for (const std::string& name : options.files) {
    toolsupport::SetActivity("reading " + name);
    std::string bytes;
    if (const auto problem = toolsupport::ReadInputFile(FromUtf8(name), bytes)) {
      session.Fail(name, {*problem});
      continue;
    }
    const ImportResult result =
        ImportCatalog(session.root(), session.paths(), name, std::move(bytes), options.dryRun,
                      untranslated, options.language, options.allowPlaceholderChanges);
    switch (result.outcome) {
      case Outcome::kRefused:
      case Outcome::kNotWritten:
        session.Fail(result.subject, result.problems);
        break;
      case Outcome::kNothingTranslated:
        std::cout << toolsupport::Printable(name) << ": nothing translated; "
                  << toolsupport::Printable(result.target) << " not written\n";
        break;
      case Outcome::kWritten:
      case Outcome::kUnchanged:
        Summary(name, result, options.dryRun);
        WarnUnregistered(session, name, result);
        break;
    }
  }
  return session.status();
}

}  // namespace langconv
