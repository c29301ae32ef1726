// langconv compile: the compiled form beside each language file of the tree (or of the modules
// and the language named), which the library answers from while it matches its file.
#include <algorithm>
#include <iostream>

#include "platform/platform.h"
#include "platform/unicode.h"
#include "resources/compiled_form.h"
#include "session.h"
#include "tools/common/tool_support.h"
#include "tools/scan/text_util.h"
#include "tree_paths.h"

namespace langconv {

int CompileCommand(Session& session) {
  const Options& options = session.options();
  if (!options.language.empty()) {
    if (const auto problem = LanguageCodeProblem(options.language)) {
      return Usage("--language " + Shown(options.language) + ": " + *problem);
    }
  }
  const std::string extension = lm::Utf16ToUtf8(lm::kCompiledFormExtension);
  std::size_t written = 0;
  for (const scan::Module& module : session.ListModules()) {
    if (!options.modules.empty() && std::find(options.modules.begin(), options.modules.end(),
                                              module.name) == options.modules.end()) {
      continue;
    }
    for (const scan::LanguageFile& file : module.files) {
      if (!options.language.empty() && file.code != options.language) continue;
      // Mapped, so that the bytes digested and the time recorded are those of one opening.
      lm::platform::MappedFile source;
      lm::platform::Error error;
      if (!source.Open(file.path.c_str(), error)) {
        session.Fail(file.relative, {"not compiled: " + lm::platform::Describe(error)});
        continue;
      }
      std::string compiled;
      if (!lm::CompileLanguageDocument(std::string_view(source.data(), source.size()),
                                       source.ModifiedTime(), compiled)) {
        session.Fail(file.relative,
                     {"not compiled: the library cannot read it (langcheck says why)"});
        continue;
      }
      const std::string target = file.relative + extension;
      if (!session.Write(session.root() / scan::PathFromUtf8(target), compiled)) continue;
      ++written;
      std::cout << toolsupport::Printable(target) << ": " << compiled.size() << " bytes\n";
    }
  }
  if (written == 0 && session.status() == 0) {
    std::cout << "no language file to compile\n";
  }
  return session.status();
}

}  // namespace langconv
