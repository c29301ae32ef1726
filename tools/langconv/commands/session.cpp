/*
 * Opens the tree a command works on, gives commands their scanning, path and writing helpers, and
 * dispatches to the command named. RunCommand builds one Session, and Open must succeed before
 * anything else is used, since it sets the root, the install paths and the explanation the other
 * methods read. Failures during a command gather in one status that goes to 1 and is never reset,
 * while wrong arguments end the run through Usage.
 */
#include "session.h"

#include <iostream>

#include "platform/platform.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_support.h"
#include "tools/scan/explain.h"
#include "tools/scan/scan.h"
#include "tools/scan/variants.h"
#include "tree_paths.h"

namespace fs = std::filesystem;

namespace langconv {

// Expects --root to be set, as it is dereferenced unchecked.
int Session::Open() {
  std::error_code error;
  root_ = fs::absolute(scan::PathFromUtf8(*options_.root), error).lexically_normal();
  if (error || !fs::is_directory(root_, error)) return Usage("no directory " + *options_.root);
  lm::WString directory = scan::WidePath(root_);
  // The install paths are built from a directory ending in a separator: /srv/tree becomes
  // /srv/tree/, while / stays as it is.
  if (directory.empty() || directory.back() != lm::platform::kPathSeparator) {
    directory += lm::platform::kPathSeparator;
  }
  paths_ = lm::InstallPaths(directory);
  std::vector<scan::Finding> findings;
  explanation_ = scan::ExplainConfigurationOnly(paths_, "", options_.customize, findings);
  for (const std::string& module : options_.modules) {
    // The name is checked before it is used to look up files in the tree.
    if (const auto problem = ModuleNameProblem(module)) {
      return Usage("--module " + Shown(module) + ": " + *problem);
    }
    if (scan::ListLanguageFiles(paths_, module).empty()) {
      return Usage("the tree has no module " + module);
    }
  }
  return 0;
}

scan::Tree Session::Scan(const scan::ScanScope& scope) const {
  return scan::ScanTree(paths_, root_, scope);
}

std::vector<scan::Module> Session::ListModules() const {
  std::vector<scan::Module> modules;
  for (const std::string& name : scan::ModuleNames(root_)) {
    scan::Module module{name, scan::ListLanguageFiles(paths_, name)};
    // Folders without language files are left out.
    if (!module.files.empty()) modules.push_back(std::move(module));
  }
  return modules;
}

scan::LanguageFile Session::ReadFile(const scan::LanguageFile& listed) const {
  return scan::ReadLanguageFile(paths_, listed.module, scan::FileName(paths_, listed));
}

scan::CustomisationSet Session::Customisations(const scan::Tree& tree) const {
  return scan::CustomisationNames(tree, explanation_, options_.customize);
}

// Module XFramePlugin with code De gives Plugins/XFramePlugin/XFramePluginDe.lang under the root;
// nothing here checks that the file exists.
fs::path Session::LanguageFilePath(const std::string& module, const std::string& code) const {
  return root_ / "Plugins" / scan::PathFromUtf8(module) /
         scan::PathFromUtf8(module + code + ".lang");
}

int Session::Fail(const std::string& what, const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) {
    std::cerr << toolsupport::Printable(what) << ": " << toolsupport::Printable(problem) << '\n';
  }
  // Set even when the list of problems is empty.
  status_ = 1;
  return status_;
}

bool Session::Write(const fs::path& path, const std::string& bytes) {
  // A value returned here is the reason for failure; none means the file was written.
  if (const auto problem = toolsupport::WriteOutputFile(path, bytes)) {
    Fail(scan::Utf8Path(path), {"not written: " + *problem});
    return false;
  }
  return true;
}

int RunCommand(const Options& options) {
  struct Command {
    const char* name;
    int (*run)(Session&);
  };
  static constexpr Command kCommands[] = {{"export", ExportCommand},
                                          {"import", ImportCommand},
                                          {"merge", MergeCommand},
                                          {"pseudo", PseudoCommand},
                                          {"add-language", AddLanguageSessionCommand},
                                          {"compile", CompileCommand}};
  // The session keeps a reference to the options, so they must outlive it.
  Session session(options);
  if (const int status = session.Open(); status != 0) return status;
  for (const Command& command : kCommands) {
    if (options.command == command.name) return command.run(session);
  }
  // Reached only once the tree has opened, so a wrong root or module is reported before an unknown
  // command.
  return Usage("unknown command " + options.command);
}

}  // namespace langconv
