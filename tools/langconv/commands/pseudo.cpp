// langconv pseudo: the pseudo languages of every module, from its English file.
#include <iostream>

#include "import.h"
#include "pseudo.h"
#include "pseudo_register.h"
#include "session.h"
#include "support/constants.h"
#include "tools/common/tool_support.h"
#include "tools/scan/text_util.h"

namespace langconv {

namespace {

using scan::Wide;

// The module's items in the pseudo language, from its English file.
Items PseudoItems(const scan::Module& module, const scan::LanguageFile& english,
                  const PseudoLanguage& language) {
  // The texts keep the order DistinctItems gives them, and each id found there yields one item, so
  // the count printed later is this list's size.
  Items items;
  bool hasStyle = false;
  for (const auto& [id, text] : DistinctItems(english)) {
    WString pseudo = PseudoText(text, language.mirrored);
    // In XFramePlugin two ids carry data about the language itself, so their values are set
    // outright and not run through PseudoText.
    if (module.name == "XFramePlugin" && id == lm::kLanguageNameId) {
      pseudo = Wide(language.displayName);
    } else if (module.name == "XFramePlugin" && id == Wide("IDS_LAYOUT_STYLE")) {
      pseudo = Wide(language.mirrored ? "RTL" : "LTR");
      hasStyle = true;
    }
    items.emplace_back(id, pseudo);
  }
  // With no style item in the English file, the mirrored language still needs one saying RTL; the
  // accented one gets none added.
  if (module.name == "XFramePlugin" && !hasStyle && language.mirrored) {
    items.emplace_back(Wide("IDS_LAYOUT_STYLE"), Wide("RTL"));
  }
  return items;
}

}  // namespace

int PseudoCommand(Session& session) {
  const scan::Tree sources = session.Scan({{}, {kEnglish}});  // the English files only
  for (const PseudoLanguage* language : {&AccentedPseudo(), &MirroredPseudo()}) {
    for (const scan::Module& module : sources.modules) {
      const scan::LanguageFile* english = module.Find(kEnglish);
      // A module without a usable English file is passed over silently and leaves the exit status
      // as it was.
      if (english == nullptr || !english->usable) continue;
      const Items items = PseudoItems(module, *english, *language);
      std::vector<std::string> problems;
      const auto text = CheckedFileText(items, problems);
      if (!text) {
        // A module whose texts cannot be written fails alone: the status becomes 1 and the loop
        // goes on.
        session.Fail(english->relative, problems);
        continue;
      }
      if (!session.Write(session.LanguageFilePath(module.name, language->code), *text)) continue;
      std::cout << "Plugins/" << toolsupport::Printable(module.name) << '/'
                << toolsupport::Printable(module.name) << language->code
                << ".lang: " << items.size() << " texts\n";
    }
  }
  // Runs after the loops even when some files failed; the status is read last so that failures in
  // registering count too.
  if (session.options().registerLanguages) RegisterPseudoLanguages(session);
  return session.status();
}

}  // namespace langconv
