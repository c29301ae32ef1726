// `langconv add-language CODE --name NATIVE_NAME [--short-name NAME] [--rtl]` (add_language.h):
// what it did on standard output, every problem on standard error; exit status 0 when the
// service offers the language, 1 otherwise.
#include <iostream>

#include "add_language.h"
#include "commands/session.h"
#include "tools/common/tool_support.h"

namespace langconv {

int AddLanguageCommand(const std::filesystem::path& root, const lm::InstallPaths& paths,
                       const scan::Tree& tree, const NewLanguage& language) {
  const AddLanguageOutcome outcome = AddLanguage(root, paths, tree, language);
  for (const std::string& refusal : outcome.refusals) {
    std::cerr << "langconv add-language: " << toolsupport::Printable(refusal) << '\n';
  }
  if (!outcome.refusals.empty()) {
    std::cerr << "langconv add-language: nothing written\n";
    return 1;
  }
  for (const WrittenFile& file : outcome.written) {
    std::cout << toolsupport::Printable(file.relative) << ": " << file.texts << " texts, "
              << file.untranslated << " untranslated\n";
  }
  for (const std::string& line : outcome.registered.offered) {
    std::cout << toolsupport::Printable(line) << '\n';
  }
  for (const auto& [what, problems] : outcome.registered.failures) {
    for (const std::string& problem : problems) {
      std::cerr << toolsupport::Printable(what) << ": " << toolsupport::Printable(problem) << '\n';
    }
  }
  return outcome.registered.failures.empty() ? 0 : 1;
}

int AddLanguageSessionCommand(Session& session) {
  const Options& options = session.options();
  // The new language is checked against every module's files and every name already there.
  const scan::Tree tree = session.Scan({});
  return AddLanguageCommand(session.root(), session.paths(), tree,
                            {options.files[0], options.name, options.shortName, options.rtl});
}

}  // namespace langconv
