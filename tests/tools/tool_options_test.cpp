// langcheck's and langconv's command lines: --help and -h explain every option the tool takes,
// on standard output with status 0; --version names the project's version; a wrong option or
// command says which and points at --help, on standard error with status 2.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shell_run.h"

using lmtest::Outcome;
using lmtest::Quote;
using lmtest::Shell;

namespace {

Outcome RunTool(const std::string& exe, const std::vector<std::string>& args) {
  std::string command = Quote(exe);
  for (const std::string& arg : args) (command += ' ') += Quote(arg);
  return Shell(command);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The options the option lines of a help text explain ("  --root DIR  ...", "  -h, --help").
std::set<std::string> ExplainedOptions(const std::string& help) {
  std::set<std::string> options;
  const std::regex line("\n  (-[a-z]), (--[a-z-]+)|\n  (--[a-z-]+)");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), line); it != std::sregex_iterator();
       ++it) {
    for (std::size_t group = 1; group <= 3; ++group) {
      if ((*it)[group].matched) options.insert((*it)[group].str());
    }
  }
  return options;
}

TEST(ToolOptions, HelpVersionAndWrongOptions) {
  const std::string langcheck = LANGCHECK_EXE;
  const std::string langconv = LANGCONV_EXE;
  const struct {
    std::string exe;
    std::vector<std::string> args;
    int status;
    std::string out;  // a part of standard output, or all of it when `whole`
    bool whole;
    std::string err;  // a part of standard error; empty: none at all
  } cases[] = {
      {langcheck, {"--help"}, 0, "usage: langcheck [--root DIR]", false, ""},
      {langcheck, {"-h"}, 0, "  --warn-only ", false, ""},
      {langcheck, {"--root", "/nowhere", "--help"}, 0, "usage: langcheck", false, ""},
      {langcheck, {"--version"}, 0, "langcheck " LOCALEMGR_VERSION "\n", true, ""},
      {langcheck,
       {"--frobnicate"},
       2,
       "",
       true,
       "langcheck: unknown option --frobnicate\nusage: langcheck"},
      {langcheck, {"-x"}, 2, "", true, "langcheck: unknown option -x\n"},
      {langcheck, {"stray"}, 2, "", true, "langcheck: unexpected argument stray\n"},
      {langcheck, {"--device"}, 2, "", true, "Try 'langcheck --help' for more information.\n"},
      {langconv, {"--help"}, 0, "usage: langconv export", false, ""},
      {langconv, {"-h"}, 0, "  pseudo ", false, ""},
      {langconv, {"export", "--help"}, 0, "usage: langconv export", false, ""},
      {langconv, {"--version"}, 0, "langconv " LOCALEMGR_VERSION "\n", true, ""},
      {langconv, {"--frobnicate"}, 2, "", true, "langconv: unknown option --frobnicate\n"},
      {langconv, {"translate"}, 2, "", true, "langconv: unknown command translate\n"},
      {langconv,
       {"pseudo", "--po"},
       2,
       "",
       true,
       "langconv: unknown option --po for pseudo\nusage: langconv"},
      {langconv, {}, 2, "", true, "Try 'langconv --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    std::string what = c.exe.substr(c.exe.rfind('/') + 1);
    for (const std::string& arg : c.args) what += " " + arg;
    SCOPED_TRACE(what);
    const Outcome run = RunTool(c.exe, c.args);
    EXPECT_EQ(run.status, c.status);
    if (c.whole) {
      EXPECT_EQ(run.out, c.out);
    } else {
      EXPECT_TRUE(Contains(run.out, c.out)) << run.out;
    }
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_TRUE(Contains(run.err, c.err)) << run.err;
    }
  }
}

