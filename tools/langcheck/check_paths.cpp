// Install paths the Windows build cannot open: characters outside the ANSI code page in the
// root, a module's folder or a file's name.
#include <cstdio>

#include "check_context.h"
#include "tools/scan/text_util.h"

namespace langcheck {

namespace {

std::string Describe(char32_t c, unsigned codePage) {
  // Room for "U+", up to eight hexadecimal digits and the final zero. Short values are padded to
  // four digits, as in "U+00E9".
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return std::string(code) + " is not in the ANSI code page " + std::to_string(codePage) +
         ": the Windows build cannot open files here";
}

}  // namespace

void CheckPaths(CheckContext& context) {
  const unsigned codePage = context.options().codePage;
  // Answers the first character that the code page lacks, or nothing, so one path part gives at
  // most one finding.
  auto outside = [&](const std::string& text) {
    return FirstOutsideCodePage(Wide(text), codePage);
  };
  const Tree& tree = context.tree();
  // The root is part of every path below it, so one finding stands for the whole tree and the rest
  // is not looked at.
  if (const auto c = outside(tree.root)) {
    context.Add(Severity::kError, "path-code-page", nullptr, Describe(*c, codePage)).file =
        tree.root;
    return;
  }
  for (const Module& module : tree.modules) {
    if (const auto c = outside(module.name)) {
      Finding& finding =
          context.Add(Severity::kError, "path-code-page", nullptr, Describe(*c, codePage));
      // The finding was made without a file, so the module and the folder are filled in by hand.
      finding.module = module.name;
      finding.file = "Plugins/" + module.name + "/";
      // The folder already spoils the path of each file in it; checking their names would repeat
      // the same problem.
      continue;
    }
    for (const LanguageFile& file : module.files) {
      if (const auto c = outside(file.fileName)) {
        context.Add(Severity::kError, "path-code-page", &file, Describe(*c, codePage));
      }
    }
  }
}

}  // namespace langcheck
