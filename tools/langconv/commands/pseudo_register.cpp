/*
 * Hands both pseudo languages to RegisterLanguages, then prints what the service offers and passes
 * each failure to the session.
 */
#include "pseudo_register.h"

#include <iostream>
#include <vector>

#include "pseudo.h"
#include "register_languages.h"
#include "tools/common/tool_support.h"

namespace langconv {

void RegisterPseudoLanguages(Session& session) {
  std::vector<LanguageToRegister> languages;
  for (const PseudoLanguage* language : {&AccentedPseudo(), &MirroredPseudo()}) {
    languages.push_back({language->code, language->name, language->displayName});
  }
  const RegisterOutcome outcome =
      RegisterLanguages(session.root(), session.paths(), languages, "langconv pseudo --register",
                        /*sysConfigList=*/false);
  for (const std::string& line : outcome.offered) {
    std::cout << toolsupport::Printable(line) << '\n';
  }
  // Nothing is returned, so PseudoCommand learns of a failure only through the status that Fail
  // sets.
  for (const auto& [what, problems] : outcome.failures) session.Fail(what, problems);
}

}  // namespace langconv