// Every option each tool takes (with the command that takes it) is explained by its help, and
// the help explains no other; each is accepted. The runs stop at a check after the command
// line (a missing tree, a missing --root), so that nothing is read or written.
TEST(ToolOptions, HelpExplainsEveryOptionTheToolTakes) {
  const struct Option {
    std::vector<std::string> args;  // the option, its value and what makes the run stop
    std::string stop;               // the message the run stops with
  } langcheckOptions[] = {
      {{"--root", "/nowhere"}, "no directory /nowhere"},
      {{"--device", "kiosk", "--root", "/nowhere"}, "no directory"},
      {{"--customize", "kiosk", "--root", "/nowhere"}, "no directory"},
      {{"--explain", "--root", "/nowhere"}, "no directory"},
      {{"--json", "--root", "/nowhere"}, "no directory"},
      {{"--html", "/nowhere/page.html", "--root", "/nowhere"}, "no directory"},
      {{"--codepage", "65001", "--root", "/nowhere"}, "no directory"},
      {{"--warn-only", "--root", "/nowhere"}, "no directory"},
      {{"--text", "--root", "/nowhere"}, "no directory"},
      {{"--max-findings", "3", "--root", "/nowhere"}, "no directory"},
      {{"--all", "--root", "/nowhere"}, "no directory"},
      {{"--module", "Editor", "--root", "/nowhere"}, "no directory"},
      {{"--language", "_de-de", "--root", "/nowhere"}, "no directory"},
      {{"--kind", "missing-id", "--root", "/nowhere"}, "no directory"},
      {{"--severity", "warning", "--root", "/nowhere"}, "no directory"},
      {{"--config", "/nowhere/langcheck.conf", "--root", "/nowhere"}, "no directory"},
      {{"--sources", "/nowhere/src", "--root", "/nowhere"}, "no directory"},
      {{"--keyword", "Tr:1", "--root", "/nowhere"}, "no directory"},
      {{"--help"}, ""},
      {{"-h"}, ""},
      {{"--version"}, ""},
  };
  const Option langconvOptions[] = {
      {{"export", "--root", "/nowhere"}, "export needs --out"},
      {{"export", "--out", "/nowhere"}, "export needs --root"},
      {{"export", "--po"}, "export needs --root"},
      {{"export", "--xliff"}, "export needs --root"},
      {{"export", "--module", "Editor"}, "export needs --root"},
      {{"export", "--customize", "kiosk"}, "export needs --root"},
      {{"import", "--dry-run", "x.po"}, "import needs --root"},
      {{"import", "--untranslated", "omit", "x.po"}, "import needs --root"},
      {{"import", "--language", "_it-it", "x.po"}, "import needs --root"},
      {{"import", "--allow-placeholder-changes", "x.po"}, "import needs --root"},
      {{"add-language", "--name", "Italiano", "_it-it"}, "add-language needs --root"},
      {{"add-language", "--short-name", "Italian", "_it-it", "--name", "Italiano"},
       "add-language needs --root"},
      {{"add-language", "--rtl", "_he-il", "--name", "עברית"}, "add-language needs --root"},
      {{"pseudo", "--register"}, "pseudo needs --root"},
      {{"--help"}, ""},
      {{"-h"}, ""},
      {{"--version"}, ""},
  };
  const struct {
    std::string exe;
    std::vector<Option> options;
  } tools[] = {
      {LANGCHECK_EXE, {std::begin(langcheckOptions), std::end(langcheckOptions)}},
      {LANGCONV_EXE, {std::begin(langconvOptions), std::end(langconvOptions)}},
  };
  for (const auto& tool : tools) {
    SCOPED_TRACE(tool.exe);
    std::set<std::string> taken;
    for (const Option& option : tool.options) {
      const std::string& name = option.args[0].starts_with("-") ? option.args[0] : option.args[1];
      taken.insert(name);
      const Outcome run = RunTool(tool.exe, option.args);
      if (option.stop.empty()) {
        EXPECT_EQ(run.status, 0) << name << "\n" << run.err;
      } else {
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_TRUE(Contains(run.err, option.stop)) << name << "\n" << run.err;
      }
    }
    const std::string help = RunTool(tool.exe, {"--help"}).out;
    EXPECT_EQ(ExplainedOptions(help), taken);
    // Each option is explained once, in the list of options, before the closing paragraphs.
    const std::size_t listEnd = help.rfind("\n  -");
    for (const std::string& option : taken) {
      const std::string entry = "\n  " + option + " ";
      const std::size_t first = help.find(entry);
      EXPECT_EQ(help.find(entry, first + 1), std::string::npos) << option << " twice";
    }
    EXPECT_EQ(help.find("\n\n", help.find("\noptions:")), help.find("\n\n", listEnd))
        << "an option after the paragraph that ends the list:\n"
        << help;
  }
}

}  // namespace
