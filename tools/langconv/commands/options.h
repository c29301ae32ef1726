// options.h: langconv's command line.
//
// Parse turns the arguments (UTF-8) into Options and names the first thing wrong with them;
// Usage prints that problem with the usage text and answers the usage exit status (2). kUsage
// and kHelp are the texts `--help` prints.
#ifndef LOCALEMGR_TOOLS_LANGCONV_COMMANDS_OPTIONS_H
#define LOCALEMGR_TOOLS_LANGCONV_COMMANDS_OPTIONS_H

#include <optional>
#include <string>
#include <vector>

#include "xliff.h"

namespace langconv {

struct Options {
  std::string command;
  std::optional<std::string> root;
  std::optional<std::string> out;
  std::vector<std::string> modules;
  std::string customize;
  std::string language;                // import --language
  std::vector<std::string> languages;  // export --language
  std::string name;                    // add-language --name
  std::string shortName;               // add-language --short-name
  bool rtl = false;                    // add-language --rtl
  bool po = false;
  bool xliff = false;
  XliffVersion xliffVersion = XliffVersion::k12;
  bool dryRun = false;
  bool omitUntranslated = false;         // import --untranslated omit
  bool allowPlaceholderChanges = false;  // import --allow-placeholder-changes
  bool registerLanguages = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;
};

extern const char kUsage[];
extern const char kHelp[];

// Parses the command line; an error text when it is wrong.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& options);

// Prints the problem and the usage text to standard error; answers 2.
int Usage(const std::string& problem);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_COMMANDS_OPTIONS_H
