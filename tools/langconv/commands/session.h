// session.h: what every langconv command works on, and the commands themselves.
//
// A Session opens the tree of --root (its install paths and the customisations the
// configuration names) and carries the exit status: Fail prints messages and makes it 1, Write
// writes a file through the tools' safe writer and fails when it cannot. It reads no language
// file itself: each command scans only the modules and languages it works on (Scan, ReadFile),
// so that its memory follows the files it works on, not the tree.
// Each command is a function of its own file (export.cpp, import.cpp, ...) that answers the
// exit status; RunCommand picks the one the options name. Every message goes to standard error
// as printable UTF-8, every result line to standard output.
#ifndef LOCALEMGR_TOOLS_LANGCONV_COMMANDS_SESSION_H
#define LOCALEMGR_TOOLS_LANGCONV_COMMANDS_SESSION_H

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "options.h"
#include "support/paths.h"
#include "tools/scan/model.h"
#include "tools/scan/scan.h"
#include "tools/scan/variants.h"

namespace langconv {

class Session {
 public:
  explicit Session(const Options& options) : options_(options) {}

  // Opens the tree of --root and checks the modules named; a usage status (2) when either is
  // wrong, else 0.
  int Open();

  const Options& options() const { return options_; }
  const std::filesystem::path& root() const { return root_; }
  const lm::InstallPaths& paths() const { return paths_; }
  int status() const { return status_; }

  // The scan of the modules and languages of `scope`.
  scan::Tree Scan(const scan::ScanScope& scope) const;
  // The module folders of the tree that hold language files, by name, each with its files
  // listed and unread.
  std::vector<scan::Module> ListModules() const;
  // One listed file, read as the service reads it.
  scan::LanguageFile ReadFile(const scan::LanguageFile& listed) const;
  // The customisation names for the ids of `tree` (langcheck's CustomisationNames with the
  // configuration's names and --customize): those of a module's English file are the ones
  // its entries can carry.
  scan::CustomisationSet Customisations(const scan::Tree& tree) const;

  // The language file of a module of the tree (a folder name the scan found) for a language.
  std::filesystem::path LanguageFilePath(const std::string& module, const std::string& code) const;

  // Prints "what: problem" for each problem; the status becomes 1, which it answers.
  int Fail(const std::string& what, const std::vector<std::string>& problems);

  // Writes a file through the tools' safe writer; false, with a message, when it was not
  // written.
  bool Write(const std::filesystem::path& path, const std::string& bytes);

 private:
  const Options& options_;
  std::filesystem::path root_;
  lm::InstallPaths paths_;         // the tree of --root
  scan::Explanation explanation_;  // the configuration's customisation names
  int status_ = 0;
};

int ExportCommand(Session& session);
int ImportCommand(Session& session);
int MergeCommand(Session& session);
int PseudoCommand(Session& session);
int AddLanguageSessionCommand(Session& session);
int CompileCommand(Session& session);

// Opens the session and runs the command the options name; the exit status.
int RunCommand(const Options& options);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_COMMANDS_SESSION_H
