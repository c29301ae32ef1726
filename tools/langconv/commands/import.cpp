// langconv import: translators' catalogues written into the tree as language files (import.h).
#include <iostream>

#include "import.h"
#include "session.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_support.h"

namespace langconv {

int ImportCommand(Session& session) {
  using Outcome = ImportResult::Outcome;
  const Options& options = session.options();
  for (const std::string& name : options.files) {
    toolsupport::SetActivity("reading " + name);
    std::string bytes;
    if (const auto problem = toolsupport::ReadInputFile(FromUtf8(name), bytes)) {
      session.Fail(name, {*problem});
      continue;
    }
    const ImportResult result =
        ImportCatalog(session.root(), session.tree(), name, std::move(bytes), options.dryRun);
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
        std::cout << toolsupport::Printable(name) << ": " << result.texts << " texts "
                  << (options.dryRun ? "for " : "to ") << toolsupport::Printable(result.target)
                  << '\n';
        break;
      case Outcome::kUnchanged:
        std::cout << toolsupport::Printable(name) << ": " << result.texts << " texts "
                  << (options.dryRun ? "for " : "to ") << toolsupport::Printable(result.target)
                  << " (unchanged, not written)\n";
        break;
    }
  }
  return session.status();
}

}  // namespace langconv
