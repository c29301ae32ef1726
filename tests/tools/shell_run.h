// shell_run.h: running the project's command-line tools from the POSIX tests, and the small
// language files they are fed.
#ifndef LOCALEMGR_TESTS_TOOLS_SHELL_RUN_H
#define LOCALEMGR_TESTS_TOOLS_SHELL_RUN_H

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "file_bytes.h"

namespace lmtest {

// What a command gave: its exit status and its two outputs.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// An argument quoted for the shell.
inline std::string Quote(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a command line (a pipeline too) without input, its outputs captured through temporary
// files.
inline Outcome Shell(const std::string& command) {
  static int count = 0;
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() /
      ("lm-tool-run-" + std::to_string(getpid()) + "-" + std::to_string(++count));
  const std::string out = scratch.string() + ".out";
  const std::string err = scratch.string() + ".err";
  // Grouped, so that the redirections hold for a pipeline as a whole.
  const int raw = std::system(
      ("(" + command + ") >" + Quote(out) + " 2>" + Quote(err) + " </dev/null").c_str());
  Outcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(out), ReadAll(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

// A language file with one module holding the items: the first item is on line 4.
inline std::string Lang(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n  <module>\n";
  for (const auto& [id, value] : items) {
    text += "    <item name=\"" + id + "\">" + value + "</item>\n";
  }
  return text + "  </module>\n</zeltdoc>\n";
}

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_TOOLS_SHELL_RUN_H
