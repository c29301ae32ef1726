// langconv import: translators' catalogues written into the tree as language files (import.h).
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include "LocaleMgr/LocaleMgrIds.h"
#include "import.h"
#include "session.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_support.h"
#include "tools/scan/message_counts.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

std::string Counted(const Session& session, const ImportResult& result);

// "N texts to FILE", with what the texts are and what became of the file, and its messages.
void Summary(const Session& session, const std::string& name, const ImportResult& result,
             bool dryRun) {
  std::cout << toolsupport::Printable(name) << ": " << result.texts << " texts "
            << (dryRun ? "for " : "to ") << toolsupport::Printable(result.target);
  if (result.untranslated != 0) {
    std::cout << ", " << result.untranslated << " of them untranslated (the English text, marked)";
  }
  if (result.outcome == ImportResult::Outcome::kUnchanged) std::cout << " (unchanged, not written)";
  std::cout << '\n';
  if (!dryRun || result.outcome == ImportResult::Outcome::kUnchanged) {
    if (const std::string counts = Counted(session, result); !counts.empty()) {
      std::cout << toolsupport::Printable(name) << ": " << counts << '\n';
    }
  }
  if (result.omitted != 0) {
    std::cerr << toolsupport::Printable(name) << ": warning: " << result.omitted
              << " untranslated ids left out of " << toolsupport::Printable(result.target)
              << " (--untranslated omit): the service answers an empty text for them\n";
  }
}

// The messages of the file as written, counted as export and langcheck count them; empty when
// it is not on disk (a dry run) or has no English file to count against.
std::string Counted(const Session& session, const ImportResult& result) {
  if (result.target.empty()) return {};
  const std::string& module = result.module;
  const std::string& code = result.code;
  const scan::Tree tree = session.Scan(scan::ScanScope{{module}, {code, std::string(kEnglish)}});
  const scan::Module* found = tree.Find(module);
  const scan::LanguageFile* english = found ? found->Find(kEnglish) : nullptr;
  const scan::LanguageFile* file = found ? found->Find(code) : nullptr;
  if (english == nullptr || !english->usable || file == nullptr || code == kEnglish) return {};
  return scan::Described(scan::CountMessages(*english, file, code, session.Customisations(tree)));
}

// A warning when the file is for a language the tree does not have: no XFramePlugin file of
// its code, so that the language list never offers it and the service never reads the file.
void WarnUnregistered(Session& session, const std::string& name, const ImportResult& result) {
  if (result.target.empty() || result.module == localemgr::kFrameworkModule) return;
  const std::string& code = result.code;
  std::error_code error;
  if (fs::exists(session.LanguageFilePath(localemgr::kFrameworkModule, code), error)) return;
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
    if (const auto problem = toolsupport::ReadInputFile(scan::PathFromUtf8(name), bytes)) {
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
        Summary(session, name, result, options.dryRun);
        WarnUnregistered(session, name, result);
        break;
    }
  }
  return session.status();
}

}  // namespace langconv
